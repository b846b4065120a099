#include "app/Graphs/Commands/Labels/KRLabelsKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The label's lines: where the text lies as the arrow's location and the
// end type place it (the anchor and one of the offset, the end point or the
// corner offset; or a position along an axis), the arrow's settings only
// while an arrow is drawn (any end type but the text at the tip), a
// specified rotation's angle, and the background's colour or outline for
// the background chosen.
std::shared_ptr<const KRPanelLayout> labelPanelLayout() {
    const KRPanelEntry anchored = KRShownWhen(
        "Arrow Location", {"1"},
        {"Anchor", KRShownWhen("End Type", {"2"}, {"Offset"}), KRShownWhen("End Type", {"3"}, {"End Point"}),
         KRShownWhen("End Type", {"10", "11", "12", "13"}, {"Corner Offset"})});
    // Any end type but the text at the tip draws the arrow.
    const KRPanelEntry arrow =
        KRShownUnless("End Type", {"1"},
                      {"Line Style", "Arrow Style", "Arrow Type", KRShownWhen("Arrow Type", {"10"}, {"Arrowhead Size"}),
                       "Arrow Size", "Arrow Color"});
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"Arrow Location", "End Type", anchored,
          KRShownWhen("Arrow Location", {"3", "4", "5"}, {"Arrow X - X pos", "Arrow X - Y pos", "Arrow X - Offset"}),
          KRShownWhen("Arrow Location", {"6", "7", "8"}, {"Arrow Y - X pos", "Arrow Y - Y pos", "Arrow Y - Offset"}),
          "Allow dragging", "Allow snapping"}},
        {KRSettingGroups::kLabels,
         {"Label", "Font Style", "Rotation", KRShownWhen("Rotation", {"10"}, {"Specified Rotation"}), "Label Alignment",
          "Background Options", KRShownWhen("Background Options", {"2"}, {"Background Color"}),
          KRShownWhen("Background Options", {"3"}, {"Outline Color", "Outline Width"})}},
        {"Arrow", {arrow}},
    }));
}

}  // namespace

void registerLabelsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRLabelCommand>("Label");
    kinds.registerCommand<KRBracketCommand>("Bracket");
    KRPanelLayout::setLayoutForType("Label", labelPanelLayout());
}
