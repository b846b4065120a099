#pragma once
// What the drawing tree needs of colours beyond VQColor itself: the opaque
// colour that looks the same on white, the SVG colour text, the colour's
// entry in a drawing description, and the form the graphics context takes.
#include <optional>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"

// The colour composited onto white and made opaque; itself when its alpha is 1.
VQColor VQColorNonTransparent(const VQColor& color);
// "rgb(r,g,b)" with components ×255 rounded, "black" or "white" for those,
// wrapped in double quotes that belong to the text.
std::string VQColorSVGString(const VQColor& color);
// Red, green and blue all exactly 0.
bool VQColorIsBlack(const VQColor& color);
platform::GraphicsColor VQColorGraphics(const VQColor& color);

// The colour's entry is VQColorQXGDescription (VQColor+QXG.h), one form for
// the drawing description and the scene files alike. This reader takes what
// that writes and also the forms of the original platform: catalogue names
// resolve to their colours, and "Archived" may hold its sequential archive.
// None for a missing value; plain red for anything unreadable.
std::optional<VQColor> VQColorCreateFromQXG(const platform::PropertyList* value);

// The numbers of a text as the expression language evaluates it (a number,
// an array, or a list of numbers); none when it gives anything else.
std::optional<std::vector<double>> VQNumbersFromExpressionText(const std::string& text);
