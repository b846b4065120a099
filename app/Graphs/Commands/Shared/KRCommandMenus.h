#pragma once
// The menus of settings that commands of several families show alike, each
// built once per process and shared by every input that shows it.
#include <vector>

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
    // The style sheet's fonts alone: the labels of the line plot and the polar plot.
    static KRMenuDescription plotLabelFontMenu();
    // The error bars of points: none, caps of several widths, a line, a diamond or an ellipse.
    static KRMenuDescription pointErrorStyleMenu();
    // The error bars of bars: none (1), then caps by width; 5 and 6 draw no caps.
    static KRMenuDescription barErrorStyleMenu();
    // The error bars of simple bars and pivots, always drawn: their caps by width, 1 none.
    static KRMenuDescription barCapsMenu();
    // 1 the positive column gives both sides, 2 a column for each side.
    static KRMenuDescription errorTypeMenu();
    // Where a bar's value label goes: 1 inside at the base, 2 centred, 3 beyond the end, 4 inside at the end.
    static KRMenuDescription barLabelPlacementMenu();
    // A label level (1), turned a quarter turn one way (2) or the other (3), as the kind counts
    // them: counter-clockwise first, or clockwise first.
    static KRMenuDescription quarterTurnMenu(bool counterClockwiseFirst);
    // The hatching of a bar's pattern by its lines: falling or rising
    // diagonals, both, horizontal or vertical lines, or both.
    static KRMenuDescription hatchMenu();
    // Three spacings of the hatching, or the one given (10); three grains of a noise fill.
    static KRMenuDescription patternSizeMenu();
    static KRMenuDescription noiseSizeMenu();
    // The labels of points: level, a quarter turn left or right, an eighth turn left or right.
    static KRMenuDescription pointLabelRotationMenu();
    // The number formats of value labels (box values, pivot bars): "No
    // Numbers" (1), significant and fixed digits, scientific notation, grouped
    // thousands (201 without cents, 202 with).
    static KRMenuDescription valueLabelFormatMenu();
    // The number formats of a mesh's values and contour labels: those of the
    // value labels without "No Numbers", then engineering notation (400 to
    // 404) and the format string (1000).
    static KRMenuDescription meshValueFormatMenu();
};
