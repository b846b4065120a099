#pragma once
// Downloads: each fetches a URL into a fresh temporary folder on a worker
// thread and, on the main run loop, hands the folder (none when the download
// failed) to its callback object. The shared server keeps the running
// downloads and is used from the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shared/Variables/0D/FileName/VQContainerFileName.h"

class VQContainerFileNameDownloadServer;

class VQContainerFileNameDownloadServerEntry {
public:
    VQContainerFileNameDownloadServerEntry(std::string url, std::weak_ptr<VQDownloadCallback> delegate,
                                           VQContainerFileNameDownloadServer* server);
    ~VQContainerFileNameDownloadServerEntry();

    const std::string& theURL() const { return theURL_; }
    const std::string& mimeType() const { return mimeType_; }
    const std::string& fileName() const { return fileName_; }
    int64_t howLong() const { return howLong_; }
    int64_t howManyRead() const { return howManyRead_; }
    std::shared_ptr<VQContainerFolder> folder() const { return folder_; }

    void start();
    // The name a downloaded file is stored under: the server's suggestion,
    // else the last component of the URL's path, each reduced to one plain
    // path component ("", "." and ".." refused); "Unknown" when neither fits.
    static std::string storedFileName(const std::string& suggested, const std::string& url);

private:
    void finished(bool succeeded);

    std::string theURL_;
    std::weak_ptr<VQDownloadCallback> delegate_;
    VQContainerFileNameDownloadServer* server_;
    std::shared_ptr<VQContainerFolder> folder_;
    std::string fileName_;
    std::string mimeType_;
    std::atomic<int64_t> howLong_{-1};  // written by the worker while it runs
    std::atomic<int64_t> howManyRead_{0};
    std::thread worker_;
};

class VQContainerFileNameDownloadServer {
public:
    static VQContainerFileNameDownloadServer& shared();
    void downloadURLCallback(const std::string& url, std::weak_ptr<VQDownloadCallback> callback);
    // Takes a finished entry off the list.
    void ended(VQContainerFileNameDownloadServerEntry* entry);
    size_t currentDownloadCount() const;

private:
    mutable std::mutex lock_;
    std::vector<std::unique_ptr<VQContainerFileNameDownloadServerEntry>> currentDownloads_;
};
