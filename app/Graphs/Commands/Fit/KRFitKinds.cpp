#include "app/Graphs/Commands/Fit/KRFitKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The fit's lines: each model's own settings only while it is the model;
// the intervals and the outlier distance only while they are used.
std::shared_ptr<const KRPanelLayout> fitPanelLayout() {
    const KRPanelEntry loess = KRSwitchedBy("LOESS Options", {{"Radius by Slider", {"1", "3"}, {"LOESS Radius Slider"}},
                                                              {"Radius Given", {"2", "4"}, {"LOESS Radius"}}});
    return std::make_shared<KRPanelLayout>(std::vector<KRPanelGroupLayout>{
        {KRSettingGroups::kData,
         {"X", "Y", "Weight", "Function Type",
          KRShownWhen("Function Type", {"Polynomial"}, {"Polynomial Order"}),
          KRShownWhen("Function Type", {"Sum"}, {"Sum of Entries"}),
          KRShownWhen("Function Type", {"Arbitrary"},
                      {"Value Error Type", "Draw Guess",
                       KRShownWhen("Draw Guess", {"Until Fitted", "Always"}, {"Guess Style"})}),
          KRShownWhen("Function Type", {"Gaussian"}, {"Gaussian Offset"}),
          KRShownWhen("Function Type", {"Peaks"}, {"Number of Peaks", "Type of Peak"}),
          KRShownWhen("Function Type", {"LOESS"}, {"LOESS Options", loess}),
          "Fit Range Type", KRShownWhen("Fit Range Type", {"2"}, {"Fit Range Interval"}),
          "Display Range Type", KRShownWhen("Display Range Type", {"2"}, {"Display Range Interval"}),
          KRShownWhen("Display Range Type", {"3"}, {"Display Range Include"}),
          "Remove Outliers", KRShownWhen("Remove Outliers", {"On"}, {"Outlier Distance"}),
          "Digits in Expression", "Mask"}},
        {KRSettingGroups::kLine, {"Line Style"}},
        {KRSettingGroups::kFill, {"Fill"}},
        {KRSettingGroups::kLegend, {"Legend"}},
    });
}

}  // namespace

void registerFitKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRFitCommand>("Fit");
    kinds.registerKind("ND Fit", [](DataDocumentDrawing* g) { return KRMultidimensionalFitCommand::createNewFor(g); });
    KRPanelLayout::setLayoutForType("Fit", fitPanelLayout());
}
