#pragma once
// What the commands with numbered colour settings answer a palette menu:
// their current colours, the first and last of them, and a picked palette
// spread over the settings with each setting keeping its own alpha.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "shared/Support/Misc/Container/VQColor.h"

class KRColorSelectorController;

namespace KRPaletteColors {

using ColorFor = std::function<std::optional<VQColor>(int64_t)>;

// Colours 0 to count - 1, the missing ones left out.
std::vector<VQColor> current(int64_t count, const ColorFor& colorFor);
// Colour 0 and colour count - 1; none when either is missing.
std::optional<std::pair<VQColor, VQColor>> range(int64_t count, const ColorFor& colorFor);
// Setting i gets picked colour i with the setting's alpha, with undo;
// colours beyond the settings and settings beyond the colours are left.
void applyKeepingAlpha(const std::vector<VQColor>& colors, const std::vector<KRColorSelectorController*>& settings);

}  // namespace KRPaletteColors
