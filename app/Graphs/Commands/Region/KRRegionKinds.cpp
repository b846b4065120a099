#include "app/Graphs/Commands/Region/KRRegionKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The region's lines: the corner radius only for the rounded rectangle, the
// ellipticity only for the tilted ellipse, the fill's colour or gradient
// for the fill that paints with it; the mask rows on a page of their own.
std::shared_ptr<const KRPanelLayout> regionPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData,
             {"X Range", "Y Range", "Region Type", KRShownWhen("Region Type", {"3"}, {"Rounding Radius"}),
              KRShownWhen("Region Type", {"4"}, {"Ellipse Rotation"}), "Include in Range", "Clip With Axis"}},
            {KRSettingGroups::kLine, {"Line Style", KRLinePartLines("Line Style", "Line Drawn")}},
            {KRSettingGroups::kFill, {"Fill", KRFillPartLines("Fill", "Fill Type")}},
            // The rows that each mark the points of a plot inside the region as a column.
            {"Masks", {KRButtonLine(KRRegionCommand::kMaskRowsLine, {}, {})}},
        }),
        std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType(), KRPanelLayout::lineDrawn()});
}

}  // namespace

void registerRegionKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRRegionCommand>("Region");
    KRPanelLayout::setLayoutForType("Region", regionPanelLayout);
}
