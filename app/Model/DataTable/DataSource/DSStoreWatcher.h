#pragma once
// Follows the store's object folders for other programs' changes: the
// "Objects" area for new buckets, and every bucket for object folders made,
// replaced or rewritten (a save renames a whole new folder into place). Each
// change runs the registry's change check for the objects it names, so new
// objects are announced ("DSObjectAdded") and changed ones reloaded
// ("DSObjectChanged"). While the area does not exist yet, the store folder
// is watched for it, and while that is missing too, nothing is.
//
// Files written inside an object folder without replacing it are not seen
// (the system watches one folder level); the registry notices those at the
// next open or reload. Main thread (the run loop's thread) only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/RunLoop/RunLoop.h"

namespace platform {
class FileWatcher;
}
class DSServer;

class DSStoreWatcher {
public:
    DSStoreWatcher(DSServer& server, platform::RunLoop::Clock::duration latency, platform::RunLoop& loop);
    ~DSStoreWatcher();
    DSStoreWatcher(const DSStoreWatcher&) = delete;
    DSStoreWatcher& operator=(const DSStoreWatcher&) = delete;

    // Whether the area (or the store folder, waiting for the area) is watched.
    bool start();
    void stop();
    bool isWatching() const;
    // The buckets watched now.
    std::vector<std::string> watchedBuckets() const;

private:
    void areaChanged(const std::vector<std::string>& names);
    void storeChanged();
    void watchBucket(const std::string& name);
    void bucketChanged(const std::string& bucket, const std::vector<std::string>& names);
    std::unique_ptr<platform::FileWatcher> makeWatcher();

    DSServer& server_;
    platform::RunLoop::Clock::duration latency_;
    platform::RunLoop& loop_;
    std::unique_ptr<platform::FileWatcher> area_;
    std::unique_ptr<platform::FileWatcher> store_;
    std::map<std::string, std::unique_ptr<platform::FileWatcher>> buckets_;
};
