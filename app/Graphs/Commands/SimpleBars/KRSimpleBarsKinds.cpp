#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"

namespace {

std::vector<KRPanelEntry> numbered(const std::string& name, int count) {
    std::vector<KRPanelEntry> lines;
    for (int n = 1; n <= count; ++n) lines.emplace_back(name + " " + std::to_string(n));
    return lines;
}

// The simple bars' fill lines for the style chosen: the solid colours for
// solid bars and for noise (which scatters them), the noise's size, the
// patterns' widths, size, line colour and six backgrounds and types, the
// gradients' start colour and end colours. The older noise tags (5 to 7)
// are noise too. The click actions on a page of their own, each variable
// only while its action is on.
std::shared_ptr<const KRPanelLayout> simpleBarsPanelLayout() {
    using Bars = KRSimpleBarsCommand;
    std::vector<KRPanelEntry> patterns{"Pattern Line Width", "Pattern Size",
                                       KRShownWhen("Pattern Size", {"10"}, {"Pattern Size Exactly"}),
                                       "Pattern Line Color"};
    for (int n = 1; n <= Bars::kPatterns; ++n) {
        patterns.emplace_back("Pattern Background " + std::to_string(n));
        patterns.emplace_back("Pattern Type " + std::to_string(n));
    }
    std::vector<KRPanelEntry> gradients{"Start Gradient Color"};
    for (KRPanelEntry& each : numbered("Gradient Color", Bars::kGradientColors)) gradients.push_back(std::move(each));
    const std::vector<std::string> noise{std::to_string(Bars::kNoise), "5", "6", "7"};
    std::vector<std::string> solid = noise;
    solid.push_back(std::to_string(Bars::kSolid));
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        // Each bar row's "Values" line after the categories, then the
        // buttons that add a row and take the last away (one stays).
        {KRSettingGroups::kData,
         {"Bar Type", "Categories", KRButtonLine("Add Bar", "Add Bar", Bars::kAddBarRowAction),
          KRShownUnless("Bar Rows", {"1"}, {KRButtonLine("Remove Last Bar", "Remove Last Bar", Bars::kRemoveLastBarRowAction)}),
          "Combined Width", "Position Offset", KRShownWhen("Between Bars Shown", {"On"}, {"Between Bars"}), "Mask"}},
        {KRSettingGroups::kLine, {"Line Style", KRShownWhen("Bar Lines Shown", {"On"}, {"Line Width", "Line Color"})}},
        {KRSettingGroups::kFill,
         {"Style", KRShownWhen("Style", noise, {"Noise Size"}),
          KRShownWhen("Style", solid, numbered("Solid Color", Bars::kSolidColors)),
          KRShownWhen("Style", {std::to_string(Bars::kPattern)}, patterns),
          KRShownWhen("Style", {std::to_string(Bars::kGradient)}, gradients)}},
        {"Clicks",
         {"Overwrite Bar Label",
          KRShownWhen("Overwrite Bar Label", {"On"}, {KRTitled("Overwrite Bar Label Variable", "Bar Label Variable")}),
          "Overwrite Row Number",
          KRShownWhen("Overwrite Row Number", {"On"},
                      {KRTitled("Overwrite Row Number Variable", "Row Number Variable")}),
          "Overwrite Value",
          KRShownWhen("Overwrite Value", {"On"}, {KRTitled("Overwrite Value Variable", "Value Variable")}),
          "Toggle Set", KRShownWhen("Toggle Set", {"On"}, {KRTitled("Overwrite Set Variable", "Set Variable")})}},
    }),
        std::vector<KRPanelLayout::Derived>{
            {"Bar Rows", {}, [](const DataDrawingCommand& command) {
                 const auto* bars = dynamic_cast<const Bars*>(&command);
                 return bars ? std::to_string(bars->numberOfLines()) : std::string("1");
             }},
            // Areas lie on each other: no room between them; nor for one row of bars.
            {"Between Bars Shown", {"Bar Type"}, [](const DataDrawingCommand& command) {
                 const auto* bars = dynamic_cast<const Bars*>(&command);
                 return std::string(bars && !Bars::areaType(bars->barType()) && bars->numberOfLines() > 1 ? "On" : "Off");
             }},
            // The outline's width and colour for a line drawn, and for the patterns' lines.
            {"Bar Lines Shown", {"Line Style", "Style"}, [](const DataDrawingCommand& command) {
                 const auto* bars = dynamic_cast<const Bars*>(&command);
                 auto* line = dynamic_cast<KRLineStyleInputController*>(command.objectWithName("Line Style"));
                 const bool shown = bars && ((line && line->lineStyleSpecified()) || bars->styleTag() == Bars::kPattern);
                 return std::string(shown ? "On" : "Off");
             }}});
}

}  // namespace

void registerSimpleBarsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRSimpleBarsCommand>("Simple Bars");
    KRPanelLayout::setLayoutForType("Simple Bars", simpleBarsPanelLayout);
}
