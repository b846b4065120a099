#pragma once
// The screens the windows are shown on. Headless there is one, the main
// screen, whose frame and visible frame (the frame less the menu bar and
// the dock) are settings; every window is on it unless a test (or the
// user interface) sets up more screens.
#include <cstdint>
#include <vector>

#include "platform/UI/Geometry.h"

namespace platform {

struct Screen {
    GraphicsRect frame{0, 0, 1920, 1080};
    GraphicsRect visibleFrame{0, 0, 1920, 1055};
    // The device number ("NSScreenNumber" of its device description).
    int64_t number = 1;
    // The height of the menu bar a window shows at its top on this display,
    // inside the window's frame and above its content view (0 headless).
    double windowMenuBarHeight = 0;
    // The physical width of the display in millimetres; 0 when the display
    // does not tell it (headless, or a display that gives no size).
    double widthMillimetres = 0;

    // Posted on the default notification centre when screens come, go or move.
    static constexpr const char* kDidChangeScreenParametersNotification =
        "NSApplicationDidChangeScreenParametersNotification";

    static const Screen& mainScreen();
    static void setMainScreen(const Screen& screen);
    // Every screen, the main one first.
    static std::vector<Screen> screens();
    // The screen that holds the middle of a frame (a window's), else the main one.
    static Screen screenContaining(const GraphicsRect& frame);
    // Replaces the screens (the first becomes the main one; none leaves the
    // default main screen) and posts the change notification.
    static void setScreens(std::vector<Screen> screens);
    static void resetForTesting();
};

}  // namespace platform
