/*
 * Turns pointer movement over a floating slider into crop limits on one axis of a graph. createFor
 * places the window, makes it current and starts the timer whose check may close it. cropPositions
 * converts the graph's cropped range to slider positions, and applyPositions converts positions
 * back to values for the graph. mouseDown stores the part that mouseDragged moves until mouseUp,
 * while a scroll starts from the crop the graph reports at that moment. closeFloatingWindow drops
 * the graph at once and deletes the window later, so methods that may run in between check graph_.
 */
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "app/Foundation/Views/KRCroppingAxisSource.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The one open window, not owned through this pointer: a window deletes itself after closing.
KRFloatingCroppingWindow* gCurrent = nullptr;

constexpr double kEndGrip = 5;   // how close to an end a press takes that end
constexpr double kShortest = 5;  // a dragged end stops this far from the other

bool inside(const VQRect& r, _Point2D p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

bool contains(const VQRect& outer, const VQRect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width &&
           r.y + r.height <= outer.y + outer.height;
}

// Rectangles that merely touch count as not overlapping and give an empty result.
VQRect intersection(const VQRect& a, const VQRect& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return VQRect{};
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

// "%g", whatever the locale.
std::string number(double v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

}  // namespace

KRFloatingCroppingWindow::KRFloatingCroppingWindow(KRCroppingAxisSource& graph, const platform::PropertyList& record,
                                                   const VQRect& frame, const VQRect& axisRect)
    : graph_(&graph), frame_(frame), axisRect_(axisRect) {
    const platform::PropertyList* type = record.get("Type");
    const platform::PropertyList* number = record.get("Number");
    const platform::PropertyList* align = record.get("Align");
    // A record without "Type" means an x axis, the same default createFor uses to place the
    // window; the two have to agree.
    x_ = !type || type->asInteger() == 1;
    axis_ = number ? number->asInteger() : 0;
    // Flipped puts the slider at the low side of the window with its numbers above it, or to its
    // right for a y axis.
    flipped_ = align && align->asString() == (x_ ? "Bottom" : "Left");
}

KRFloatingCroppingWindow::~KRFloatingCroppingWindow() {
    // The timer's callback holds a bare pointer to this window and must not outlive it. After
    // closeFloatingWindow both this test and the next normally find nothing left to do.
    if (timer_) platform::RunLoop::main().cancel(timer_);
    if (gCurrent == this) {
        VQMessageCenter::addMessage(std::nullopt);
        gCurrent = nullptr;
    }
}

KRFloatingCroppingWindow* KRFloatingCroppingWindow::current() { return gCurrent; }

KRFloatingCroppingWindow* KRFloatingCroppingWindow::createFor(KRCroppingAxisSource& graph, const KRDrawingView& view,
                                                              const platform::PropertyList& record) {
    const auto& screen = view.screenPlacement();
    const platform::PropertyList* rectText = record.get("Rect");
    const auto rect = rectText ? VQDrawingRectFromText(rectText->asString()) : std::nullopt;
    if (!screen || !rect) return nullptr;
    VQRect v = view.mapRectFromGraphicToView(*rect);
    // Whole points keep the slider's ends on pixel edges, which the half-point tick positions
    // build on.
    v = {std::round(v.x), std::round(v.y), std::round(v.width), std::round(v.height)};
    const _Point2D origin = view.convertPointToScreen({v.x, v.y});
    const double w = v.width, h = v.height;
    const bool x = !record.get("Type") || record.get("Type")->asInteger() == 1;
    const std::string align = record.get("Align") ? record.get("Align")->asString() : std::string();

    VQRect F, A;
    if (x) {
        // The window is wider than the axis by 65 points on the left, where the buttons sit, and
        // 20 on the right. An axis rectangle 300 wide and 40 high at (100, 200) gives the frame
        // (35, 200, 385, 50) with the axis at 65 inside it; aligned "Top", the frame's y becomes
        // 190 so that the upper edges meet.
        F = {origin.x - 65, origin.y, w + 85, 50};
        A = {65, 0, v.width, v.height + 50 - h};
        if (align == "Top") F.y = origin.y + h - 50;
    } else {
        // A y axis gets 15 points below and 35 above, the upper margin holding the buttons.
        F = {origin.x, origin.y - 15, 100, h + 50};
        A = {0, 15, v.width + 100 - w, v.height};
        if (align == "Right") F.x = origin.x + w - 100;
    }
    const VQRect& V = screen->screenFrame;
    if (!contains(V, F)) {
        const VQRect I = intersection(F, V);
        // Refused before the current window is touched, so a window already open stays open.
        if (I.width == 0 || I.height == 0) {
            VQMessageCenter::addMessage(std::nullopt);
            return nullptr;
        }
        // The window is cut along its axis only; across it, it keeps its size.
        if (x) {
            // The axis loses as much as the frame, which keeps the sum of the margins: a frame cut
            // from 385 to 350 leaves an axis of 265 from 300.
            A.width -= F.width - I.width;
            F.x = I.x;
            F.width = I.width;
        } else {
            A.height -= F.height - I.height;
            F.y = I.y;
            F.height = I.height;
        }
    }
    // Across the axis, where nothing was cut, the window may reach at most 10 points past the low
    // edge of the screen.
    F.x = std::max(F.x, V.x - 10);
    F.y = std::max(F.y, V.y - 10);

    if (gCurrent) {
        VQMessageCenter::addMessage(std::nullopt);
        // Closing sets gCurrent to null, so it has to come before the new window is stored there.
        gCurrent->closeFloatingWindow();
    }
    auto* window = new KRFloatingCroppingWindow(graph, record, F, A);
    window->viewOrigin_ = screen->viewOrigin;
    gCurrent = window;
    window->timer_ = platform::RunLoop::main().scheduleTimer(std::chrono::milliseconds(500),
                                                             [window] { window->checkMousePosition(); }, true);
    return window;
}

// ---- geometry ----

VQRect KRFloatingCroppingWindow::sliderRect() const {
    const VQRect& a = axisRect_;
    // In an x window 50 high the slider spans y 35 to 45, or 5 to 15 when flipped.
    if (x_) return {a.x, flipped_ ? a.y + 5 : a.y + a.height - 15, a.width, 10};
    return {flipped_ ? a.x + 5 : a.x + a.width - 15, a.y, 10, a.height};
}

// Logarithmic axes advance by equal factors: from 1 to 1000, a fraction of 1/3 is 10, and reversed
// it is 100. Both ends must then be nonzero and of the same sign.
double KRFloatingCroppingWindow::valueAtFraction(double u, double min, double max, bool logarithmic, bool reversed) {
    if (logarithmic) return reversed ? max * std::pow(min / max, u) : min * std::pow(max / min, u);
    return reversed ? max + u * (min - max) : min + u * (max - min);
}

// The inverse of valueAtFraction. Equal ends divide by zero, and a logarithmic value of 0 or of
// the wrong sign gives no finite result, so callers test the range or the answer.
double KRFloatingCroppingWindow::fractionOfValue(double v, double min, double max, bool logarithmic, bool reversed) {
    if (logarithmic)
        return reversed ? std::log(v / max) / std::log(min / max) : std::log(v / min) / std::log(max / min);
    return reversed ? (v - max) / (min - max) : (v - min) / (max - min);
}

std::optional<std::pair<double, double>> KRFloatingCroppingWindow::cropPositions() const {
    if (!graph_) return std::nullopt;
    const VQBoundingRange R = graph_->croppingDataRange(x_, axis_);
    if (!R.couldBeFound || R.minR == R.maxR) return std::nullopt;
    const VQBoundingRange C = graph_->croppedDataRange(x_, axis_, R);
    const bool lg = graph_->croppingAxisLogarithmic(x_, axis_), rev = graph_->croppingAxisReversed(x_, axis_);
    const double start = x_ ? axisRect_.x : axisRect_.y, length = x_ ? axisRect_.width : axisRect_.height;
    double a = start + fractionOfValue(C.minR, R.minR, R.maxR, lg, rev) * length;
    double b = start + fractionOfValue(C.maxR, R.minR, R.maxR, lg, rev) * length;
    if (!std::isfinite(a) || !std::isfinite(b)) {
        VQMessageCenter::seriousErrorMessage("Invalid range - [" + number(C.minR) + "," + number(C.maxR) + "] & [" +
                                             number(R.minR) + "," + number(R.maxR) + "]");
        return std::nullopt;
    }
    // On a reversed axis the smaller value lies at the higher position; callers rely on the first
    // position being the lower one.
    if (a > b) std::swap(a, b);
    return std::make_pair(a, b);
}

VQRect KRFloatingCroppingWindow::filledRect() const {
    const auto ends = cropPositions();
    if (!ends) return VQRect{};
    double l = std::round(ends->first), r = std::round(ends->second);
    const double start = x_ ? axisRect_.x : axisRect_.y, length = x_ ? axisRect_.width : axisRect_.height;
    // A crop narrower than a pixel still shows one pixel.
    if (l == r) {
        // The extra pixel grows toward the middle so that it stays on the slider. On a slider from
        // 65 to 265, a crop at 65 fills 65 to 66 and one at 265 fills 264 to 265.
        if (l < start + 0.5 * length)
            r += 1;
        else
            l -= 1;
    }
    const VQRect s = sliderRect();
    return x_ ? VQRect{l, s.y, r - l, s.height} : VQRect{s.x, l, s.width, r - l};
}

// ---- changing the crop ----

void KRFloatingCroppingWindow::applyPositions(double low, double high) {
    const VQBoundingRange R = graph_->croppingDataRange(x_, axis_);
    const bool lg = graph_->croppingAxisLogarithmic(x_, axis_), rev = graph_->croppingAxisReversed(x_, axis_);
    const VQRect s = sliderRect();
    const double start = x_ ? s.x : s.y, length = x_ ? s.width : s.height;
    double a = valueAtFraction((low - start) / length, R.minR, R.maxR, lg, rev);
    double b = valueAtFraction((high - start) / length, R.minR, R.maxR, lg, rev);
    if (a > b) std::swap(a, b);
    // firstChange_ stays set until the graph accepts a change, so a rejected first step does not
    // use up the mark that begins the gesture.
    if (graph_->setCropFromWindow(x_, axis_, a, b, firstChange_)) firstChange_ = false;
}

bool KRFloatingCroppingWindow::mouseDown(_Point2D p) {
    if (!graph_ || !inside(sliderRect(), p)) return false;
    const VQRect F = filledRect();
    const double lo = x_ ? F.x : F.y, size = x_ ? F.width : F.height;
    // In a narrow part the end zones shrink to a tenth of it, leaving room to grab the middle. A
    // part 20 points long has zones of 2: a press 1 point in takes the low end, 3 points in the
    // whole part.
    const double inset = std::min(kEndGrip, 0.1 * size);
    const double at = along(p);
    Drag drag = Drag::None;
    if (at > lo + inset && at < lo + size - inset)
        drag = Drag::Whole;
    else if (std::fabs(at - lo) < kEndGrip)
        drag = Drag::Low;
    else if (std::fabs(at - (lo + size)) < kEndGrip)
        drag = Drag::High;
    if (drag == Drag::None) return false;
    // Without leave to change the width a press on an end moves the whole part.
    if (drag != Drag::Whole && !graph_->allowCropChange(x_, axis_, true)) drag = Drag::Whole;
    if (!graph_->allowCropChange(x_, axis_, false)) return false;
    drag_ = drag;
    // The drag starts from the filled part as drawn, rounded to whole points and at least one
    // point long.
    start_ = lo;
    length_ = size;
    firstChange_ = true;
    mouseIsDown_ = true;
    return true;
}

std::shared_ptr<platform::Menu> KRFloatingCroppingWindow::contextMenuAt(_Point2D p) {
    if (!graph_ || closing_) return nullptr;
    // Window to screen, then screen to the graph's view: the menu is asked for in the view's
    // coordinates.
    const _Point2D screen{frame_.x + p.x, frame_.y + p.y};
    return graph_->contextMenuForViewPoint({screen.x - viewOrigin_.x, screen.y - viewOrigin_.y});
}

void KRFloatingCroppingWindow::mouseDragged(double d) {
    if (!mouseIsDown_ || drag_ == Drag::None || !graph_) return;
    const VQRect s = sliderRect();
    const double sx = x_ ? s.x : s.y, sw = x_ ? s.width : s.height;
    double a = 0, b = 0;
    switch (drag_) {
        case Drag::High:
            // start_ and length_ follow the pointer without limits; only a and b are clamped. From
            // start 100 and length 50, a travel of -60 leaves the end at 105, and the pointer has
            // to come back past 105 before the end moves again.
            length_ += d;
            a = start_;
            b = std::min(sx + sw, std::max(start_ + kShortest, start_ + length_));
            break;
        case Drag::Low:
            // Start and length change by opposite amounts, so their sum, the high end, stays fixed
            // while the low end moves.
            start_ += d;
            length_ -= d;
            a = std::max(sx, std::min(start_, start_ + length_ - kShortest));
            b = start_ + length_;
            break;
        case Drag::Whole:
            start_ += d;
            a = std::max(sx, start_);
            b = a + length_;
            // The part keeps its length at either end of the slider: 50 points starting at 240 on
            // a slider ending at 265 become 215 to 265.
            if (b > sx + sw) {
                a = sx + sw - length_;
                b = sx + sw;
            }
            break;
        case Drag::None:
            return;
    }
    applyPositions(a, b);
}

void KRFloatingCroppingWindow::mouseUp() {
    mouseIsDown_ = false;
    drag_ = Drag::None;
    firstChange_ = true;
}

void KRFloatingCroppingWindow::scrollWheel(double dx, double dy) {
    if (!graph_ || !graph_->allowCropChange(x_, axis_, false)) return;
    const auto ends = cropPositions();
    if (!ends) return;
    // Along the axis the part pans; the other amount widens or narrows it.
    const double pan = x_ ? dx : -dy, zoom = x_ ? dy : dx;
    if (pan == 0 && zoom == 0) return;
    const VQRect s = sliderRect();
    const double sx = x_ ? s.x : s.y, sw = x_ ? s.width : s.height;
    double low = ends->first, high = ends->second;
    const double span = high - low;
    // Steps scale with the part's length, so a narrow crop moves finely. On a slider of 200 with a
    // part of 100, a pan of 20 shifts it by 10 toward the low end, and a zoom of 20 moves each end
    // out by 5.
    const double shift = pan / sw * span, grow = zoom / sw * span / 2;
    high = high - shift + grow;
    low = low - shift - grow;
    // What overshoots one end is passed to the other to keep the length. On a slider from 65 to
    // 265, 60 to 120 becomes 65 to 125, while 55 to 275 is too long and ends as the whole slider.
    if (low < sx) {
        high += sx - low;
        low = sx;
    }
    if (high > sx + sw) {
        low -= high - (sx + sw);
        high = sx + sw;
        if (low < sx) low = sx;
    }
    applyPositions(low, high);
}

// ---- closing ----

void KRFloatingCroppingWindow::checkMousePosition() {
    // Both are in screen coordinates. pointer_ is whatever setPointerLocation stored last, and (0,
    // 0) before the first call, so it has to be kept current while the window is open.
    if (mouseIsDown_ || inside(frame_, pointer_)) return;
    closeFloatingWindow();
}

void KRFloatingCroppingWindow::axisCountMightHaveChanged(const KRCroppingAxisSource* graph) {
    // Axes count from 0: with two axes left, a window for axis 1 stays and one for axis 2 closes.
    if (graph_ && graph == graph_ && axis_ >= graph_->numberOfSplitAxes(x_)) closeFloatingWindow();
}

void KRFloatingCroppingWindow::graphWillClose(const KRCroppingAxisSource* graph) {
    // The graph must still be usable during this call, because closing reports back to it.
    if (graph == graph_) closeFloatingWindow();
}

void KRFloatingCroppingWindow::closeFloatingWindow() {
    if (timer_) {
        platform::RunLoop::main().cancel(timer_);
        timer_ = 0;
    }
    if (gCurrent != this) VQMessageCenter::addMessage(std::nullopt);
    if (closing_) return;
    // Set before the graph is told, so that a second close coming from that call returns at the
    // test above. graph_ is cleared only after the call that needs it.
    closing_ = true;
    if (graph_) graph_->croppingWindowClosedOver(frame_);
    graph_ = nullptr;
    if (gCurrent == this) gCurrent = nullptr;
    // Released after the current event, as a window closing itself would be.
    platform::RunLoop::main().performAfterDelay([this] { delete this; }, std::chrono::milliseconds(0));
}
