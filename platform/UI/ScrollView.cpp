#include "platform/UI/ScrollView.h"

#include <algorithm>
#include <utility>

#include "platform/UI/Event.h"

namespace platform {

GraphicsPoint ClipView::constrained(GraphicsPoint p) const {
    const View* document = documentView();
    if (!document) return p;
    const GraphicsRect d = document->frame();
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
    setNeedsDisplay();
}

bool ClipView::scrollRectInBoundsToVisible(const GraphicsRect& r) {
    const GraphicsRect b = bounds();
    // As little as needed: a rectangle larger than the clip view shows its start.
    auto along = [](double start, double length, double shown, double shownLength) {
        if (start < shown || length > shownLength) return start;
        if (start + length > shown + shownLength) return start + length - shownLength;
        return shown;
    };
    const GraphicsPoint target =
        constrainBoundsOrigin({along(r.x, r.width, b.x, b.width), along(r.y, r.height, b.y, b.height)});
    if (target == GraphicsPoint{b.x, b.y}) return false;
    setBoundsOrigin(target);
    setNeedsDisplay();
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
    return {b.x - dx, b.y + (clip_->isFlipped() ? -dy : dy)};
}

void ScrollView::scrollByWheel(const Event& event) { clip_->scrollToPoint(wheelTarget(event)); }

bool ScrollView::canScrollByWheel(const Event& event) const {
    const GraphicsRect b = clip_->bounds();
    return clip_->constrainBoundsOrigin(wheelTarget(event)) != GraphicsPoint{b.x, b.y};
}

void ScrollView::setDocumentView(const std::shared_ptr<View>& view) {
    for (const auto& s : std::vector<std::shared_ptr<View>>(clip_->subviews())) s->removeFromSuperview();
    if (!view) return;
    view->setFrameOrigin({0, 0});
    clip_->addSubview(view);
    clip_->setBoundsOrigin({0, 0});
}

void ScrollView::setContentSize(double width, double height) {
    setFrameSize(width, height);
    clip_->setFrame({0, 0, width, height});
}

}  // namespace platform
