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
// Radians (1) or degrees (2) for angle ticks.
KRMenuDescription angleUnits();
// The currency ticks' formats by their separators and cents, each titled as
// it writes a thousand: 1, 2, 3, 11 and 12 (4 writes as 2 does, 5 as 12,
// 6 to 10 as 1).
KRMenuDescription currency();
// The number format that replaces the computed one of automatic and
// uniform ticks: 1 keeps it, 2 scientific, 3 engineering, 4 grouped
// thousands, 5 the format string (offered where the axis has one).
KRMenuDescription automaticFormat(bool withFormatString);
// How the engineering format writes a power of a thousand: 1 as a power of
// ten, 2 as any SI prefix, 3 as a prefix from femto to kilo.
KRMenuDescription engineeringUnits();
// The grouped format's digits (as the ticks need, two, none), 1 to 3 with
// the thousands separator, 4 to 6 without.
KRMenuDescription thousands();
// The calendar ticks' unit: years (1), years and months (2), months (3).
KRMenuDescription dateUnit();
// The forms of the calendar ticks' labels; the last entry of each takes the
// date pattern of the setting after it (3 for years and year-months, 10 for months).
KRMenuDescription yearLabels();
KRMenuDescription yearMonthLabels();
KRMenuDescription monthLabels();

}  // namespace KRAxisMenus
