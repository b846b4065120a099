/*
 * Handles clicks on the well and converts between its stored colour and the platform's components.
 * Panel input runs from userPicksColor to setColorByUser, which stores the colour before sending
 * the action, so a target reading color() gets the new one.
 */
#include "app/Settings/InputControllers/KRColorWell.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/ColorPanel.h"

void KRColorWell::mouseDown(int clickCount) {
    if (clickCount > 1) return;
    if (target()) target()->performAction("mouseDown:", *this);
    activate();
}

void KRColorWell::setColorByUser(const VQColor& color) {
    color_ = platform::ColorPanel::ignoresAlpha() ? color.withAlpha(1.0) : color;
    sendAction();
}

platform::GraphicsColor KRColorWell::shownColor() const {
    platform::GraphicsColor shown;
    color_.getColorComponents(shown.red, shown.green, shown.blue, shown.alpha);
    return shown;
}

void KRColorWell::userPicksColor(const platform::GraphicsColor& color) {
    setColorByUser(VQColor::rgb(color.red, color.green, color.blue, color.alpha));
}
