#include "app/Model/DataTable/DataSource/DSLocationWatcher.h"

#include <filesystem>
#include <system_error>

#include "platform/FileWatcher/FileWatcher.h"

namespace fs = std::filesystem;

DSLocationWatcher::DSLocationWatcher(std::string folder, Handler handler, platform::RunLoop::Clock::duration latency,
                                     platform::RunLoop& loop)
    : folder_(fs::path(std::move(folder)).lexically_normal().string()),
      handler_(std::move(handler)),
      latency_(latency),
      loop_(loop) {
    // "/a/b/" names the folder b, not an empty entry of it.
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

DSLocationWatcher::~DSLocationWatcher() {
    stop();
    loop_.cancelPrevious(this);
}

bool DSLocationWatcher::present(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / "DataObject.plist", ec);
}

bool DSLocationWatcher::start() {
    stop();
    error_.clear();
    const fs::path place(folder_);
    const std::string around = place.has_parent_path() ? place.parent_path().string() : std::string(".");
    const std::string name = place.filename().string();
    around_ = std::make_unique<platform::FileWatcher>(loop_);
    // The watchers' own latency gathers a burst; the two are told as one.
    const bool started = around_->start(
        around,
        [this, name](const std::vector<std::string>& names) {
            bool ours = names.empty();
            for (const std::string& n : names) ours = ours || n == name;
            if (ours) noticed();
        },
        latency_);
    if (!started) {
        error_ = around_->error();
        around_.reset();
        return false;
    }
    watchInside();
    return true;
}

void DSLocationWatcher::stop() {
    inside_.reset();
    around_.reset();
    loop_.cancelPrevious(this);
}

bool DSLocationWatcher::isWatching() const { return around_ && around_->isWatching(); }

void DSLocationWatcher::watchInside() {
    inside_ = std::make_unique<platform::FileWatcher>(loop_);
    // A folder that is not there (yet) is seen from around it.
    if (!inside_->start(folder_, [this](const std::vector<std::string>&) { noticed(); }, latency_)) inside_.reset();
}

void DSLocationWatcher::noticed() {
    // Once for both watchers, after the call that told it (a replaced folder
    // is watched again from here, not from inside its old watcher's report).
    loop_.cancelPrevious(this);
    loop_.performAfterDelay(
        [this] {
            if (!isWatching()) return;
            watchInside();
            if (handler_) handler_(present(folder_));
        },
        latency_, this);
}
