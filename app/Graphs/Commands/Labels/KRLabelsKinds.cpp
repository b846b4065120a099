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
// the background chosen; last, the button that gives every other label of
// the graph this one's arrow, background colour and alignment.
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
        {"Arrow", {arrow, KRButtonLine("Set All Labels", "Copy to All Labels", "setAllLabels:")}},
    }));
}

// The bracket's lines: what the position spans (its two points and the
// connector placing its bar, or the range of the axis beside it with the
// ends' distance and depth), the connector's offset for the connectors that
// take one, its coordinate for the one that places the bar at a value.
std::shared_ptr<const KRPanelLayout> bracketPanelLayout() {
    auto betweenPoints = [](const std::string& start, const std::string& end, const std::string& side) {
        const std::string connector = side + " Connector";
        return std::vector<KRPanelEntry>{KRTitled(start, "Starting Point"), KRTitled(end, "Ending Point"),
                                         KRTitled(connector, "Connector"),
                                         KRShownWhen(connector, {"5"}, {KRTitled(side + " Coordinate", "Coordinate")}),
                                         KRShownUnless(connector, {"5"}, {KRTitled(side + " Offset", "Offset")})};
    };
    const std::vector<KRPanelEntry> besideAxis = {"Axis Offset", "Axis Width"};
    auto along = [&](const std::string& range) {
        std::vector<KRPanelEntry> entries{KRTitled(range, "Axis Range")};
        entries.insert(entries.end(), besideAxis.begin(), besideAxis.end());
        return entries;
    };
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"Position", "Bracket Type",
          KRSwitchedBy("Position", {{"Horizontal", {"1"}, betweenPoints("Starting Point", "Ending Point", "Horizontal")},
                                    {"Vertical", {"2"},
                                     betweenPoints("Starting Point Vertical", "Ending Point Vertical", "Vertical")},
                                    {"Left or right", {"3", "4"}, along("Axis Range Vertical")},
                                    {"Above or below", {"5", "6"}, along("Axis Range")}}),
          "Allow Dragging"}},
        {KRSettingGroups::kLine, {"Line Color", "Line Width"}},
        {KRSettingGroups::kLabels, {"Label", "Font Style", "Label Position", "Label Offset"}},
    }));
}

}  // namespace

void registerLabelsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRLabelCommand>("Label");
    kinds.registerCommand<KRBracketCommand>("Bracket");
    KRPanelLayout::setLayoutForType("Label", labelPanelLayout);
    KRPanelLayout::setLayoutForType("Bracket", bracketPanelLayout);
}
