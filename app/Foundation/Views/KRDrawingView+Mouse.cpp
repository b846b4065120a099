// Presses on the graph view: the delegate decides what a press means and
// names the object that takes the drag; the view runs the drag loop, with
// one undo stream for the first step and a change event for every later one.
#include <chrono>
#include <cmath>
#include <algorithm>
#include <exception>

#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/Event.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::Event;
using platform::EventType;

// A press becomes a drag once the pointer has moved this far (|dx| + |dy|,
// window points): a trembling hand still clicks.
constexpr double kDragThreshold = 2;
constexpr auto kEventWait = std::chrono::milliseconds(20);
// How near an edge a drag scrolls, and the square kept in sight.
constexpr double kAutoscrollMargin = 20;

_Point2D location(const Event& e) { return {e.locationInWindow.x, e.locationInWindow.y}; }

}  // namespace

void KRDrawingView::mouseDown(const Event& event) {
    // Control-click is the context menu, never a press for the graph.
    if (!delegate_ || !delegate_->takesMouseDown() || event.has(platform::ModifierFlags::kControl)) {
        if (event.has(platform::ModifierFlags::kControl)) rightMouseDown(event);
        return;
    }
    _Point2D v = convertPointFromWindow(location(event));
    v = {std::round(2 * v.x) / 2, std::round(2 * v.y) / 2};
    if (delegate_->handleMouseDown(event)) return;
    const _Point2D g = mapViewPointToGraphicPoint(v);
    if (event.clickCount == 2 && delegate_->handleDoubleClickAt(g, drawingScale_, event)) return;

    platform::PropertyList record = dragRecord();
    KRDragTarget* target = delegate_->mouseDownAtEvent(g, event, record);
    if (!target) return;
    Event up = Event::mouse(EventType::LeftMouseUp, event.locationInWindow, event.modifierFlags);
    const bool moved = trackDrag(*target, event, record, up);
    target->mouseUpWithData(record);
    // A delegate that may have gone during the drag is read again.
    if (!moved && delegate_ && dynamic_cast<KRDragTarget*>(delegate_) == target)
        delegate_->mouseClickedAt(g, up, record);
}

bool KRDrawingView::trackDrag(KRDragTarget& target, const Event& down, platform::PropertyList& record, Event& up) {
    target.startingADrag();
    KRDragDocument* document = target.dragDocument();
    const _Point2D start = location(down);
    const platform::PropertyList* shiftText = record.get("Shift View By");
    const _Point2D shift = shiftText && shiftText->isString()
                               ? VQDrawingPointFromText(shiftText->asString()).value_or(_Point2D{0, 0})
                               : _Point2D{0, 0};
    bool first = true;
    try {
        for (;;) {
            const std::optional<Event> next = platform::EventTracking::nextEvent(kEventWait);
            if (!next) continue;
            if (next->type == EventType::LeftMouseUp) {
                up = *next;
                break;
            }
            if (next->type != EventType::LeftMouseDragged) continue;
            const _Point2D w = location(*next);
            if (first && std::fabs(w.x - start.x) + std::fabs(w.y - start.y) <= kDragThreshold) continue;
            const _Point2D v = convertPointFromWindow(w);
            const double s = drawingScale_ == 0 ? 1 : drawingScale_;
            const _Point2D step{(v.x - shift.x) / s, (v.y - shift.y) / s};
            if (first && delegate_) dragCursor_ = delegate_->cursorWhileDragging(target);
            {
                KRDragStepBracket bracket(document, first);
                target.mouseMovedFirstEvent(step, first, record);
            }
            if (delegate_) delegate_->mouseMoved(*next);
            first = false;
            autoscroll(v);
        }
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Problem in dragging", e);
    } catch (...) {
        VQMessageCenter::addMessage("Problem in dragging");
    }
    dragCursor_.reset();
    return !first;
}

void KRDrawingView::autoscroll(_Point2D p) {
    if (!visibleRect_) return;
    const VQRect& B = *visibleRect_;
    const KRSize& F = frame_;
    const double m = kAutoscrollMargin;
    const bool scroll = (B.y > p.y - m && B.y > 0) || (B.x > p.x - m && B.x > 0) ||
                        (B.y + B.height != F.height && p.y + m > B.y + B.height) ||
                        (B.x + B.width != F.width && p.x + m > B.x + B.width);
    if (!scroll) return;
    // As little as shows the square around the pointer, inside the frame.
    const VQRect square{p.x - m / 2, p.y - m / 2, m, m};
    VQRect n = B;
    if (square.x < n.x)
        n.x = square.x;
    else if (square.x + square.width > n.x + n.width)
        n.x = square.x + square.width - n.width;
    if (square.y < n.y)
        n.y = square.y;
    else if (square.y + square.height > n.y + n.height)
        n.y = square.y + square.height - n.height;
    n.x = std::clamp(n.x, 0.0, std::max(0.0, F.width - n.width));
    n.y = std::clamp(n.y, 0.0, std::max(0.0, F.height - n.height));
    visibleRect_ = n;
}
