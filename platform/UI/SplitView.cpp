/*
 * Lays panes out along one axis with dividers between them. Divider positions are not stored but
 * read from the pane frames, so moving a divider means rewriting the frames of the two panes
 * beside it. A drag runs from mouseDown() through dragDivider(), constrainedPosition() and
 * setPosition(), and then the delegate is told. A change of the split's size waits for
 * adjustSubviews(), which compares the size the frames add up to with the present one.
 */
#include "platform/UI/SplitView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

namespace platform {

SplitView::SplitView() {
    // The panes follow a change of size by the split's rules, asked for by its owner.
    setAutoresizesSubviews(false);
}

double SplitView::along(const View& pane) const { return vertical_ ? pane.width() : pane.height(); }

double SplitView::start(const View& pane) const { return vertical_ ? pane.frameOrigin().x : pane.frameOrigin().y; }

// Changes the frame along the split only; the other axis is left to fillAcross(). A negative
// extent, as when a pane starts past the split's end, becomes 0.
void SplitView::place(View& pane, double from, double extent) const {
    GraphicsRect f = pane.frame();
    if (vertical_) {
        f.x = from;
        f.width = std::max(0.0, extent);
    } else {
        f.y = from;
        f.height = std::max(0.0, extent);
    }
    pane.setFrame(f);
}

// ---- the limits ----

double SplitView::minimumSize(size_t pane) const { return pane < minimums_.size() ? minimums_[pane] : 0; }

// Limits are kept by index, so they may be set before the pane is added, and skipped panes read 0.
// Negative and non-finite sizes also become 0.
void SplitView::setMinimumSize(size_t pane, double points) {
    if (minimums_.size() <= pane) minimums_.resize(pane + 1, 0);
    minimums_[pane] = std::isfinite(points) ? std::max(0.0, points) : 0;
}

double SplitView::minimumPosition(size_t divider) const {
    const auto& panes = subviews();
    if (divider + 1 >= panes.size()) return 0;
    return start(*panes[divider]) + minimumSize(divider);
}

double SplitView::maximumPosition(size_t divider) const {
    const auto& panes = subviews();
    if (divider + 1 >= panes.size()) return 0;
    const View& after = *panes[divider + 1];
    // The last pane reaches the split's far edge.
    const double end = divider + 2 == panes.size() ? length() : start(after) + along(after);
    // Never below the minimum, as std::clamp requires. With the pane before starting at 0 and
    // needing 100, and the pane after ending at 150 and needing 80, a divider of 1 gives 69, which
    // is raised to 100.
    return std::max(minimumPosition(divider), end - thickness_ - minimumSize(divider + 1));
}

// ---- the dividers ----

double SplitView::positionOfDivider(size_t divider) const {
    const auto& panes = subviews();
    if (divider >= panes.size()) return 0;
    return start(*panes[divider]) + along(*panes[divider]);
}

double SplitView::setPosition(double position, size_t divider) {
    const auto& panes = subviews();
    // For a divider that does not exist or a non-finite position nothing moves, and the answer is
    // the present position.
    if (divider + 1 >= panes.size() || !std::isfinite(position)) return positionOfDivider(divider);
    const double p = std::clamp(position, minimumPosition(divider), maximumPosition(divider));
    View& before = *panes[divider];
    View& after = *panes[divider + 1];
    // The far edge of the pane after stays fixed, so the panes beyond are untouched. Panes at 0 to
    // 100 and 101 to 300 with a divider of 1, moved to 150, become 0 to 150 and 151 to 300.
    const double end = divider + 2 == panes.size() ? length() : start(after) + along(after);
    place(before, start(before), p - start(before));
    place(after, p + thickness_, end - p - thickness_);
    setNeedsDisplay();
    return p;
}

double SplitView::constrainedPosition(double proposed, size_t divider) {
    const double p = delegate_ ? delegate_->constrainSplitPosition(*this, proposed, divider) : proposed;
    return std::clamp(p, minimumPosition(divider), maximumPosition(divider));
}

void SplitView::dragDivider(size_t divider, double proposed) {
    if (divider >= dividerCount()) return;
    setPosition(constrainedPosition(proposed, divider), divider);
    ++drags_;
    if (delegate_) delegate_->splitViewDidResizeSubviews(*this);
}

std::optional<size_t> SplitView::dividerAt(GraphicsPoint point) const {
    const double across = vertical_ ? point.y : point.x;
    if (across < 0 || across > (vertical_ ? height() : width())) return std::nullopt;
    const double at = vertical_ ? point.x : point.y;
    for (size_t i = 0; i < dividerCount(); ++i) {
        const double p = positionOfDivider(i);
        // A divider of 1 at position 100 is taken from 97 to 104. Where the reach of two dividers
        // overlaps, the earlier one wins.
        if (at >= p - kGrip && at <= p + thickness_ + kGrip) return i;
    }
    return std::nullopt;
}

SplitView* SplitView::dividerUnder(View* hit, GraphicsPoint pointInWindow) {
    // The grip reaches over the neighbouring panes, so a press meant for a divider may hit a view
    // inside a pane; walking up from that view finds the innermost split first.
    for (View* v = hit; v; v = v->superview())
        if (auto* split = dynamic_cast<SplitView*>(v); split && !split->isHiddenOrHasHiddenAncestor())
            if (split->dividerAt(split->convertPointFromView(pointInWindow, nullptr))) return split;
    return nullptr;
}

// ---- the split's size ----

GraphicsSize SplitView::laidOutSize() const {
    const auto& panes = subviews();
    // The empty case is kept apart because size() - 1 would wrap around for an unsigned zero.
    double total = thickness_ * double(panes.empty() ? 0 : panes.size() - 1), across = 0;
    for (const auto& pane : panes) {
        total += along(*pane);
        across = std::max(across, vertical_ ? pane->height() : pane->width());
    }
    return vertical_ ? GraphicsSize{total, across} : GraphicsSize{across, total};
}

void SplitView::fillAcross() {
    for (const auto& pane : subviews()) {
        GraphicsRect f = pane->frame();
        if (vertical_) f.y = 0, f.height = height();
        else f.x = 0, f.width = width();
        pane->setFrame(f);
    }
}

void SplitView::adjustSubviews() {
    const auto& panes = subviews();
    if (panes.empty()) return;
    // The pane frames serve as the record of the old size: the delegate is given what they add up
    // to, and nothing is done when that equals the present size.
    const GraphicsSize old = laidOutSize();
    if (old.width == width() && old.height == height()) return;
    // A delegate that answers true has taken over the whole layout: the cross-axis fill, the
    // limits and the notice below are all skipped.
    if (delegate_ && delegate_->resizeSubviewsWithOldSize(*this, old)) return;
    // The split's own rule: the last pane takes the change.
    fillAcross();
    View& last = *panes.back();
    place(last, start(last), length() - start(last));
    keepPanesWithinLimits();
    if (delegate_) delegate_->splitViewDidResizeSubviews(*this);
}

void SplitView::keepPanesWithinLimits() {
    // Goes from the first divider to the last, each seeing the frames the previous step left. In a
    // split of 250 with the divider at 200 and a last pane needing 100, the maximum is 250 - 1 -
    // 100 = 149, so setPosition() moves it there.
    for (size_t i = 0; i < dividerCount(); ++i) {
        const double p = positionOfDivider(i);
        if (p < minimumPosition(i) || p > maximumPosition(i)) setPosition(p, i);
    }
}

// ---- the pointer ----

void SplitView::mouseDown(const Event& event) {
    const GraphicsPoint pressed = convertPointFromView(event.locationInWindow, nullptr);
    const std::optional<size_t> divider = dividerAt(pressed);
    if (!divider) {
        View::mouseDown(event);
        return;
    }
    // Where in the divider the press took it: the divider keeps that place under the pointer.
    const double grab = (vertical_ ? pressed.x : pressed.y) - positionOfDivider(*divider);
    for (;;) {
        std::optional<Event> next = EventTracking::nextEvent(std::chrono::milliseconds(20));
        // The loop holds control until the button is released; an empty answer only means that no
        // event came yet.
        if (!next) continue;
        if (next->type == EventType::LeftMouseUp) break;
        if (next->type != EventType::LeftMouseDragged) continue;
        const GraphicsPoint at = convertPointFromView(next->locationInWindow, nullptr);
        // Rounding keeps dividers on whole points: a divider at 100 pressed at 101 has a grab of
        // 1, so a pointer at 130.6 proposes 130.
        dragDivider(*divider, std::round((vertical_ ? at.x : at.y) - grab));
    }
    // The cursor areas follow the dividers, so they are refreshed once the drag has ended.
    if (auto w = window()) w->invalidateCursorRectsForView(this);
}

std::optional<Cursor> SplitView::cursorAtPoint(GraphicsPoint point) const {
    // Uses the same test as mouseDown(), so the resize cursor shows exactly where a press would
    // take a divider.
    if (dividerAt(point)) return vertical_ ? Cursor::ResizeLeftRight : Cursor::ResizeUpDown;
    return View::cursorAtPoint(point);
}

void SplitView::drawRect(GraphicsContext& context, const GraphicsRect& dirty) {
    if (dividerCount() == 0 || thickness_ <= 0) return;
    context.saveGState();
    context.setFillColor(Appearance::color(InterfaceColor::GridLine));
    for (size_t i = 0; i < dividerCount(); ++i) {
        const double p = positionOfDivider(i);
        context.fillRect(vertical_ ? GraphicsRect{p, 0, thickness_, height()} : GraphicsRect{0, p, width(), thickness_});
    }
    context.restoreGState();
}

}  // namespace platform
