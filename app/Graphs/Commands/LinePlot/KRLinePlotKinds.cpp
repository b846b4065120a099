#include "app/Graphs/Commands/LinePlot/KRLinePlotKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Shared/KRPlotPanelLayout.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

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
    // The polar plot, stored as a "Plot" too, is laid out by the same layout.
    KRPanelLayout::setLayoutForType("Plot", KRPlotPanelLayout);
    KRPanelLayout::setLayoutForType("Plots", plotsPanelLayout);
}
