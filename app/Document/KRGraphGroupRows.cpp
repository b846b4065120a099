#include "app/Document/KRGraphGroupRows.h"

#include <algorithm>
#include <numbers>

#include "app/Document/KRGraphListEntry.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {

// The disclosure picture's own size (KRGraphGroupOpen+Images.cpp) and its room above the row's foot.
constexpr double kPictureWidth = 32, kPictureHeight = 20;
constexpr double kInset = 4, kDot = 8, kNameSize = 11;
const platform::GraphicsColor kBracket{0.35, 0.35, 0.35, 1};
const platform::GraphicsColor kName{0.1, 0.1, 0.1, 1};
const platform::GraphicsColor kUnnamed{0.5, 0.5, 0.5, 1};
const platform::GraphicsColor kBlue{44 / 255.0, 87 / 255.0, 1, 1};

// A bracket down the row, its arms towards the group's inside (`opening`: to the right).
void drawBracket(platform::GraphicsContext& context, double width, double height, bool opening) {
    const double x = opening ? kInset : width - kInset, arm = opening ? 6 : -6;
    const double top = height - kInset, foot = kInset;
    context.saveGState();
    context.setStrokeColor(kBracket);
    context.setLineWidth(2);
    context.beginPath();
    context.moveTo(x + arm, top);
    context.lineTo(x, top);
    context.lineTo(x, foot);
    context.lineTo(x + arm, foot);
    context.strokePath();
    context.restoreGState();
}

}  // namespace

platform::GraphicsRect KRGraphGroupOpenRow::toggleArea() const {
    const double scale = std::min(1.0, width() / kPictureWidth);
    return {0, height() - kInset - kPictureHeight * scale, width(), kPictureHeight * scale};
}

void KRGraphGroupOpenRow::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    drawBracket(context, width(), height(), true);
    // The disclosure picture with the count, shrunk to the row's width.
    const platform::GraphicsRect toggle = toggleArea();
    if (const std::shared_ptr<VQDrawingGroup> picture = marker_.imageForButton()) {
        const double scale = toggle.height / kPictureHeight;
        context.saveGState();
        context.translateCTM(toggle.x + (toggle.width - kPictureWidth * scale) / 2, toggle.y);
        context.scaleCTM(scale, scale);
        picture->drawIntoGraphicsContext(context, 0, true);
        context.restoreGState();
    }
    double foot = kInset + 2;
    if (marker_.blueDotShown()) {
        context.setFillColor(kBlue);
        context.beginPath();
        context.addEllipseInRect({(width() - kDot) / 2, foot, kDot, kDot});
        context.fillPath();
        foot += kDot + 4;
    }
    // The name up the row, between the dot and the picture.
    const platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kNameSize);
    const double room = toggle.y - 4 - foot;
    if (!font || room <= 0) return;
    const bool named = !marker_.nameEntered().empty();
    context.saveGState();
    context.beginPath();
    context.addRect({0, foot, width(), room});
    context.clip();
    context.translateCTM(width() / 2 + kNameSize / 3, foot);
    context.rotateCTM(std::numbers::pi / 2);
    context.setFillColor(named ? kName : kUnnamed);
    context.showText(marker_.nameForGroup(), *font, {0, 0});
    context.restoreGState();
}

void KRGraphGroupOpenRow::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const platform::GraphicsRect toggle = toggleArea();
    if (at.y >= toggle.y && at.y <= toggle.y + toggle.height) {
        marker_.toggleButton(!marker_.isOpen());
        return;
    }
    if (marker_.blueDotShown() && at.y < kInset + kDot + 6) {
        marker_.pressedTheBlueButton();
        return;
    }
    View::mouseDown(event);
}

std::shared_ptr<platform::Menu> KRGraphGroupOpenRow::menuForEvent(const platform::Event&) {
    return marker_.gearMenuFor();
}

void KRGraphGroupCloseRow::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    drawBracket(context, width(), height(), false);
}
