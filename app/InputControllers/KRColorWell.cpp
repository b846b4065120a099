/*
 * Reports a single click to the target, then activates; a chosen colour sends the action.
 */
#include "app/InputControllers/KRColorWell.h"

void KRColorWell::mouseDown(int clickCount) {
    if (clickCount > 1) return;
    if (target()) target()->performAction("mouseDown:", *this);
    activate();
}

void KRColorWell::setColorByUser(const VQColor& color) {
    color_ = color;
    sendAction();
}
