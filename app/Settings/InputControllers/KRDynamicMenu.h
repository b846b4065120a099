#pragma once
// The pop-up of a dynamic menu: as its menu opens (pressed here or on the
// display, which opens the menu the same way) it asks its target to rebuild
// it ("updatePopUpMenu:") from the names as they are now.
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"

class KRDynamicMenu : public platform::PopUpButton, private platform::MenuDelegate {
public:
    KRDynamicMenu() { menu()->setDelegate(this); }
    ~KRDynamicMenu() override {
        if (menu() && menu()->delegate() == this) menu()->setDelegate(nullptr);
    }
    KRDynamicMenu(const KRDynamicMenu&) = delete;
    KRDynamicMenu& operator=(const KRDynamicMenu&) = delete;

    // The user presses the pop-up.
    using platform::View::mouseDown;
    void mouseDown() { menu()->open(); }

private:
    void menuNeedsUpdate(platform::Menu&) override {
        if (target()) target()->performAction("updatePopUpMenu:", *this);
    }
};
