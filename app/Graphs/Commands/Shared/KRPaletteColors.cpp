/*
 * Reads colours through a lookup by index and writes a palette's colours into colour settings.
 */
#include "app/Graphs/Commands/Shared/KRPaletteColors.h"

#include <algorithm>

#include "app/Settings/InputControllers/KRColorSelectorController.h"

namespace KRPaletteColors {

std::vector<VQColor> current(int64_t count, const ColorFor& colorFor) {
    std::vector<VQColor> colors;
    // Missing colours are skipped, so a position in the result can differ from its index.
    for (int64_t i = 0; i < count; ++i)
        if (const std::optional<VQColor> c = colorFor(i)) colors.push_back(*c);
    return colors;
}

std::optional<std::pair<VQColor, VQColor>> range(int64_t count, const ColorFor& colorFor) {
    const std::optional<VQColor> start = colorFor(0), end = colorFor(count - 1);
    if (!start || !end) return std::nullopt;
    return std::make_pair(*start, *end);
}

void applyKeepingAlpha(const std::vector<VQColor>& colors, const std::vector<KRColorSelectorController*>& settings) {
    // The shorter list sets the end; surplus colours or settings are left alone.
    for (size_t i = 0; i < std::min(colors.size(), settings.size()); ++i) {
        KRColorSelectorController& setting = *settings[i];
        const std::optional<VQColor> now = setting.color();
        // The setting's opacity replaces the palette's: at alpha 0.4 it stays 0.4, and without a
        // colour it becomes 1.
        setting.setColorRecordUndo(colors[i].withAlpha(now ? now->alpha() : 1), true);
    }
}

}  // namespace KRPaletteColors
