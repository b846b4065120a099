#include "app/Settings/InputControllers/KRColorWell.h"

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
