#pragma once
// The colour presets the style sheet offers on its colours' page: each a
// text of colour pieces "r:g:b" (0 to 255) separated by ",", with an
// optional tip. A piece's position in the text says which numbered colour
// it sets (pieces 0 to 5 set "Color 1" to "Color 6", 7 sets "Color 7", 9 to
// 14 set "Color 8" to "Color 13", 16 sets "Color 14"; 6, 8 and 15 set
// none); a piece without exactly three parts sets nothing, its position
// still counted. A preset's picture is its pieces' swatches side by side.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQColor.h"

struct KRStyleColorPreset {
    // The colours by their pieces' positions (a skipped piece has none).
    std::map<int, VQColor> colors;
    // The number of pieces the text had, skipped ones included.
    int pieces = 0;
    std::string toolTip;
};

namespace KRStyleColorPresets {
// A swatch is 13 x 12 points; a preset's picture (13 n + 1) x 12 for n pieces.
constexpr double kSwatchWidth = 13, kSwatchHeight = 12;

KRStyleColorPreset parse(const std::string& colors, const std::string& toolTip = {});
// The built-in presets, parsed once.
const std::vector<KRStyleColorPreset>& list();
// The name of the preset's picture among the menu pictures (registered on
// first request); "" for an index off the list.
std::string pictureName(size_t index);
// The numbered colour ("Color n") a piece's position sets; none for 6, 8, 15 and beyond 16.
std::optional<int> colorNumberForPosition(int position);
}  // namespace KRStyleColorPresets
