#include "app/Graphs/Commands/Stock/KRStockKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The stock's lines: the five columns, the boxes' two fills only for
// candlesticks (bars with ticks fill nothing), and the marks' width as
// its kind gives it: a value in x units, or points from the marker size
// (which also stands in for a width in x units that is no positive number).
std::shared_ptr<const KRPanelLayout> stockPanelLayout() {
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData, {"Date", "Low Value", "High Value", "Open Value", "Close Value", "Mask"}},
        {KRSettingGroups::kMarkers,
         {"Drawing Type", "Marker Width Type", KRShownWhen("Marker Width Type", {"2"}, {"Marker Width"}),
          KRShownWhen("Marker Width Type", {"2", "3"}, {"Marker Size"})}},
        {KRSettingGroups::kLine, {"Line Color", "Line Width"}},
        {KRSettingGroups::kFill, {KRShownUnless("Drawing Type", {"2"}, {"Fill Positive", "Fill Negative"})}},
        {KRSettingGroups::kLegend, {"Legend"}},
    }));
}

}  // namespace

void registerStockKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRStockCommand>("Stock");
    KRPanelLayout::setLayoutForType("Stock", stockPanelLayout);
}
