#include "app/Graphs/Commands/Magnify/KRMagnifyKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The magnifier's lines: the box it enlarges and the one it shows it in,
// the tick labels' font only while the enlarged box draws its axes, the
// background's colour or gradient for the fill that paints with it.
std::shared_ptr<const KRPanelLayout> zoomPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData,
             {"X Range", "Y Range", "Zoom Width", "Zoom Height", "Anchor", "Offset", "Above Everything"}},
            {KRSettingGroups::kLine, {"Line Color", "Line Width", "Draw Box", "Connect Boxes"}},
            {KRSettingGroups::kFill, {"Fill", KRFillPartLines("Fill", "Fill Type")}},
            {KRSettingGroups::kAxes, {"Draw Axes", KRShownWhen("Draw Axes", {"On"}, {"Axis Font"}), "Grid Option"}},
        }),
        std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType()});
}

}  // namespace

void registerMagnifyKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Zoom", [](DataDocumentDrawing* g) { return KRZoomCommand::createNewFor(g); });
    KRPanelLayout::setLayoutForType("Zoom", zoomPanelLayout);
}
