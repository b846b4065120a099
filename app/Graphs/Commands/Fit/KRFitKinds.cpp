#include "app/Graphs/Commands/Fit/KRFitKinds.h"

#include <string>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"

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
        {KRSettingGroups::kFill, {"Fill", KRFillPartLines("Fill", "Fill Type")}},
        {KRSettingGroups::kLegend, {"Legend"}},
    }, std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType()});
}

// A marker setting's governor "On" while its marker type takes a fill.
KRPanelLayout::Derived markerTakesFill(std::string name, std::string style) {
    return {std::move(name), {style}, [style](const DataDrawingCommand& command) {
                auto* menu = dynamic_cast<KRMenuInputController*>(command.objectWithName(style));
                return std::string(menu && KRPointsMarkers::typeHasFill(menu->whichTagSelected()) ? "On" : "Off");
            }};
}

// The multidimensional fit's lines: the y column, then the inputs (a card
// each: the drawn-row radio, name, column, include box, − and +) under the
// titles of their controls; the model, its expression, the logarithmic
// residuals and the expression's constants only for a model given by an
// expression (the linear models have none); the fitted function, with
// Edit for an expression, and the parameter table; the markers, of the
// data and of the fit: each one's size only while it draws a marker, its
// fill only for a marker that takes one.
std::shared_ptr<const KRPanelLayout> multidimensionalFitPanelLayout() {
    using ND = KRMultidimensionalFitCommand;
    auto markers = [](const std::string& kind) {
        const std::string style = kind + " Point Style";
        return std::vector<KRPanelEntry>{style, KRShownUnless(style, {"1"}, {kind + " Point Size"}),
                                         KRShownWhen(kind + " Marker Fill", {"On"}, {kind + " Point Fill"})};
    };
    std::vector<KRPanelEntry> both = markers("Data");
    for (KRPanelEntry& entry : markers("Fit")) both.push_back(std::move(entry));
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd(
            {{KRSettingGroups::kData,
              {"Y Column", KRButtonLine(ND::kInputTitlesLine, {}, {}), KRButtonLine(ND::kInputListLine, {}, {}),
               "Weight", "Mask", "Fit Type",
               KRShownWhen("Fit Type", {"30"},
                           {"Arbitrary Expression", "Value Error Type", KRButtonLine(ND::kConstantsLine, {}, {})}),
               KRShownUnless("Fit Type", {"30"}, {KRTextLine(ND::kFunctionLine, "Fitted Function")}),
               KRShownWhen("Fit Type", {"30"},
                           {KRTextLine(ND::kFunctionEditLine, "Fitted Function", "Edit", "editArbitraryExpression:")}),
               KRTableLine(ND::kParametersLine, "Parameters")}},
             {KRSettingGroups::kMarkers, std::move(both)}}),
        std::vector<KRPanelLayout::Derived>{markerTakesFill("Data Marker Fill", "Data Point Style"),
                                            markerTakesFill("Fit Marker Fill", "Fit Point Style")});
}

}  // namespace

void registerFitKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRFitCommand>("Fit");
    kinds.registerKind("ND Fit", [](DataDocumentDrawing* g) { return KRMultidimensionalFitCommand::createNewFor(g); });
    KRPanelLayout::setLayoutForType("Fit", fitPanelLayout);
    KRPanelLayout::setLayoutForType("ND Fit", multidimensionalFitPanelLayout);
}
