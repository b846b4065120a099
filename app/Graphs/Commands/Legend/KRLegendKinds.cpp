#include "app/Graphs/Commands/Legend/KRLegendKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRLegendCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The legend's lines: where the frame goes as the graph position places it
// (a corner of the plot and the offset from it, along the titles' line
// below or above the plot, or beside the plot to the right), and the
// spacing's exact points only for an exact spacing.
std::shared_ptr<const KRPanelLayout> legendPanelLayout() {
    const KRPanelEntry place = KRSwitchedBy(
        "Graph Position",
        {{"Corner", {"1"}, {"Position", "Offset"}},
         {"Below or Above", {"2", "3"}, {"Horizontal Position", "Horizontal X Offset", "Horizontal Y Offset"}},
         {"Right", {"4"}, {"Vertical Position", "Vertical X Offset", "Vertical Y Offset"}}});
    // (The custom legend chooses its rows itself: it has no position to
    // include, no order and no reversing, and those lines are left out.)
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData, {"Include Position", "Order", "Reverse", "Layout", "Graph Position", place, "Width"}},
            {KRSettingGroups::kLabels,
             {"Legend Title", "Font Style", "Legend Size", "Line Spacing",
              KRShownWhen("Line Spacing", {"4"}, {"Line Spacing Pixels"})}},
            {KRSettingGroups::kFill, {"Background", KRFillPartLines("Background", "Background Type")}},
            {KRSettingGroups::kLine, {"Border Style"}},
        }),
        std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType("Background", "Background Type")});
}

}  // namespace

void registerLegendKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRLegendCommand>("Legend");
    kinds.registerCommand<KRCustomLegendCommand>("Custom Legend");
    const std::shared_ptr<const KRPanelLayout> layout = legendPanelLayout();
    KRPanelLayout::setLayoutForType("Legend", layout);
    KRPanelLayout::setLayoutForType("Custom Legend", layout);
}
