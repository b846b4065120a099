#include "app/Model/CommandBase/KRSchemeWell.h"

#include "app/Settings/InputControllers/KRColorSchemeInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"

KRSchemeWell::KRSchemeWell(KRVariableSelectorController& setting)
    : setting_(setting), scheme_(dynamic_cast<KRSchemeInputController*>(&setting)) {
    setAccessibilityLabel("Scheme Preview");
}

bool KRSchemeWell::showsColours() const {
    if (scheme_) return dynamic_cast<KRColorSchemeInputController*>(scheme_) != nullptr;
    return true;
}

void KRSchemeWell::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance;
    using platform::InterfaceColor;
    const platform::GraphicsRect box = bounds();
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect(box);
    // A colour scheme's tiles inset 1 point left and right and 2 points top
    // and bottom; a marker scheme's markers 2 points in from the frame, so
    // that a marker as tall as the well keeps clear of it.
    const bool colours = showsColours();
    const double dx = colours ? 1 : 2, dy = 2;
    const platform::GraphicsRect inside{box.x + dx, box.y + dy, box.width - 2 * dx, box.height - 2 * dy};
    const VQRect frame{0, 0, inside.width, inside.height};
    if (VQDrawingGroup::Ptr drawing = scheme_ ? scheme_->previewDrawing(frame) : setting_.previewDrawing(frame)) {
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
    if (!isEnabled()) return;
    // A colour scheme's palettes open below the well, or above it where the
    // window has no room below, never over it; a scheme with no such
    // choices is shown where it is edited.
    if (std::shared_ptr<platform::Menu> picker = setting_.pickerMenu()) {
        platform::Menu::popUpMenuBeside(picker, *this, kMenuFontSize);
        return;
    }
    if (scheme_) scheme_->showChosenScheme();
}
