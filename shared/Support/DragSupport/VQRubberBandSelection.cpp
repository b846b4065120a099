/*
 * Tracks a press in a loop of its own until the button comes up, turning the drag into a window on
 * screen and notices to the delegate. The start is fixed in view coordinates and the cursor on
 * screen, so a scroll recomputes the other form of each. A drag moves the cursor, may scroll, then
 * refits the window, its borders and the selection. The inclusion flags are process-wide and go by
 * the index of the subviews taken in setView, which must come before handleClick.
 */
#include "shared/Support/DragSupport/VQRubberBandSelection.h"

#include <algorithm>
#include <cmath>

#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQViewListRubberbandWindow.h"

namespace {
// Longest wait for an event, and so the pace of the scroll steps while the mouse is held still
// near an edge.
constexpr auto kPoll = std::chrono::milliseconds(20);

// One band at a time: whether each subview is included now, and whether it
// was selected when the band started.
std::vector<int>& includedNow() {
    static std::vector<int> flags;
    return flags;
}
std::vector<int>& previouslyIncluded() {
    static std::vector<int> flags;
    return flags;
}

platform::GraphicsPoint rounded(platform::GraphicsPoint p) { return {std::round(p.x), std::round(p.y)}; }
// One point wide and high, so the union of two has an area even when the points coincide: 10 and
// 30 on an axis give a length of 21.
platform::GraphicsRect pointRect(platform::GraphicsPoint p) { return {p.x, p.y, 1, 1}; }
}  // namespace

VQRubberBandSelection::VQRubberBandSelection(ClockFunction clock) : clock_(std::move(clock)) {}

VQRubberBandSelection::~VQRubberBandSelection() { closeRubberBandWindow(); }

const std::vector<int>& VQRubberBandSelection::included() { return includedNow(); }

bool VQRubberBandSelection::rubberBandForViewEventDelegate(platform::View& view, const platform::Event& event,
                                                           VQRubberBandDelegate* delegate, ClockFunction clock) {
    VQRubberBandSelection band(std::move(clock));
    band.setView(&view);
    band.setDelegate(delegate);
    return band.handleClick(event);
}

// Copies the list of subviews, whose shared pointers keep them alive during the band; subviews
// added later take no part. The flags are sized to match, and the view itself is only borrowed.
void VQRubberBandSelection::setView(platform::View* view) {
    view_ = view;
    subViews_ = view ? view->subviews() : std::vector<std::shared_ptr<platform::View>>();
    includedNow().assign(subViews_.size(), 0);
    previouslyIncluded().assign(subViews_.size(), 0);
    for (size_t i = 0; i < subViews_.size(); ++i)
        if (auto* row = dynamic_cast<const VQDragView*>(subViews_[i].get())) previouslyIncluded()[i] = row->entryIsSelected();
}

// ---- coordinates --------------------------------------------------------------------------

platform::ClipView* VQRubberBandSelection::clipView() const {
    return view_ ? dynamic_cast<platform::ClipView*>(view_->superview()) : nullptr;
}

platform::GraphicsPoint VQRubberBandSelection::viewToScreen(platform::GraphicsPoint p) const {
    p = view_->convertPointToView(p, nullptr);
    auto w = view_->window();
    return w ? w->convertPointToScreen(p) : p;
}

platform::GraphicsPoint VQRubberBandSelection::screenToView(platform::GraphicsPoint p) const {
    auto w = view_->window();
    return view_->convertPointFromView(w ? w->convertPointFromScreen(p) : p, nullptr);
}

platform::GraphicsRect VQRubberBandSelection::visibleRectOnScreen() const {
    // The clip view's bounds are the visible part of its document view, in the document's coordinates.
    const platform::GraphicsRect shown = clipView() ? clipView()->bounds() : view_->bounds();
    return platform::rectBetween(viewToScreen({shown.x, shown.y}), viewToScreen({platform::maxX(shown), platform::maxY(shown)}));
}

platform::GraphicsRect VQRubberBandSelection::bandRectInView() const {
    platform::GraphicsRect r = platform::rectBetween(startInView_, cursorInView_);
    // A drag straight along one axis has no extent on the other; one point keeps the rectangle
    // from being empty.
    if (r.width == 0) r.width = 1;
    if (r.height == 0) r.height = 1;
    return r;
}

platform::GraphicsRect VQRubberBandSelection::rubberBandSize() const {
    return platform::intersectionRect(platform::unionRect(pointRect(startOnScreen_), pointRect(cursorOnScreen_)),
                                      visibleRectOnScreen());
}

void VQRubberBandSelection::takeCursor(const platform::Event& event) {
    auto w = view_->window();
    cursorOnScreen_ = w ? w->convertPointToScreen(event.locationInWindow) : event.locationInWindow;
    cursorInView_ = rounded(view_->convertPointFromView(event.locationInWindow, nullptr));
}

void VQRubberBandSelection::setCursorLocationInView(platform::GraphicsPoint point) {
    cursorInView_ = rounded(point);
    cursorOnScreen_ = viewToScreen(cursorInView_);
}

// Either axis is enough, but the limit itself is not: 10 points across still waits and 11 starts
// the band, while a band already running keeps its window at 10.
bool VQRubberBandSelection::farFromStart() const {
    return std::fabs(cursorInView_.x - startInView_.x) > kThreshold ||
           std::fabs(cursorInView_.y - startInView_.y) > kThreshold;
}

// ---- the tracking loop ------------------------------------------------------------------------

bool VQRubberBandSelection::handleClick(const platform::Event& event) {
    if (!view_) return false;
    startInView_ = rounded(view_->convertPointFromView(event.locationInWindow, nullptr));
    cursorInView_ = startInView_;
    for (bool waiting = true; waiting;) {
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(0));
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(kPoll);
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) {
            // A plain click: no window was made and the delegate heard nothing. Without a view,
            // handleClick returns at once until setView is called again.
            view_ = nullptr;
            return false;
        }
        if (next->type != platform::EventType::LeftMouseDragged) continue;
        cursorInView_ = rounded(view_->convertPointFromView(next->locationInWindow, nullptr));
        if (farFromStart()) {
            // Both screen points must be set before the window is made, because its first frame is
            // computed from them.
            startOnScreen_ = viewToScreen(startInView_);
            takeCursor(*next);
            createRubberBandWindow();
            waiting = false;
        }
    }
    for (bool up = false; !up;) {
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(0));
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(kPoll);
        if (next && next->type == platform::EventType::LeftMouseDragged) {
            takeCursor(*next);
            const bool near = std::fabs(cursorInView_.x - startInView_.x) < kThreshold &&
                              std::fabs(cursorInView_.y - startInView_.y) < kThreshold;
            if (near)
                closeRubberBandWindow();
            else
                createRubberBandWindow();
            // Scrolling comes first, since it changes the start on screen and the cursor in the
            // view, from which the frame and the selection are then computed.
            moveViewIfNecessary();
            adjustRubberBandSize();
        } else if (moveViewIfNecessary()) {
            adjustRubberBandSize();
        }
        up = next && next->type == platform::EventType::LeftMouseUp;
    }
    closeRubberBandWindow();
    view_ = nullptr;
    return true;
}

// ---- the band window ------------------------------------------------------------------------------

void VQRubberBandSelection::createRubberBandWindow() {
    if (rubberBandWindow_) return;
    rubberBandWindow_ = std::make_shared<VQViewListRubberbandWindow>(rubberBandSize());
    rubberBandWindow_->prepare();
    setBorder();
    auto above = view_->window();
    if (above && above->isFloatingPanel()) rubberBandWindow_->setFloatingPanel(true);
    rubberBandWindow_->orderAbove(above.get());
    currentFrameRect_ = rubberBandWindow_->frame();
    ++windowsShown_;
}

void VQRubberBandSelection::closeRubberBandWindow() { rubberBandWindow_.reset(); }

void VQRubberBandSelection::setBorder() {
    if (!rubberBandWindow_) return;
    const platform::ClipView* clip = clipView();
    if (!clip) {
        rubberBandWindow_->setDrawXMIN(true);
        rubberBandWindow_->setDrawYMIN(true);
        rubberBandWindow_->setDrawXMAX(true);
        rubberBandWindow_->setDrawYMAX(true);
        return;
    }
    // An edge cut off by the visible area is not drawn, unless the view
    // shows its own end on that side.
    const platform::GraphicsRect shown = visibleRectOnScreen();
    // The unclipped band is needed here, since the window's own frame is already cut to the
    // visible area and cannot tell which edges lie outside.
    const platform::GraphicsRect band = platform::unionRect(pointRect(startOnScreen_), pointRect(cursorOnScreen_));
    const platform::GraphicsRect b = clip->bounds();
    // With the visible part starting at 100 on screen, a band from 80 loses its left line, but
    // keeps it when b.x is 0, as no more of the view lies to the left.
    rubberBandWindow_->setDrawXMIN(!(band.x < shown.x) || b.x == 0);
    // Screen y grows upward, so the lower edge is checked against the end of the list and the
    // upper one against its start.
    rubberBandWindow_->setDrawYMIN(!(band.y < shown.y) || b.y + b.height == view_->height());
    rubberBandWindow_->setDrawXMAX(!(platform::maxX(band) > platform::maxX(shown)) || b.x + b.width == view_->width());
    rubberBandWindow_->setDrawYMAX(!(platform::maxY(band) > platform::maxY(shown)) || b.y == 0);
}

void VQRubberBandSelection::adjustRubberBandSize() {
    if (!rubberBandWindow_) return;
    const platform::GraphicsRect frame = rubberBandSize();
    if (frame != currentFrameRect_) {
        rubberBandWindow_->setFrameAndDisplay(frame);
        currentFrameRect_ = frame;
    }
    setBorder();
    updateSelection();
}

// ---- selection and scrolling ------------------------------------------------------------------------

void VQRubberBandSelection::updateSelection() {
    if (!delegate_ || !delegate_->answersRubberBandNotices() || subViews_.empty() || !view_) return;
    const platform::GraphicsRect band = bandRectInView();
    for (size_t i = 0; i < subViews_.size(); ++i) {
        platform::View& sub = *subViews_[i];
        bool in = platform::rectsIntersect(sub.frame(), band);
        // Touching the frame is not enough for a row, which may narrow the hit to a region in its
        // own coordinates.
        if (in)
            if (auto* row = dynamic_cast<const VQDragView*>(&sub)) in = row->shouldBeSelectedByRegion(sub.convertRectFromView(band, view_));
        // Only a change goes further, so the delegate is not told again at each mouse move.
        if (int(in) == includedNow()[i]) continue;
        includedNow()[i] = in;
        // The flag is updated all the same, so included() also covers rows selected beforehand, of
        // which the delegate hears nothing.
        if (previouslyIncluded()[i]) continue;
        if (in)
            delegate_->selectedWithRubberband(sub);
        else
            delegate_->deselectedWithRubberband(sub);
    }
}

// Grows from 0 to 1 over an eighth of a second: 0.05 s gives 0.4, and 0.125 s or more gives 1. The
// first step on an axis has no earlier time and runs at 0.
double VQRubberBandSelection::speedSince(const std::optional<Clock::time_point>& last) const {
    if (!last) return 0;
    return std::min(1.0, 8 * std::chrono::duration<double>(now() - *last).count());
}

bool VQRubberBandSelection::moveViewIfNecessary() {
    if (!view_ || !clipView()) return false;
    const platform::GraphicsRect shown = visibleRectOnScreen();
    const double fx = speedSince(lastScrollX_), fy = speedSince(lastScrollY_);
    const double m = kScrollMargin;
    const double cx = cursorOnScreen_.x, cy = cursorOnScreen_.y;
    platform::GraphicsPoint target = cursorInView_;
    // The list is flipped: a larger y is further down.
    if (cy < shown.y + m) {
        // d is how far the cursor is into the margin, above 20 once past the edge. m - d leads
        // from the cursor to the edge, and the speed adds up to d beyond it. Five points above the
        // lower edge d is 15, so at speed 0.4 the target lies 5 + 6 = 11 points further down.
        const double d = shown.y - (cy - m);
        target.y = cursorInView_.y + (m - d) + std::round(fy * d);
    } else if (cy > platform::maxY(shown) - m) {
        const double d = (cy + m) - platform::maxY(shown);
        target.y = cursorInView_.y - (m - d) - std::round(fy * d);
    }
    if (cx < shown.x + m) {
        const double d = shown.x - (cx - m);
        target.x = cursorInView_.x - (m - d) - std::round(fx * d);
    } else if (cx > platform::maxX(shown) - m) {
        const double d = (cx + m) - platform::maxX(shown);
        target.x = cursorInView_.x + (m - d) + std::round(fx * d);
    }
    if (target == cursorInView_) return false;
    const Clock::time_point t = now();
    if (target.x != cursorInView_.x) lastScrollX_ = t;
    if (target.y != cursorInView_.y) lastScrollY_ = t;
    view_->scrollRectToVisible(pointRect(target));
    startOnScreen_ = viewToScreen(startInView_);
    cursorInView_ = rounded(screenToView(cursorOnScreen_));
    return true;
}
