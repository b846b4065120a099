#pragma once
// The menus of the settings every axis has, the main axes and the split
// axes alike: their tags are what is stored, so both kinds offer the same.
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace KRAxisMenus {

// Linear, reversed, logarithmic, reversed logarithmic.
KRMenuDescription type();
// None, snap to 0, nice value, 5 % and 10 %.
KRMenuDescription pad();
// The tick choices; the calendar ticks only on an x axis.
KRMenuDescription ticks(bool xAxis);
// The label band's height (x) and width (y): presets and "Exactly...".
KRMenuDescription labelHeight();
KRMenuDescription labelWidth();

}  // namespace KRAxisMenus
