/*
 * Computes where a popover lies beside its anchor and keeps its shown state in step with the
 * presenter. Showing stores the position before the presenter is told, and closing clears the
 * shown flag first, so that flag decides whether a close still has anything to do.
 */
#include "platform/UI/Popover.h"

#include <algorithm>

#include "platform/UI/Presenter.h"

namespace platform {

namespace {
constexpr double kGap = 4;

Popover::Edge opposite(Popover::Edge edge) {
    switch (edge) {
        case Popover::Edge::MinX: return Popover::Edge::MaxX;
        case Popover::Edge::MaxX: return Popover::Edge::MinX;
        case Popover::Edge::MinY: return Popover::Edge::MaxY;
        case Popover::Edge::MaxY: return Popover::Edge::MinY;
    }
    return edge;
}

GraphicsRect besideOn(const GraphicsRect& a, GraphicsSize size, Popover::Edge edge) {
    const double midX = a.x + (a.width - size.width) / 2, midY = a.y + (a.height - size.height) / 2;
    switch (edge) {
        case Popover::Edge::MinX: return {a.x - kGap - size.width, midY, size.width, size.height};
        case Popover::Edge::MaxX: return {a.x + a.width + kGap, midY, size.width, size.height};
        case Popover::Edge::MinY: return {midX, a.y - kGap - size.height, size.width, size.height};
        case Popover::Edge::MaxY: return {midX, a.y + a.height + kGap, size.width, size.height};
    }
    return {};
}

// Whether the place fits on the screen across the edge (along it, it is moved inside anyway).
bool fitsAcross(const GraphicsRect& r, Popover::Edge edge, const GraphicsRect& screen) {
    if (edge == Popover::Edge::MinX || edge == Popover::Edge::MaxX)
        return r.x >= screen.x && r.x + r.width <= screen.x + screen.width;
    return r.y >= screen.y && r.y + r.height <= screen.y + screen.height;
}

// The start wins when the length exceeds the room: with start 0 and room 100, a length of 40 at 90
// moves to 60, while a length of 120 lands at 0 and runs over the far end.
double clampInto(double at, double length, double start, double room) {
    return std::max(start, std::min(at, start + room - length));
}
}  // namespace

GraphicsRect Popover::placeBeside(const GraphicsRect& anchor, GraphicsSize size, Edge edge, bool flipped,
                                  const GraphicsRect& screen) {
    // On the screen y grows upward: a flipped view's minimum y is its top edge.
    if (flipped && (edge == Edge::MinY || edge == Edge::MaxY)) edge = opposite(edge);
    GraphicsRect place = besideOn(anchor, size, edge);
    // With an anchor at x 90, 10 wide, on a screen from 0 to 100, a popover 40 wide on MaxX would
    // span 104 to 144, so it goes to MinX at 46. When neither side fits, the preferred one stays
    // and the clamping below may push it over the anchor.
    if (!fitsAcross(place, edge, screen)) {
        const GraphicsRect other = besideOn(anchor, size, opposite(edge));
        if (fitsAcross(other, edge, screen)) place = other;
    }
    place.x = clampInto(place.x, place.width, screen.x, screen.width);
    place.y = clampInto(place.y, place.height, screen.y, screen.height);
    return place;
}

Popover::~Popover() {
    if (!shown_) return;
    // Cleared before the presenter is told, so a close() it makes in answer returns at once and
    // the owner's callback is not run from here.
    shown_ = false;
    if (Presenter* presenter = Presenter::current()) presenter->popoverClosed(*this);
}

void Popover::showRelativeToRect(const GraphicsRect& rect, const View* view, Edge edge) {
    rect_ = rect;
    positioningView_ = view;
    edge_ = edge;
    shown_ = true;
    if (Presenter* presenter = Presenter::current()) presenter->popoverShown(*this);
}

void Popover::close() {
    if (!shown_) return;
    shown_ = false;
    if (Presenter* presenter = Presenter::current()) presenter->popoverClosed(*this);
    // Dropped only after the presenter has heard, so it can still read which view the popover
    // pointed at. No member is touched once the callback starts.
    positioningView_ = nullptr;
    // A copy: the owner may let the popover go while it is told.
    if (auto didClose = didClose_) didClose(*this);
}

}  // namespace platform
