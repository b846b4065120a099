#include "app/Graphs/Graph/KRSeriesStyle.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace KRSeriesStyle {

namespace {

constexpr int32_t kCircle = 2;  // the points' own default marker
constexpr int kSimpleBarsSolidColors = 24, kSimpleBarsGradientColors = 12;

using ColorSettings = std::vector<KRColorSelectorController*>;

// The colour settings a series is drawn with, and the palette they follow:
// `each` all take the series' colour; every list of `turns` follows the
// palette in turn from the series' colour on, and the series draws the
// first `drawnInTurn` of each.
struct SeriesColors {
    const Palette* palette = nullptr;
    ColorSettings each;
    std::vector<ColorSettings> turns;
    int64_t drawnInTurn = 0;
};

KRColorSelectorController* colorNamed(const DataDrawingCommand& command, const std::string& name) {
    return dynamic_cast<KRColorSelectorController*>(command.objectWithName(name));
}

KRColorSelectorController* lineColorOf(const DataDrawingCommand& command) {
    auto* line = dynamic_cast<KRLineStyleInputController*>(command.objectWithName("Line Style"));
    return line ? line->lineColorController() : nullptr;
}

KRColorSelectorController* fillColorOf(const DataDrawingCommand& command) {
    auto* fill = dynamic_cast<KRFillStyleInputController*>(command.objectWithName("Fill"));
    return fill ? &fill->fillColor() : nullptr;
}

ColorSettings presentSettings(std::initializer_list<KRColorSelectorController*> settings) {
    ColorSettings out;
    for (KRColorSelectorController* s : settings)
        if (s) out.push_back(s);
    return out;
}

// The settings named "<key> 1" ... "<key> n".
ColorSettings numberedSettings(const DataDrawingCommand& command, const char* key, int n) {
    ColorSettings out;
    for (int k = 1; k <= n; ++k)
        if (KRColorSelectorController* c = colorNamed(command, std::string(key) + " " + std::to_string(k)))
            out.push_back(c);
    return out;
}

// The colours of a plot or points command: the points' edges (a plot's
// markers take the line's colour), the line and the error bars. Any command
// that has these settings draws with them, series or not.
ColorSettings lineSeriesColors(const DataDrawingCommand& command) {
    return presentSettings({colorNamed(command, "Point Color"), colorNamed(command, "Error Color"), lineColorOf(command)});
}

// The kinds with their own series colours; none for the others.
SeriesColors kindColors(const DataDrawingCommand& command) {
    SeriesColors out;
    const std::string type = command.type();
    if (type == "Bars" || type == "Histogram") {
        out.palette = &kFillColors;
        out.each = presentSettings({fillColorOf(command)});
    } else if (type == "Box") {
        out.palette = &kLineColors;
        out.each = presentSettings({colorNamed(command, "Line Color")});
    } else if (type == "Simple Bars") {
        // Bar row n is filled with solid colour n, or the gradient to gradient colour n.
        out.palette = &kFillColors;
        out.turns = {numberedSettings(command, "Solid Color", kSimpleBarsSolidColors),
                     numberedSettings(command, "Gradient Color", kSimpleBarsGradientColors)};
        const auto* rows = dynamic_cast<const KRLineListOwner*>(&command);
        out.drawnInTurn = rows ? rows->numberOfLines() : 0;
    }
    return out;
}

bool hasSettings(const SeriesColors& colors) {
    if (!colors.each.empty()) return true;
    for (const ColorSettings& turn : colors.turns)
        if (!turn.empty()) return true;
    return false;
}

// The command's series colours when it draws a series.
SeriesColors seriesColorsOf(const DataDrawingCommand& command) {
    SeriesColors kind = kindColors(command);
    if (kind.palette) return hasSettings(kind) ? kind : SeriesColors{};
    if (!dynamic_cast<KRColumnSelectorController*>(command.objectWithName("Y"))) return {};
    SeriesColors line{&kLineColors, lineSeriesColors(command), {}, 0};
    return hasSettings(line) ? line : SeriesColors{};
}

void insertInPalette(std::set<int32_t>& inUse, const Palette& palette, const KRColorSelectorController* c) {
    if (c && palette.holds(c->colorType())) inUse.insert(c->colorType());
}

// The palette the command draws its series from; none when it draws no series.
const Palette* paletteOf(const DataDrawingCommand& command) { return seriesColorsOf(command).palette; }

// The entries of the palette that the graph's commands other than `except` draw with.
std::set<int32_t> colorsInUse(const DataDocumentDrawing& graph, const Palette& palette,
                              const DataDrawingCommand* except) {
    std::set<int32_t> inUse;
    for (const auto& c : graph.commandList()) {
        if (!c || c.get() == except) continue;
        if (palette == kLineColors)
            for (KRColorSelectorController* color : lineSeriesColors(*c)) insertInPalette(inUse, palette, color);
        const SeriesColors kind = kindColors(*c);
        if (!kind.palette || *kind.palette != palette) continue;
        for (KRColorSelectorController* color : kind.each) insertInPalette(inUse, palette, color);
        for (const ColorSettings& turn : kind.turns)
            for (size_t n = 0; n < turn.size() && static_cast<int64_t>(n) < kind.drawnInTurn; ++n)
                insertInPalette(inUse, palette, turn[n]);
    }
    return inUse;
}

}  // namespace

int32_t nextColor(const Palette& palette, const std::set<int32_t>& inUse, int64_t seriesBefore) {
    for (int32_t entry = palette.first; entry < palette.first + palette.count; ++entry)
        if (!inUse.count(entry)) return entry;
    // Every one taken: go round them.
    const int64_t k = seriesBefore > 0 ? seriesBefore - 1 : 0;
    return palette.first + static_cast<int32_t>(k % palette.count);
}

int32_t markerForSeries(int64_t seriesBefore) {
    // Open shapes: circle, box, triangle, diamond, triangle down, plus, cross.
    static constexpr std::array<int32_t, 7> markers = {kCircle, 6, 4, 8, 16, 10, 11};
    return markers[static_cast<size_t>(seriesBefore % static_cast<int64_t>(markers.size()))];
}

void styleNewSeries(DataDrawingCommand& command, const DataDocumentDrawing& graph) {
    const SeriesColors colors = seriesColorsOf(command);
    if (!colors.palette) return;
    const Palette& palette = *colors.palette;
    int64_t before = 0;
    for (const auto& c : graph.commandList())
        if (c && c.get() != &command)
            if (const Palette* p = paletteOf(*c); p && *p == palette) ++before;
    if (before == 0) return;
    const int32_t entry = nextColor(palette, colorsInUse(graph, palette, &command), before);
    for (KRColorSelectorController* color : colors.each) color->setColorTypeRecordUndo(entry, false);
    // A turn starts at the series' colour; a setting off the palette keeps its own.
    for (const ColorSettings& turn : colors.turns)
        for (size_t n = 0; n < turn.size(); ++n)
            if (palette.holds(turn[n]->colorType()))
                turn[n]->setColorTypeRecordUndo(
                    palette.first + static_cast<int32_t>((n + static_cast<size_t>(entry - palette.first)) %
                                                         static_cast<size_t>(palette.count)),
                    false);
    // Only a marker the command draws by default changes; a plot starts with none.
    auto* marker = dynamic_cast<KRMenuInputController*>(command.objectWithName("Point Style"));
    if (marker && marker->whichTagSelected() == kCircle) marker->setTagRecordUndo(markerForSeries(before), false);
}

}  // namespace KRSeriesStyle
