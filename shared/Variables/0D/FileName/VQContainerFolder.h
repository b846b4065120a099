#pragma once
// A folder as a value: it may own the folder (removing it when the value
// goes), keeps a list of the file names in it, and unpacks archives into
// itself in the background.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class VQContainerFolder;

// The object told when an archive has been unpacked into a folder.
class VQUncompressDelegate {
public:
    virtual ~VQUncompressDelegate() = default;
    virtual void finishedCompressingFileInside(std::shared_ptr<VQContainerFolder> folder) = 0;
};

class VQContainerFolder : public std::enable_shared_from_this<VQContainerFolder> {
public:
    using Ptr = std::shared_ptr<VQContainerFolder>;
    using Text = std::optional<std::string>;

    // With the flag set the value is temporary (its path came from the
    // folder pool) and removes the folder when it goes.
    static Ptr initWithNameTemporaryFolder(const std::string& path, bool temporaryFolder);
    // Removes the folder when it goes, as the flag says.
    static Ptr initWithNameDeleteWhenReleased(const std::string& path, bool deleteWhenReleased);
    // The same; none for a none or empty path.
    static Ptr createWithTemporaryFolder(const Text& path);
    static Ptr createWithFolderDeleteWhenReleased(const Text& path, bool deleteWhenReleased);

    VQContainerFolder(std::string path, bool temporaryFolder, bool responsible);
    ~VQContainerFolder();
    VQContainerFolder(const VQContainerFolder&) = delete;
    VQContainerFolder& operator=(const VQContainerFolder&) = delete;

    void deleteFolderOnRelease() { responsibleForRemovingFolder_ = true; }
    const std::string& folderName() const { return folderName_; }
    bool isTemporaryFolder() const { return temporaryFolder_; }
    std::vector<std::string> entries() const;
    void addedFileName(const std::string& name);
    // The content list becomes the folder's current listing of names (sorted).
    void refreshContent();

    // Unpacks a zip or tar archive (plain or compressed) into this folder on
    // a worker thread; the end is handled on the main run loop, which tells
    // the delegate. Entries that would land outside the folder, special
    // files and entries that would replace the archive are refused and
    // reported by kind; an archive past the unpacking limits (settings, see
    // platform/Archive) is refused whole and what it wrote removed. Other
    // endings are reported as unsupported.
    void uncompressFileDelegate(const std::string& archivePath, std::shared_ptr<VQUncompressDelegate> delegate);
    size_t pendingTaskCount() const;

    // Whether the archive's name has an ending that can be unpacked.
    static bool canUncompress(const std::string& archivePath);

private:
    struct PendingTask {
        uint64_t task;
        std::shared_ptr<VQUncompressDelegate> delegate;
        std::thread worker;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    void taskEnded(uint64_t task);

    std::string folderName_;
    bool temporaryFolder_ = false;
    bool responsibleForRemovingFolder_ = false;
    mutable std::mutex lock_;
    std::vector<std::string> contentList_;
    std::optional<std::vector<PendingTask>> pendingTasks_;
    uint64_t nextTask_ = 1;
};
