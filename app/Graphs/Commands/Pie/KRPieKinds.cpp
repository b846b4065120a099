#include "app/Graphs/Commands/Pie/KRPieKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

namespace {

int32_t tagOf(const DataDrawingCommand& command, const char* name) {
    auto* menu = dynamic_cast<KRMenuInputController*>(command.objectWithName(name));
    return menu ? menu->whichTagSelected() : 0;
}

// The label column's texts show in the slices' labels (display options 6
// to 8) or go to a variable when a slice is clicked.
std::string labelTextsUsed(const DataDrawingCommand& command) {
    const int32_t display = tagOf(command, "Display Option");
    auto* click = dynamic_cast<KRButtonInputController*>(command.objectWithName("Overwrite With Label"));
    return (display >= 6 && display <= 8) || (click && click->selected()) ? "On" : "Off";
}

// The pie's lines: the centre's reference and offset, or its coordinate,
// as the anchor option places it; the start angle only when specified; the
// single colour, or the scheme's column and scheme, for the fill option
// that paints with them, the 24 solid colours unless one colour paints
// all; the labels' value formatter, percentage digits and label column only
// for the display options that show them; the click actions on a page of
// their own, each variable only while its action is on.
std::shared_ptr<const KRPanelLayout> piePanelLayout() {
    std::vector<KRPanelEntry> solids;
    for (int n = 1; n <= 24; ++n) solids.emplace_back("Solid Color " + std::to_string(n));
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData,
             {"Values", "Name", "From", "Default From", "Width", "Default Width", "Offset", "Anchor Option",
              KRShownWhen("Anchor Option", {"1", "2"}, {"Anchor Offset", "Anchor Offset Coordinate"}),
              KRShownWhen("Anchor Option", {"3"}, {"Anchor Coordinate"}), "Start Option",
              KRShownWhen("Start Option", {"10"}, {"Start Value"}), "Orientation", "Mask"}},
            {KRSettingGroups::kFill,
             {"Fill Option", KRShownWhen("Fill Option", {"2"}, {"Single Color"}),
              KRShownWhen("Fill Option", {"3"}, {"Fill Variable", "Fill Scheme"}),
              // The legend's entries take the solid colours under a colour scheme too.
              KRShownWhen("Fill Option", {"1", "3"}, solids)}},
            {KRSettingGroups::kLine, {"Line Style"}},
            {KRSettingGroups::kLabels,
             {"Display Option", "Label Font", KRShownUnless("Display Option", {"1"}, {"Default Offset"}),
              KRShownWhen("Label Texts Used", {"On"}, {"Labels", "Label Formatter"}),
              KRShownWhen("Display Option", {"3", "5", "7"}, {"Value Formatter"}),
              KRShownWhen("Display Option", {"4", "8", "9"}, {"Display Digits for %"})}},
            {"Clicks",
             {"Overwrite With Row",
              KRShownWhen("Overwrite With Row", {"On"}, {KRTitled("Overwrite With Row Variable", "Row Variable")}),
              "Overwrite With Name",
              KRShownWhen("Overwrite With Name", {"On"}, {KRTitled("Overwrite With Name Variable", "Name Variable")}),
              "Overwrite With Label",
              KRShownWhen("Overwrite With Label", {"On"},
                          {KRTitled("Overwrite With Label Variable", "Label Variable")})}},
        }),
        std::vector<KRPanelLayout::Derived>{
            {"Label Texts Used", {"Display Option", "Overwrite With Label"}, labelTextsUsed},
        });
}

}  // namespace

void registerPieKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPieCommand>("Pie");
    KRPanelLayout::setLayoutForType("Pie", piePanelLayout);
}
