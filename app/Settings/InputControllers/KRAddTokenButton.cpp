#include "app/Settings/InputControllers/KRAddTokenButton.h"

#include <algorithm>

#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/PopUpMenus.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRAddTokenButton::~KRAddTokenButton() = default;

std::shared_ptr<platform::Menu> KRAddTokenButton::mouseDown() {
    KRTokenInputController* input = nullptr;
    if (auto field = tokenField_.lock()) input = dynamic_cast<KRTokenInputController*>(field->target());
    if (!input) input = tokenController_;
    if (!input) {
        VQMessageCenter::seriousErrorMessage("Not connected");
        return nullptr;
    }
    menu_ = input->addTokensMenu();
    highlighted_ = true;
    setNeedsDisplay();
    // Under the button, at its left edge.
    const platform::GraphicsRect inWindow = convertRectToView(bounds(), nullptr);
    platform::PopUpMenus::popUp(menu_, inWindow.x, inWindow.y, this, platform::PopUpMenus::kSmallSystemFontSize);
    highlighted_ = false;
    setNeedsDisplay();
    // The keys are the field's after the menu, chosen or not: the typing goes on there, or begins.
    if (auto field = tokenField_.lock())
        if (field->isEnabled() && !field->isHiddenOrHasHiddenAncestor()) field->beginEditing();
    return menu_;
}

void KRAddTokenButton::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance;
    using platform::InterfaceColor;
    const platform::GraphicsRect box = bounds();
    // No frame, as the rows' other picture buttons; marked while its menu is up.
    if (highlighted_) {
        context.setFillColor(Appearance::color(InterfaceColor::Selection));
        context.fillRect(box);
    }
    // The plus in the left part, the arrow at the right (y grows upward).
    const double cy = box.y + box.height / 2, cx = box.x + box.width * 0.4, arm = std::min(box.height, box.width) * 0.22;
    context.setStrokeColor(Appearance::color(isEnabled() ? InterfaceColor::Text : InterfaceColor::DisabledText));
    context.setLineWidth(1.5);
    context.beginPath();
    context.moveTo(cx - arm, cy);
    context.lineTo(cx + arm, cy);
    context.moveTo(cx, cy - arm);
    context.lineTo(cx, cy + arm);
    context.strokePath();
    const double ax = box.x + box.width - 5;
    context.setFillColor(Appearance::color(InterfaceColor::Text));
    context.beginPath();
    context.moveTo(ax - 2.5, cy + 1.5);
    context.lineTo(ax + 2.5, cy + 1.5);
    context.lineTo(ax, cy - 1.5);
    context.closePath();
    context.fillPath();
}
