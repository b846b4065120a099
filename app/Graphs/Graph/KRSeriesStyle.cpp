#include "app/Graphs/Graph/KRSeriesStyle.h"

#include <array>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace KRSeriesStyle {

namespace {

constexpr int32_t kCircle = 2;  // the points' own default marker

KRColorSelectorController* colorNamed(const DataDrawingCommand& command, const char* name) {
    return dynamic_cast<KRColorSelectorController*>(command.objectWithName(name));
}

KRColorSelectorController* lineColorOf(const DataDrawingCommand& command) {
    auto* line = dynamic_cast<KRLineStyleInputController*>(command.objectWithName("Line Style"));
    return line ? line->lineColorController() : nullptr;
}

// The colour settings a series is drawn with: the points' edges (a plot's
// markers take the line's colour), the line and the error bars.
std::array<KRColorSelectorController*, 3> seriesColors(const DataDrawingCommand& command) {
    return {colorNamed(command, "Point Color"), colorNamed(command, "Error Color"), lineColorOf(command)};
}

bool isALineColor(int32_t entry) { return entry >= kFirstLineColor && entry < kFirstLineColor + kLineColors; }

}  // namespace

bool isASeries(const DataDrawingCommand& command) {
    return (colorNamed(command, "Point Color") || lineColorOf(command)) &&
           dynamic_cast<KRColumnSelectorController*>(command.objectWithName("Y")) != nullptr;
}

std::set<int32_t> lineColorsInUse(const DataDocumentDrawing& graph, const DataDrawingCommand* except) {
    std::set<int32_t> inUse;
    for (const auto& c : graph.commandList()) {
        if (!c || c.get() == except) continue;
        for (KRColorSelectorController* color : seriesColors(*c))
            if (color && isALineColor(color->colorType())) inUse.insert(color->colorType());
    }
    return inUse;
}

int32_t nextLineColor(const std::set<int32_t>& inUse, int64_t seriesBefore) {
    for (int32_t entry = kFirstLineColor; entry < kFirstLineColor + kLineColors; ++entry)
        if (!inUse.count(entry)) return entry;
    // Every one taken: go round them.
    const int64_t k = seriesBefore > 0 ? seriesBefore - 1 : 0;
    return kFirstLineColor + static_cast<int32_t>(k % kLineColors);
}

int32_t markerForSeries(int64_t seriesBefore) {
    // Open shapes: circle, box, triangle, diamond, triangle down, plus, cross.
    static constexpr std::array<int32_t, 7> markers = {kCircle, 6, 4, 8, 16, 10, 11};
    return markers[static_cast<size_t>(seriesBefore % static_cast<int64_t>(markers.size()))];
}

void styleNewSeries(DataDrawingCommand& command, const DataDocumentDrawing& graph) {
    if (!isASeries(command)) return;
    int64_t before = 0;
    for (const auto& c : graph.commandList())
        if (c && c.get() != &command && isASeries(*c)) ++before;
    if (before == 0) return;
    const int32_t entry = nextLineColor(lineColorsInUse(graph, &command), before);
    for (KRColorSelectorController* color : seriesColors(command))
        if (color) color->setColorTypeRecordUndo(entry, false);
    // Only a marker the command draws by default changes; a plot starts with none.
    auto* marker = dynamic_cast<KRMenuInputController*>(command.objectWithName("Point Style"));
    if (marker && marker->whichTagSelected() == kCircle) marker->setTagRecordUndo(markerForSeries(before), false);
}

}  // namespace KRSeriesStyle
