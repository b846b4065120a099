#pragma once
// The screens the windows are shown on. Headless there is one, the main
// screen, whose frame and visible frame (the frame less the menu bar and
// the dock) are settings; every window is on it.
#include "platform/UI/Geometry.h"

namespace platform {

struct Screen {
    GraphicsRect frame{0, 0, 1920, 1080};
    GraphicsRect visibleFrame{0, 0, 1920, 1055};

    static const Screen& mainScreen();
    static void setMainScreen(const Screen& screen);
    static void resetForTesting();
};

}  // namespace platform
