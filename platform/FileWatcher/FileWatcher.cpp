#include "platform/FileWatcher/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace FileWatcherDetail {

namespace {
constexpr uint32_t kMask = IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MODIFY |
                           IN_MOVE_SELF | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
}  // namespace

// The inotify descriptor of one run loop and the watchers of each system watch.
class Hub {
public:
    static Hub* forLoop(RunLoop& loop, std::string& error);
    static void release(Hub* hub);

    // The system watch of the folder (shared by every watcher of it), or -1 with the reason.
    int add(FileWatcher& watcher, const std::string& folder, std::string& error);
    void remove(FileWatcher& watcher, int wd);

private:
    Hub(RunLoop& loop, int fd);
    ~Hub();
    void readEvents();
    void dispatch(const inotify_event& event);
    void everyWatcherLostTrack();

    RunLoop& loop_;
    int fd_;
    RunLoop::Token token_ = 0;
    std::map<int, std::vector<FileWatcher*>> watchers_;
    size_t users_ = 0;
};

namespace {
std::mutex& hubsLock() {
    static std::mutex m;
    return m;
}
std::map<RunLoop*, Hub*>& hubs() {
    static std::map<RunLoop*, Hub*> map;
    return map;
}
}  // namespace

Hub* Hub::forLoop(RunLoop& loop, std::string& error) {
    std::lock_guard<std::mutex> guard(hubsLock());
    Hub*& hub = hubs()[&loop];
    if (!hub) {
        int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0) {
            error = std::string("file events are not available: ") + std::strerror(errno);
            hubs().erase(&loop);
            return nullptr;
        }
        hub = new Hub(loop, fd);
    }
    ++hub->users_;
    return hub;
}

void Hub::release(Hub* hub) {
    if (!hub) return;
    std::lock_guard<std::mutex> guard(hubsLock());
    if (--hub->users_ > 0) return;
    // The main loop lasts as long as the process: its descriptor stays for
    // the next watcher. Closing an inotify descriptor waits until the system
    // has retired its watches, milliseconds each time a file group closes.
    if (&hub->loop_ == &RunLoop::main()) return;
    hubs().erase(&hub->loop_);
    delete hub;
}

Hub::Hub(RunLoop& loop, int fd) : loop_(loop), fd_(fd) {
    token_ = loop_.watchDescriptor(fd_, RunLoop::Readable, [this](int, unsigned) { readEvents(); });
}

Hub::~Hub() {
    loop_.unwatchDescriptor(token_);
    ::close(fd_);
}

int Hub::add(FileWatcher& watcher, const std::string& folder, std::string& error) {
    int wd = ::inotify_add_watch(fd_, folder.c_str(), kMask);
    if (wd < 0) {
        switch (errno) {
            case ENOENT: error = "the folder does not exist"; break;
            case ENOTDIR: error = "it is not a folder"; break;
            case EACCES: error = "the folder may not be read"; break;
            case ENOSPC: error = "the system's limit of watched folders is reached"; break;
            default: error = std::strerror(errno);
        }
        return -1;
    }
    watchers_[wd].push_back(&watcher);
    return wd;
}

void Hub::remove(FileWatcher& watcher, int wd) {
    auto it = watchers_.find(wd);
    if (it == watchers_.end()) return;
    std::erase(it->second, &watcher);
    if (!it->second.empty()) return;
    watchers_.erase(it);
    ::inotify_rm_watch(fd_, wd);  // fails harmlessly when the system already dropped it
}

void Hub::readEvents() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) return;  // EAGAIN: everything read
        size_t at = 0;
        const size_t size = static_cast<size_t>(n);
        while (at + sizeof(inotify_event) <= size) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const size_t whole = sizeof(inotify_event) + event.len;
            if (whole > size - at) break;  // the kernel never splits a record; stop on a damaged one
            dispatch(*reinterpret_cast<const inotify_event*>(buffer + at));
            at += whole;
        }
    }
}

void Hub::dispatch(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
        everyWatcherLostTrack();
        return;
    }
    auto it = watchers_.find(event.wd);
    if (it == watchers_.end()) return;
    std::vector<FileWatcher*> told = it->second;
    if (event.mask & IN_IGNORED) {
        // The folder went (removed, unmounted): its watch is over.
        watchers_.erase(it);
        for (FileWatcher* w : told) w->folderWentAway();
        return;
    }
    std::string name = event.len ? std::string(event.name, ::strnlen(event.name, event.len)) : std::string();
    for (FileWatcher* w : told) w->changeHappened(name);
}

void Hub::everyWatcherLostTrack() {
    for (const auto& [wd, list] : watchers_)
        for (FileWatcher* w : list) w->changeHappened({});
}

}  // namespace FileWatcherDetail

FileWatcher::FileWatcher(RunLoop& loop) : loop_(loop) {}

FileWatcher::~FileWatcher() { stop(); }

bool FileWatcher::start(const std::string& folder, Handler handler, RunLoop::Clock::duration latency) {
    stop();
    error_.clear();
    folder_ = folder;
    if (folder.empty()) {
        error_ = "no folder was given";
        return false;
    }
    FileWatcherDetail::Hub* hub = FileWatcherDetail::Hub::forLoop(loop_, error_);
    if (!hub) return false;
    int wd = hub->add(*this, folder, error_);
    if (wd < 0) {
        FileWatcherDetail::Hub::release(hub);
        return false;
    }
    hub_ = hub;
    watchDescriptor_ = wd;
    handler_ = std::move(handler);
    latency_ = std::max(latency, RunLoop::Clock::duration::zero());
    return true;
}

void FileWatcher::stop() {
    if (reportScheduled_) loop_.cancelPrevious(this);
    reportScheduled_ = false;
    changed_.clear();
    handler_ = nullptr;
    if (!hub_) return;
    if (watchDescriptor_ >= 0) hub_->remove(*this, watchDescriptor_);
    watchDescriptor_ = -1;
    FileWatcherDetail::Hub::release(hub_);
    hub_ = nullptr;
}

void FileWatcher::changeHappened(const std::string& name) {
    if (std::find(changed_.begin(), changed_.end(), name) == changed_.end()) changed_.push_back(name);
    if (reportScheduled_) return;
    reportScheduled_ = true;
    loop_.performAfterDelay([this] { deliver(); }, latency_, this);
}

void FileWatcher::folderWentAway() {
    // The system ended the watch: the change is reported, then nothing is
    // watched (the hub stays in use until stop()).
    watchDescriptor_ = -1;
    changeHappened({});
}

void FileWatcher::deliver() {
    reportScheduled_ = false;
    std::vector<std::string> names;
    names.swap(changed_);
    // A copy: the handler may stop or destroy this watcher.
    Handler handler = handler_;
    if (handler) handler(names);
}

}  // namespace platform
