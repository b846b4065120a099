#pragma once
// The menus of settings that commands of several families show alike, each
// built once per process and shared by every input that shows it.
#include "app/Settings/InputControllers/KRMenuInputController.h"

class KRCommandMenus {
public:
    // Line styles 2 to 14 in groups, with "No Line" (1) and "From Style" (-1).
    static KRMenuDescription lineStyleMenu();
    // Marker types by name, "No Point" (1) first.
    static KRMenuDescription pointStyleMenu();
    // Marker types in groups of shape, titled as the markers title them.
    static KRMenuDescription sharedPointStyle();
    // Nothing, solid colour, pattern, gradient, noise.
    static KRMenuDescription fillMenu();
    // Straight, steps, smooth.
    static KRMenuDescription connectionsMenu();
    // The style sheet's fonts and "Specify..." (10).
    static KRMenuDescription labelFontMenu();
};
