#pragma once
// Measuring and drawing one line of text in a set of text attributes, as
// the text nodes and the typesetter do it. A line's box runs from the
// font's descender line to its ascender line; "drawing at a line origin"
// puts the box's lower-left corner there, so the baseline lies at
// origin.y − descender (the descender is negative).
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

class VQDrawingContext;

struct VQTextSize {
    double width = 0, height = 0;
};

// Width and height of the line (0 by 0 for an empty text or without a font).
VQTextSize VQTextLineSize(const std::string& utf8, const VQTextAttributes& attributes);
double VQTextLineWidth(const std::string& utf8, const VQTextAttributes& attributes);
// Height of the glyphs' ink (0 for an empty text).
double VQTextInkHeight(const std::string& utf8, const VQTextAttributes& attributes);
// Draws the line in the attributes' colour (black without one); in a stroke
// text mode the outlines take the context's stroke colour.
void VQTextDrawLine(platform::GraphicsContext& port, const std::string& utf8, const VQTextAttributes& attributes,
                    platform::GraphicsPoint lineOrigin);
void VQTextDrawAtBaseline(platform::GraphicsContext& port, const std::string& utf8, const VQTextAttributes& attributes,
                          platform::GraphicsPoint baselineOrigin);

// The symbol font the big operators and the vector arrow are drawn from
// (one with the operator glyphs and the arrow); none for a bad size.
platform::GraphicsFont::Ptr VQTextSymbolFont(double size);
// SVG path data ("M x y ", "L x y ", "C ... ", "z") of a path, every y written as shiftYBy − y.
std::string VQTextSVGPathData(const platform::GraphicsPath& path, double shiftYBy);

// The font a typeset text lays out with: the style's own font, or the one
// it is drawn in when its name finds none (so that an unknown font name
// still gives the fallback font's metrics rather than none).
platform::GraphicsFont::Ptr VQTextLayoutFont(const VQDrawingStyleFont& style);
// The same font at another point size (round(factor × size), at least the
// unrounded value when that rounds to 0), for scripts, fractions and roots.
VQDrawingStyleFont::Ptr VQTextScaledStyle(const VQDrawingStyleFont& style, double factor);
