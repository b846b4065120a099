/*
 * Turns directory change callbacks into change checks on the registry, with one watcher for the
 * area and one per bucket. start() chooses between two states: with the area on disk it watches
 * the area and its buckets, otherwise only the store folder, until storeChanged() finds the area
 * and starts over. areaChanged() keeps the bucket map in step with the disk, and bucketChanged()
 * hands object folders to the server. Restarts asked for by a callback go through the run loop,
 * because start() destroys the watchers first.
 */
#include "app/Model/DataTable/DataSource/DSStoreWatcher.h"

#include <filesystem>
#include <system_error>

#include "app/Model/DataTable/DataSource/DSLocation.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "platform/FileWatcher/FileWatcher.h"

namespace fs = std::filesystem;

namespace {
// A bucket is named by the first three characters of the UUIDs it holds.
bool isBucketName(const std::string& name) {
    // "3fA" passes; "3f" and "3fg" do not, so stray files and folders in the area get no watcher.
    return name.size() == 3 && name.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}
}  // namespace

DSStoreWatcher::DSStoreWatcher(DSServer& server, platform::RunLoop::Clock::duration latency, platform::RunLoop& loop)
    : server_(server), latency_(latency), loop_(loop) {}

DSStoreWatcher::~DSStoreWatcher() {
    stop();
    // Deferred restarts capture this and are queued under it; one left in the loop would run on a
    // destroyed object.
    loop_.cancelPrevious(this);
}

std::unique_ptr<platform::FileWatcher> DSStoreWatcher::makeWatcher() {
    return std::make_unique<platform::FileWatcher>(loop_);
}

bool DSStoreWatcher::start() {
    stop();
    std::error_code ec;
    const std::string area = DSServer::objectsFolder();
    if (!fs::is_directory(area, ec)) {
        store_ = makeWatcher();
        if (store_->start(DSServer::storeFolder(), [this](const std::vector<std::string>&) { storeChanged(); }, latency_))
            return true;
        store_.reset();
        return false;
    }
    area_ = makeWatcher();
    if (!area_->start(area, [this](const std::vector<std::string>& names) { areaChanged(names); }, latency_)) {
        area_.reset();
        return false;
    }
    // Buckets found here are only watched, not checked for objects; storeChanged() does that check
    // itself after a restart.
    for (const fs::directory_entry& entry : fs::directory_iterator(area, ec)) watchBucket(entry.path().filename().string());
    return true;
}

void DSStoreWatcher::stop() {
    buckets_.clear();
    area_.reset();
    store_.reset();
}

bool DSStoreWatcher::isWatching() const { return (area_ && area_->isWatching()) || (store_ && store_->isWatching()); }

std::vector<std::string> DSStoreWatcher::watchedBuckets() const {
    std::vector<std::string> out;
    for (const auto& [name, watcher] : buckets_) out.push_back(name);
    return out;
}

void DSStoreWatcher::storeChanged() {
    std::error_code ec;
    if (!fs::is_directory(DSServer::objectsFolder(), ec)) return;
    // Deferred: this call comes from the watcher that start() replaces.
    loop_.performAfterDelay(
        [this] {
            // Objects may have arrived along with the area, before any bucket was watched, so each
            // bucket is checked once.
            if (start())
                for (const std::string& bucket : watchedBuckets())
                    server_.subDirectoryChanged((fs::path(DSServer::objectsFolder()) / bucket).string());
        },
        platform::RunLoop::Clock::duration::zero(), this);
}

void DSStoreWatcher::areaChanged(const std::vector<std::string>& names) {
    std::error_code ec;
    if (!fs::is_directory(DSServer::objectsFolder(), ec)) {
        // With the area gone, start() falls back to the store folder. It is deferred because area_
        // is still running this callback.
        loop_.performAfterDelay([this] { start(); }, platform::RunLoop::Clock::duration::zero(), this);
        return;
    }
    std::vector<std::string> changed = names;
    // No names means the change is not known in detail, so every entry of the area is looked at.
    if (changed.empty())
        for (const fs::directory_entry& entry : fs::directory_iterator(DSServer::objectsFolder(), ec))
            changed.push_back(entry.path().filename().string());
    for (const std::string& name : changed) {
        const fs::path bucket = fs::path(DSServer::objectsFolder()) / name;
        if (!fs::is_directory(bucket, ec)) {
            // Without this, a bucket made again under the same name would be skipped below as
            // already watched.
            buckets_.erase(name);
            continue;
        }
        if (buckets_.count(name)) continue;
        watchBucket(name);
        // Objects may have been put into a new bucket before it was watched.
        if (buckets_.count(name)) server_.subDirectoryChanged(bucket.string());
    }
}

void DSStoreWatcher::watchBucket(const std::string& name) {
    if (!isBucketName(name) || buckets_.count(name)) return;
    const std::string bucket = (fs::path(DSServer::objectsFolder()) / name).string();
    auto watcher = makeWatcher();
    if (!watcher->start(bucket, [this, bucket](const std::vector<std::string>& names) { bucketChanged(bucket, names); },
                        latency_))
        return;
    // Stored only once started, so a bucket that failed stays out of the map and is tried again
    // when the area next reports it.
    buckets_[name] = std::move(watcher);
}

void DSStoreWatcher::bucketChanged(const std::string& bucket, const std::vector<std::string>& names) {
    if (names.empty()) {
        server_.subDirectoryChanged(bucket);
        return;
    }
    std::error_code ec;
    for (const std::string& name : names) {
        // Only whole object folders: a save's folder in the making has no UUID for a name.
        if (!DSFiles::isUUID(name) || !fs::is_directory(fs::path(bucket) / name, ec)) continue;
        server_.handleUpdateCheckFor(name, (fs::path(bucket) / name).string());
    }
}
