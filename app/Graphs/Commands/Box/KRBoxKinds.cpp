#include "app/Graphs/Commands/Box/KRBoxKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The box's lines: in each group, the settings that shape the display type
// chosen only (the whiskers and number labels of a box and whisker, the
// bin size of a histogram, the kernel of a violin or smooth histogram, the
// markers of points, the interval's own), each option's own with it.
std::shared_ptr<const KRPanelLayout> boxPanelLayout() {
    const std::vector<std::string> kernels{"5", "6", "7", "8", "9", "10"};
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"Values", "Locations", "Hover Names", "Bin Type", KRShownWhen("Bin Type", {"2"}, {"Bin For Locations"}),
          "String Values", "Display String Values", "Offset for Bins", "X or Y", "Location", "Width", "Box Type",
          KRShownWhen("Box Type", {"1"},
                      {KRShownWhen("Whisker Bars", {"1"}, {"Draw Outliers"}),
                       KRShownUnless("Number Format", {"1"}, {"Draw Median"})}),
          KRShownWhen("Box Type", {"2", "3"}, {"Bin Size"}),
          KRShownWhen("Box Type", {"3"}, {"Probability Maximum"}),
          KRShownWhen("Box Type", kernels, {"Kernel Width"}),
          KRShownWhen("Box Type", {"5", "7", "9"}, {"Violin PDF Max"}),
          KRShownWhen("Box Type", {"6", "8", "10"}, {"Violin Count Max"}),
          KRShownWhen("Box Type", {"11"},
                      {"intervalMethod", KRShownWhen("intervalMethod", {"1", "2", "3"}, {"intervalPercent"})}),
          "Mask", "Percentages"}},
        {KRSettingGroups::kMarkers,
         {KRShownWhen("Box Type", {"4"}, {"Point Type"}), KRShownWhen("Box Type", {"1", "4", "11"}, {"Point Size"}),
          KRShownWhen("Box Type", {"4", "11"}, {"Point Fill Color"}),
          KRShownWhen("Box Type", {"11"},
                      {"intervalPoint Option", KRShownUnless("intervalPoint Option", {"3"}, {"intervalPoint"})})}},
        {KRSettingGroups::kLine, {KRShownWhen("Box Type", {"11"}, {"intervalLine"})}},
        {KRSettingGroups::kFill,
         {"Fill", "Fill Scheme", KRShownWhen("Box Type", {"4"}, {"Fill Color Variable", "Fill Color Method"})}},
        {KRSettingGroups::kErrorBars,
         {KRShownWhen("Box Type", {"1"},
                      {"Whisker Bars", KRShownWhen("Whisker Bars", {"3"}, {"Whisker Locations"})}),
          KRShownWhen("Box Type", {"11"}, {"intervalEndCap"})}},
        {KRSettingGroups::kLabels,
         {KRShownWhen("Box Type", {"1"}, {"Number Format", KRShownUnless("Number Format", {"1"}, {"Font Style"})})}},
    }));
}

}  // namespace

void registerBoxKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Box", [](DataDocumentDrawing* g) { return KRBoxCommand::createNewFor(g); });
    KRPanelLayout::setLayoutForType("Box", boxPanelLayout());
}
