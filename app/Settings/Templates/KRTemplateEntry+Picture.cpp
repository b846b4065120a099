// The picture a template's card shows and the slow slide show of its
// thumbnail's frames.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "app/Settings/Templates/KROpenTemplateController.h"
#include "app/Settings/Templates/KRTemplateEntry.h"
#include "app/Settings/Templates/KRTemplateView.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

namespace fs = std::filesystem;

// At time t of a slide show begun at `start`: the wait until the next slide
// starts while a frame stands (a short one past the cycle's end); none while
// sliding.
std::optional<double> startDelayInCycle(double t, double start) {
    // Taking whole periods off leaves the place within the current cycle. Supposing a wait of 5
    // and a slide of 1, a start of 100 and t = 108: 8 / 6 floors to 1, local is 2 and the answer
    // is 3. At t = 111.5 local is 5.5, inside the slide, so there is none.
    const double period = KRTemplateEntry::waitFor() + KRTemplateEntry::transition();
    const double local = t - (std::floor((t - start) / period) * period + start);
    if (local < KRTemplateEntry::waitFor()) return KRTemplateEntry::waitFor() - local;
    if (local > period) return 0.1;
    return std::nullopt;
}

constexpr double kStripFrameWidth = 170;
constexpr VQRect kPictureFrame{0, 0, 180, 120};
// The card's edge lies 3 points inside the frame on each side; the picture area starts at 5, 5 and
// measures 170 x 110.
constexpr VQRect kInset{3, 3, 174, 114};
constexpr double kCornerRadius = 12;
constexpr int kBestInterpolation = 3;

VQDrawingPath::Ptr insetRectangle(VQDrawingStyleCurve::Ptr style) {
    auto path = VQDrawingPath::roundedRectangle(kInset, kCornerRadius);
    path->setCurveStyle(std::move(style));
    return path;
}

// The white card face, the picture on it cropped to the rounded corners,
// and the outline drawn over both.
VQDrawingGroup::Ptr framedPicture(const VQDrawingBasic::Ptr& picture) {
    auto inside = VQDrawingGroup::create();
    inside->addObject(insetRectangle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1))));
    if (picture) inside->addObject(picture);
    // Only the inner group is cropped. The outline is centred on the same edge, so inside the crop
    // it would lose the outer half of its width.
    inside->setCrop(VQDrawingPath::roundedRectangle(kInset, kCornerRadius));
    auto group = VQDrawingGroup::create();
    group->addObject(inside);
    group->addObject(insetRectangle(VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 1)));
    group->setGroupFrame(kPictureFrame);
    return group;
}

// None means that the file could not be opened; an empty file gives an empty vector.
std::optional<std::vector<uint8_t>> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Reads the run loop's clock, so the slide positions are worked out on the same time line as the
// timers that drive them.
double KRTemplateEntry::now() {
    return std::chrono::duration<double>(platform::RunLoop::main().now().time_since_epoch()).count();
}

// Built on first use and then shared by the cards still waiting for a thumbnail, so a change to it
// would show in all of them.
const VQDrawingBasic::Ptr& KRTemplateEntry::cloudOutline() {
    static const VQDrawingBasic::Ptr outline = [] {
        struct Knot {
            double x, y, inX, inY, outX, outY;
        };
        static constexpr Knot kKnots[] = {
            {6.8, 1.8, 2.3, 0.2, -0.9, -0.1},   {3.8, 1.5, 1.1, 0.1, -1.5, -0.1},  {1.1, 4.3, 0.0, -1.4, 0.0, 1.0},
            {4.4, 6.2, -1.9, 0.4, -0.2, 1.3},   {5.7, 10.1, -1.2, -0.6, 1.4, 0.7}, {9.61, 9.3, -1.1, 0.8, 0.8, 2.0},
            {14.4, 11.8, -1.8, 0.4, 1.4, -0.3}, {17.2, 7.4, -0.2, 2.6, 1.2, -0.3}, {19.7, 4.8, -0.1, 1.9, 0.1, -1.4},
            {16.6, 1.6, 2.1, -0.1, -1.2, 0.1},  {13.4, 1.9, 0.9, -0.1, -2.6, 0.2}};
        constexpr size_t n = std::size(kKnots);
        // Doubles the knots' coordinates and moves them to about the middle of the 180 x 120 card:
        // the first knot, 6.8, 1.8, lands at 82.6, 48.6.
        auto X = [](double x) { return 2 * x + 69; };
        auto Y = [](double y) { return 2 * y + 45; };
        platform::GraphicsPath path;
        path.moveTo(X(kKnots[0].x), Y(kKnots[0].y));
        for (size_t k = 0; k < n; ++k) {
            const Knot& a = kKnots[k];
            // The handles are offsets from their own knot. The remainder leads the last curve back
            // to knot 0, so the outline is already complete when the subpath is closed.
            const Knot& b = kKnots[(k + 1) % n];
            path.curveTo(X(a.x + a.outX), Y(a.y + a.outY), X(b.x + b.inX), Y(b.y + b.inY), X(b.x), Y(b.y));
        }
        path.closeSubpath();
        auto leaf = VQDrawingPathFromCGPath::createWithCGPath(path);
        leaf->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 2));
        return VQDrawingBasic::Ptr(leaf);
    }();
    return outline;
}

// A uuid means a template of the service; others use local files. The result is kept even when it
// is only the cloud, so a thumbnail that arrives later shows only after dropPicture().
VQDrawingGroup::Ptr KRTemplateEntry::preview() {
    if (!cachedGraphic_) cachedGraphic_ = framedPicture(uuid_ ? serverPicture() : localPicture());
    return cachedGraphic_;
}

// The two go together because the framed card contains the shifted group. returnedBitmap_ stays,
// so the next preview() need not read the thumbnail file again.
void KRTemplateEntry::dropPicture() {
    cachedGraphic_.reset();
    shiftedGroup_.reset();
}

// Placed at 5, 5, the first frame of the strip fills the picture area when nothing is shifted.
// Null clears the bitmap, and the frame count is left to the caller.
void KRTemplateEntry::takeThumbnail(const std::shared_ptr<const platform::BitmapImage>& image) {
    returnedBitmap_ = image ? VQDrawingBitmap::createFromImage(image, {5, 5}) : nullptr;
    if (returnedBitmap_) returnedBitmap_->setInterpolation(kBestInterpolation);
}

// The document's own preview (or an installed template's picture), shrunk
// (never enlarged) into 170 x 110 points and centred there.
VQDrawingBasic::Ptr KRTemplateEntry::localPicture() const {
    std::optional<std::vector<uint8_t>> data;
    if (!picture_.empty())
        data = readFile(picture_);
    else if (path_ && !installed_)
        data = readFile(fs::path(*path_) / "QuickLook" / "Preview.png");
    auto image = data ? platform::ImageIO::decode(*data) : nullptr;
    if (!image || image->pointWidth() <= 0 || image->pointHeight() <= 0) return nullptr;
    // A 340 x 110 picture gets the scale 0.5 from its width, becomes 170 x 55 and is centred at 5,
    // 32.5.
    const double scale = std::min({kStripFrameWidth / image->pointWidth(), 110 / image->pointHeight(), 1.0});
    const double w = image->pointWidth() * scale, h = image->pointHeight() * scale;
    auto bitmap = VQDrawingBitmap::createBitmap(image, {5 + (kStripFrameWidth - w) / 2, 5 + (110 - h) / 2, w, h});
    if (bitmap) bitmap->setInterpolation(kBestInterpolation);
    return bitmap;
}

// Tries the group already built, then the bitmap in memory, then the thumbnail file, and last a
// request to the service. The group returned is the very object the slide show shifts later, so
// the framed card moves without being rebuilt.
VQDrawingBasic::Ptr KRTemplateEntry::serverPicture() {
    if (shiftedGroup_) return shiftedGroup_;
    if (!returnedBitmap_) {
        const std::string file = thumbnailFile();
        std::error_code ec;
        if (file.empty() || !fs::exists(file, ec)) {
            if (!downloadingThumbnail_) requestThumbnail();
            return cloudOutline();
        }
        auto data = readFile(file);
        auto image = data ? platform::ImageIO::decode(*data) : nullptr;
        if (!image) {
            VQMessageCenter::addMessage("Could not read in the preview for " + *uuid_);
            // Deleting the unreadable file lets a later call find none and request it anew. Until
            // dropPicture(), the empty group stands in, so the message is not repeated at each
            // drawing.
            fs::remove(file, ec);
            frames_ = 1;
            shiftedGroup_ = VQDrawingGroup::create();
            return shiftedGroup_;
        }
        takeThumbnail(image);
        // The frames lie side by side, 170 points each: a strip 510 wide has 3, and rounding
        // absorbs a few points more or less. Under 85 points this gives 0, which the slide show
        // treats as a still picture.
        frames_ = static_cast<int32_t>(std::lround(image->pointWidth() / kStripFrameWidth));
    }
    // The group must exist before dealWithAnimation(), which sets its first position through
    // updatePositionBasedOnTime.
    shiftedGroup_ = VQDrawingGroup::createWithDrawingObject(returnedBitmap_);
    dealWithAnimation();
    return shiftedGroup_;
}

// ---- the slide show ----

void KRTemplateEntry::stopTimer() {
    if (timer_) platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    timerRepeats_ = false;
}

// The callback holds a bare this, so the timer must be cancelled before the entry is destroyed.
// The same goes for scheduleContinue().
void KRTemplateEntry::scheduleStart(double delay) {
    stopTimer();
    timer_ = platform::RunLoop::main().scheduleTimer(
        std::chrono::duration_cast<platform::RunLoop::Clock::duration>(std::chrono::duration<double>(delay)), [this] {
            // This timer has fired, so its id is cleared before startAnimation() can try to cancel
            // it.
            timer_ = 0;
            startAnimation();
        });
}

void KRTemplateEntry::scheduleContinue() {
    stopTimer();
    timer_ = platform::RunLoop::main().scheduleTimer(
        std::chrono::duration_cast<platform::RunLoop::Clock::duration>(std::chrono::duration<double>(1.0 / 30)),
        [this] { continueAnimation(); }, true);
    // Set after stopTimer(), which clears the flag.
    timerRepeats_ = true;
}

void KRTemplateEntry::dealWithAnimation() {
    if (frames_ <= 1) {
        stopTimer();
        return;
    }
    // No timer runs for a card out of the list or a closed window; isIncludedInList() and
    // windowWasOpened() call here again when that changes.
    if (!isIncluded_ || !windowOpen_) return;
    const double t = now();
    if (cycleStart_ == 0) {
        // A random offset, so that the cards do not change in step.
        static std::mt19937 random{std::random_device{}()};
        // Moves the start back by 0 to just under one wait, in hundredths of a second; a wait of 5
        // would give 0 to 4.99. Staying below the wait makes the show begin on a standing frame,
        // not in mid-slide.
        cycleStart_ = t - std::uniform_int_distribution<int>(0, static_cast<int>(100 * waitFor()) - 1)(random) / 100.0;
    }
    stopTimer();
    if (cycleStart_ > t) {
        scheduleStart(cycleStart_ - t);
        return;
    }
    // A standing frame needs a single timer for its end; only a slide needs the one that fires 30
    // times a second.
    if (const auto delay = startDelayInCycle(t, cycleStart_))
        scheduleStart(*delay);
    else
        scheduleContinue();
    updatePositionBasedOnTime(t);
}

void KRTemplateEntry::startAnimation() { scheduleContinue(); }

void KRTemplateEntry::continueAnimation() {
    const double t = now();
    // Once the slide is over, this swaps the repeating timer for a single one. The update after it
    // is still needed: it puts the next frame exactly in place, where the last tick may have
    // stopped short.
    if (const auto delay = startDelayInCycle(t, cycleStart_)) scheduleStart(*delay);
    updatePositionBasedOnTime(t);
}

void KRTemplateEntry::updatePositionBasedOnTime(double t) {
    if (!shiftedGroup_ || frames_ < 1) return;
    const double period = waitFor() + transition();
    const double k = std::floor((t - cycleStart_) / period);
    // Wraps the cycle number into the frames. With 3 frames, cycle 7 shows frame 1; cycle -1, at a
    // time before the start, leaves a remainder of -1 and becomes frame 2.
    const int64_t i = static_cast<int64_t>(std::fmod(k, frames_) + (std::fmod(k, frames_) < 0 ? frames_ : 0));
    const double local = t - (k * period + cycleStart_);
    if (local < waitFor()) {
        shiftedGroup_->setShiftBy({-kStripFrameWidth * static_cast<double>(i), 0});
    } else {
        const double f = (local - waitFor()) / transition();
        if (f < 1) {
            // Frames slide on to the next one, but the last runs back across the whole strip to
            // the first. With 3 frames, a quarter of the way through: frame 0 is at 0.25, a shift
            // of -42.5, and frame 2 is at 2 x 0.75 = 1.5, a shift of -255.
            const double at = i < frames_ - 1 ? static_cast<double>(i) + f : static_cast<double>(i) * (1 - f);
            shiftedGroup_->setShiftBy({-kStripFrameWidth * at, 0});
        }
    }
    // The group was changed in place, so a redraw is enough; an entry without a card skips it.
    if (templateView_) templateView_->redrawThumbnail();
}

// The timer check makes repeated calls harmless: a show that is already running is not scheduled
// again.
void KRTemplateEntry::isIncludedInList() {
    isIncluded_ = true;
    if (frames_ > 1 && !timer_) dealWithAnimation();
}

// cycleStart_ is kept, so a card that returns takes up the frame the clock has reached by then,
// not the one it stopped at.
void KRTemplateEntry::notIncludedInList() {
    isIncluded_ = false;
    stopTimer();
}

void KRTemplateEntry::windowWasOpened() {
    windowOpen_ = true;
    if (isIncluded_ && frames_ > 1 && !timer_) dealWithAnimation();
}

void KRTemplateEntry::windowWasClosed() {
    windowOpen_ = false;
    stopTimer();
}
