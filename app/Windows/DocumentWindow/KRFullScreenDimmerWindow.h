#pragma once
// A transparent floating panel over the whole screen of a window, for
// dimming what lies around it. It lets every mouse event through to the
// windows below and follows no pointer movement.
#include <memory>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/View.h"

namespace platform {
struct Event;
}

class KRFullScreenDimmerWindow : public platform::Window {
public:
    // None when the window is on no screen.
    static std::shared_ptr<KRFullScreenDimmerWindow> createWindowForWindow(const platform::Window& window);

    bool borderless() const { return true; }
    bool buffered() const { return true; }
    bool deferred() const { return false; }
    bool opaque() const { return false; }
    bool ignoresMouseEvents() const { return true; }
    bool orderedFront() const { return orderedFront_; }
    // White, fully transparent.
    const platform::GraphicsColor& backgroundColor() const { return background_; }
    void mouseMoved(const platform::Event&) {}

private:
    platform::GraphicsColor background_{1, 1, 1, 0};
    bool orderedFront_ = false;
};
