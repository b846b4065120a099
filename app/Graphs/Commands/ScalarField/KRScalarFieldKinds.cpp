#include "app/Graphs/Commands/ScalarField/KRScalarFieldKinds.h"

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"

namespace {

int32_t tagOf(const DataDrawingCommand& command, const char* name) {
    auto* menu = dynamic_cast<KRMenuInputController*>(command.objectWithName(name));
    return menu ? menu->whichTagSelected() : 0;
}

std::string onOff(bool on) { return on ? "On" : "Off"; }

// The mask picks the rows of three parallel columns; a variable column
// holding a whole mesh has none.
std::string rowsMasked(const DataDrawingCommand& command) {
    auto* value = dynamic_cast<KRColumnSelectorController*>(command.objectWithName("Value"));
    KRColumnLink* column = value ? value->selectedColumn() : nullptr;
    return onOff(tagOf(command, "Layout") == KRScalarFieldCommand::kLayoutColumnLists &&
                 !(column && column->isVariableColumn()));
}

std::string predefinedRampUsed(const DataDrawingCommand& command) {
    auto* ramp = dynamic_cast<KRVariableSelectorController*>(command.objectWithName("Ramp"));
    return onOff(!(ramp && ramp->somethingSelected()));
}

KRPanelEntry ifIncluded(const std::string& include, std::vector<KRPanelEntry> entries) {
    return KRShownWhen(include, {"On"}, std::move(entries));
}

KRPanelEntry contourEntries() {
    const std::string labels = "Contour Draw Values Text Option";
    return ifIncluded(
        "Include Contouring",
        {KRTitled("Display Include Contouring", "Display"), "Contour Value Option",
         KRShownWhen("Contour Value Option", {"2"}, {"Contour Values List"}),
         KRShownWhen("Contour Value Option", {"3"}, {"Contour Values Column"}),
         KRShownWhen("Contour Value Option", {"4"}, {"Contour Value Stride"}), "Contour Line Style",
         "Cubic Before Contouring", KRTitled(labels, "Contour Labels"),
         KRShownUnless(labels, {"1"},
                       {KRShownWhen(labels, {"3"}, {KRTitled("Contour Draw Values Text Stride", "Label Every n-th")}),
                        "Contour Font", "Contour Label Spacing", "Contour Value Formatter",
                        KRShownWhen("Contour Value Formatter", {"1000"}, {"Contour Value Format String"}),
                        "Contour Value Width", "Contour Value Border Color"})});
}

KRPanelEntry section(KRScalarFieldCommand::Section which, std::vector<KRPanelEntry> entries) {
    return KRSection(KRScalarFieldCommand::sectionTitle(which), std::move(entries), false,
                     KRScalarFieldCommand::sectionToggleAction(which));
}

// The scalar field's lines: the columns, lists or uniform grid its layout
// reads the field from (the mask only for rows of parallel columns) and the
// axes it is drawn on, then the four sections the user opens and closes
// (their states saved with the command): the colouring, the grid, the node
// values and the contours, each with its settings only while it is drawn;
// the contour levels' list, column or stride for their option, the labels'
// settings only while labels are drawn, a format's pattern only for the
// pattern format; the predefined ramp only while no ramp of the document is
// chosen.
std::shared_ptr<const KRPanelLayout> scalarFieldPanelLayout() {
    using Section = KRScalarFieldCommand::Section;
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData,
             {"Layout", KRShownWhen("Layout", {"1", "8"}, {"X", "Y"}),
              KRShownWhen("Layout", {"1"}, {"X Order", "Y Order"}),
              KRShownWhen("Layout", {"6"}, {"Uniform Origin", "Uniform Size", KRTitled("Unifor Step", "Uniform Step")}),
              // Lists sized by the uniform size (any type but one entry per column and row).
              KRShownWhen("Layout", {"7"},
                          {"X List", "Y List", "XY List Type", KRShownUnless("XY List Type", {"1"}, {"Uniform Size"})}),
              KRShownWhen("Layout", {"6", "7"}, {"Col Vs Row"}), "Value", KRShownWhen("Rows Masked", {"On"}, {"Mask"}),
              "Refine Grid", "Interpolation Option", "Axis",
              section(Section::Coloring,
                      {"Include Coloring", ifIncluded("Include Coloring", {KRTitled("Display Coloring", "Display")}),
                       "Ramp", KRShownWhen("Predefined Ramp Used", {"On"}, {"Predefined Ramp", "Predefined Ramp Range"}),
                       "Color Map"}),
              section(Section::Grid, {"Include Grid", ifIncluded("Include Grid", {KRTitled("Display Include Grid", "Display"),
                                                                                  "Grid Line Style"})}),
              section(Section::Values,
                      {"Include Values",
                       ifIncluded("Include Values",
                                  {KRTitled("Display Include Values", "Display"), "Values Font", "Value Offset",
                                   "Value Alignment", "Value Formatter Option",
                                   KRShownWhen("Value Formatter Option", {"1000"}, {"Value Formatter String"}),
                                   "Value Formatter Prefix", "Value Formatter Suffix", "Value Border Width",
                                   "Value Border Color"})}),
              section(Section::Contouring, {"Include Contouring", contourEntries()})}},
        }),
        std::vector<KRPanelLayout::Derived>{
            {"Rows Masked", {"Layout", "Value"}, rowsMasked},
            {"Predefined Ramp Used", {"Ramp"}, predefinedRampUsed},
        });
}

// The ramp legend's lines: where the bar stands and what ramp it shows
// (the scalar field to take it from only while no ramp variable is chosen:
// a chosen variable's ramp is the one drawn), the numbers' room in points
// only when it is given exactly, and the format's option only for the
// format that reads it (engineering units, thousands separators).
std::shared_ptr<const KRPanelLayout> rampLegendPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData,
             {"Input", KRShownWhen("Ramp Variable Chosen", {"Off"}, {"Drawing Command"}), "Position", "Offset",
              "Thickness", "Axis Range"}},
            {KRSettingGroups::kLabels,
             {"Legend Title", "Font", "Tick space", KRShownWhen("Tick space", {"10"}, {"Exact Space"}), "Format",
              KRShownWhen("Format", {"3"}, {"Engineering"}), KRShownWhen("Format", {"4"}, {"Thousands"})}},
        }),
        std::vector<KRPanelLayout::Derived>{
            {"Ramp Variable Chosen", {"Input"}, [](const DataDrawingCommand& c) {
                 auto* input = dynamic_cast<KRVariableSelectorController*>(c.objectWithName("Input"));
                 return onOff(input && input->somethingSelected());
             }}});
}

}  // namespace

void registerScalarFieldKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRScalarFieldCommand>("Scalar Field");
    kinds.registerCommand<KRColorRampLegendCommand>("Color Ramp Legend");
    KRPanelLayout::setLayoutForType("Color Ramp Legend", rampLegendPanelLayout);
    KRPanelLayout::setLayoutForType("Scalar Field", scalarFieldPanelLayout);
}
