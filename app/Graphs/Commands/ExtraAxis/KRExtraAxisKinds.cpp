#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The extra axis's lines: the place's own setting (the value inside the
// plot, or the offset from the line the axis is set on), the numbers' room
// of an x or a y axis, the conversion's own settings, each tick choice's
// settings (the automatic format only for automatic and uniform ticks, the
// marks between numbers only for an x axis), the numbers' background colour
// only with a background.
std::shared_ptr<const KRPanelLayout> extraAxisPanelLayout() {
    const KRPanelEntry place = KRSwitchedBy(
        "Axis Location", {{"Inside", {"1"}, {"Position Inside"}},
                          {"Offset", {"2", "3", "4", "5", "6", "7"}, {"Title Offset"}},
                          {"Elsewhere", {}, {}}});
    const KRPanelEntry room = KRSwitchedBy(
        "Axis Type",
        {{"X Axis",
          {"1"},
          {"X Label Height", KRShownWhen("X Label Height", {"20"}, {"X Label Height Exactly"}), "X Room For Ticks"}},
         {"Y Axis",
          {"2"},
          {"Y Label Width", KRShownWhen("Y Label Width", {"20"}, {"Y Label Width Exactly"}), "Y Room For Ticks"}}});
    const std::string choice = "Ticks Choice";
    return std::make_shared<KRPanelLayout>(std::vector<KRPanelGroupLayout>{
        {KRSettingGroups::kData,
         {"Axis Type", "Axis Location", place, "Axis Range", "Unit Conversion",
          KRShownWhen("Unit Conversion", {"2"}, {"Graph Units", "Axis Units"}),
          KRShownWhen("Unit Conversion", {"3"}, {"Graph Temperature", "Axis Temperature"}),
          KRShownWhen("Unit Conversion", {"4"}, {"OU Origin", "OU Unit"}), "Reciprocal Sale"}},
        {"Ticks",
         {choice,
          KRShownWhen(choice, {"1", "2"},
                      {"Automatic Format", "Automatic Engineering Units", "Automatic Thousands",
                       "Automatic Format String"}),
          KRShownWhen(choice, {"2"}, {"Ticks Stride", KRShownWhen("Axis Type", {"1"}, {"Ticks Between"})}),
          KRShownWhen(choice, {"3"}, {"Major Ticks Values", "Minor Ticks Values"}),
          KRShownWhen(choice, {"4"}, {"Tick Locations", "Tick Labels"}), KRShownWhen(choice, {"5"}, {"Categories"}),
          KRShownWhen(choice, {"6"}, {"Degree/Radians"}),
          KRShownWhen(choice, {"8"}, {"Currency", "Currency Negative", "Currency Negative Red"}), "Exclude Numbers"}},
        {KRSettingGroups::kLabels,
         {"Axis Font Style", "Prefix", "Suffix", "Label Rotation", room, "Draw Background",
          KRShownWhen("Draw Background", {"On"}, {"Background Color"}), "Axis Title", "Axis Title Position",
          "Axis Title Offset"}},
        {KRSettingGroups::kLine, {"Drawing Style", "Axis Color", "Axis Line Width", "Major Grid Lines", "Minor Grid Lines"}},
    });
}

}  // namespace

void registerExtraAxisKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRExtraAxisCommand>("Extra Axis");
    KRPanelLayout::setLayoutForType("Extra Axis", extraAxisPanelLayout());
}
