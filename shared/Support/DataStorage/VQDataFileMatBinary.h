#pragma once
// MATLAB version 4 data files (".mat"): read in either byte order, written
// little-endian. A three-dimensional array X is kept as the (m·n)×o matrix X
// beside a 1×1 integer matrix "X_3D" holding m. Opening scans the headers
// only; a file that another program is still appending to is taken up with
// updateFile.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileMatBinaryEntry.h"
#include "shared/Support/DataStorage/VQMatFormat.h"

class VQDataFileMatBinary : public VQDataFile {
public:
    using Ptr = std::shared_ptr<VQDataFileMatBinary>;

    // An existing file: with writing allowed a missing one is created and the
    // stream opened "r+", else read only. None (reported) when it does not open.
    static Ptr initWithName(const std::string& path, bool forWriting = true);
    // A new, empty file written beside the path and put in place by closeFile.
    static Ptr initNewFileWithName(const std::string& path);
    static Ptr initWithStructure(const VQDictionary& structure);
    std::shared_ptr<VQDictionary> structure() override;

    std::string dataFileType() const override { return "MatBinary"; }
    bool littleEndian() const { return littleEndian_; }
    std::set<std::string> variablesThatAre3D();
    std::string description();

    // ---- the table ----
    bool readInContentOfFile(VQProgress* progress) override;
    bool createContentFromFile(VQProgress* progress);
    // The scan of the headers from an offset (the lock held).
    std::optional<VQMatFormat::ScanResult> readContentFromFile(std::FILE* file, VQProgress* progress,
                                                               uint64_t startAtOffset);
    // 1 when new matrices were taken up, 0 when there were none, -1 on failure.
    int updateFile(VQProgress* progress, int64_t untilLocation = -1) override;
    bool createIndexFile(const std::string& path) override;
    bool removeVariables(const std::vector<std::string>& names, VQProgress*) override { return names.empty(); }
    bool savedAsFloat(const std::string& name);
    uint64_t locationOfDataFor(const std::string& name);

    // ---- reading ----
    bool getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) override;
    std::optional<VQNumber> readNumber(const std::string& name) override;
    std::optional<VQNumber> readNumberInsideLock(const std::string& name) override;
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name) override;
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name) override;
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name) override;
    std::shared_ptr<VQShortArrayContainer> readShortArray(const std::string& name) override;
    std::shared_ptr<VQUShortArrayContainer> readUShortArray(const std::string& name) override;
    std::shared_ptr<VQCharacterArrayContainer> readCharacterArray(const std::string& name) override;
    std::shared_ptr<VQUCharArrayContainer> readUCharArray(const std::string& name) override;
    std::shared_ptr<VQArrayContainer> readNativeArray(const std::string& name) override;
    std::optional<std::string> readRawString(const std::string& name) override;

    // ---- writing ----
    bool writeFloatArrayInsideLock(const VQFloatArrayContainer& a, const std::string& name) override;
    bool writeDoubleArray(const VQDoubleArrayContainer& a, const std::string& name) override;
    bool writeIntArray(const VQIntArrayContainer& a, const std::string& name) override;
    bool writeShortArray(const VQShortArrayContainer& a, const std::string& name) override;
    bool writeUShortArray(const VQUShortArrayContainer& a, const std::string& name) override;
    bool writeCharacterArray(const VQCharacterArrayContainer& a, const std::string& name) override;
    bool writeUCharArray(const VQUCharArrayContainer& a, const std::string& name) override;
    bool writeString(const std::string& text, const std::string& name) override;
    // Appends one matrix (the lock held); none when it was not written.
    std::shared_ptr<VQDataFileMatBinaryEntry> writeEntryWithName(const std::string& name, const void* bytes,
                                                                 int32_t kind, int64_t m, int64_t n);

    // Use the class operations; public for make_shared only.
    VQDataFileMatBinary(const std::string& path, bool allowWriting) : VQDataFile(path, allowWriting) {}

protected:
    std::shared_ptr<VQDataFile> initWithFile(std::FILE* stream, const std::string& path, uint64_t length,
                                             const Content& content) override;

private:
    std::shared_ptr<VQDataFileMatBinaryEntry> matEntry(const std::string& name);
    void addScanned(const VQMatFormat::ScanResult& r);
    bool writeArray(const void* bytes, int32_t kind, int64_t m, int64_t n, int64_t o, const std::string& name);
    // Scans an existing file before its first new matrix; false (reported) when none may be added.
    bool readyToAppend();
    // The sizes a typed reader gives (3D companion applied); false (reported) when unusable.
    bool readerSizes(const std::string& name, const VQDataFileMatBinaryEntry& e, bool floatReader, int64_t& m,
                     int64_t& n, int64_t& o);
    bool readStored(const std::string& name, const VQDataFileMatBinaryEntry& e, void* into);
    template <class C>
    std::shared_ptr<C> readConverted(const std::string& name, bool floatReader);

    bool littleEndian_ = true;
    std::set<std::string> variablesThatAre3D_;
    // False for an existing file opened for writing until its headers were scanned.
    bool contentKnown_ = true;
};
