/*
 * Runs each download on its own thread and brings the result back to the main run loop. The server
 * lists an entry and starts it; the worker fetches into a staging file, renames it and posts the
 * outcome, and the main thread then joins the worker, tells the callback and drops the entry. The
 * list owns the entries, so an entry lives until it is taken off. The mutex guards the list alone,
 * not the fields of an entry.
 */
#include "shared/Variables/0D/FileName/VQContainerFileNameDownloadServer.h"

#include <filesystem>

#include "platform/Http/Http.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "shared/Variables/0D/FileName/VQContainerFolder.h"

namespace fs = std::filesystem;

namespace {

// One plain path component, or empty when the name cannot be one.
std::string plainComponent(std::string name) {
    // Both kinds of slash count, so "a/b\c.txt" gives "c.txt", while "docs/" leaves an empty name
    // that is refused below.
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::string();
    // Unsigned, because bytes of 0x80 and up in UTF-8 names would be negative as signed char and
    // be refused as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return std::string();
    return name;
}

const char* const kStagingName = ".download-in-progress";

}  // namespace

std::string VQContainerFileNameDownloadServerEntry::storedFileName(const std::string& suggested,
                                                                  const std::string& url) {
    std::string name = plainComponent(suggested);
    if (!name.empty()) return name;
    std::string path = url;
    auto scheme = path.find("://");
    if (scheme != std::string::npos) {
        path = path.substr(scheme + 3);
        auto firstSlash = path.find('/');
        path = firstSlash == std::string::npos ? std::string() : path.substr(firstSlash);
    }
    path = path.substr(0, path.find_first_of("?#"));
    if (auto decoded = platform::Http::percentUnescape(path)) path = *decoded;
    name = plainComponent(path);
    return name.empty() ? "Unknown" : name;
}

VQContainerFileNameDownloadServerEntry::VQContainerFileNameDownloadServerEntry(
    std::string url, std::weak_ptr<VQDownloadCallback> delegate, VQContainerFileNameDownloadServer* server)
    : theURL_(std::move(url)), delegate_(std::move(delegate)), server_(server) {}

VQContainerFileNameDownloadServerEntry::~VQContainerFileNameDownloadServerEntry() {
    // Destroying a joinable std::thread would terminate the program.
    if (worker_.joinable()) worker_.join();
}

void VQContainerFileNameDownloadServerEntry::start() {
    auto folderPath = VQTemporaryArea::checkOutTemporaryFolder();
    if (!folderPath) {
        // This destroys the entry, so no member may be touched between here and the return.
        finished(false);
        return;
    }
    folder_ = VQContainerFolder::createWithTemporaryFolder(*folderPath);
    // The worker may use this because the entry is dropped only in finished, which the worker
    // posts as its last step.
    worker_ = std::thread([this, staging = (fs::path(*folderPath) / kStagingName).string(), dir = *folderPath] {
        platform::Http::Options options;
        options.progress = [this](int64_t received, int64_t expected) {
            howManyRead_ = received;
            howLong_ = expected;
            return true;
        };
        platform::Http::Response response = platform::Http::download(theURL_, staging, options);
        bool succeeded = response.ok;
        if (succeeded) {
            // These strings have no lock of their own; they are settled for other threads once
            // finished has joined the worker.
            mimeType_ = response.mimeType;
            howLong_ = response.expectedLength;
            howManyRead_ = response.bytesReceived;
            fileName_ = (fs::path(dir) / storedFileName(response.suggestedFileName, theURL_)).string();
            std::error_code ec;
            // The error code form turns a failed rename into a failed download; an exception
            // leaving the thread would end the program.
            fs::rename(staging, fileName_, ec);
            succeeded = !ec;
        }
        platform::RunLoop::main().perform([this, succeeded] { finished(succeeded); });
    });
}

void VQContainerFileNameDownloadServerEntry::finished(bool succeeded) {
    if (worker_.joinable()) worker_.join();
    std::shared_ptr<VQContainerFolder> delivered;
    if (succeeded && folder_) {
        folder_->addedFileName(fs::path(fileName_).filename().string());
        delivered = folder_;
    }
    // A callback that has gone is skipped, and the folder is then released with its last
    // reference. No lock is held here, so the callback may start another download.
    if (auto callback = delegate_.lock()) callback->finishedDownloadingFilePutInto(theURL_, delivered);
    folder_.reset();
    server_->ended(this);  // the entry is gone after this call
}

VQContainerFileNameDownloadServer& VQContainerFileNameDownloadServer::shared() {
    static VQContainerFileNameDownloadServer server;
    return server;
}

void VQContainerFileNameDownloadServer::downloadURLCallback(const std::string& url,
                                                            std::weak_ptr<VQDownloadCallback> callback) {
    auto entry = std::make_unique<VQContainerFileNameDownloadServerEntry>(url, std::move(callback), this);
    auto* raw = entry.get();
    {
        std::lock_guard<std::mutex> guard(lock_);
        currentDownloads_.push_back(std::move(entry));
    }
    // Started after the lock is released, since a start that fails at once calls ended, which
    // takes the same lock. The raw pointer may dangle once this returns.
    raw->start();
}

void VQContainerFileNameDownloadServer::ended(VQContainerFileNameDownloadServerEntry* entry) {
    // Declared outside the locked block so that the entry is destroyed, and its thread joined if
    // need be, after the lock is released.
    std::unique_ptr<VQContainerFileNameDownloadServerEntry> gone;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (auto it = currentDownloads_.begin(); it != currentDownloads_.end(); ++it)
            if (it->get() == entry) {
                gone = std::move(*it);
                currentDownloads_.erase(it);
                break;
            }
    }
}

size_t VQContainerFileNameDownloadServer::currentDownloadCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return currentDownloads_.size();
}
