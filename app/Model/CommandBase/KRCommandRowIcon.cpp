/*
 * Paints a command's icon into the row's bounds, choosing at each draw between the drawing the
 * command makes of itself and the picture of its kind.
 */
#include "app/Model/CommandBase/KRCommandRowIcon.h"

#include <algorithm>

#include "app/Model/CommandBase/KRCommandIcons.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {
constexpr double kOwnSide = 32;  // the side of the square a command draws its icon in
}

void KRCommandRowIcon::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    const platform::GraphicsRect box = bounds();
    std::shared_ptr<VQDrawingGroup> own = own_ ? own_() : nullptr;
    if (!own) {
        KRCommandIcons::draw(context, type_, box);
        return;
    }
    drawFitted(context, *own, kOwnSide, box);
}

void KRCommandRowIcon::drawFitted(platform::GraphicsContext& context, const VQDrawingGroup& drawing, double side,
                                  const platform::GraphicsRect& box) {
    // The shorter edge decides, so the drawing keeps its proportions: a 16 by 24 box gives 16 / 32
    // = 0.5, a 16 point square, shifted by 4 points along the longer edge to centre it.
    const double scale = std::min(box.width, box.height) / side;
    context.saveGState();
    context.translateCTM(box.x + (box.width - side * scale) / 2, box.y + (box.height - side * scale) / 2);
    context.scaleCTM(scale, scale);
    {
        platform::GraphicsContextScope current(&context);
        auto into = VQDrawingContext::createWithContext(&context);
        into->setFontSettings();
        drawing.drawThisObject(*into);
    }
    context.restoreGState();
}
