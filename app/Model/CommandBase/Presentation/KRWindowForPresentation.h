#pragma once
// The presentation window: borderless by default, a title bar only while
// the pointer is near its top; it can always become the key window. Its
// title and whether it is shown are the window's own.
#include <string>

#include "platform/UI/View.h"

class KRWindowForPresentation : public platform::Window {
public:
    enum Style : unsigned {
        Borderless = 0,
        Titled = 1u << 0,
        Closable = 1u << 1,
        Resizable = 1u << 3,
        FullSizeContentView = 1u << 15,
    };
    static constexpr const char* kTitle = "Presentation Window";

    bool canBecomeKeyWindow() const { return true; }
    // Leaving full screen on the screen it presents on (Escape on the
    // display) ends the presentations; elsewhere as any window.
    void toggleFullScreen() override;
    unsigned styleMask() const { return style_; }
    void setStyleMask(unsigned style) { style_ = style; }
    void makeKeyAndOrderFront() {
        orderFront();
        if (contentView()) makeFirstResponder(contentView().get());
    }

private:
    unsigned style_ = Borderless;
};
