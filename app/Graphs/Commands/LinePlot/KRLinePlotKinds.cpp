#include "app/Graphs/Commands/LinePlot/KRLinePlotKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQMarkerTypes.h"

namespace {

// Whether the plot's line style's colour, or its width, is used: a line
// drawn takes both; markers are drawn in the line's colour, and those with
// a border (all but the solid ones) with its width too.
KRPanelLayout::Derived lineStylePartUsed(std::string governor, bool width) {
    return {std::move(governor), {"Line Style", "Point Style"}, [width](const DataDrawingCommand& command) {
                auto* line = dynamic_cast<KRLineStyleInputController*>(command.objectWithName("Line Style"));
                auto* marker = dynamic_cast<KRMenuInputController*>(command.objectWithName("Point Style"));
                const int64_t t = marker ? marker->whichTagSelected() : vqmarkers::kNoPoint;
                const bool markerUses =
                    width ? t != vqmarkers::kNoPoint && !vqmarkers::borderlessType(t) : t != vqmarkers::kNoPoint;
                return std::string((line && line->lineStyleSpecified()) || markerUses ? "On" : "Off");
            }};
}

// The line plot's lines: the markers' settings only while a marker is
// drawn (the fill colour only for a marker that takes a fill), each kind of
// connection's own setting, the column filled to (and the axis of a column
// filled up or down to) as the fill method reads it, the error bars'
// settings only while error bars are kept.
std::shared_ptr<const KRPanelLayout> plotPanelLayout() {
    // Solid markers and those of lines only take no fill.
    const KRPanelEntry markerFill = KRShownUnless(
        "Point Style", {"3", "5", "7", "9", "10", "11", "17", "19", "21", "23", "24", "25"}, {"Point Fill Color"});
    const KRPanelEntry markers = KRShownUnless("Point Style", {"1"},
                                               {"Point Size", markerFill, "Sparsify Points",
                                                KRShownUnless("Sparsify Points", {"1"}, {"Sparsify Points Stride"})});
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"X", "Y", "Connections", KRShownWhen("Connections", {"3"}, {"Step Type"}),
          KRShownWhen("Connections", {"2"}, {"Spline Type"}), "Connection Type", "Bridge Gaps", "Offset", "Crop",
          "Show in Hover", "Mask"}},
        {KRSettingGroups::kMarkers, {"Point Style", markers}},
        {KRSettingGroups::kLine,
         {"Line Style", KRShownWhen("Line Color Used", {"On"}, {"Line Color"}),
          KRShownWhen("Line Width Used", {"On"}, {"Line Width"}), "Line Join"}},
        {KRSettingGroups::kFill,
         {"Fill", KRFillPartLines("Fill", "Fill Type"), "Fill Method", KRShownWhen("Fill Method", {"1", "2", "3"}, {"Between"}),
          KRShownWhen("Fill Method", {"11", "12", "13"}, {"Between X"})}},
        {KRSettingGroups::kErrorBars,
         {"Error Style",
          KRShownUnless("Error Style", {"1"},
                        {"Negative X Error", "Positive X Error", "X Error Type", "Negative Y Error", "Positive Y Error",
                         "Y Error Type", "Error Color", "Error Fill Color", "Error Bar Size"})}},
        {KRSettingGroups::kLegend, {"Legend", "Legend Position"}},
        // The y axis of the column filled up or down to.
        {KRSettingGroups::kAxes, {KRShownWhen("Fill Method", {"1", "2", "3"}, {"Between Which Axis"})}},
    }), std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType(), lineStylePartUsed("Line Color Used", false),
                                            lineStylePartUsed("Line Width Used", true)});
}

// The plots' offsets only for the plot types that shift the rows, each
// kind of connection's own setting, the fill colours as the fill uses them:
// none without a fill, the first for a fill of one colour, both for a fill
// between two. (The marker settings follow the rows' markers too and hide
// themselves.)
// Each row's card (its heading with its triangle, minus and plus buttons,
// then its column, colours, marker and legend) after the shared locations,
// in the row list.
std::shared_ptr<const KRPanelLayout> plotsPanelLayout() {
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"Locations", KRRowLinesHere(), KRButtonLine(KRPlotsCommand::kRowListLine, {}, {}),
          // The plot types without offsets (3 and 4) take both as 0.
          "Plot Type", KRShownWhen("Plot Type", {"1", "2"}, {"X Offset", "Y Offset"}), "Drawing Order", "Connections",
          KRShownWhen("Connections", {"3"}, {"Step Type"}), KRShownWhen("Connections", {"2"}, {"Spline Type"})}},
        {KRSettingGroups::kFill,
         {"Fill", KRShownUnless("Fill", {"1"}, {"First Color"}), KRShownWhen("Fill", {"5"}, {"Second Color"})}},
    }));
}

}  // namespace

void registerLinePlotKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPlotCommand>("Plot");
    kinds.registerCommand<KRPlotsCommand>("Plots");
    KRPanelLayout::setLayoutForType("Plot", plotPanelLayout);
    KRPanelLayout::setLayoutForType("Plots", plotsPanelLayout);
}
