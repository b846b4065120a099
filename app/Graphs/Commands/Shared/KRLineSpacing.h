#pragma once
// The distances of stacked lines of text, which text blocks and legends lay
// their rows out by.
#include <cstdint>

class VQDrawingStyleFont;

// The distances of stacked lines: between neighbouring base lines, above the
// cap height of the top line, the cap height, and below the bottom base line.
struct KRLineSpacing {
    double lineSpace = 0, spaceAbove = 0, capHeight = 0, spaceBelow = 0;

    // The spacing of a text style for a "Line Spacing" tag (1 the style's
    // line height, 2 0.8 times it, 3 1.2 times it, 4 `exact` rounded); 1.4
    // times the font size, rounded, when that is not finite. The legends
    // space their lines by it too.
    static KRLineSpacing spacingInformationSpacingTagExact(const VQDrawingStyleFont& style, int32_t tag, double exact);
};
