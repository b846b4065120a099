/*
 * Draws the scroll knob and tracks its drag. knob turns the scroll position into a place on the
 * track and documentYForKnobTop turns it back, both through overflow and knobHeight. Distances run
 * from the top, although the scroller's y counts upward and the document may be flipped or not.
 */
#include "app/Model/DataTable/TableViews/KRTableScroller.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "app/Model/DataTable/TableViews/KRScrollForTableView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

using platform::GraphicsRect;

namespace {
// How long one wait of the drag's tracking loop lasts.
constexpr auto kSlice = std::chrono::milliseconds(20);
}  // namespace

double KRTableScroller::overflow() const {
    const platform::View* document = scroll_.documentView();
    if (!document) return 0;
    return std::max(0.0, document->height() - scroll_.contentView()->bounds().height);
}

double KRTableScroller::knobHeight() const {
    const platform::View* document = scroll_.documentView();
    const double total = document ? document->height() : 0;
    if (total <= 0) return height();
    // A 300-high track showing 300 of 1200 gives 75, unless kMinimumKnob is larger. The inner
    // minimum keeps the lower bound within the upper, as clamp requires.
    return std::clamp(height() * scroll_.contentView()->bounds().height / total, std::min(kMinimumKnob, height()), height());
}

double KRTableScroller::shownFromTop() const {
    const platform::View* document = scroll_.documentView();
    const GraphicsRect shown = scroll_.contentView()->bounds();
    if (!document) return 0;
    // Unflipped, a document 1000 high shown from y 700 over 300 is at its top, so the result is 0.
    return document->isFlipped() ? shown.y : document->height() - shown.y - shown.height;
}

std::optional<GraphicsRect> KRTableScroller::knob() const {
    const double extra = overflow();
    if (extra <= 0 || height() <= 0) return std::nullopt;
    // With that 75 knob, 450 of 900 scrolled puts it 112.5 from the top. The clamp keeps it on the
    // track when the view is scrolled past an end.
    const double knobAt = (height() - knobHeight()) * std::clamp(shownFromTop() / extra, 0.0, 1.0);
    return GraphicsRect{2, height() - knobAt - knobHeight(), width() - 4, knobHeight()};
}

double KRTableScroller::documentYForKnobTop(double fromTop) const {
    const double extra = overflow();
    const double room = height() - knobHeight();
    // A knob top at 75 of 225 gives 300 of 900. Without room to move, the division is avoided and
    // the top is used.
    const double top = room > 0 ? extra * std::clamp(fromTop / room, 0.0, 1.0) : 0;
    const platform::View* document = scroll_.documentView();
    if (!document || document->isFlipped()) return top;
    return document->height() - scroll_.contentView()->bounds().height - top;
}

void KRTableScroller::drawRect(platform::GraphicsContext& context, const GraphicsRect&) {
    const std::optional<GraphicsRect> shown = knob();
    if (!shown) return;
    platform::GraphicsPath path;
    path.addRoundedRect(*shown, 4, 4);
    context.saveGState();
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::Shade));
    context.beginPath();
    context.addPath(path);
    context.fillPath();
    context.restoreGState();
}

void KRTableScroller::mouseDown(const platform::Event& event) {
    const std::optional<GraphicsRect> shown = knob();
    if (!shown) {
        // The scroller lies over the cells, so without a knob the click belongs to the document.
        if (platform::View* document = scroll_.documentView()) document->mouseDown(event);
        return;
    }
    auto fromTop = [this](const platform::Event& e) { return height() - convertPointFromView(e.locationInWindow, nullptr).y; };
    const double pressed = fromTop(event);
    const double knobTop = height() - (shown->y + shown->height);
    // Beside the knob, the knob's middle comes under the pointer.
    const bool onKnob = pressed >= knobTop && pressed <= knobTop + shown->height;
    // Keeping the offset inside the knob stops it from jumping when the drag begins.
    const double grab = onKnob ? pressed - knobTop : shown->height / 2;
    scroll_.scrollerPressed();
    if (!onKnob) scroll_.scrollerDraggedTo(documentYForKnobTop(pressed - grab));
    setNeedsDisplay();
    for (;;) {
        const std::optional<platform::Event> next = platform::EventTracking::nextEvent(kSlice);
        // No event within the slice only means waiting again; the loop ends on mouse up alone, and
        // other events are taken and dropped.
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) break;
        if (next->type != platform::EventType::LeftMouseDragged) continue;
        scroll_.scrollerDraggedTo(documentYForKnobTop(fromTop(*next) - grab));
        setNeedsDisplay();
    }
    scroll_.scrollerReleased();
}
