#include "app/Graphs/Commands/ScalarField/KRScalarFieldKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"

namespace {

// The field's lines: the columns or the grid its layout reads; the colour
// image, grid lines, node values and contours each on a page of their own,
// their settings only while they are drawn, each option's own settings only
// with it.
std::shared_ptr<const KRPanelLayout> scalarFieldPanelLayout() {
    return std::make_shared<KRPanelLayout>(KRPanelLayout::commonGroupsAnd({
        {KRSettingGroups::kData,
         {"Layout", KRShownWhen("Layout", {"1", "8"}, {"X", "X Order", "Y", "Y Order"}),
          KRShownWhen("Layout", {"6"}, {"Uniform Origin", "Uniform Size", "Unifor Step", "Refine Grid"}),
          KRShownWhen("Layout", {"7"},
                      {"X List", "Y List", "XY List Type", "Col Vs Row",
                       KRShownUnless("XY List Type", {"1"}, {"Uniform Size"})}),
          "Value", KRShownWhen("Layout", {"1", "8"}, {"Mask"}), "Interpolation Option"}},
        {"Coloring",
         {"Include Coloring",
          KRShownWhen("Include Coloring", {"On"},
                      {"Display Coloring", "Ramp", "Predefined Ramp", "Predefined Ramp Range"})}},
        {"Grid",
         {"Include Grid",
          KRShownWhen("Include Grid", {"On"}, {"Display Include Grid", "Grid Line Style"})}},
        {"Values",
         {"Include Values",
          KRShownWhen("Include Values", {"On"},
                      {"Display Include Values", "Values Font", "Value Offset", "Value Alignment",
                       "Value Formatter Option",
                       KRShownWhen("Value Formatter Option", {"1000"}, {"Value Formatter String"}),
                       "Value Formatter Prefix", "Value Formatter Suffix", "Value Border Width",
                       "Value Border Color"})}},
        {"Contours",
         {"Include Contouring",
          KRShownWhen(
              "Include Contouring", {"On"},
              {"Display Include Contouring", "Contour Value Option",
               KRShownWhen("Contour Value Option", {"2"}, {"Contour Values List"}),
               KRShownWhen("Contour Value Option", {"3"}, {"Contour Values Column"}),
               KRShownWhen("Contour Value Option", {"4"}, {"Contour Value Stride"}), "Contour Line Style",
               "Cubic Before Contouring", KRTitled("Contour Draw Values Text Option", "Contour Labels"),
               KRShownWhen("Contour Draw Values Text Option", {"3"},
                           {KRTitled("Contour Draw Values Text Stride", "Label Every n-th")}),
               KRShownWhen("Contour Draw Values Text Option", {"2", "3"},
                           {"Contour Font", "Contour Label Spacing", "Contour Value Formatter",
                            KRShownWhen("Contour Value Formatter", {"1000"}, {"Contour Value Format String"}),
                            "Contour Value Width", "Contour Value Border Color"})})}},
    }));
}

}  // namespace

void registerScalarFieldKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRScalarFieldCommand>("Scalar Field");
    kinds.registerCommand<KRColorRampLegendCommand>("Color Ramp Legend");
    KRPanelLayout::setLayoutForType("Scalar Field", scalarFieldPanelLayout());
}
