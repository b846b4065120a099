#include "app/Windows/Preferences/KRPaneSelector.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Event.h"

namespace {

const platform::GraphicsColor kFrame{0.55, 0.55, 0.55, 1};
const platform::GraphicsColor kChosen{0.17, 0.34, 1.0, 1};
const platform::GraphicsColor kFace{1, 1, 1, 1};
const platform::GraphicsColor kText{0.1, 0.1, 0.1, 1};

}  // namespace

int KRPaneSelector::segmentAtX(double x) const {
    if (segmentCount() == 0 || x < 0 || x >= width()) return -1;
    return static_cast<int>(x / (width() / segmentCount()));
}

void KRPaneSelector::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    const int count = segmentCount();
    if (count == 0) return;
    const double each = width() / count;
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(12);
    context.setFillColor(kFrame);
    context.fillRect({0, 0, width(), height()});
    for (int i = 0; i < count; ++i) {
        const bool chosen = i == selectedSegment();
        context.setFillColor(chosen ? kChosen : kFace);
        context.fillRect({i * each + 1, 1, each - (i + 1 == count ? 2 : 1), height() - 2});
        if (!font) continue;
        const std::string& label = segment(i).label;
        const double advance = platform::GraphicsContext::measureText(label, *font).width;
        context.setFillColor(chosen ? kFace : kText);
        context.showText(label, *font, {i * each + (each - advance) / 2, height() / 2 - 4});
    }
}

void KRPaneSelector::mouseDown(const platform::Event& event) {
    if (!isEnabled()) return;
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const int index = segmentAtX(at.x);
    if (index < 0 || index == selectedSegment()) return;
    userSelects(index);
    setNeedsDisplay();
}
