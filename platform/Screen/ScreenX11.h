#pragma once
// What a window needs of X itself where no window manager takes its
// requests (a bare X server): its place on the screen, set and read.
// Nothing on other displays. Main thread only.
#include <optional>

#include "platform/UI/Geometry.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

// Whether the window is on X with no window manager that takes a request
// for full screen (the window then covers the monitor by itself).
bool coversScreenByItself(GtkWidget* window);
// The window's frame on the screen (y down), none off X or unrealized.
std::optional<GraphicsRect> windowPlaceOnX(GtkWidget* window);
// Where the pointer is on the screen (y down), none off X.
std::optional<GraphicsPoint> pointerOnX();
// Moves and sizes the window on the screen (y down); false off X.
bool placeWindowOnX(GtkWidget* window, const GraphicsRect& place);

}  // namespace platform
