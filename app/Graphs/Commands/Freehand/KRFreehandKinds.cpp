#include "app/Graphs/Commands/Freehand/KRFreehandKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The freehand curve's lines: its outline, its fill with the fill's colour
// or gradient only for the kinds that paint with them, and the editor's
// view of the data (its ranges and backdrop, which the graph never reads).
std::shared_ptr<const KRPanelLayout> freehandPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData, {"X Range", "Y Range", "Background"}},
            {KRSettingGroups::kLine, {"Line Style", KRLinePartLines("Line Style", "Line Drawn")}},
            {KRSettingGroups::kFill, {"Fill Style", KRFillPartLines("Fill Style", "Fill Type")}},
        }),
        std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType("Fill Style"), KRPanelLayout::lineDrawn()});
}

}  // namespace

void registerFreehandKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Freehand", [](DataDocumentDrawing* g) { return KRFreehandCommand::createNewFor(g); });
    KRPanelLayout::setLayoutForType("Freehand", freehandPanelLayout);
}
