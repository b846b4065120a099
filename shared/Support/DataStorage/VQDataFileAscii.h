#pragma once
// The plain-text data file (".ascii", ".qxascii"): named variables, each a
// name line, a type line ("Real", "Integer", "Number" or "String") and its
// values. Opening scans the text once and notes where each array's values
// start; arrays are parsed when asked for. New variables are appended.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileAsciiEntry.h"

class VQDataFileAscii : public VQDataFile {
public:
    using Ptr = std::shared_ptr<VQDataFileAscii>;

    // An existing file; with writing allowed a missing one is created and the
    // stream opened "r+", else read only. None (with a message) when neither opens.
    static Ptr initWithName(const std::string& path, bool forWriting = true);
    // A new, empty file written beside the path and put in place by closeFile.
    static Ptr initNewFileWithName(const std::string& path);
    // The file at "File" of a structure, scanned again.
    static Ptr initWithStructure(const VQDictionary& structure);

    std::string dataFileType() const override { return "Ascii"; }
    bool createIndexFile(const std::string&) override { return false; }
    bool readInContentOfFile(VQProgress* progress) override;
    bool removeVariables(const std::vector<std::string>& names, VQProgress*) override { return names.empty(); }
    std::string description();

    // ---- reading ----
    bool getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) override;
    std::optional<VQNumber> readNumber(const std::string& name) override;
    std::optional<VQNumber> readNumberInsideLock(const std::string& name) override;
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name) override;
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name) override;
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name) override;
    std::shared_ptr<VQCharacterArrayContainer> readCharacterArray(const std::string& name) override;
    std::optional<std::string> readRawString(const std::string& name) override;

    // ---- writing ----
    bool writeFloatArrayInsideLock(const VQFloatArrayContainer& a, const std::string& name) override;
    bool writeDoubleArray(const VQDoubleArrayContainer& a, const std::string& name) override;
    bool writeIntArray(const VQIntArrayContainer& a, const std::string& name) override;
    bool writeCharacterArray(const VQCharacterArrayContainer& a, const std::string& name) override;
    bool writeString(const std::string& text, const std::string& name) override;

    // The values at the stream's position, m·n·o of them, into a new m×n×o
    // container of the element type; none when they cannot be read or the
    // rest of the file (`available` bytes) cannot hold that many. How many
    // were read goes to `valuesRead`.
    template <class C>
    static std::shared_ptr<C> readFromFile(std::FILE* stream, int64_t m, int64_t n, int64_t o, int64_t available,
                                           VQProgress* progress, int64_t* valuesRead = nullptr);

    // Use the class operations; public for make_shared only.
    VQDataFileAscii(const std::string& path, bool allowWriting) : VQDataFile(path, allowWriting) {}

private:
    std::shared_ptr<VQDataFileAsciiEntry> asciiEntry(const std::string& name);
    template <class C>
    std::shared_ptr<C> readArrayLocked(const std::string& name);
    // Writes the name and type lines (and a size line for arrays) at the end;
    // false (reported) when the name exists or cannot be written.
    bool beginEntry(const std::string& name, const char* type, const int64_t* sizes);
    template <class T>
    bool writeValues(const T* values, int64_t count, const std::string& name, bool integer, int64_t m, int64_t n,
                     int64_t o);
    bool append(const std::string& text);
    void reportUnreadable(const std::string& name, int64_t valuesRead);

    // False for an existing file opened for writing until it has been scanned.
    bool contentKnown_ = true;
    // Whether the last scan read every byte: only then is an appended variable found again.
    bool scanReachedEnd_ = true;
};
