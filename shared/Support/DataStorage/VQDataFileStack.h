#pragma once
// A folder (".qxdata") of data files read as one read-only data file: the
// MATLAB, binary and ASCII files directly inside it ("mat", "qxbin",
// "qxascii") are opened once, in the order of their names, and every question
// and read goes to the first member that holds the name. Nothing is merged
// across members and nothing is written.
//
// The stack has no stream and no lock of its own: its member list is fixed
// once opened, and each member call takes that member's lock.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/DataStorage/VQDataFile.h"

class VQDataFileStack : public VQDataFile {
public:
    using Ptr = std::shared_ptr<VQDataFileStack>;

    // Keeps the folder's path; nothing is opened until readInContentOfFile.
    static Ptr initWithName(const std::string& path);
    static Ptr initWithStructure(const VQDictionary& structure);
    std::shared_ptr<VQDictionary> structure() override;

    std::string dataFileType() const override { return "DataFileStack"; }
    // Opens the members; always true (a folder that cannot be listed gives no members).
    bool readInContentOfFile(VQProgress* progress) override;
    bool createIndexFile(const std::string&) override { return false; }
    const std::vector<std::shared_ptr<VQDataFile>>& dataFiles() const { return dataFiles_; }
    std::shared_ptr<VQDataFile> fileWithVariable(const std::string& name);
    // The names of all members' entries, member by member.
    std::vector<std::string> theContent();
    std::string description();

    // ---- questions ----
    bool containsInsideLock(const std::string& name) override;
    bool isAString(const std::string& name) override;
    bool isAFloatArray(const std::string& name) override;
    bool isADoubleArray(const std::string& name) override;
    bool isAnIntArray(const std::string& name) override;
    bool isANumber(const std::string& name) override;
    bool getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) override;
    std::string resolveNameAllowingRedirection(const std::string& name) override;
    std::optional<std::vector<std::string>> variablesWithPrefix(const std::string& prefix) override;

    // ---- reads: the first member holding the name that gives a value ----
    std::optional<VQNumber> readNumber(const std::string& name) override;
    std::optional<VQNumber> readNumberInsideLock(const std::string& name) override { return readNumber(name); }
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name) override;
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name) override;
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name) override;
    std::shared_ptr<VQShortArrayContainer> readShortArray(const std::string& name) override;
    std::shared_ptr<VQUShortArrayContainer> readUShortArray(const std::string& name) override;
    std::shared_ptr<VQCharacterArrayContainer> readCharacterArray(const std::string& name) override;
    std::shared_ptr<VQUCharArrayContainer> readUCharArray(const std::string& name) override;
    std::shared_ptr<VQArrayContainer> readNativeArray(const std::string& name) override;
    std::optional<std::string> readRawString(const std::string& name) override;
    std::optional<VQData> readDataBlock(const std::string& name) override;

    // ---- writes answer no ----
    bool writeFloatArrayInsideLock(const VQFloatArrayContainer&, const std::string&) override { return false; }
    bool writeDoubleArray(const VQDoubleArrayContainer&, const std::string&) override { return false; }
    bool writeIntArray(const VQIntArrayContainer&, const std::string&) override { return false; }
    bool writeShortArray(const VQShortArrayContainer&, const std::string&) override { return false; }
    bool writeUShortArray(const VQUShortArrayContainer&, const std::string&) override { return false; }
    bool writeString(const std::string&, const std::string&) override { return false; }

    // Use the class operations; public for make_shared only.
    explicit VQDataFileStack(const std::string& path) : VQDataFile(path, false) {}

private:
    template <class R, class F>
    R firstResult(const std::string& name, F read);

    std::vector<std::shared_ptr<VQDataFile>> dataFiles_;
};
