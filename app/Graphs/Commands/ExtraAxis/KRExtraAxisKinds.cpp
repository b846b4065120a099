#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The extra axis's lines: each unit conversion's own settings with it; each
// tick choice's settings, and for automatic and stride ticks the number
// format with its option; the room for the labels of the kind of axis it is.
std::shared_ptr<const KRPanelLayout> extraAxisPanelLayout() {
    const std::string format = "Automatic Format";
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"Axis Type", "Axis Location", "Axis Range", "Unit Conversion",
          KRShownWhen("Unit Conversion", {"2"}, {"Graph Units", "Axis Units"}),
          KRShownWhen("Unit Conversion", {"3"}, {"Graph Temperature", "Axis Temperature"}),
          KRShownWhen("Unit Conversion", {"4"}, {"OU Origin", "OU Unit"})}},
        {KRSettingGroups::kFill, {"Draw Background", KRShownWhen("Draw Background", {"On"}, {"Background Color"})}},
        {KRSettingGroups::kLabels,
         {KRShownWhen("Ticks Choice", {"1", "2"},
                      {format, KRShownWhen(format, {"3"}, {"Automatic Engineering Units"}),
                       KRShownWhen(format, {"4"}, {"Automatic Thousands"}),
                       KRShownWhen(format, {"5"}, {"Automatic Format String"})})}},
        {KRSettingGroups::kAxes,
         {"Ticks Choice", KRShownWhen("Ticks Choice", {"2"}, {"Ticks Stride"}),
          KRShownWhen("Ticks Choice", {"3"}, {"Major Ticks Values", "Minor Ticks Values"}),
          KRShownWhen("Ticks Choice", {"4"}, {"Tick Locations", "Tick Labels"}),
          KRShownWhen("Ticks Choice", {"5"}, {"Categories"}), KRShownWhen("Ticks Choice", {"6"}, {"Degree/Radians"}),
          KRShownWhen("Ticks Choice", {"8"}, {"Currency", "Currency Negative", "Currency Negative Red"}),
          "Ticks Between",
          KRShownWhen("Axis Type", {"1"},
                      {"X Label Height", KRShownWhen("X Label Height", {"10"}, {"X Label Height Exactly"}),
                       "X Room For Ticks"}),
          KRShownWhen("Axis Type", {"2"},
                      {"Y Label Width", KRShownWhen("Y Label Width", {"10"}, {"Y Label Width Exactly"}),
                       "Y Room For Ticks"})}},
    }));
}

}  // namespace

void registerExtraAxisKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRExtraAxisCommand>("Extra Axis");
    KRPanelLayout::setLayoutForType("Extra Axis", extraAxisPanelLayout());
}
