/*
 * Divides the control's width evenly among its segments, both to paint them and to find the one
 * under a press. Painting and pressing use the same width / count, so a press lands on the segment
 * seen there.
 */
#include "app/Windows/Preferences/KRPaneSelector.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

namespace {

platform::GraphicsColor look(platform::InterfaceColor role) { return platform::Appearance::color(role); }

}  // namespace

int KRPaneSelector::segmentAtX(double x) const {
    // The bounds keep the index below the count: at 300 wide with three segments, x = 299 gives 2
    // and x = 300 gives -1.
    if (segmentCount() == 0 || x < 0 || x >= width()) return -1;
    return static_cast<int>(x / (width() / segmentCount()));
}

void KRPaneSelector::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    const int count = segmentCount();
    if (count == 0) return;
    const double each = width() / count;
    context.setFillColor(look(platform::InterfaceColor::Frame));
    context.fillRect({0, 0, width(), height()});
    for (int i = 0; i < count; ++i) {
        const bool chosen = i == selectedSegment();
        context.setFillColor(look(chosen ? platform::InterfaceColor::Selection : platform::InterfaceColor::ControlBackground));
        // The frame colour painted before shows as lines one unit wide: at 300 wide with three
        // segments the fills start at 1, 101 and 201, and are 99, 99 and 98 wide.
        context.fillRect({i * each + 1, 1, each - (i + 1 == count ? 2 : 1), height() - 2});
        const std::string& label = segment(i).label;
        platform::GraphicsFont::Ptr font = platform::Appearance::interfaceFontFitting(label, 12, each - 6, height() - 4);
        if (!font) continue;
        const double advance = platform::GraphicsContext::measureText(label, *font).width;
        context.setFillColor(look(chosen ? platform::InterfaceColor::SelectedText : platform::InterfaceColor::Text));
        context.showText(label, *font, {i * each + (each - advance) / 2, (height() - 0.7 * font->pointSize()) / 2});
    }
}

void KRPaneSelector::mouseDown(const platform::Event& event) {
    if (!isEnabled()) return;
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const int index = segmentAtX(at.x);
    // A press on the chosen segment changes nothing.
    if (index < 0 || index == selectedSegment()) return;
    userSelects(index);
    setNeedsDisplay();
}
