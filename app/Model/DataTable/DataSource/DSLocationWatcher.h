#pragma once
// Follows one data object's folder on disk for other programs' changes: the
// files written inside it, and the folder made, replaced (a save renames a
// whole new folder into place) or removed, seen from the folder around it.
// Each burst of changes is told once, after the latency, with whether the
// object's folder is there then (a folder holding "DataObject.plist").
//
// The folder around it must exist to be watched; the object's own folder
// may come and go. Main thread (the run loop's thread) only.
#include <functional>
#include <memory>
#include <string>

#include "platform/RunLoop/RunLoop.h"

namespace platform {
class FileWatcher;
}

class DSLocationWatcher {
public:
    using Handler = std::function<void(bool present)>;
    DSLocationWatcher(std::string folder, Handler handler,
                      platform::RunLoop::Clock::duration latency = std::chrono::milliseconds(300),
                      platform::RunLoop& loop = platform::RunLoop::main());
    ~DSLocationWatcher();
    DSLocationWatcher(const DSLocationWatcher&) = delete;
    DSLocationWatcher& operator=(const DSLocationWatcher&) = delete;

    // Whether the folder around the object's can be watched (the reason in error()).
    bool start();
    void stop();
    bool isWatching() const;
    const std::string& folder() const { return folder_; }
    const std::string& error() const { return error_; }
    // Whether the object's folder is there now.
    static bool present(const std::string& folder);

private:
    void noticed();
    void watchInside();

    std::string folder_;
    Handler handler_;
    platform::RunLoop::Clock::duration latency_;
    platform::RunLoop& loop_;
    std::unique_ptr<platform::FileWatcher> around_;
    std::unique_ptr<platform::FileWatcher> inside_;
    std::string error_;
};
