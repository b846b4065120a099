#include "app/Graphs/Commands/Lines/KRLinesKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"

namespace {

// "On" while a column and a colour method colour the lines (the line style's colour is not used).
std::string coloredFromColumn(const DataDrawingCommand& command) {
    auto* column = dynamic_cast<KRColumnSelectorController*>(command.objectWithName("Line Color"));
    auto* method = dynamic_cast<KRVariableSelectorController*>(command.objectWithName("Line Color Method"));
    return column && column->selectedColumn() && method && method->variable() ? "On" : "Off";
}

// The straight lines' lines: the typed positions only while no column gives
// them, the ends (a column each, or a constant while it has none) only for
// lines drawn from and to them, one label for every line only while no
// column labels them.
std::shared_ptr<const KRPanelLayout> linesPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData,
             {"Values", KRShownWhen("Positions From Column", {"Off"}, {"Number List"}), "Line Type", "Extent",
              KRShownWhen("Extent", {"3"},
                          {"From", KRShownWhen("Starts From Column", {"Off"}, {"From Value"}), "To",
                           KRShownWhen("Ends From Column", {"Off"}, {"To Value"})}),
              "Mask", "Exclude from Range"}},
            // The line style's own colour only while no column and method colour the lines.
            {KRSettingGroups::kLine,
             {"Line Style", KRShownWhen("Colored From Column", {"Off"}, {"Line Style Color"}), "Line Color",
              "Line Color Method"}},
            {KRSettingGroups::kLabels,
             {"Label", KRShownWhen("Labels From Column", {"Off"}, {"Single Label"}), "Label Formatter",
              "Label Position", "Label Offset", "Font Style"}},
            {KRSettingGroups::kLegend, {"Legend"}},
        }),
        std::vector<KRPanelLayout::Derived>{{"Colored From Column", {"Line Color", "Line Color Method"}, coloredFromColumn},
                                            KRPanelLayout::columnChosen("Positions From Column", "Values"),
                                            KRPanelLayout::columnChosen("Starts From Column", "From"),
                                            KRPanelLayout::columnChosen("Ends From Column", "To"),
                                            KRPanelLayout::columnChosen("Labels From Column", "Label")});
}

// The text's lines: the placement settings of the position's family only
// (a corner of the plot or the figure and the distance from it; a
// coordinate and the edge that lies on it; an anchor along a line above or
// below the plot, or beside it, its value for the anchor at a value, and
// the distances from it), the exact box width and line spacing only for
// the choices that take them, and the outline's colour and width only for
// the background that draws an outline around the letters.
std::shared_ptr<const KRPanelLayout> multipleLinesPanelLayout() {
    auto alongLine = [](const std::string& anchor, const std::string& value) {
        return std::vector<KRPanelEntry>{KRTitled(anchor + " Anchor", "Anchor"),
                                         KRShownWhen(anchor + " Anchor", {"4"}, {value}),
                                         KRTitled(anchor + " X Offset", "X Offset"),
                                         KRTitled(anchor + " Y Offset", "Y Offset")};
    };
    const KRPanelEntry placement = KRSwitchedBy(
        "Position",
        {{"In a region", {"1", "22", "23", "21", "24", "25"}, {"Inside Anchor", "Inside Offset"}},
         {"At a coordinate", {"30"},
          {KRTitled("Inside Coordinate", "Coordinate"), KRTitled("Inside Coordinate Alignment", "Coordinate Alignment")}},
         {"Along a line", {"3", "10", "11", "12"}, alongLine("Left/Right", "X Value")},
         {"Beside the plot", {"4", "5", "6", "13", "14", "15", "16", "17", "18"}, alongLine("Top/Bottom", "Y Value")}});
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            // The rows to type the text in lead the first page, the whole
            // text's preview under them.
            {KRSettingGroups::kData,
             {KRButtonLine(KRMultipleLinesCommand::kTextLinesLine, {}, {}),
              KRTextLine(KRMultipleLinesCommand::kPreviewLine, "Preview"), "Position", placement, "Allow Dragging"}},
            {KRSettingGroups::kLabels,
             {"Font Style", "Alignment", "Line Spacing", KRShownWhen("Line Spacing", {"4"}, {"Line Spacing Pixels"})}},
            {KRSettingGroups::kFill,
             {"Background", KRFillPartLines("Background", "Background Type"), KRShownWhen("Background Type", {"100"}, {"Offset Color", "Offset Width"}), "Box Width",
              KRShownWhen("Box Width", {"2"}, {"Box Width Exactly"})}},
            {KRSettingGroups::kLine, {"Border Style", KRLinePartLines("Border Style", "Border Drawn")}},
        }),
        std::vector<KRPanelLayout::Derived>{KRPanelLayout::fillType("Background", "Background Type"),
                                            KRPanelLayout::lineDrawn("Border Style", "Border Drawn")});
}

bool columnChosen(const DataDrawingCommand& command, const std::string& name) {
    auto* column = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(name));
    return column && column->somethingSelected();
}

// "On" while the selector of that name holds a column.
KRPanelLayout::Derived columnGovernor(const std::string& governor, const std::string& selector) {
    return {governor, {selector},
            [selector](const DataDrawingCommand& c) { return std::string(columnChosen(c, selector) ? "On" : "Off"); }};
}

// The connection's lines: each coordinate's typed value only while no
// column gives it; the mask and the colour and width columns on their
// "Column" page while a coordinate comes from a column (typed coordinates
// draw one connection, which no row picks or colours), the width's scale
// with its column; the settings of the line type chosen and of the label
// placement of straight lines; the one label for all only without a
// column of labels; the caps' size only while caps are drawn.
std::shared_ptr<const KRPanelLayout> connectionPanelLayout() {
    std::vector<KRPanelEntry> data;
    for (const char* coordinate : {"X1", "Y1", "X2", "Y2"}) {
        const std::string name = coordinate;
        data.push_back(name);
        data.push_back(KRShownWhen(name + " Column", {"Off"}, {name + " value"}));
    }
    const std::string tab = "Panel Tab";
    const std::string column = KRConnectionCommand::kColumnTab, constant = KRConnectionCommand::kConstantTab;
    data.push_back(KRSwitchedBy(tab, {{column, {column}, {"Mask"}}, {constant, {constant}, {}}}));
    const KRPanelEntry colourAndWidth = KRSwitchedBy(
        tab, {{column,
               {column},
               {"Color From", "Color Scheme", "Line Width Variable",
                KRShownWhen("Width Column", {"On"}, {"Line Width Scale"})}},
              {constant, {constant}, {}}});
    // Straight lines place their labels at the start, in the middle, or in a gap of the line.
    const KRPanelEntry straightLabels = KRShownWhen(
        "Line Type", {"1"},
        {"Straight Line Type", KRShownWhen("Straight Line Type", {"1"}, {"Label Rotation"}),
         KRShownWhen("Straight Line Type", {"2"}, {"Middle Offset"}),
         KRShownUnless("Straight Line Type", {"1"}, {"Middle Gap Text Rotation"})});
    std::vector<KRPanelLayout::Derived> derived;
    for (const char* coordinate : {"X1", "Y1", "X2", "Y2"})
        derived.push_back(columnGovernor(std::string(coordinate) + " Column", coordinate));
    derived.push_back(columnGovernor("Width Column", "Line Width Variable"));
    derived.push_back(columnGovernor("Labels Column", "Labels"));
    // The page the connection's panels show: "Column" while any coordinate comes from a column.
    derived.push_back({tab, {"X1", "Y1", "X2", "Y2"}, [](const DataDrawingCommand& c) {
                           const bool any = columnChosen(c, "X1") || columnChosen(c, "Y1") || columnChosen(c, "X2") ||
                                            columnChosen(c, "Y2");
                           return std::string(any ? KRConnectionCommand::kColumnTab : KRConnectionCommand::kConstantTab);
                       }});
    return std::make_shared<KRPanelLayout>(
        KRPanelLayout::commonGroupsAnd({
            {KRSettingGroups::kData, std::move(data)},
            {KRSettingGroups::kLine,
             {"Line Style", "Line Type", KRShownWhen("Line Type", {"2"}, {"Step Line Type"}),
              KRShownWhen("Line Type", {"3"}, {"Curved Line Type"}), "End Caps",
              KRShownUnless("End Caps", {"1"}, {"End Cap Size"}), colourAndWidth}},
            {KRSettingGroups::kLabels,
             {"Labels", KRShownWhen("Labels Column", {"Off"}, {"Single Label"}), "Label Formatter", "Label Font",
              straightLabels}},
        }),
        std::move(derived));
}

}  // namespace

void registerLinesKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRLinesCommand>("Lines");
    kinds.registerCommand<KRConnectionCommand>("Connection");
    kinds.registerCommand<KRMultipleLinesCommand>("Multiple Lines");
    KRPanelLayout::setLayoutForType("Lines", linesPanelLayout);
    KRPanelLayout::setLayoutForType("Multiple Lines", multipleLinesPanelLayout);
    KRPanelLayout::setLayoutForType("Connection", connectionPanelLayout);
}
