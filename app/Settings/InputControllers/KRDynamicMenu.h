#pragma once
// The pop-up of a dynamic menu: before its menu opens it asks its target to
// rebuild it ("updatePopUpMenu:"), then opens it as any pop-up does.
#include "platform/UI/PopUpButton.h"

class KRDynamicMenu : public platform::PopUpButton {
public:
    // The user presses the pop-up.
    using platform::View::mouseDown;
    void mouseDown() {
        if (target()) target()->performAction("updatePopUpMenu:", *this);
        menu()->open();
    }
};
