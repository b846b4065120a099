/*
 * Turns the clip view's place in its document into a knob on a track, and presses on that track
 * into scrolls. No scroll state is stored here: extent() reads the document's frame and the clip
 * view's bounds afresh for each question. position() and scrollToPosition() are inverses on one
 * scale from 0 to 1, and both mirror it for a vertical scroller over an unflipped document, so a
 * change to one needs the same change in the other.
 */
#include "platform/UI/Scroller.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"

namespace platform {

namespace {
constexpr double kShortestKnob = 20;
constexpr double kKnobInset = 3;
}  // namespace

ClipView* Scroller::clip() const {
    // The scroller must be a direct subview of the scroll view; with another superview, or none,
    // the cast gives null and the extent stays all zeros.
    auto* scroll = dynamic_cast<ScrollView*>(superview());
    return scroll ? scroll->contentView().get() : nullptr;
}

Scroller::Extent Scroller::extent() const {
    Extent e;
    const ClipView* shown = clip();
    const View* document = shown ? shown->documentView() : nullptr;
    if (!document) return e;
    const GraphicsRect d = document->frame(), b = shown->bounds();
    if (axis_ == Axis::Horizontal) e = {d.x, d.width, b.x, b.width};
    else e = {d.y, d.height, b.y, b.height};
    return e;
}

// With a track of 200, 100 points shown of 400 give a knob of 50; of 4000 they give 5, raised to
// 20. A track shorter than 20 caps the knob at its own length. Callers check room() first, which
// keeps the divisor above zero.
double Scroller::knobLength(const Extent& e) const {
    const double track = trackLength();
    return std::min(track, std::max(kShortestKnob, track * e.shownLength / e.documentLength));
}

double Scroller::position() const {
    const Extent e = extent();
    // Without a clip view or document the extent is all zeros, so this return also guards the
    // division and the use of clip() below.
    if (e.room() <= 0) return 0;
    const double p = std::clamp((e.shownStart - e.documentStart) / e.room(), 0.0, 1.0);
    // A document that grows upward (not flipped) starts at its top, its far end.
    const bool upward = axis_ == Axis::Vertical && !clip()->isFlipped();
    return upward ? 1 - p : p;
}

GraphicsRect Scroller::knobRect() const {
    const Extent e = extent();
    if (e.room() <= 0 || trackLength() <= 0) return {};
    const double length = knobLength(e);
    const double start = position() * (trackLength() - length);
    if (axis_ == Axis::Horizontal) return {start, 0, length, height()};
    // The scroller's y grows upward while start counts from the top: at height 200 with a knob of
    // 50, position 0 gives y 150.
    return {0, height() - start - length, width(), length};
}

void Scroller::scrollToPosition(double p) {
    ClipView* shown = clip();
    const Extent e = extent();
    if (!shown || e.room() <= 0) return;
    p = std::clamp(p, 0.0, 1.0);
    // In an unflipped document of 400 with 100 shown, 0 becomes 1 and the origin goes to 300,
    // which shows the top.
    if (axis_ == Axis::Vertical && !shown->isFlipped()) p = 1 - p;
    const double at = e.documentStart + p * e.room();
    const GraphicsRect b = shown->bounds();
    shown->scrollToPoint(axis_ == Axis::Horizontal ? GraphicsPoint{at, b.y} : GraphicsPoint{b.x, at});
}

void Scroller::drawRect(GraphicsContext& context, const GraphicsRect&) {
    context.saveGState();
    context.setFillColor(Appearance::color(InterfaceColor::HeaderBackground));
    context.fillRect(bounds());
    // The line that parts the track from the document: a control's border,
    // darker than the dividers between the window's panes.
    context.setFillColor(Appearance::color(InterfaceColor::Frame));
    // The line lies on the side facing the clip view: the top of a horizontal scroller, the left
    // of a vertical one.
    context.fillRect(axis_ == Axis::Horizontal ? GraphicsRect{0, height() - 1, width(), 1}
                                               : GraphicsRect{0, 0, 1, height()});
    GraphicsRect knob = knobRect();
    if (knob.width > 0 && knob.height > 0) {
        knob = axis_ == Axis::Horizontal ? GraphicsRect{knob.x + 1, kKnobInset, knob.width - 2, knob.height - 2 * kKnobInset}
                                         : GraphicsRect{kKnobInset, knob.y + 1, knob.width - 2 * kKnobInset, knob.height - 2};
        context.setFillColor(Appearance::color(InterfaceColor::SecondaryText));
        context.fillRect(knob);
    }
    context.restoreGState();
}

void Scroller::mouseDown(const Event& event) {
    const Extent e = extent();
    if (e.room() <= 0) return;
    const GraphicsPoint pressed = convertPointFromView(event.locationInWindow, nullptr);
    const double way = trackLength() - knobLength(e);
    const double knobStart = position() * way;
    if (!rectContainsPoint(knobRect(), pressed)) {
        // A page toward the press: the shown length, as far as the document goes.
        const double page = e.shownLength / e.room();
        // With 100 shown of 400 the room is 300, so a page is a third of the way;
        // scrollToPosition() clamps a step past either end.
        scrollToPosition(position() + (alongTrack(pressed) < knobStart ? -page : page));
        setNeedsDisplay();
        return;
    }
    // Keeping the press's offset within the knob stops the knob from jumping to the pointer at the
    // first drag.
    const double grab = alongTrack(pressed) - knobStart;
    for (;;) {
        std::optional<Event> next = EventTracking::nextEvent(std::chrono::milliseconds(20));
        if (!next) continue;
        if (next->type == EventType::LeftMouseUp) break;
        // A knob that fills its whole track has no way to travel, and dividing by it must be
        // avoided.
        if (next->type != EventType::LeftMouseDragged || way <= 0) continue;
        const GraphicsPoint at = convertPointFromView(next->locationInWindow, nullptr);
        scrollToPosition((alongTrack(at) - grab) / way);
        setNeedsDisplay();
    }
}

}  // namespace platform
