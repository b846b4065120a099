/*
 * Loads a frames file, keeps its decoded drawings in a cache and moves a current time through
 * them. Playback, stepping, the slider and the time field all end in redisplay, which updates the
 * fields and marks the view for drawing. drawingContentAt finds the frame for a time and decodes
 * it on first use. Each controller guards its own slots with accessLock_, while the byte total of
 * all controllers has a separate lock. When that total grows too large, a notification asks every
 * controller to trim.
 */
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/Foundation/Utilities/Movies/KRMovieFramesFile.h"
#include "app/Foundation/Utilities/Movies/KRMovieView.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

// Guards processTotal and is held just for one addition or read. It may be taken while accessLock_
// is held, never the other way round.
std::mutex processLock;
double processTotal = 0;  // bytes cached by every movie window
// The gap between limit and target keeps trimming from starting again with every new frame: once
// the total is down to 90,000,000, another 10,000,000 bytes fit before the next round.
double cacheLimit = 100'000'000;
double cacheTarget = 90'000'000;

// Returns a reference to the one stored clock, so that setClockForTesting can replace it by
// assignment.
std::function<double()>& uptimeClock() {
    static std::function<double()> now = [] {
        using namespace std::chrono;
        return static_cast<double>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
    };
    return now;
}

void addToProcessTotal(double bytes) {
    std::lock_guard<std::mutex> guard(processLock);
    processTotal += bytes;
}

// A frames file's time list: the series list when there is one.
std::optional<std::vector<double>> readTimes(VQDataFileBinary& file) {
    // When a series list is present it is the only one tried, even if reading it gives nothing.
    if (file.binaryEntryForKey(KRMovieFramesFile::kSeriesTimes))
        return file.readArrayAs<double>(KRMovieFramesFile::kSeriesTimes);
    return file.readArrayAs<double>(KRMovieFramesFile::kTimes);
}

}  // namespace

KRMovieFileGeneration::KRMovieFileGeneration()
    : view_(std::make_shared<KRMovieView>(this)), scroll_(std::make_shared<platform::ScrollView>()) {
    scroll_->setFrameSize(640, 480);
    scroll_->setDocumentView(view_);
    animationTimeScale_->setStringValue("1");
    timeLoop_->setTitle("Loop");
    retinaCheck_->setTitle("High resolution");
    for (platform::Button* box : {timeLoop_.get(), retinaCheck_.get()}) box->setImageName("Check Box");
    for (platform::TextField* label : {graphSize_.get(), frameNumber_.get()}) label->setEditable(false);
    showPlaying(false);
    plusMinusButton_->setImageName("Plus");
}

// Every check comes before the controller is made, so a failed load returns null and leaves a
// temporary file in place. An empty time list is accepted and gives a maximum time of 0.
std::unique_ptr<KRMovieFileGeneration> KRMovieFileGeneration::initWithFile(const std::string& path, bool temporary) {
    auto file = VQDataFileBinary::initWithName(path);
    if (!file || !file->readInContentOfFile(nullptr)) return nullptr;
    if (!file->readRawString(KRMovieFramesFile::kKind)) return nullptr;
    auto times = readTimes(*file);
    auto box = file->binaryEntryForKey(KRMovieFramesFile::kBox) ? file->readArrayAs<double>(KRMovieFramesFile::kBox)
                                                                 : std::nullopt;
    if (!times || !box || box->size() != 4) return nullptr;

    auto g = std::make_unique<KRMovieFileGeneration>();
    g->path_ = path;
    g->temporary_ = temporary;
    g->file_ = std::move(file);
    const auto& b = *box;
    // The box holds both x limits, then both y limits: 10, 110, 20, 70 becomes origin (10, 20) and
    // size 100 by 50.
    g->frame_ = {b[0], b[2], b[1] - b[0], b[3] - b[2]};
    g->times_ = std::move(*times);
    // Taking the last entry as the maximum relies on ascending times, as does the binary search in
    // indexOfFrameAt.
    g->maximumTime_ = g->times_.empty() ? 0 : g->times_.back();
    g->timeSlider_->setMaxValue(g->maximumTime_);
    const size_t n = g->times_.size();
    g->cachedValuesRead_.resize(n);
    g->cachedValuesAccess_.assign(n, 0);
    g->cachedValuesSize_.assign(n, 0);
    KRMovieFileGeneration* self = g.get();
    // The observer captures a plain pointer, which is why the destructor must remove it.
    platform::NotificationCenter::defaultCenter().addObserver(
        self, kClearCacheBefore, nullptr, [self](const platform::Notification& n) {
            // The pointer form of any_cast gives null for another type instead of throwing, so
            // such a notification is ignored.
            if (const double* threshold = std::any_cast<double>(&n.userInfo)) self->clearCacheBefore(*threshold);
        });
    return g;
}

// The order matters. The timer calls into this object and goes first; alive_ is reset next, so
// work already queued on the main loop finds the window gone; then the job is waited for while the
// writer and the lock still exist.
KRMovieFileGeneration::~KRMovieFileGeneration() {
    stopAnimation();
    alive_.reset();
    job_.reset();  // cancels and waits for a movie being written
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    {
        std::lock_guard<std::recursive_mutex> guard(accessLock_);
        // Gives this window's share back, or the process total would count its frames for ever.
        addToProcessTotal(-totalCachedSize_);
        totalCachedSize_ = 0;
    }
    file_.reset();
    if (temporary_) {
        // With an error code, a file that cannot be removed does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
}

void KRMovieFileGeneration::openWindow() {
    buildWindow();
    timeSlider_->setMaxValue(maximumTime_);
    timeSlider_->setDoubleValue(currentTime_);
    frameNumber_->setFont(frameNumberFont());
    view_->setDrawingSize(frame_.width, frame_.height);
    view_->setDrawingScale(1);
    windowDidResize();
    updateSizeField();
    redisplay();
    window_->orderFront();
}

void KRMovieFileGeneration::windowDidResize() { view_->resizeToFitScrollView(*scroll_); }

void KRMovieFileGeneration::updateSizeField() {
    // The same factor scales the written movie: a 300 by 200 frame is shown as 600 and 400 in high
    // resolution.
    const double k = highResolution() ? 2 : 1;
    graphSize_->setStringValue(VQNumberFormatter::convert(frame_.width * k) + "," +
                              VQNumberFormatter::convert(frame_.height * k));
}

platform::GraphicsFont::Ptr KRMovieFileGeneration::frameNumberFont() {
    if (platform::GraphicsFont::Ptr mono = platform::GraphicsFont::named("Liberation Mono", 11)) return mono;
    return platform::GraphicsFont::userFont(11);
}

void KRMovieFileGeneration::redisplay() {
    static const auto sixDigits = VQNumberFormatter::createWithSignificantDigits(6);
    timeValueField_->setStringValue(sixDigits->convertNumber(currentTime_));
    // Frames are numbered from 1 on screen; before the first frame the index is -1, so the field
    // shows 0.
    frameNumber_->setStringValue(VQNumberFormatter::convertToLocalizedCount(indexOfFrameAt(currentTime_) + 1) + "/" +
                                VQNumberFormatter::convertToLocalizedCount(static_cast<int64_t>(times_.size())));
    view_->setNeedsDisplay();
}

// ---- frames and their cache ----

long KRMovieFileGeneration::indexOfFrameAt(double t) const {
    // The slack lets a time that differs by rounding still reach its frame: at t = 10 the limit is
    // 10.000001. For times 0, 1, 2 and t = 1.5 the search stops at 2, and one less gives index 1.
    // Among equal times the last one wins.
    const double limit = t + 1e-7 * std::fabs(t);
    auto it = std::upper_bound(times_.begin(), times_.end(), limit);
    return static_cast<long>(it - times_.begin()) - 1;
}

VQDrawingGroup::Ptr KRMovieFileGeneration::drawingContentAt(double t) {
    // The lock must be recursive: the trimming below posts to this controller too, and
    // clearCacheBefore takes the lock again on the same thread.
    std::lock_guard<std::recursive_mutex> guard(accessLock_);
    const long i = indexOfFrameAt(t);
    if (i < 0) return nullptr;
    const double now = uptimeClock()();
    // An empty slot means not read yet. A null drawing from createFromQXG fills the slot and is
    // not decoded again, whereas the early returns below leave it empty, so the next request tries
    // again.
    std::optional<VQDrawingGroup::Ptr>& read = cachedValuesRead_[size_t(i)];
    if (!read) {
        auto bytes = file_->readArrayAs<int8_t>(KRMovieFramesFile::frameName(i));
        if (!bytes) return nullptr;
        auto description = platform::PropertyListCodec::fromBinary(bytes->data(), bytes->size());
        if (!description || !description->isDictionary()) return nullptr;
        read = VQDrawingGroup::createFromQXG(*description, file_.get());
        // The size counted is that of the stored description, not the memory of the decoded
        // drawing.
        cachedValuesSize_[size_t(i)] = static_cast<double>(bytes->size());
        totalCachedSize_ += cachedValuesSize_[size_t(i)];
        addToProcessTotal(cachedValuesSize_[size_t(i)]);
    }
    // Stamped before trimming: even the last threshold, now - 1, lies below this value, so the
    // frame being returned is never dropped.
    cachedValuesAccess_[size_t(i)] = now;
    VQDrawingGroup::Ptr shown = *read;
    // Trimming in widening steps: a minute, 20 s, 5 s, all but this frame.
    const double steps[] = {60'000'000, 20'000'000, 5'000'000, 1};
    // Only the first step compares with the limit. From 101,000,000 bytes, a first step that
    // leaves 95,000,000 is followed by the second, because that is still above the target; one
    // that leaves 89,000,000 ends the loop.
    for (size_t k = 0; k < 4 && processCachedSize() > (k == 0 ? cacheLimit : cacheTarget); ++k)
        platform::NotificationCenter::defaultCenter().post(kClearCacheBefore, nullptr, now - steps[k]);
    return shown;
}

void KRMovieFileGeneration::clearCacheBefore(double threshold) {
    std::lock_guard<std::recursive_mutex> guard(accessLock_);
    for (size_t i = 0; i < cachedValuesRead_.size(); ++i) {
        // An access time of 0 marks a slot that is not cached, so its size is not subtracted a
        // second time.
        if (!(cachedValuesAccess_[i] > 0 && cachedValuesAccess_[i] < threshold)) continue;
        totalCachedSize_ -= cachedValuesSize_[i];
        addToProcessTotal(-cachedValuesSize_[i]);
        cachedValuesRead_[i].reset();
        cachedValuesAccess_[i] = 0;
        cachedValuesSize_[i] = 0;
    }
}

double KRMovieFileGeneration::totalCachedSize() const {
    std::lock_guard<std::recursive_mutex> guard(accessLock_);
    return totalCachedSize_;
}

double KRMovieFileGeneration::processCachedSize() {
    std::lock_guard<std::mutex> guard(processLock);
    return processTotal;
}

bool KRMovieFileGeneration::frameIsCached(size_t i) const {
    std::lock_guard<std::recursive_mutex> guard(accessLock_);
    return i < cachedValuesRead_.size() && cachedValuesRead_[i].has_value();
}

void KRMovieFileGeneration::setCacheLimitsForTesting(double limit, double target) {
    cacheLimit = limit;
    cacheTarget = target;
}

// The clock must return values above 0, since 0 as an access time stands for an empty slot.
void KRMovieFileGeneration::setClockForTesting(std::function<double()> microseconds) {
    uptimeClock() = std::move(microseconds);
}

// ---- playback ----

double KRMovieFileGeneration::timeScale() const {
    // The field is evaluated at each call, so a new speed takes effect on the next tick of a
    // running playback.
    const VQExprValue v = VQExpression::evaluateNumberFromString(animationTimeScale_->stringValue());
    if (!v.isNumber()) return 1;
    const double s = v.doubleValue();
    // The first test also rejects NaN, for which every comparison is false.
    return s > 0 && std::isfinite(s) ? s : 1;
}

void KRMovieFileGeneration::goToTime(double t) {
    currentTime_ = t;
    timeSlider_->setDoubleValue(t);
    redisplay();
}

void KRMovieFileGeneration::toggleAnimation() {
    if (running_) {
        stopAnimation();
        return;
    }
    // Starting within 1% of the end begins again from 0: with a maximum of 50, a current time of
    // 49.6 gives 0.008. The test for a positive maximum comes first to avoid dividing by zero.
    if (maximumTime_ > 0 && std::fabs((maximumTime_ - currentTime_) / maximumTime_) < 0.01) goToTime(0);
    running_ = true;
    showPlaying(true);
    // The timer runs on the main loop in every mode, so playback goes on
    // while the slider is dragged.
    lastFire_ = std::chrono::steady_clock::now();
    timer_ = platform::RunLoop::main().scheduleTimer(
        std::chrono::microseconds(33'333),
        [this] {
            // The step is the time really passed, not the nominal 1/30 s, so a late tick skips
            // frames rather than slowing the movie.
            const auto now = std::chrono::steady_clock::now();
            const double elapsed = std::chrono::duration<double>(now - lastFire_).count();
            lastFire_ = now;
            animationTick(elapsed);
        },
        true);
}

void KRMovieFileGeneration::stopAnimation() {
    running_ = false;
    showPlaying(false);
    // A timer_ of 0 means none is scheduled, which makes repeated stops harmless.
    if (timer_) platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

// The play button shows what a click does next.
void KRMovieFileGeneration::showPlaying(bool running) { playPauseButton_->setImageName(running ? "Pause" : "Play"); }

void KRMovieFileGeneration::animationTick(double elapsed) {
    if (!running_) return;
    // A movie without length has nothing to play, and fmod by 0 would give NaN further down.
    if (maximumTime_ <= 0) {
        stopAnimation();
        return;
    }
    double t = currentTime_ + elapsed * timeScale();
    if (t > maximumTime_) {
        if (loops()) {
            // Keeps the overshoot: with a maximum of 10, a time of 10.3 goes on at 0.3, and a step
            // spanning several rounds is handled as well.
            t = std::fmod(t, maximumTime_);
        } else {
            stopAnimation();
            t = maximumTime_;
        }
    }
    goToTime(t);
}

void KRMovieFileGeneration::timeSliderChanged(double value) {
    timeSlider_->setDoubleValue(value);
    // Compares the value as the slider holds it, so an action that changes nothing causes no
    // redraw.
    if (timeSlider_->doubleValue() != currentTime_) goToTime(timeSlider_->doubleValue());
}

void KRMovieFileGeneration::timeFieldChanged(const std::string& text) {
    const VQExprValue v = VQExpression::evaluateString(text);
    // Text that does not evaluate to a number counts as 0.
    const double value = v.isNumber() ? v.doubleValue() : 0;
    if (value == currentTime_) return;
    // Only the lower end is bounded here; the slider gets both bounds. With a maximum of 10,
    // typing 12 sets the current time to 12 and the slider to 10, and the last frame is shown.
    currentTime_ = std::max(0.0, value);
    timeSlider_->setDoubleValue(std::max(0.0, std::min(value, maximumTime_)));
    // Writes the formatted time into the field, so the typed text can only be put back afterwards.
    redisplay();
    timeValueField_->setStringValue(text);  // the field keeps what was typed
}

void KRMovieFileGeneration::goToNextTimeStep() {
    const long below = indexOfFrameAt(currentTime_);
    // The first frame of that time (times may repeat).
    long j = -1;
    if (below >= 0) j = static_cast<long>(std::find(times_.begin(), times_.end(), times_[size_t(below)]) - times_.begin());
    // On the last frame nothing happens. Before the first one j is still -1, so the step goes to
    // frame 0.
    if (j + 1 >= static_cast<long>(times_.size())) return;
    goToTime(times_[size_t(j + 1)]);
}

void KRMovieFileGeneration::goToPreviousTimeStep() {
    const long below = indexOfFrameAt(currentTime_);
    if (below < 0) return;
    const double v = times_[size_t(below)];
    // Between two frames the first step back goes to the start of the frame shown: for times 0, 1,
    // 2 a current time of 1.5 goes to 1, and the next step to 0.
    if (v != currentTime_) {
        goToTime(v);
        return;
    }
    if (below > 0) goToTime(times_[size_t(below - 1)]);
}

void KRMovieFileGeneration::toggleTimeStep() {
    // The click acts on the sign shown when it was made, so the old state is kept before the flip:
    // a plus steps forward and becomes a minus, and the next click steps back.
    const bool wasMinus = toggleIsMinus_;
    toggleIsMinus_ = !toggleIsMinus_;
    plusMinusButton_->setImageName(toggleIsMinus_ ? "Minus" : "Plus");
    if (wasMinus)
        goToPreviousTimeStep();
    else
        goToNextTimeStep();
}

void KRMovieFileGeneration::toggleRetina(bool on) {
    // highResolution() reads this box, so its state has to be set before the size field is
    // updated.
    retinaCheck_->setState(on ? platform::Button::kOn : platform::Button::kOff);
    updateSizeField();
}
