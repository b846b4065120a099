#pragma once
// The last job of an import into a data file, run once every file's save
// job is done: the file gets its index block, is flushed and closed; then,
// on the main thread and without waiting, the groups of every open document
// linked to the file read it again and the delegate hears whether the file
// was written. After a failed save job the file is left unclosed, so an
// earlier file of that name stays whole.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class VQDataFile;

class DataDocumentTable_ImportFinishDataFile {
public:
    // Called on the main thread with whether the file was written.
    using Delegate = std::function<void(bool written)>;
    DataDocumentTable_ImportFinishDataFile(std::shared_ptr<VQDataFile> dataFile, Delegate delegate);

    const std::shared_ptr<VQDataFile>& dataFile() const { return dataFile_; }
    // A save job could not write its member (any thread).
    void saveFailed() { saveFailed_ = true; }
    // On the job's thread, after every save job.
    void main();
    // Main thread: the groups linked to the file at the path read it again.
    static void reloadFile(const std::string& path);

private:
    std::shared_ptr<VQDataFile> dataFile_;
    Delegate delegate_;
    std::atomic<bool> saveFailed_{false};
};
