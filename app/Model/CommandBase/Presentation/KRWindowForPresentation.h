#pragma once
// The presentation window: borderless by default, a title bar only while
// the pointer is near its top; it can always become the key window.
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
    unsigned styleMask() const { return style_; }
    void setStyleMask(unsigned style) { style_ = style; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    bool isVisible() const { return visible_; }
    void makeKeyAndOrderFront() { visible_ = true; }
    void orderOut() { visible_ = false; }

private:
    unsigned style_ = Borderless;
    std::string title_;
    bool visible_ = false;
};
