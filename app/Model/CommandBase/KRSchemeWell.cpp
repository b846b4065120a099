#include "app/Model/CommandBase/KRSchemeWell.h"

#include "app/Settings/InputControllers/KRSchemeInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"

void KRSchemeWell::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance;
    using platform::InterfaceColor;
    const platform::GraphicsRect box = bounds();
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect(box);
    // The scheme inside the well's frame.
    const platform::GraphicsRect inside{box.x + 2, box.y + 2, box.width - 4, box.height - 4};
    if (VQDrawingGroup::Ptr drawing = scheme_.previewDrawing({0, 0, inside.width, inside.height})) {
        context.saveGState();
        context.beginPath();
        context.addRect(inside);
        context.clip();
        context.translateCTM(inside.x, inside.y);
        {
            platform::GraphicsContextScope current(&context);
            auto drawer = VQDrawingContext::createWithContext(&context);
            drawer->setFontSettings();
            drawing->drawThisObject(*drawer);
        }
        context.restoreGState();
    }
    context.setStrokeColor(Appearance::color(InterfaceColor::Frame));
    context.setLineWidth(1);
    context.beginPath();
    context.addRect({box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1});
    context.strokePath();
}

void KRSchemeWell::mouseDown(const platform::Event&) {
    if (isEnabled()) scheme_.showChosenScheme();
}
