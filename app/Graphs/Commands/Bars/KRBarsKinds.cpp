#include "app/Graphs/Commands/Bars/KRBarsKinds.h"

#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The bars' lines: the one start value only without a column of start
// values, the widths and offset only for bars (stairs have none), the
// scheme's column and variable or the two sign colours for the fills that
// use them, the error bars' colour and size only while error bars are
// drawn (the negative column only while it gives the low side).
std::shared_ptr<const KRPanelLayout> barsPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData,
             {"Position", "Values", "From Values", KRShownWhen("Start Values From Column", {"Off"}, {"From Value"}),
              "Bar Type",
              KRShownWhen("Bar Type", {"1", "11"}, {"Width", "Width Value", "Spaced Bar Width", "Bar Offset"}),
              "Mask"}},
            {KRSettingGroups::kLine, {"Line Style", "Include Bottom"}},
            {KRSettingGroups::kFill,
             {"Fill", KRFillPartLines("Fill", "Fill Type"), KRShownWhen("Fill Type", {"100"}, {"Color From", "Color Scheme"}),
              KRShownWhen("Fill Type", {"101"}, {"Negative Color", "Positive Color"})}},
            {KRSettingGroups::kErrorBars,
             // The error columns stay in sight: one chosen while the style
             // draws none turns the error bars on.
             {"Error Style", "Error Type", "Positive Error", KRShownUnless("Error Type", {"1"}, {"Negative Error"}),
              KRShownUnless("Error Style", {"1"}, {"Error Color", "Error Bar Size"})}},
            {KRSettingGroups::kLabels,
             {"Labels", "Label Formatter", "Font Style", "Label Placement", "Label Rotation"}},
            {KRSettingGroups::kLegend, {"Legend"}},
        }),
        std::vector<KRPanelLayout::Derived>{
            KRPanelLayout::fillType(),
            KRPanelLayout::columnChosen("Start Values From Column", "From Values"),
        });
}

}  // namespace

void registerBarsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRBarsCommand>("Bars");
    KRPanelLayout::setLayoutForType("Bars", barsPanelLayout);
}
