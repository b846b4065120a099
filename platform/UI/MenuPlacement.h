#pragma once
// Where the menu of a control that shows what it picks (a scheme's well)
// opens inside its window: below the control when the whole menu fits
// there, else above it when it fits there, else on the side with the more
// room, cut to that room (its rows then scroll). It never lies over the
// control, and never beyond the window's edges.
#include "platform/UI/Geometry.h"

namespace platform {

struct MenuPlacement {
    bool above = false;
    // The height the menu may take on its side, frame included.
    double room = 0;
};

// The control's rectangle counted down from the top of a window
// `windowHeight` tall, and the height the whole menu wants, frame included.
MenuPlacement placeMenuBeside(const GraphicsRect& controlFromTop, double wanted, double windowHeight);

}  // namespace platform
