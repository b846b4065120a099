#pragma once
// The base of every data file on disk: a named data storage backed by one file
// and one buffered stream, with a table of its entries.
//
// All live data files are tracked process-wide (after keepTrackOfDataFiles) and
// the number of open streams is capped: idle streams are closed and reopened on
// their next use. A new file is written beside the path and put in place
// (atomically, see platform/Files) only by closeFile: a failed save, or a
// writer that goes away without closing, leaves an earlier file whole.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "shared/Support/DataStorage/VQDataFileEntry.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

#include "shared/Support/DataStorage/VQDataFile_FastLookup.h"

class VQContainer;
namespace platform {
class AtomicFile;
}

// A separate index file. One written into the temporary area is deleted, and
// its checked-out name handed back, when the last holder lets go of it.
class VQDataFileIndexFile {
public:
    explicit VQDataFileIndexFile(std::string path, std::string checkedOutName = std::string())
        : path_(std::move(path)), checkedOutName_(std::move(checkedOutName)) {}
    ~VQDataFileIndexFile();
    VQDataFileIndexFile(const VQDataFileIndexFile&) = delete;
    VQDataFileIndexFile& operator=(const VQDataFileIndexFile&) = delete;
    const std::string& fileName() const { return path_; }

private:
    std::string path_;
    std::string checkedOutName_;
};

class VQDataFile : public VQDataStorage {
public:
    using Content = std::map<std::string, std::shared_ptr<VQDataFileEntry>>;

    ~VQDataFile() override;

    // ---- opening and creating (class operations) ----
    // Chooses the format by the ending, else by the first 20 bytes; reads the
    // entry table. none (with a message) when the file is missing or unknown.
    static std::shared_ptr<VQDataFile> openFileName(const std::string& path, VQProgress* progress = nullptr,
                                                    const std::string& indexFile = std::string());
    // A new file for writing (a binary one unless the ending names another format).
    static std::shared_ptr<VQDataFile> openNewFileWithName(const std::string& path);

    // The formats register themselves here (type name as in dataFileType).
    struct Format {
        std::string type;
        std::function<std::shared_ptr<VQDataFile>(const VQDictionary& structure)> fromStructure;
        std::vector<std::string> endings;  // ".qxbin"; tested case-sensitively
        // Opens an existing file for reading; chosen by ending or content.
        std::function<std::shared_ptr<VQDataFile>(const std::string& path)> openExisting;
        // Recognises the first 20 bytes. Without one, "MatBinary" takes MATLAB
        // version 4 headers and "Ascii" 20 printable bytes (tested in that order).
        std::function<bool(const uint8_t* first20)> recognises;
        std::function<std::shared_ptr<VQDataFile>(const std::string& path)> createNew;
    };
    static void registerFormat(const Format& format);

    // ---- tracking and the open-file cap ----
    static void keepTrackOfDataFiles();
    static bool isTrackingDataFiles();
    static int64_t openStreamCount();
    static int64_t trackedFileCount();
    static void enforceOpenCap();
    // Tests only: idle times are measured against this clock when set.
    static void setClockForTesting(std::function<double()> secondsNow);
    static double currentTime();

    // ---- stream handling ----
    // Reopens the stream when the cap closed it; expects the access lock held.
    void makeSureFileIsOpen();
    // Closes the stream; a new file is put in place here and only here (or
    // dropped after a failed write, leaving an earlier file whole). An index
    // file beside the path that this writing made stays; an older one goes.
    void closeFile();
    bool fileIsOpen();
    bool flush();
    bool fileIsValid();
    std::FILE* underlyingFile();
    void openFileWithProgress(VQProgress* progress);

    const std::string& fileName() const { return fileName_; }
    uint64_t fileSizeInBytes() const { return currentLengthOfFile_; }
    uint64_t fileSystemFileNumber() const { return fileSystemFileNumber_; }
    double lastFileAccess() const { return lastFileAccess_.load(); }
    void setLastFileAccessForTesting(double t) { lastFileAccess_ = t; }
    // True once any write failed; the file is then not put in place.
    bool writeHasFailed() const { return writeFailed_; }
    // Why the first write failed (the system's reason, "No space left on
    // device", or why the new version could not be put in place); empty
    // while none has.
    const std::string& writeFailure() const { return writeFailure_; }
    // Why the last openNewFileWithName of this thread made no file.
    static std::string lastCreateFailure();

    // ---- entries and queries ----
    std::shared_ptr<VQDataFileEntry> entryForKey(const std::string& name);
    bool containsInsideLock(const std::string& name) override;
    bool isAString(const std::string& name) override;
    bool isAFloatArray(const std::string& name) override;
    bool isADoubleArray(const std::string& name) override;
    bool isAnIntArray(const std::string& name) override;
    bool isANumber(const std::string& name) override;
    std::optional<std::vector<std::string>> variablesWithPrefix(const std::string& prefix) override;
    std::vector<std::string> variablesNames();
    // A text entry names the entry it stands for: the end of the chain of
    // texts from the name (VQDataFile+Redirection.cpp). Resolved names are
    // remembered, so that resolving every name of a file reads each text once.
    std::string resolveNameAllowingRedirection(const std::string& name) override;
    // The same, telling a redirection loop (none) apart.
    std::optional<std::string> resolveName(const std::string& name);
    // Tests only: how many texts resolving names has read so far.
    uint64_t redirectionReadsForTesting();

    // ---- index files ----
    static std::string nameOfIndexFor(const std::string& path);
    std::string nameOfIndexFile() const { return nameOfIndexFor(fileName_); }
    void removeIndexFile();
    bool indexFileUpToDate();
    const std::string& indexFilePath() const { return indexFilePath_; }
    void setIndexFilePath(const std::string& path) { indexFilePath_ = path; }
    // A temporary index file describing the entries, written when none is set.
    void createIndexFileContainerIfNeeded();
    std::shared_ptr<VQDataFileIndexFile> indexFileContainer();
    void setIndexFileContainer(std::shared_ptr<VQDataFileIndexFile> index);

    // The file-name value the file was opened from, kept with the file.
    const std::shared_ptr<VQContainer>& fileContainer() const { return fileContainer_; }
    void setFileContainer(std::shared_ptr<VQContainer> container) { fileContainer_ = std::move(container); }

    // ---- describing, rebuilding and copying ----
    // "Type", "Content" (entry dictionaries), "File", "Length", "Content Length",
    // "File System Number", "Index File Container", "File Container", "Swap".
    virtual std::shared_ptr<VQDictionary> structure();
    static std::shared_ptr<VQDataFile> createFromStructure(const VQDictionary& structure);
    // A copy of the file at the destination (a hard link when allowed and
    // possible), with the same table; none when it could not be made whole.
    std::shared_ptr<VQDataFile> copyInto(const std::string& destination, VQProgress* progress = nullptr,
                                         bool allowLink = false);
    static void setSupportContact(const std::string& contact);

    // ---- the format's part ----
    virtual std::string dataFileType() const;
    virtual bool readInContentOfFile(VQProgress* progress);
    virtual bool createIndexFile(const std::string& path);
    virtual std::optional<VQNumber> readNumberInsideLock(const std::string& name);
    virtual bool removeVariables(const std::vector<std::string>& names, VQProgress* progress);
    virtual int updateFile(VQProgress* progress, int64_t untilLocation = -1);
    virtual std::optional<std::vector<std::string>> incrementallyUpdateContent();
    virtual void addIndexBlock();

    void deleteFileFromDisk();

protected:
    // Keeps the path; without a file at the path, none unless writing.
    VQDataFile(const std::string& path, bool allowWriting);
    // The format's copy over an open stream of the destination; the base has none.
    virtual std::shared_ptr<VQDataFile> initWithFile(std::FILE* stream, const std::string& path, uint64_t length,
                                                     const Content& content);
    // Registers the file with the tracking list (and runs the cap).
    void addToList();
    // Checks the path for opening an existing file: false (silently) for a
    // folder or, when not writing, a missing file; a writing open creates it.
    static bool prepareExistingPath(const std::string& path, bool forWriting);
    // Sets up writing beside the path; false with the messages of a failed create.
    bool prepareNewFile();
    bool closeStreamLocked();  // false when closing failed (data may be lost)
    void noteStreamOpened();
    void recordFileSystemNumber();
    // The file the stream reads: the new file beside the path while writing one.
    std::string streamPath() const;
    bool writeBytes(const void* bytes, int64_t n);
    // Which file an index file is, so that closeFile can tell the index this
    // writing made from one that was there before.
    struct FileIdentity {
        uint64_t device = 0, inode = 0;
    };
    // After a new file was put in place (or not): an index beside the path
    // goes unless it describes what is now there.
    void settleIndexBesideLocked(bool committed);

    std::string fileName_;
    std::unique_ptr<platform::AtomicFile> pending_;  // the new file written beside fileName_ until closeFile
    std::optional<FileIdentity> ownIndexFile_;       // the last index file this object wrote
    std::FILE* theFile_ = nullptr;
    uint64_t fileSystemFileNumber_ = 0;
    Content theContent_;
    std::unique_ptr<VQDataFile_FastLookup> fastLookup_;
    std::string indexFilePath_;
    std::shared_ptr<VQDataFileIndexFile> indexFile_;
    std::shared_ptr<VQContainer> fileContainer_;
    bool indexFileUpToDate_ = false;
    bool allowWriting_ = false;
    bool currentlyAtEnd_ = false;
    bool writeFailed_ = false;
    std::string writeFailure_;
    // Marks the writes as failed, keeping the first reason given.
    void noteWriteFailure(const std::string& why);
    uint64_t currentLengthOfFile_ = 0;
    uint64_t currentLengthOfContent_ = 0;
    std::atomic<double> lastFileAccess_{0};

private:
    friend class VQDataFileTracking;
    // Where the text entries resolved so far lead (none: into a loop). Valid
    // for the table as it was when they were found: entries are only ever
    // added, and each addition changes the entry count and the file's length.
    struct Resolved {
        std::unordered_map<std::string, std::optional<std::string>> names;
        uint64_t entryCount = 0;
        uint64_t fileLength = 0;
        uint64_t reads = 0;
    };
    void forgetResolvedNamesIfChanged();
    std::mutex resolvedLock_;  // taken before the access lock, never after it
    Resolved resolved_;

    bool closeIfIdleLongerThan(double limit, double now);
    static void runOpenCap(VQDataFile* except);
};
