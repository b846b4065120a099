/*
 * Scrolls a document by moving the bounds origin of the clip view that holds it, and lays out the
 * clip view and its scrollers. Wheel events become a target origin, which passes through
 * constrainBoundsOrigin() before it is compared with the present one, so a scroll that leads
 * nowhere redraws nothing. Scrollers are made when first asked for and hidden when turned off, and
 * tile() must run after a change of size or of scrollers.
 */
#include "platform/UI/ScrollView.h"

#include <algorithm>
#include <utility>

#include "platform/UI/Event.h"
#include "platform/UI/Scroller.h"

namespace platform {

GraphicsPoint ClipView::constrained(GraphicsPoint p) const {
    const View* document = documentView();
    if (!document) return p;
    const GraphicsRect d = document->frame();
    // A document 500 wide in a clip view 200 wide lets x run from 0 to 300. For a narrower
    // document the upper bound would fall below the lower one, so it is raised to it and the
    // document stays at its start.
    p.x = std::clamp(p.x, d.x, std::max(d.x, maxX(d) - width()));
    p.y = std::clamp(p.y, d.y, std::max(d.y, maxY(d) - height()));
    return p;
}

void ClipView::scrollToPoint(GraphicsPoint point) {
    const GraphicsPoint target = constrainBoundsOrigin(point);
    const GraphicsRect b = bounds();
    if (target == GraphicsPoint{b.x, b.y}) return;
    setBoundsOrigin(target);
    // Other content comes into the clip view: it is drawn again, whoever
    // scrolled it (the wheel, or a view that follows another's scroll).
    showScrolled();
}

void ClipView::showScrolled() {
    setNeedsDisplay();
    // The scrollers lie beside the clip view, not in it, so its own redraw does not cover them.
    if (auto* scroll = dynamic_cast<ScrollView*>(superview())) {
        if (scroll->hasHorizontalScroller()) scroll->horizontalScroller()->setNeedsDisplay();
        if (scroll->hasVerticalScroller()) scroll->verticalScroller()->setNeedsDisplay();
    }
}

bool ClipView::scrollRectInBoundsToVisible(const GraphicsRect& r) {
    const GraphicsRect b = bounds();
    // As little as needed: a rectangle larger than the clip view shows its start.
    auto along = [](double start, double length, double shown, double shownLength) {
        // With 100 to 300 shown, a rectangle from 250 to 350 moves the origin to 150, one starting
        // at 50 moves it to 50, and one from 120 to 170 leaves it at 100.
        if (start < shown || length > shownLength) return start;
        if (start + length > shown + shownLength) return start + length - shownLength;
        return shown;
    };
    const GraphicsPoint target =
        constrainBoundsOrigin({along(r.x, r.width, b.x, b.width), along(r.y, r.height, b.y, b.height)});
    if (target == GraphicsPoint{b.x, b.y}) return false;
    setBoundsOrigin(target);
    showScrolled();
    return true;
}

ScrollView::ScrollView(std::shared_ptr<ClipView> clip) : clip_(clip ? std::move(clip) : std::make_shared<ClipView>()) {
    addSubview(clip_);
}

GraphicsPoint ScrollView::wheelTarget(const Event& event) const {
    double dx = event.deltaX, dy = event.deltaY;
    // Shift turns a wheel that only goes up and down sideways (down: to the
    // right), as the desktop's own scrolled views do.
    if (event.has(ModifierFlags::kShift) && dx == 0) std::swap(dx, dy);
    const GraphicsRect b = clip_->bounds();
    // The origin moves against the wheel's delta. With y at 100, a deltaY of 10 gives 90 in a
    // flipped clip view, where y grows downward, and 110 otherwise; both show content higher up.
    return {b.x - dx, b.y + (clip_->isFlipped() ? -dy : dy)};
}

void ScrollView::scrollByWheel(const Event& event) { clip_->scrollToPoint(wheelTarget(event)); }

bool ScrollView::canScrollByWheel(const Event& event) const {
    const GraphicsRect b = clip_->bounds();
    // Asks the same question as a real scroll without moving anything: false when the constrained
    // target is the present origin.
    return clip_->constrainBoundsOrigin(wheelTarget(event)) != GraphicsPoint{b.x, b.y};
}

void ScrollView::setDocumentView(const std::shared_ptr<View>& view) {
    // Iterates over a copy, because removing a view changes the list of subviews.
    for (const auto& s : std::vector<std::shared_ptr<View>>(clip_->subviews())) s->removeFromSuperview();
    if (!view) return;
    view->setFrameOrigin({0, 0});
    clip_->addSubview(view);
    // Drops the scroll position of the previous document, so the new one shows from its origin.
    clip_->setBoundsOrigin({0, 0});
}

void ScrollView::setContentSize(double width, double height) {
    setFrameSize(width, height);
    tile();
}

std::shared_ptr<Scroller> ScrollView::scrollerFor(bool horizontal) {
    // A reference to the member, so the new scroller is stored and later calls return the same
    // one.
    std::shared_ptr<Scroller>& scroller = horizontal ? horizontal_ : vertical_;
    if (!scroller) {
        scroller = std::make_shared<Scroller>(horizontal ? Scroller::Axis::Horizontal : Scroller::Axis::Vertical);
        addSubview(scroller);
    }
    return scroller;
}

bool ScrollView::hasHorizontalScroller() const { return horizontal_ && !horizontal_->isHidden(); }
bool ScrollView::hasVerticalScroller() const { return vertical_ && !vertical_->isHidden(); }

void ScrollView::setHasHorizontalScroller(bool flag) {
    if (flag == hasHorizontalScroller()) return;
    // Hiding keeps the scroller for the next time it is wanted.
    if (flag || horizontal_) scrollerFor(true)->setHidden(!flag);
    tile();
}

void ScrollView::setHasVerticalScroller(bool flag) {
    if (flag == hasVerticalScroller()) return;
    if (flag || vertical_) scrollerFor(false)->setHidden(!flag);
    tile();
}

double ScrollView::scrollerRoom() const {
    // Only the legacy style takes room from the content; otherwise the scrollers lie over it.
    return scrollerStyle_ == ScrollerStyle::Legacy ? Scroller::kThickness : 0;
}

void ScrollView::tile() {
    const bool h = hasHorizontalScroller(), v = hasVerticalScroller();
    const double W = width(), H = height(), t = Scroller::kThickness, room = scrollerRoom();
    // The bottom edge holds the horizontal scroller, the right edge the
    // vertical one; where both show, the vertical one ends above the other.
    const GraphicsRect inside{0, h ? room : 0, std::max(0.0, W - (v ? room : 0)), std::max(0.0, H - (h ? room : 0))};
    // For a 300 by 200 legacy view with both scrollers, a thickness of 15 would give the clip view
    // 285 by 185 at (0, 15), the horizontal bar 285 by 15 at (0, 0) and the vertical bar 15 by 185
    // at (285, 15).
    if (clip_->frame() != inside) clip_->setFrame(inside);
    if (h) {
        // The bars use the thickness and not the room, so they keep their size and stay clear of
        // each other when they overlay the content.
        const GraphicsRect bar{0, 0, std::max(0.0, W - (v ? t : 0)), t};
        if (horizontal_->frame() != bar) horizontal_->setFrame(bar);
    }
    if (v) {
        const GraphicsRect bar{std::max(0.0, W - t), h ? t : 0, t, std::max(0.0, H - (h ? t : 0))};
        if (vertical_->frame() != bar) vertical_->setFrame(bar);
    }
}

}  // namespace platform
