#pragma once
// Watches one folder for changes of its entries: a file written, made,
// removed, renamed or its attributes changed, and the folder itself removed
// or moved. Changes are reported on a run loop, coalesced: the first change
// after a report starts the latency (one second by default), and every
// change until it has passed is reported with it, once. The report names
// the entries that changed (no name for a change of the folder itself, or
// when the system lost track of changes and anything may have changed).
//
// Over Linux inotify. All watchers of one run loop share one inotify
// descriptor, which the loop watches; a folder watched twice is one system
// watch. The folder's name is handed to the system as it is (no shell, no
// expansion). Main thread (the loop's thread) only.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/RunLoop/RunLoop.h"

namespace platform {
namespace FileWatcherDetail {
class Hub;
}

class FileWatcher {
public:
    using Handler = std::function<void(const std::vector<std::string>& names)>;
    static constexpr std::chrono::seconds kDefaultLatency{1};

    explicit FileWatcher(RunLoop& loop = RunLoop::main());
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Starts watching the folder (a watch already running is stopped
    // first). Answers false, with the reason in error(), when the folder
    // cannot be watched: it is missing, not a folder, not readable, or the
    // system's limit of watches is reached.
    bool start(const std::string& folder, Handler handler, RunLoop::Clock::duration latency = kDefaultLatency);
    // Stops watching; a report not yet made is dropped.
    void stop();
    bool isWatching() const { return watchDescriptor_ >= 0; }
    const std::string& folder() const { return folder_; }
    const std::string& error() const { return error_; }

private:
    friend class FileWatcherDetail::Hub;
    // Told by the shared inotify reader.
    void changeHappened(const std::string& name);
    void folderWentAway();
    void deliver();

    RunLoop& loop_;
    FileWatcherDetail::Hub* hub_ = nullptr;  // in use from start() to stop()
    std::string folder_;
    std::string error_;
    Handler handler_;
    RunLoop::Clock::duration latency_ = kDefaultLatency;
    int watchDescriptor_ = -1;
    bool reportScheduled_ = false;
    std::vector<std::string> changed_;
};

}  // namespace platform
