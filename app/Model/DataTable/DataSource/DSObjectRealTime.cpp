/*
 * Keeps a data object in step with a folder of numbered states. The constructor picks a starting
 * state and begins watching; each report from the watcher runs updateState and starts or prolongs
 * a short series of timer checks that run it again. The number in which_ is the shared position:
 * updateState moves it forward, and loadInState reads whatever state it names. When the folder is
 * missing, the same watcher member waits in a folder above it, and refollowLater switches back
 * once something changes there.
 */
#include "app/Model/DataTable/DataSource/DSObjectRealTime.h"

#include <charconv>
#include <chrono>
#include <filesystem>

#include "app/Model/DataTable/DataSource/DSServer.h"
#include "platform/FileWatcher/FileWatcher.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStatePrefix = "state.";
constexpr std::string_view kStateEnding = ".dobject";

// The number of a state folder's name; none for another name. Text between
// the two parts that is not a number reads as 0, as the writers expect.
std::optional<int64_t> stateNumber(const std::string& name) {
    // The length test requires at least one character between the parts and keeps them from
    // overlapping: "state..dobject" is refused, "state.7.dobject" goes on.
    if (name.size() <= kStatePrefix.size() + kStateEnding.size() || name.rfind(kStatePrefix, 0) != 0 ||
        name.compare(name.size() - kStateEnding.size(), kStateEnding.size(), kStateEnding) != 0)
        return std::nullopt;
    const char* first = name.data() + kStatePrefix.size();
    const char* last = name.data() + name.size() - kStateEnding.size();
    int64_t n = 0;
    // Only overflow is refused. Reading stops at the first character that is not a digit, so
    // "state.12x.dobject" gives 12, and text without a leading number leaves n at 0.
    if (std::from_chars(first, last, n).ec == std::errc::result_out_of_range) return std::nullopt;
    return n;
}

}  // namespace

std::shared_ptr<DSObjectRealTime> DSObjectRealTime::createWithPath(const std::string& path) {
    auto object = std::make_shared<DSObjectRealTime>(path);
    DSServer::sharedServer().addObject(object);
    return object;
}

DSObjectRealTime::DSObjectRealTime(std::string path) : path_(DSLocation::folder(path).where) {
    std::optional<int64_t> newest;
    std::error_code ec;
    // A folder that cannot be opened yields no entries, so which_ stays -1. Numbers from INT32_MAX
    // up are passed over so that the result fits which_.
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, ec))
        if (std::optional<int64_t> n = stateNumber(entry.path().filename().string());
            n && *n < INT32_MAX && (!newest || *n > *newest))
            newest = n;
    if (newest && *newest >= 0) {
        const int32_t n = int32_t(*newest);
        if (stateIsValid(n)) {
            which_ = n;
            loadInState();
        } else {
            // The newest state is still being written, so the one before it is shown. If 4 is
            // incomplete, which_ becomes 3 and updateState moves to 4 once it completes. If 0 is
            // incomplete, which_ is -1 and nothing is loaded.
            which_ = n - 1;
            if (n > 0) loadInState();
        }
    }
    followFolder();
}

// The timer, the delayed call and the watcher all hold a plain this pointer, so each must be
// stopped before the object goes.
DSObjectRealTime::~DSObjectRealTime() {
    stopTimer();
    platform::RunLoop::main().cancelPrevious(this);
    if (stream_) stream_->stop();
}

void DSObjectRealTime::followFolder() {
    stream_ = std::make_unique<platform::FileWatcher>();
    if (stream_->start(path_, [this](const std::vector<std::string>&) {
            std::error_code ec;
            if (fs::is_directory(path_, ec)) checkForChangesFromFSEvent();
            else refollowLater();
        }))
        return;
    // A missing folder is waited for in the nearest folder above it that exists.
    std::error_code ec;
    // Climbs until a folder exists, at the latest the root. For "/a/b/c.dsrealtime" with only "/a"
    // present it waits in "/a"; when "b" appears, the next followFolder waits there.
    fs::path above = fs::path(path_).parent_path();
    while (above.has_relative_path() && !fs::is_directory(above, ec)) above = above.parent_path();
    if (!stream_->start(above.string(), [this](const std::vector<std::string>&) { refollowLater(); })) stream_.reset();
}

void DSObjectRealTime::refollowLater() {
    // Not from inside the watcher's own report, which followFolder replaces.
    platform::RunLoop::main().performAfterDelay(
        [this] {
            // The folder may have received states before the watch began, and no report would come
            // for those, so it is checked at once. Passing this as the owner lets the destructor
            // cancel the call.
            followFolder();
            if (isWatching()) checkForChangesFromFSEvent();
        },
        platform::RunLoop::Clock::duration::zero(), this);
}

// The watcher's folder tells the two conditions apart: path_ itself means following, another
// folder means waiting. Both are false when no watch could be started.
bool DSObjectRealTime::isWatching() const { return stream_ && stream_->isWatching() && stream_->folder() == path_; }

bool DSObjectRealTime::isWaitingForFolder() const {
    return stream_ && stream_->isWatching() && stream_->folder() != path_;
}

std::string DSObjectRealTime::stateFolder(int64_t n) const {
    return (fs::path(path_) / ("state." + std::to_string(n) + ".dobject")).string();
}

bool DSObjectRealTime::stateIsValid(int64_t n) const {
    std::error_code ec;
    return fs::is_regular_file(fs::path(stateFolder(n)) / "DataObject.sha256", ec);
}

// A state whose property list cannot be read empties the object instead of leaving the former
// content, and the change is posted in both cases.
void DSObjectRealTime::loadInState() {
    const DSLocation folder = DSLocation::folder(stateFolder(which_));
    setURL(folder);
    DSFiles::Bytes bytes;
    if (const std::optional<platform::PropertyList> content = DSFiles::readDictionary(folder, "DataObject.plist", bytes))
        takeContent(*content, DSFiles::sha256Text(bytes));
    else clearContent();
    posted();
}

// Advances only through an unbroken run of complete states and loads just the last. From 3, with
// 4, 5 and 7 complete but 6 missing, it stops at 5, posts once and removes 3 and 4. The new state
// is loaded before the old folders are removed, so the object no longer points at them. The upper
// limit keeps which_ + 1 within int32_t.
void DSObjectRealTime::updateState() {
    const int32_t old = which_;
    while (which_ < INT32_MAX - 1 && stateIsValid(int64_t(which_) + 1)) ++which_;
    if (which_ == old) return;
    loadInState();
    if (old < 0) return;
    std::error_code ec;
    for (int32_t n = old; n < which_; ++n) fs::remove_all(stateFolder(n), ec);
}

// A running timer is kept and only its count is refilled, so frequent changes prolong one series
// instead of starting several.
void DSObjectRealTime::checkForChangesFromFSEvent() {
    updateState();
    if (!timer_)
        timer_ = platform::RunLoop::main().scheduleTimer(std::chrono::milliseconds(100),
                                                         [this] { checkUpdateFromTimer(); }, true);
    timerCallsLeft_ = kFollowUpTicks;
}

void DSObjectRealTime::checkUpdateFromTimer() {
    // The call that finds 1 left stops the timer but still checks once more below, so a count of
    // 30 gives exactly 30 checks.
    if (timerCallsLeft_-- <= 1) stopTimer();
    updateState();
}

void DSObjectRealTime::stopTimer() {
    if (timer_) platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    timerCallsLeft_ = 0;
}
