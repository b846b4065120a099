#pragma once
// The small pictures of the command kinds in the command list's rows, one
// for each kind the Commands menu adds (and the axis, style and canvas
// rows): vector shapes drawn for a box of 32 by 24 points, y up, scaled to
// the box given, so that they hold at every scale. The kinds are named by
// their stored "Type".
#include <string>
#include <vector>

#include "platform/UI/Geometry.h"

namespace platform {
class GraphicsContext;
}

namespace KRCommandIcons {
inline constexpr double kWidth = 32, kHeight = 24;

// Whether the kind has a picture.
bool knows(const std::string& type);
// Draws the kind's picture centred in the box, as large as fits; false,
// drawing nothing, for a kind without one.
bool draw(platform::GraphicsContext& context, const std::string& type, const platform::GraphicsRect& box);
// The kinds that have a picture.
std::vector<std::string> kinds();
}  // namespace KRCommandIcons
