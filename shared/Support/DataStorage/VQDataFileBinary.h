#pragma once
// The binary data file (".qxbin"): typed entries appended one after another,
// finished by an index block so that a reader need not scan. Files written
// by other programs in either byte order are read, and files that grow
// while they are read are brought up to date incrementally.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Digest/Digest.h"
#include "shared/Support/DataStorage/VQBinaryFormat.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinaryEntry.h"

class VQDataFileBinary : public VQDataFile {
public:
    using Ptr = std::shared_ptr<VQDataFileBinary>;

    // An existing file for reading (writing allowed: opened "r+", else "r").
    // none when no file is there (only a writing open creates one).
    static Ptr initWithName(const std::string& path, bool forWriting = false);
    // A new, empty file written beside the path and put in place by closeFile.
    static Ptr initNewFileWithName(const std::string& path);
    // Whether the file's last 23 bytes begin with " QX Index end ".
    static bool fileEndsWithAnIndex(const std::string& path);
    // A file described by structure(), opened for reading with its table as it was.
    static Ptr initWithStructure(const VQDictionary& structure);
    std::shared_ptr<VQDictionary> structure() override;

    std::string dataFileType() const override { return "QXBinary"; }
    bool needToSwap() const { return needToSwap_; }
    bool hasSavedIndex() const { return hasSavedIndex_; }
    uint64_t contentLength() const { return currentLengthOfContent_; }
    bool servedByFastLookup() const { return fastLookup_ != nullptr; }
    std::string description();

    // ---- reading the table ----
    bool readInContentOfFile(VQProgress* progress) override;
    VQBinaryFormat::ScanResult readContentFromFile(std::FILE* file, VQProgress* progress, int64_t startAtOffset);
    int updateFile(VQProgress* progress, int64_t untilLocation = -1) override;
    std::optional<std::vector<std::string>> incrementallyUpdateContent() override;
    // The entry table; with a fast lookup only the first 500 names, their
    // texts and single numbers read.
    std::map<std::string, std::shared_ptr<VQDataFileBinaryEntry>> theContent();
    bool removeVariables(const std::vector<std::string>& names, VQProgress* progress) override;
    std::shared_ptr<VQDataFileBinaryEntry> binaryEntryForKey(const std::string& name);

    // ---- writing ----
    // Appends one entry; the caller holds the access lock. none when the write failed.
    std::shared_ptr<VQDataFileBinaryEntry> writeEntryWithName(const std::string& name, const void* bytes,
                                                              int32_t kind, int64_t m, int64_t n, int64_t o);
    // Appends an array of the given kind from raw elements (takes the lock).
    bool writeRawArray(const void* elements, int32_t kind, int64_t m, int64_t n, int64_t o, const std::string& name);
    bool writeDoubleArray(const VQDoubleArrayContainer& a, const std::string& name) override;
    bool writeFloatArrayInsideLock(const VQFloatArrayContainer& a, const std::string& name) override;
    bool writeIntArray(const VQIntArrayContainer& a, const std::string& name) override;
    bool writeShortArray(const VQShortArrayContainer& a, const std::string& name) override;
    bool writeUShortArray(const VQUShortArrayContainer& a, const std::string& name) override;
    bool writeCharacterArray(const VQCharacterArrayContainer& a, const std::string& name) override;
    bool writeUCharArray(const VQUCharArrayContainer& a, const std::string& name) override;
    bool writeString(const std::string& text, const std::string& name) override;
    bool writeDataBlockInsideLock(const VQData& data, const std::string& name) override;
    // The same for a block in memory (no copy into a VQData).
    bool writeBytesBlockInsideLock(const uint8_t* bytes, int64_t len, const std::string& name);
    void addIndexBlock() override;
    bool createIndexFile(const std::string& path) override;
    void shouldIncrementallyComputeSHA256();
    std::optional<std::string> sha256();
    bool streamFromFile(const std::string& sourcePath, const std::string& name);

    // ---- reading values ----
    template <class T>
    bool readElementsInto(const std::string& name, T* out, uint64_t count);
    // Raw typed read: the elements converted to T and the dimensions.
    template <class T>
    std::optional<std::vector<T>> readArrayAs(const std::string& name, int64_t* m = nullptr, int64_t* n = nullptr,
                                              int64_t* o = nullptr);
    std::shared_ptr<VQFloatArrayContainer> readFloatArray(const std::string& name) override;
    std::shared_ptr<VQDoubleArrayContainer> readDoubleArray(const std::string& name) override;
    std::shared_ptr<VQIntArrayContainer> readIntArray(const std::string& name) override;
    std::shared_ptr<VQShortArrayContainer> readShortArray(const std::string& name) override;
    std::shared_ptr<VQUShortArrayContainer> readUShortArray(const std::string& name) override;
    std::shared_ptr<VQCharacterArrayContainer> readCharacterArray(const std::string& name) override;
    std::shared_ptr<VQUCharArrayContainer> readUCharArray(const std::string& name) override;
    std::shared_ptr<VQArrayContainer> readNativeArray(const std::string& name) override;
    std::optional<VQNumber> readNumber(const std::string& name) override;
    std::optional<VQNumber> readNumberInsideLock(const std::string& name) override;
    std::optional<std::string> readRawString(const std::string& name) override;
    std::optional<VQData> readDataBlock(const std::string& name) override;
    bool getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) override;
    uint64_t locationOfDataFor(const std::string& name);
    bool savedAsFloat(const std::string& name);
    bool streamDataIntoFile(const std::string& name, const std::string& destination);
    // Reads `bytes` bytes at `offset` of the open descriptor `fd` straight
    // into `into` (a long run: tens of megabytes), by several threads, from
    // the disk past the file cache unless the cache holds them or the file
    // system refuses; false when the file ends first or a read fails.
    static bool readLargeRun(int fd, void* into, uint64_t bytes, int64_t offset);
    // Stored values of this many bytes and more are read so.
    static constexpr uint64_t kLargeRunBytes = uint64_t(64) << 20;

    // Use the class operations; public for make_shared only.
    VQDataFileBinary(const std::string& path, bool allowWriting) : VQDataFile(path, allowWriting) {}

protected:
    std::shared_ptr<VQDataFile> initWithFile(std::FILE* stream, const std::string& path, uint64_t length,
                                             const Content& content) override;

private:
    bool refuseExisting(const std::string& name);
    bool moveToEnd();
    bool appendBytes(const void* bytes, int64_t n);
    void addScannedEntries(const std::vector<VQBinaryFormat::EntryRecord>& records);
    void convertFastLookupToTable();
    std::shared_ptr<VQDataFileBinaryEntry> makeEntry(const VQBinaryFormat::EntryRecord& r) const;
    // Reads the stored bytes of an entry (lock held): false with a report on a short read.
    bool readStoredBytes(const VQDataFileBinaryEntry& e, void* into, uint64_t bytes, const std::string& name);
    template <class T>
    bool readConvertedLocked(const std::string& name, const VQDataFileBinaryEntry& e, T* out, uint64_t count);
    std::optional<int64_t> trimPadding(const std::string& name, uint64_t stored);
    std::optional<std::string> readRawStringLocked(const std::string& name);

    bool needToSwap_ = false;
    // False for an existing file opened for writing until its entry table
    // has been read: appending needs the table's length and names.
    bool contentKnown_ = true;
    bool hasSavedIndex_ = false;
    bool computeSHA256_ = false;
    platform::Digest::SHA256Context shaStruct_;
};
