#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisKinds.h"

#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The extra axis's lines: the place's own setting (the value inside the
// plot at which it lies, or its offset from the line it is set on); each
// unit conversion's own settings with it; each tick choice's settings, and
// for automatic and stride ticks the number format with its option (the
// marks between the numbers only for an x axis's stride ticks); the
// background colour while a background is drawn; the room for the labels
// of the kind of axis it is, in points only when given exactly.
std::shared_ptr<const KRPanelLayout> extraAxisPanelLayout() {
    const std::string format = "Automatic Format", choice = "Ticks Choice";
    const KRPanelEntry place =
        KRSwitchedBy("Axis Location", {{"Inside", {"1"}, {"Position Inside"}},
                                       {"Offset", {"2", "3", "4", "5", "6", "7"}, {"Title Offset"}},
                                       {"Elsewhere", {}, {}}});
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"Axis Type", "Axis Location", place, "Axis Range", "Unit Conversion",
          KRShownWhen("Unit Conversion", {"2"}, {"Graph Units", "Axis Units"}),
          KRShownWhen("Unit Conversion", {"3"}, {"Graph Temperature", "Axis Temperature"}),
          KRShownWhen("Unit Conversion", {"4"}, {"OU Origin", "OU Unit"})}},
        {KRSettingGroups::kFill, {"Draw Background", KRShownWhen("Draw Background", {"On"}, {"Background Color"})}},
        // The number format and its option are label settings, for automatic and stride ticks.
        {KRSettingGroups::kLabels,
         {KRShownWhen(choice, {"1", "2"},
                      {format, KRShownWhen(format, {"3"}, {"Automatic Engineering Units"}),
                       KRShownWhen(format, {"4"}, {"Automatic Thousands"}),
                       KRShownWhen(format, {"5"}, {"Automatic Format String"})})}},
        {KRSettingGroups::kAxes,
         {choice, KRShownWhen(choice, {"2"}, {"Ticks Stride", KRShownWhen("Axis Type", {"1"}, {"Ticks Between"})}),
          KRShownWhen(choice, {"3"}, {"Major Ticks Values", "Minor Ticks Values"}),
          KRShownWhen(choice, {"4"}, {"Tick Locations", "Tick Labels"}), KRShownWhen(choice, {"5"}, {"Categories"}),
          KRShownWhen(choice, {"6"}, {"Degree/Radians"}),
          KRShownWhen(choice, {"8"}, {"Currency", "Currency Negative", "Currency Negative Red"}),
          // "Exactly" (20) gives the room in points.
          KRShownWhen("Axis Type", {"1"},
                      {"X Label Height", KRShownWhen("X Label Height", {"20"}, {"X Label Height Exactly"}),
                       "X Room For Ticks"}),
          KRShownWhen(
              "Axis Type", {"2"},
              {"Y Label Width", KRShownWhen("Y Label Width", {"20"}, {"Y Label Width Exactly"}), "Y Room For Ticks"})}},
    }));
}

}  // namespace

void registerExtraAxisKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRExtraAxisCommand>("Extra Axis");
    KRPanelLayout::setLayoutForType("Extra Axis", extraAxisPanelLayout);
}
