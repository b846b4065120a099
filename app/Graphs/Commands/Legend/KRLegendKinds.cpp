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
// The frame's groups (KRPanelGroupLayout), shared by both legends.
std::vector<KRPanelGroupLayout> legendFrameGroups() {
    const KRPanelEntry place = KRSwitchedBy(
        "Graph Position",
        {{"Corner", {"1"}, {"Position", "Offset"}},
         {"Below or Above", {"2", "3"}, {"Horizontal Position", "Horizontal X Offset", "Horizontal Y Offset"}},
         {"Right", {"4"}, {"Vertical Position", "Vertical X Offset", "Vertical Y Offset"}}});
    // (The custom legend chooses its rows itself: it has no position to
    // include, no order and no reversing, and those lines are left out.)
    return {
        {KRSettingGroups::kData, {"Include Position", "Order", "Reverse", "Layout", "Graph Position", place, "Width"}},
        {KRSettingGroups::kLabels,
         {"Legend Title", "Font Style", "Legend Size", "Line Spacing",
          KRShownWhen("Line Spacing", {"4"}, {"Line Spacing Pixels"})}},
        {KRSettingGroups::kFill, {"Background", KRFillPartLines("Background", "Background Type")}},
        {KRSettingGroups::kLine, {"Border Style", KRLinePartLines("Border Style", "Border Drawn")}},
    };
}

std::shared_ptr<const KRPanelLayout> legendPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd(legendFrameGroups()),
        std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType("Background", "Background Type"),
                                            KRPanelLayout::lineDrawn("Border Style", "Border Drawn")});
}

// The legend built by hand has a page of its entries after the frame's:
// the pull-down that adds one, a button for each kind, then the list of the entries' cards
// (KRCustomLegendCommand::buttonLineControl).
std::shared_ptr<const KRPanelLayout> customLegendPanelLayout() {
    using Custom = KRCustomLegendCommand;
    std::vector<KRPanelGroupLayout> groups = legendFrameGroups();
    groups.push_back({Custom::kEntriesGroup, {KRButtonLine(Custom::kAddEntryLine, Custom::kAddEntryLine, "addEntry:"),
                                               KRButtonLine(Custom::kAddButtonsLine, {}, {}),
                                               KRButtonLine(Custom::kEntryListLine, {}, {})}});
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd(std::move(groups)),
        std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType("Background", "Background Type"),
                                            KRPanelLayout::lineDrawn("Border Style", "Border Drawn")});
}

}  // namespace

void registerLegendKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRLegendCommand>("Legend");
    kinds.registerCommand<KRCustomLegendCommand>("Custom Legend");
    KRPanelLayout::setLayoutForType("Legend", legendPanelLayout);
    KRPanelLayout::setLayoutForType("Custom Legend", customLegendPanelLayout);
}
