// The layout descriptions of the drawing kinds, in an open row: a governing
// setting changed through its controller shows the lines its new value
// uses and hides those it does not, while the lines every value uses stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRColumnRowsView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesSingleLine.h"
#include "app/Graphs/Commands/Region/KRRegionCommand_SingleMask.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace panel_layout_kinds_test {

using Set = std::function<void(DataDrawingCommand&, AmbrelDocument&)>;

// A menu's choice as the user makes it: by tag, undo recorded.
Set menu(const std::string& name, int32_t tag) {
    return [name, tag](DataDrawingCommand& command, AmbrelDocument&) {
        auto* input = dynamic_cast<KRMenuInputController*>(command.objectWithName(name));
        ASSERT_TRUE(input) << name;
        input->setTagRecordUndo(tag, true);
    };
}

// A fill's kind, chosen from its own menu.
Set fillKind(int32_t tag, const std::string& name = "Fill") {
    return [tag, name](DataDrawingCommand& command, AmbrelDocument&) {
        auto* fill = dynamic_cast<KRFillStyleInputController*>(command.objectWithName(name));
        ASSERT_TRUE(fill) << name;
        fill->fillStyle().setTagRecordUndo(tag, true);
    };
}

// A section of the panel opened as by its triangle.
Set opened(const std::string& section) {
    return [section](DataDrawingCommand& command, AmbrelDocument&) { command.setPanelSectionOpen(section, true); };
}

Set check(const std::string& name, bool on) {
    return [name, on](DataDrawingCommand& command, AmbrelDocument&) {
        auto* input = dynamic_cast<KRButtonInputController*>(command.objectWithName(name));
        ASSERT_TRUE(input) << name;
        input->setSelectionRecordUndo(on, true);
    };
}

// The table's number column "Numbers" chosen in a column selector.
Set numbersIn(const std::string& name) {
    return [name](DataDrawingCommand& command, AmbrelDocument& doc) {
        auto* input = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(name));
        ASSERT_TRUE(input) << name;
        input->setSelectedColumn(doc.dataTable().columnWithName("Numbers"));
        ASSERT_TRUE(input->somethingSelected()) << name;
    };
}

// A split x axis added by the canvas's button, and the last step undone.
Set splitAxis() {
    return [](DataDrawingCommand& command, AmbrelDocument&) {
        auto* canvas = dynamic_cast<KRCanvasSettingsGraph*>(&command);
        ASSERT_TRUE(canvas);
        canvas->addXAxis();
        ASSERT_TRUE(canvas->hasSplitAxis());
    };
}

// A line style's kind, "No Line" (1) or a drawn line, chosen from its menu.
Set lineKind(int32_t tag, const std::string& name = "Line Style") {
    return [tag, name](DataDrawingCommand& command, AmbrelDocument&) {
        auto* line = dynamic_cast<KRLineStyleInputController*>(command.objectWithName(name));
        ASSERT_TRUE(line) << name;
        line->setTagRecordUndo(tag, true);
    };
}

// A second row of bars added, as the row's Add Bar button does.
Set anotherBar() {
    return [](DataDrawingCommand& command, AmbrelDocument&) {
        auto* bars = dynamic_cast<KRSimpleBarsCommand*>(&command);
        ASSERT_TRUE(bars);
        bars->addNewBar();
    };
}

// A colour-ramp variable added to the document and chosen in a variable selector.
Set rampVariableIn(const std::string& name) {
    return [name](DataDrawingCommand& command, AmbrelDocument& doc) {
        auto* input = dynamic_cast<KRVariableSelectorController*>(command.objectWithName(name));
        ASSERT_TRUE(input) << name;
        KRVariableLink* ramp = doc.addNewSchemeOfTypeToEnd(KRColorRampVariable::kType);
        ASSERT_TRUE(ramp);
        input->setVariable(ramp);
        ASSERT_TRUE(input->somethingSelected()) << name;
    };
}

Set undo() {
    return [](DataDrawingCommand&, AmbrelDocument& doc) { doc.undoManager()->undo(); };
}

struct Case {
    const char* title;
    // The Commands menu's action adding the command, or the type of one of
    // the graph's own rows ("Style Settings", "Canvas Settings").
    const char* action;
    // Choices made before the one looked at.
    std::vector<Set> before;
    Set change;
    // Lines shown before the change and gone after it, and the reverse.
    std::vector<std::string> goes, comes;
    // Lines shown before and after.
    std::vector<std::string> stays;
};

void visitViews(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) visitViews(*sub, visit);
}

struct PanelLayoutKinds : command_base_test::OpenCommandFixture {
    PanelLayoutKinds() { numbers(*doc, "Numbers", {"1", "2", "3"}); }
    // The command added by the action, or the graph's own row of that type, opened.
    std::shared_ptr<DataDrawingCommand> open(const std::string& action) {
        for (const auto& command : graph->listOfAllCommands())
            if (command->type() == action) {
                command->containingListView();
                command->setOpen(true);
                return command;
            }
        return add(action);
    }
    // The names of the settings whose lines are in the open row, on any tab's
    // page, by their lines' titles ("intervalEndCap" titled "Interval End Cap",
    // or as the layout titles it).
    std::set<std::string> lines(DataDrawingCommand& command) { return lines(command, *command.rowView()->viewToToggle()); }
    // The same, of the lines inside one view of the row (a tab's page).
    std::set<std::string> lines(DataDrawingCommand& command, platform::View& inside) {
        std::map<std::string, std::string> byTitle;
        std::set<std::string> shared;
        const std::vector<std::string> all = command.objectNames();
        for (const std::string& name : all) {
            // The title the row gives the line (the layout's, or the kind's own for a misnamed key).
            const std::string title = command.settingLineTitle(name);
            if (!byTitle.emplace(title, name).second) shared.insert(title);
        }
        // The lines of a style's parts (a line style's colour and width) by their titles.
        std::set<std::string> known(all.begin(), all.end());
        for (const std::string& name : all)
            for (const auto& part : command.settingPartLines(name))
                if (known.insert(part.first).second && !byTitle.emplace(part.first, part.first).second)
                    shared.insert(part.first);
        // A title several lines share ("Display" on each page of a layer) tells none of them.
        for (const std::string& title : shared) byTitle.erase(title);
        // The extra axis titles its misspelled stored key as it is meant.
        byTitle["Reciprocal Scale"] = "Reciprocal Sale";
        std::set<std::string> names;
        visitViews(inside, [&](platform::View& view) {
            auto* label = dynamic_cast<platform::TextField*>(&view);
            // A control read out by its setting's name.
            const bool isTitle = label && !label->isEditable();
            if (!isTitle && known.count(view.accessibilityLabel())) names.insert(view.accessibilityLabel());
            if (!label || label->isEditable()) return;
            if (const auto found = byTitle.find(label->stringValue()); found != byTitle.end()) names.insert(found->second);
        });
        return names;
    }
    // The case's choices made in its command's open row: the lines its change
    // takes away, brings and keeps, and the lines shown as the layout says.
    void follows(const Case& c) {
        SCOPED_TRACE(c.title);
        std::shared_ptr<DataDrawingCommand> command = open(c.action);
        ASSERT_TRUE(command && command->panelLayout());
        for (const Set& set : c.before) set(*command, *doc);
        platform::RunLoop::main().drain();
        const std::set<std::string> before = lines(*command);
        EXPECT_EQ(notAsDescribed(*command, before), std::vector<std::string>{});
        c.change(*command, *doc);
        // The lines are laid out again once the run loop turns.
        platform::RunLoop::main().drain();
        const std::set<std::string> after = lines(*command);
        EXPECT_EQ(notAsDescribed(*command, after), std::vector<std::string>{});
        for (const std::string& name : c.goes) {
            EXPECT_TRUE(before.count(name)) << name << " before";
            EXPECT_FALSE(after.count(name)) << name << " after";
        }
        for (const std::string& name : c.comes) {
            EXPECT_FALSE(before.count(name)) << name << " before";
            EXPECT_TRUE(after.count(name)) << name << " after";
        }
        for (const std::string& name : c.stays) EXPECT_TRUE(before.count(name) && after.count(name)) << name;
    }
    // The settings whose lines are shown, or not, other than the description
    // says for the values now.
    std::vector<std::string> notAsDescribed(DataDrawingCommand& command, const std::set<std::string>& shown) {
        const KRPanelLayout& layout = *command.panelLayout();
        std::set<std::string> described;
        for (const KRSettingGroup& group :
             layout.shownGroups([&](const std::string& name) { return command.governingValues(name); }))
            described.insert(group.names.begin(), group.names.end());
        std::vector<std::string> wrong;
        // A setting the description does not name keeps its line (those the
        // kind shows outside its panel aside).
        const std::vector<std::string> inPanel = command.panelSettingNames();
        // A line the kind keeps out for now (an axis choice with nothing to choose) shows nowhere.
        for (const std::string& name : command.settingLineNames())
            if (command.settingLineKeptOut(name))
                EXPECT_FALSE(shown.count(name)) << name;
            else if (std::find(inPanel.begin(), inPanel.end(), name) != inPanel.end())
                if (layout.namedSettings().count(name) ? described.count(name) != shown.count(name) : !shown.count(name))
                    wrong.push_back(name);
        return wrong;
    }
};

TEST_F(PanelLayoutKinds, AGoverningChoiceShowsTheLinesItUses) {
    const Case cases[] = {
        {"scatter: error bars drawn", "addScatter:", {}, menu("Error Style", 2), {},
         {"Negative X Error", "Positive Y Error", "Error Color", "Error Bar Size"}, {"Error Style", "Point Style"}},
        {"scatter: a solid marker takes no fill and no border", "addScatter:", {}, menu("Point Style", 3),
         {"Point Fill Color", "Point Line Width"}, {}, {"Point Style", "Point Size", "Point Color"}},
        {"scatter: sizes from a column", "addScatter:", {}, numbersIn("Point Size Column"), {"Point Size"},
         {"Point Size Scale", "Point Size Type"}, {"Point Size Column", "Point Style"}},
        {"scatter: a filled label background", "addScatter:", {}, menu("Label Background Type", 3), {},
         {"Label Background"}, {"Label Background Type", "Labels", "Constant Label"}},
        {"scatter: outlined labels", "addScatter:", {}, menu("Label Background Type", 2), {},
         {"Label Border Width", "Label Border Color"}, {"Label Background Type"}},
        {"scatter: a label column replaces the constant label", "addScatter:", {}, numbersIn("Labels"),
         {"Constant Label"}, {}, {"Labels", "Label Font"}},
        {"plot: a marker drawn", "addPlot:", {}, menu("Point Style", 2), {},
         {"Point Size", "Point Fill Color", "Sparsify Points"}, {"Point Style", "Line Style"}},
        {"plot: a solid marker takes no fill", "addPlot:", {menu("Point Style", 2)}, menu("Point Style", 3),
         {"Point Fill Color"}, {}, {"Point Size", "Point Style"}},
        {"plot: no marker again", "addPlot:", {menu("Point Style", 2), menu("Sparsify Points", 2)},
         menu("Point Style", 1), {"Point Size", "Point Fill Color", "Sparsify Points", "Sparsify Points Stride"}, {},
         {"Point Style", "Line Join"}},
        {"plot: every n-th point", "addPlot:", {menu("Point Style", 2)}, menu("Sparsify Points", 2), {},
         {"Sparsify Points Stride"}, {"Sparsify Points"}},
        {"plot: smooth connections", "addPlot:", {}, menu("Connections", 2), {}, {"Spline Type"},
         {"Connections", "Connection Type"}},
        {"plot: steps", "addPlot:", {menu("Connections", 2)}, menu("Connections", 3), {"Spline Type"}, {"Step Type"},
         {"Connections"}},
        {"plot: error ranges kept", "addPlot:", {}, menu("Error Style", 10), {},
         {"Negative Y Error", "Error Bar Size"}, {"Error Style"}},
        {"plot: filled across to a column", "addPlot:", {}, menu("Fill Method", 11), {"Between", "Between Which Axis"},
         {"Between X"}, {"Fill", "Fill Method"}},
        {"plots: steps", "addPlots:", {}, menu("Connections", 3), {}, {"Step Type"}, {"Connections", "Drawing Order"}},
        {"plots: smooth rows", "addPlots:", {menu("Connections", 3)}, menu("Connections", 2), {"Step Type"},
         {"Spline Type"}, {"Connections"}},
        {"plots: rows drawn without offsets", "addPlots:", {}, menu("Plot Type", 3), {"X Offset", "Y Offset"}, {},
         {"Plot Type", "Locations"}},
        {"plots: a fill of one colour", "addPlots:", {}, menu("Fill", 2), {}, {"First Color"}, {"Fill"}},
        {"plots: a fill between two colours", "addPlots:", {menu("Fill", 2)}, menu("Fill", 5), {}, {"Second Color"},
         {"Fill", "First Color"}},
        {"nd fit: a data marker that takes a fill", "addNDFitBars:", {}, menu("Data Point Style", 2), {},
         {"Data Point Fill"}, {"Data Point Size", "Fit Point Fill"}},
        {"nd fit: no fit marker", "addNDFitBars:", {}, menu("Fit Point Style", 1), {"Fit Point Size", "Fit Point Fill"},
         {}, {"Fit Point Style", "Data Point Size"}},
        {"anchored image: at a coordinate", "addAnchoredImage:", {}, menu("Position", 2),
         {"Inside Anchor", "Inside Offset"}, {"Coordinate Anchor", "Coordinate Anchor XY", "X Alignment", "Y Alignment"},
         {"Position", "Graphic Type"}},
        {"anchored image: a coordinate anchor at x", "addAnchoredImage:", {menu("Position", 2)},
         menu("Coordinate Anchor", 2), {"Coordinate Anchor XY"}, {"Coordinate Anchor X", "Coordinate Anchor Y Offset"},
         {"Coordinate Anchor", "X Alignment"}},
        {"anchored image: on the x axis at a value", "addAnchoredImage:", {menu("Position", 7)},
         menu("X Axis Anchor", 4), {"X Axis X Offset"}, {"X Axis X Value"}, {"X Axis Anchor", "X Axis Y Offset"}},
        {"anchored image: aligned at its own anchor", "addAnchoredImage:", {menu("Position", 7)},
         menu("X Alignment", 10), {}, {"X Anchor"}, {"X Alignment", "Y Alignment"}},
        {"anchored image: a QR code", "addAnchoredImage:", {}, menu("Graphic Type", 3), {}, {"QR Text", "QR Color"},
         {"Graphic Type", "Position"}},
        {"bars: stairs have no widths", "addBars:", {}, menu("Bar Type", 2),
         {"Width", "Width Value", "Spaced Bar Width", "Bar Offset"}, {}, {"Bar Type", "Values", "Position"}},
        {"bars: start values from a column", "addBars:", {}, numbersIn("From Values"), {"From Value"}, {},
         {"From Values"}},
        {"bars: error bars drawn", "addBars:", {}, menu("Error Style", 2), {}, {"Error Color", "Error Bar Size"},
         {"Error Style", "Error Type", "Positive Error"}},
        {"bars: the low side from its own column", "addBars:", {menu("Error Style", 2)}, menu("Error Type", 2), {},
         {"Negative Error"}, {"Positive Error"}},
        {"bars: colours by a scheme", "addBars:", {}, fillKind(100), {}, {"Color From", "Color Scheme"},
         {"Fill"}},
        {"bars: colours by sign", "addBars:", {fillKind(100)}, fillKind(101), {"Color From", "Color Scheme"},
         {"Negative Color", "Positive Color"}, {"Fill"}},
        {"pie: one colour", "addPie:", {}, menu("Fill Option", 2), {"Solid Color 1", "Solid Color 24"},
         {"Single Color"}, {"Fill Option", "Line Style"}},
        {"pie: a colour scheme", "addPie:", {}, menu("Fill Option", 3), {}, {"Fill Variable", "Fill Scheme"},
         {"Solid Color 1"}},
        {"pie: labels with percentages", "addPie:", {}, menu("Display Option", 8), {},
         {"Labels", "Label Formatter", "Display Digits for %"}, {"Display Option", "Name", "Default Offset"}},
        {"pie: no labels", "addPie:", {}, menu("Display Option", 1), {"Default Offset"}, {},
         {"Display Option", "Label Font"}},
        {"pie: a clicked slice's label to a variable", "addPie:", {}, check("Overwrite With Label", true), {},
         {"Labels"}, {"Display Option"}},
        {"pie: centred at a coordinate", "addPie:", {}, menu("Anchor Option", 3),
         {"Anchor Offset", "Anchor Offset Coordinate"}, {"Anchor Coordinate"}, {"Anchor Option"}},
        {"pie: a specified start", "addPie:", {}, menu("Start Option", 10), {}, {"Start Value"}, {"Start Option"}},
        {"label: the text at the tip draws no arrow", "addLabel:", {}, menu("End Type", 1),
         {"Offset", "Line Style", "Arrow Style", "Arrow Color", "Arrow Size"}, {}, {"End Type", "Anchor", "Label"}},
        {"label: the text at a corner", "addLabel:", {}, menu("End Type", 11), {"Offset"}, {"Corner Offset"},
         {"Arrow Color", "Anchor"}},
        {"label: a position along the x axis", "addLabel:", {}, menu("Arrow Location", 4), {"Anchor", "Offset"},
         {"Arrow X - X pos", "Arrow X - Y pos", "Arrow X - Offset"}, {"Arrow Location", "End Type", "Arrow Color"}},
        {"label: a head of a given size", "addLabel:", {}, menu("Arrow Type", 10), {}, {"Arrowhead Size"},
         {"Arrow Type"}},
        {"label: an outline around the letters", "addLabel:", {}, menu("Background Options", 3), {},
         {"Outline Color", "Outline Width"}, {"Background Options", "Font Style"}},
        {"label: a specified rotation", "addLabel:", {}, menu("Rotation", 10), {}, {"Specified Rotation"},
         {"Rotation"}},
        {"box: points", "addBox:", {}, menu("Box Type", 4), {"Whisker Bars", "Number Format", "Draw Outliers"},
         {"Point Type", "Fill Color Variable"}, {"Box Type", "Point Size", "Line Color", "Values"}},
        {"box: a violin", "addBox:", {}, menu("Box Type", 5), {"Whisker Bars", "Point Size"},
         {"Kernel Width", "Violin PDF Max"}, {"Box Type", "Line Width", "Line Color"}},
        {"box: an interval without its middle point", "addBox:", {menu("Box Type", 11)},
         menu("intervalPoint Option", 3), {"intervalPoint", "Point Size", "Line Width", "Line Color"}, {},
         {"intervalMethod", "intervalLine", "intervalPoint Option"}},
        {"box: whiskers to the percentiles", "addBox:", {}, menu("Whisker Bars", 3), {"Draw Outliers"},
         {"Whisker Locations"}, {"Whisker Bars"}},
        {"extra axis: temperatures converted", "addExtraAxis:", {}, menu("Unit Conversion", 3), {},
         {"Graph Temperature", "Axis Temperature"}, {"Unit Conversion", "Axis Range"}},
        {"extra axis: set off from the titles", "addExtraAxis:", {menu("Axis Location", 1)}, menu("Axis Location", 2),
         {"Position Inside"},
         {"Title Offset"}, {"Axis Location"}},
        {"extra axis: a y axis", "addExtraAxis:", {menu("Axis Type", 1)}, menu("Axis Type", 2), {"X Label Height", "X Room For Ticks"},
         {"Y Label Width", "Y Room For Ticks"}, {"Axis Type", "Prefix"}},
        {"extra axis: specified ticks", "addExtraAxis:", {}, menu("Ticks Choice", 3), {"Automatic Format"},
         {"Major Ticks Values", "Minor Ticks Values"}, {"Ticks Choice", "Exclude Numbers"}},
        {"extra axis: uniform ticks on an x axis", "addExtraAxis:", {menu("Axis Type", 1)}, menu("Ticks Choice", 2), {},
         {"Ticks Stride", "Ticks Between"}, {"Automatic Format"}},
        {"extra axis: numbers on a background", "addExtraAxis:", {}, check("Draw Background", true), {},
         {"Background Color"}, {"Draw Background"}},
        {"simple bars: no outline, no outline's width and colour", "addSimpleBars:", {}, lineKind(1),
         {"Line Width", "Line Color"}, {}, {"Line Style", "Style"}},
        {"simple bars: patterns draw their lines without an outline", "addSimpleBars:", {lineKind(1)},
         menu("Style", 20), {}, {"Line Width", "Line Color"}, {"Line Style"}},
        {"simple bars: a second row of bars makes room between them", "addSimpleBars:", {}, anotherBar(), {},
         {"Between Bars"}, {"Combined Width", "Bar Type"}},
        {"simple bars: stacked areas have no room between them", "addSimpleBars:", {anotherBar()}, menu("Bar Type", 3),
         {"Between Bars"}, {}, {"Combined Width"}},
        {"simple bars: patterns", "addSimpleBars:", {}, menu("Style", 20), {"Solid Color 1", "Solid Color 24"},
         {"Pattern Size", "Pattern Line Color", "Pattern Background 6", "Pattern Type 6"}, {"Style", "Line Color"}},
        {"simple bars: noise scatters the solid colours", "addSimpleBars:", {}, menu("Style", 30), {},
         {"Noise Size"}, {"Solid Color 1", "Style"}},
        {"simple bars: gradients", "addSimpleBars:", {}, menu("Style", 10), {"Solid Color 1"},
         {"Start Gradient Color", "Gradient Color 12"}, {"Style"}},
        {"range: x bands from columns", "addRange:", {}, menu("X Type", 4), {"Xmin Xmax"}, {"X Start", "X End", "Mask"},
         {"X Type", "Y Type", "Fill"}},
        {"range: calendar bands in y", "addRange:", {}, menu("Y Type", 5), {},
         {"Y Date Range Type", "Y Date Range Even/Odd"}, {"Y Type", "Xmin Xmax"}},
        {"range: bands coloured by their rows", "addRange:", {}, fillKind(100), {}, {"Color From", "Color Scheme"},
         {"Fill"}},
        {"range: x bands everywhere reach over the y numbers", "addRange:", {}, menu("X Type", 1), {},
         {"Overlap Y Numbers"}, {"Overlap X Numbers", "Draw Below Grid"}},
        {"range: y bands no longer over the x numbers", "addRange:", {}, menu("Y Type", 2), {"Overlap X Numbers"},
         {}, {"Exclude from Range"}},
        {"region: a rounded rectangle", "addRegion:", {}, menu("Region Type", 3), {}, {"Rounding Radius"},
         {"Region Type", "X Range", "Label"}},
        {"region: a tilted ellipse", "addRegion:", {menu("Region Type", 3)}, menu("Region Type", 4),
         {"Rounding Radius"}, {"Ellipse Rotation"}, {"Region Type"}},
        // A new legend may start right of the plot when the data leave it no corner: these start inside.
        {"legend: below the x axis", "addLegend:", {menu("Graph Position", 1)}, menu("Graph Position", 2), {"Position", "Offset"},
         {"Horizontal Position", "Horizontal X Offset", "Horizontal Y Offset"}, {"Graph Position", "Width"}},
        {"legend: right of the plot", "addLegend:", {menu("Graph Position", 1)}, menu("Graph Position", 4), {"Offset"},
         {"Vertical Position", "Vertical Y Offset"}, {"Graph Position"}},
        {"legend: an exact line spacing", "addLegend:", {}, menu("Line Spacing", 4), {}, {"Line Spacing Pixels"},
         {"Line Spacing", "Font Style"}},
        {"scalar field: a uniform grid", "addScalarField:", {opened("Coloring")}, menu("Layout", 6), {"X", "Y", "X Order", "Mask"},
         {"Uniform Origin", "Uniform Size", "Unifor Step", "Col Vs Row"}, {"Layout", "Value", "Ramp"}},
        {"scalar field: lists sized by the uniform size", "addScalarField:", {menu("Layout", 7)},
         menu("XY List Type", 2), {}, {"Uniform Size"}, {"X List", "Y List", "XY List Type", "Col Vs Row"}},
        {"scalar field: contours drawn", "addScalarField:", {opened("Contouring"), opened("Coloring")},
         check("Include Contouring", true), {},
         {"Contour Value Option", "Contour Line Style", "Contour Draw Values Text Option"},
         {"Include Contouring", "Include Coloring"}},
        {"scalar field: contour labels on every n-th contour", "addScalarField:",
         {opened("Contouring"), check("Include Contouring", true)}, menu("Contour Draw Values Text Option", 3), {},
         {"Contour Draw Values Text Stride", "Contour Font", "Contour Value Formatter"}, {"Contour Line Style"}},
        {"scalar field: levels from a list", "addScalarField:", {opened("Contouring"), check("Include Contouring", true)},
         menu("Contour Value Option", 2), {}, {"Contour Values List"}, {"Contour Value Option"}},
        {"scalar field: node values drawn", "addScalarField:", {opened("Values")}, check("Include Values", true), {},
         {"Values Font", "Value Formatter Option", "Value Border Color"}, {"Include Values"}},
        {"scalar field: no colour image", "addScalarField:", {opened("Coloring")}, check("Include Coloring", false),
         {"Display Coloring"}, {}, {"Include Coloring", "Ramp", "Predefined Ramp"}},
        {"box: locations from a number column", "addBox:", {}, numbersIn("Locations"), {"Location"},
         {"Bin Type"}, {"Locations", "Offset for Bins"}},
        {"style sheet: a frame set off from the axes", "Style Settings", {}, menu("Box Style", 3), {},
         {"Box Style Offset"}, {"Box Style", "Tick Size", "Grid X and/or Y"}},
        {"style sheet: a frame without lines keeps its offset", "Style Settings", {menu("Box Style", 3)},
         menu("Box Style", 5), {}, {}, {"Box Style", "Box Style Offset"}},
        {"style sheet: the frame's offset given", "Style Settings", {menu("Box Style", 3)},
         menu("Box Style Offset", 10), {}, {"Box Style Offset Specified"}, {"Box Style Offset"}},
        {"style sheet: a frame around the graph has no offset", "Style Settings",
         {menu("Box Style", 3), menu("Box Style Offset", 10)}, menu("Box Style", 1),
         {"Box Style Offset", "Box Style Offset Specified"}, {}, {"Box Style"}},
        {"style sheet: no tick marks, no tick details", "Style Settings", {menu("Tick Placement", 3)},
         menu("Tick Placement", 1),
         {"Tick Size", "Draw Minor Tick Marks", "Draw Mirrored Tick Marks", "Draw If No Grid"}, {},
         {"Tick Placement", "Grid X and/or Y"}},
        {"canvas: a background to export", "Canvas Settings", {}, fillKind(2, "Background"), {},
         {"Export Background"}, {"Background", "Axis Background"}},
        {"canvas: the background taken out again", "Canvas Settings", {fillKind(7, "Background")},
         fillKind(1, "Background"), {"Export Background"}, {}, {"Background"}},
        {"canvas: a size of its own", "Canvas Settings", {}, menu("Drawing Size Method", 2), {}, {"Drawing Size"},
         {"Drawing Size Method", "Drawing Magnification"}},
        {"canvas: the space under the title given", "Canvas Settings", {}, menu("Below Title", 10), {},
         {"Below Title Exactly"}, {"Below Title", "Title"}},
        // The stacking of split axes, only while there is one (the undone one first: the cases share the graph).
        {"canvas: the split axis undone", "Canvas Settings", {splitAxis()}, undo(), {"Stacking Choice"}, {},
         {"Drawing Size Method"}},
        {"canvas: a split axis added", "Canvas Settings", {}, splitAxis(), {}, {"Stacking Choice"},
         {"Drawing Size Method", "Drawing Magnification"}},
    };
    // The graph's own rows are the same commands from case to case: a case
    // sets what it starts from.
    for (const Case& c : cases) follows(c);
}

// The points' marker settings only while markers are drawn. A line style's
// colour and width where the kind uses them: a plot's while it
// draws a line, or markers (in the line's colour, with its width for those
// with a border); the straight lines' colour unless a column and a method
// colour them (their colour column takes the "Line Color" title).
TEST_F(PanelLayoutKinds, ALineStylesColourAndWidthShowWhereTheyAreUsed) {
    const Set colouredByScheme = [](DataDrawingCommand& command, AmbrelDocument& doc) {
        numbersIn("Line Color")(command, doc);
        auto* method = dynamic_cast<KRVariableSelectorController*>(command.objectWithName("Line Color Method"));
        ASSERT_TRUE(method);
        auto scheme = KRColorScheme::createColorSchemeFor(&doc);
        doc.addVariableAfter(scheme, nullptr);
        method->setVariableRecordUndo(scheme.get(), true);
        ASSERT_TRUE(method->variable());
    };
    const Case cases[] = {
        {"scatter: no markers, no marker size, colours or border", "addScatter:", {}, menu("Point Style", 1),
         {"Point Size", "Point Color", "Point Line Width"}, {}, {"Point Style", "Point Style Variable", "Labels"}},
        {"scatter: markers again", "addScatter:", {menu("Point Style", 1)}, menu("Point Style", 2), {},
         {"Point Size", "Point Color", "Point Line Width", "Point Fill Color"}, {"Point Style"}},
        {"plot: neither line nor marker", "addPlot:", {}, lineKind(1), {"Line Color", "Line Width"}, {},
         {"Line Style", "Line Join"}},
        {"plot: a solid marker takes the colour, not the width", "addPlot:", {lineKind(1)}, menu("Point Style", 3), {},
         {"Line Color"}, {"Line Style"}},
        {"plot: a bordered marker takes the width too", "addPlot:", {lineKind(1), menu("Point Style", 3)},
         menu("Point Style", 2), {}, {"Line Width"}, {"Line Color"}},
        {"plot: a line drawn again", "addPlot:", {lineKind(1)}, lineKind(2), {}, {"Line Color", "Line Width"},
         {"Line Style"}},
        {"lines: the line style's colour beside the colour column", "addLines:", {}, menu("Extent", 3), {}, {},
         {"Line Style", "Line Style Color", "Line Color", "Line Width"}},
        {"lines: coloured by a column and a scheme", "addLines:", {}, colouredByScheme, {"Line Style Color"}, {},
         {"Line Style", "Line Color", "Line Color Method"}},
    };
    for (const Case& c : cases) follows(c);
}

// The box's statistics under its data's lines: a row per statistic with its
// value, the line as tall as its rows, and taller once percentages add theirs.
TEST_F(PanelLayoutKinds, TheBoxShowsItsStatisticsUnderItsLines) {
    std::shared_ptr<DataDrawingCommand> command = open("addBox:");
    auto* box = dynamic_cast<KRBoxCommand*>(command.get());
    ASSERT_TRUE(box);
    numbersIn("Values")(*command, *doc);
    box->updateCacheXLinearYLinear(true, true);
    platform::RunLoop::main().drain();
    const auto table = [&]() -> platform::View* {
        platform::View* found = nullptr;
        visitViews(*command->rowView()->viewToToggle(), [&](platform::View& view) {
            if (view.accessibilityLabel() == KRBoxCommand::kStatisticsLine) found = &view;
        });
        return found;
    };
    ASSERT_TRUE(table());
    // Inside the row's edges: its white ground would hide the row's frame.
    ASSERT_TRUE(table()->superview());
    const platform::GraphicsRect inLine = table()->frame();
    EXPECT_GE(inLine.x, 4);
    EXPECT_LE(inLine.x + inLine.width, table()->superview()->width() - 4);
    EXPECT_GT(inLine.width, table()->superview()->width() / 2);
    const auto rows = box->statisticsRows();
    ASSERT_GE(rows.size(), 9u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::pair<std::string, std::string>("Median", "2")), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::pair<std::string, std::string>("Maximum", "3")), 1);
    const double before = table()->height();
    EXPECT_GE(before, double(rows.size()) * KRTextRowsView::kRowHeight);
    // Two percentages: two rows more, and the line grows with them.
    auto* percentages = command->objectWithName("Percentages");
    ASSERT_TRUE(percentages);
    dynamic_cast<KRNumberListInputController&>(*percentages).setStringValueRecordUndo("10%, 90%", true);
    box->updateViewIfNeeded();
    platform::RunLoop::main().drain();
    EXPECT_EQ(box->statisticsRows().size(), rows.size() + 2);
    ASSERT_TRUE(table());
    EXPECT_GE(table()->height(), before + 2 * KRTextRowsView::kRowHeight);
    // Its chosen rows copied as "statistic<TAB>value" lines.
    auto* list = dynamic_cast<KRTextRowsView*>(table());
    ASSERT_TRUE(list);
    const auto all = box->statisticsRows();
    const auto median = std::find(all.begin(), all.end(), std::pair<std::string, std::string>("Median", "2"));
    ASSERT_NE(median, all.end());
    list->selectRow(int64_t(median - all.begin()));
    ASSERT_TRUE(list->copy());
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType), "Median\t2\n");
}

// The box's full statistics table under the short one: a row per group,
// the groups' categories first, then the fixed statistics and a column per
// percentage; inside the row's frame however wide its columns are, and its
// chosen rows copied as the table's columns.
TEST_F(PanelLayoutKinds, TheBoxShowsEveryGroupsStatisticsInItsFullTable) {
    numbers(*doc, "Values", {"1", "2", "3", "4", "5", "100", "10", "20", "30"});
    texts(*doc, "Kind", {"a", "a", "a", "a", "a", "a", "b", "b", "b"});
    std::shared_ptr<DataDrawingCommand> command = open("addBox:");
    auto* box = dynamic_cast<KRBoxCommand*>(command.get());
    ASSERT_TRUE(box);
    for (auto [setting, column] : {std::pair{"Values", "Values"}, std::pair{"Locations", "Kind"}}) {
        auto* input = dynamic_cast<KRColumnSelectorController*>(command->objectWithName(setting));
        ASSERT_TRUE(input) << setting;
        input->setSelectedColumn(doc->dataTable().columnWithName(column));
    }
    box->updateCacheXLinearYLinear(true, true);
    platform::RunLoop::main().drain();
    KRColumnRowsView* table = box->groupStatisticsView();
    ASSERT_TRUE(table);
    // Inside its line, and its line inside the row, though its columns are wider.
    auto* scroller = dynamic_cast<platform::ScrollView*>(table->superview() ? table->superview()->superview() : nullptr);
    ASSERT_TRUE(scroller && scroller->superview());
    KRCommandView* row = command->rowView();
    ASSERT_TRUE(row);
    const platform::GraphicsRect inRow = scroller->convertRectToView(scroller->bounds(), row);
    EXPECT_GE(inRow.x, 4);
    EXPECT_LE(inRow.x + inRow.width, row->width() - 4);
    EXPECT_GT(table->contentWidth(), inRow.width);
    EXPECT_GE(scroller->height(), 3 * KRColumnRowsView::kRowHeight) << "the titles and two rows do not show";

    auto titles = [&] {
        std::vector<std::string> shown;
        for (const KRColumnRowsView::Column& column : table->columns()) shown.push_back(column.title);
        return shown;
    };
    auto cell = [&](const std::string& title, int64_t r) {
        const std::vector<std::string> all = titles();
        const auto at = std::find(all.begin(), all.end(), title);
        return at == all.end() ? std::string("(no column)") : table->shownText(size_t(at - all.begin()), r);
    };
    const std::vector<std::string> fixed{"Category", "#",       "Minimum", "1st Quartile", "Median",
                                         "Mean",     "3rd Quartile", "Maximum", "IQR"};
    ASSERT_EQ(table->numberOfRows(), 2);
    EXPECT_EQ(titles(), fixed);
    struct Expected {
        const char* title;
        const char* a;
        const char* b;
    };
    for (const Expected& e : {Expected{"Category", "a", "b"}, Expected{"#", "6", "3"}, Expected{"Minimum", "1", "10"},
                              Expected{"Median", "3.5", "20"}, Expected{"Maximum", "100", "30"},
                              Expected{"1st Quartile", "2", "15"}, Expected{"IQR", "3", "10"}}) {
        EXPECT_EQ(cell(e.title, 0), e.a) << e.title;
        EXPECT_EQ(cell(e.title, 1), e.b) << e.title;
    }

    // The columns follow the percentages: one more each, the last one gone with its percentage.
    auto* percentages = dynamic_cast<KRNumberListInputController*>(command->objectWithName("Percentages"));
    ASSERT_TRUE(percentages);
    struct Step {
        const char* typed;
        std::vector<std::string> added;
    };
    for (const Step& step : {Step{"50%", {"50%"}}, Step{"10%, 90%", {"10%", "90%"}}, Step{"10%", {"10%"}}, Step{"", {}}}) {
        SCOPED_TRACE(step.typed);
        percentages->setStringValueRecordUndo(step.typed, true);
        box->updateViewIfNeeded();
        platform::RunLoop::main().drain();
        std::vector<std::string> wanted = fixed;
        wanted.insert(wanted.end(), step.added.begin(), step.added.end());
        EXPECT_EQ(titles(), wanted);
    }
    percentages->setStringValueRecordUndo("10%, 90%", true);
    box->updateViewIfNeeded();
    platform::RunLoop::main().drain();
    // Type 7 percentiles of 1, 2, 3, 4, 5, 100 and of 10, 20, 30.
    EXPECT_EQ(cell("10%", 0), "1.5");
    EXPECT_EQ(cell("90%", 0), "52.5");
    EXPECT_EQ(cell("90%", 1), "28");

    // The chosen row alone, with the columns' titles; every row when none is chosen.
    auto copied = [&] {
        auto board = platform::Pasteboard::generalPasteboard();
        board->clearContents();
        EXPECT_TRUE(table->rows().copy());
        return board->stringForType(platform::Pasteboard::kStringType).value_or("(nothing)");
    };
    const std::string head = "Category\t#\tMinimum\t1st Quartile\tMedian\tMean\t3rd Quartile\tMaximum\tIQR\t10%\t90%\n";
    table->rows().selectRow(1);
    EXPECT_EQ(copied(), head + "b\t3\t10\t15\t20\t20\t25\t30\t10\t12\t28\n");
    table->rows().selectRow(std::nullopt);
    const std::string all = copied();
    EXPECT_EQ(all.substr(0, head.size()), head);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3);

    // Other values: the cells are read out anew (the table reloaded).
    auto readOut = [&](const std::string& label) {
        bool found = false;
        visitViews(*table, [&](platform::View& view) { found = found || view.accessibilityLabel() == label; });
        return found;
    };
    EXPECT_TRUE(readOut("Group Statistics 2,8: 30"));
    numbers(*doc, "More", {"1", "2", "3", "4", "5", "100", "10", "20", "60"});
    auto* values = dynamic_cast<KRColumnSelectorController*>(command->objectWithName("Values"));
    ASSERT_TRUE(values);
    values->setSelectedColumn(doc->dataTable().columnWithName("More"));
    box->updateCacheXLinearYLinear(true, true);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(readOut("Group Statistics 2,8: 60")) << table->shownText(7, 1);
    EXPECT_FALSE(readOut("Group Statistics 2,8: 30"));
}

}  // namespace panel_layout_kinds_test

namespace panel_layout_kinds_test {

// Every control of the open row by the name it is read out by: the lines
// of settings, and the lines of a setting's parts ("Fill Color" of "Fill").
std::set<std::string> readOut(DataDrawingCommand& command) {
    std::set<std::string> names;
    visitViews(*command.rowView()->viewToToggle(), [&](platform::View& view) {
        auto* label = dynamic_cast<platform::TextField*>(&view);
        if ((!label || label->isEditable()) && !view.accessibilityLabel().empty()) names.insert(view.accessibilityLabel());
    });
    return names;
}

// A style's two part lines after the style is set as given: whether each
// is read out in the open row (the style's own line always is).
std::pair<bool, bool> partsShownAfter(DataDrawingCommand& command, AmbrelDocument& doc, const Set& set,
                                      const char* style, const char* first, const char* second) {
    set(command, doc);
    platform::RunLoop::main().drain();
    const std::set<std::string> shown = readOut(command);
    EXPECT_TRUE(shown.count(style)) << style;
    return {shown.count(first) > 0, shown.count(second) > 0};
}

// The kinds whose placement, style or content picks their lines: each
// choice as a user makes it, the lines it brings and those it takes away.
TEST_F(PanelLayoutKinds, PlacementStyleAndContentChoicesShowTheirLines) {
    const Case cases[] = {
        {"bracket: from between two points across to two points up", "addBracket:", {}, menu("Position", 2),
         {"Starting Point", "Ending Point", "Horizontal Connector", "Horizontal Offset"},
         {"Starting Point Vertical", "Ending Point Vertical", "Vertical Connector", "Vertical Offset"},
         {"Position", "Bracket Type", "Label", "Line Color"}},
        {"bracket: above the plot", "addBracket:", {}, menu("Position", 5), {"Starting Point", "Horizontal Connector"},
         {"Axis Range", "Axis Offset", "Axis Width"}, {"Position", "Label Offset"}},
        {"bracket: from above to left of the plot", "addBracket:", {menu("Position", 5)}, menu("Position", 3),
         {"Axis Range"}, {"Axis Range Vertical"}, {"Axis Offset", "Axis Width"}},
        {"bracket: its bar at a y value", "addBracket:", {menu("Position", 1)}, menu("Horizontal Connector", 5),
         {"Horizontal Offset"}, {"Horizontal Coordinate"}, {"Horizontal Connector", "Starting Point"}},
        {"text: at a coordinate", "addMultipleLines:", {}, menu("Position", 30), {"Inside Anchor", "Inside Offset"},
         {"Inside Coordinate", "Inside Coordinate Alignment"}, {"Position", "Font Style", "Alignment"}},
        {"text: as the title", "addMultipleLines:", {}, menu("Position", 10), {"Inside Anchor"},
         {"Left/Right Anchor", "Left/Right X Offset", "Left/Right Y Offset"}, {"Position", "Background"}},
        {"text: the title at an x value", "addMultipleLines:", {menu("Position", 10)}, menu("Left/Right Anchor", 4), {},
         {"X Value"}, {"Left/Right Anchor", "Left/Right Y Offset"}},
        {"text: left of the plot, turned", "addMultipleLines:", {}, menu("Position", 14), {"Inside Offset"},
         {"Top/Bottom Anchor", "Top/Bottom X Offset", "Top/Bottom Y Offset"}, {"Position"}},
        {"text: an outline around the letters", "addMultipleLines:", {}, fillKind(100, "Background"), {},
         {"Offset Color", "Offset Width"}, {"Background", "Border Style"}},
        {"text: an exact box width", "addMultipleLines:", {}, menu("Box Width", 2), {}, {"Box Width Exactly"},
         {"Box Width"}},
        {"text: an exact line spacing", "addMultipleLines:", {}, menu("Line Spacing", 4), {}, {"Line Spacing Pixels"},
         {"Line Spacing"}},
        {"function: filled down to another function", "addFunction:", {}, fillKind(2), {}, {"Fill From Function"},
         {"Function", "Range", "Fill"}},
        {"lines: drawn from and to their ends", "addLines:", {}, menu("Extent", 3), {},
         {"From", "From Value", "To", "To Value"}, {"Extent", "Line Type", "Values"}},
        {"lines: across the axes again", "addLines:", {menu("Extent", 3)}, menu("Extent", 2),
         {"From", "From Value", "To", "To Value"}, {}, {"Extent"}},
        {"lines: starts from a column", "addLines:", {menu("Extent", 3)}, numbersIn("From"), {"From Value"}, {},
         {"From", "To", "To Value"}},
        {"lines: positions from a column", "addLines:", {}, numbersIn("Values"), {"Number List"}, {},
         {"Values", "Line Type"}},
        {"lines: labels from a column", "addLines:", {}, numbersIn("Label"), {"Single Label"}, {},
         {"Label", "Label Position", "Font Style"}},
        {"stock: bars with ticks fill no boxes", "addStock:", {}, menu("Drawing Type", 2),
         {"Fill Positive", "Fill Negative"}, {}, {"Drawing Type", "Line Color", "Low Value"}},
        {"stock: marks as wide as a value", "addStock:", {}, menu("Marker Width Type", 2), {},
         {"Marker Width", "Marker Size"}, {"Marker Width Type"}},
        {"stock: marks as wide as points", "addStock:", {menu("Marker Width Type", 2)}, menu("Marker Width Type", 3),
         {"Marker Width"}, {}, {"Marker Size"}},
        {"magnify: no axes in the box", "addZoom:", {}, check("Draw Axes", false), {"Axis Font"}, {},
         {"Draw Axes", "Grid Option", "Zoom Width"}},
        {"custom legend: below the plot", "addCustomLegend:", {menu("Graph Position", 1)}, menu("Graph Position", 2),
         {"Position", "Offset"}, {"Horizontal Position", "Horizontal X Offset"}, {"Graph Position", "Width"}},
        {"custom legend: an exact spacing", "addCustomLegend:", {}, menu("Line Spacing", 4), {},
         {"Line Spacing Pixels"}, {"Line Spacing"}},
        {"ramp legend: the numbers' room given exactly", "addColorRampLegend:", {}, menu("Tick space", 10), {},
         {"Exact Space"}, {"Tick space", "Position", "Thickness"}},
        {"ramp legend: engineering units", "addColorRampLegend:", {}, menu("Format", 3), {}, {"Engineering"},
         {"Format", "Font"}},
        {"ramp legend: thousands separators", "addColorRampLegend:", {menu("Format", 3)}, menu("Format", 4),
         {"Engineering"}, {"Thousands"}, {"Format"}},
        {"ramp legend: a ramp variable's ramp, no scalar field's", "addColorRampLegend:", {}, rampVariableIn("Input"),
         {"Drawing Command"}, {}, {"Input", "Position"}},
        {"anchored image: a QR code on a background", "addAnchoredImage:", {menu("Graphic Type", 3)},
         menu("QR Background", 2), {}, {"QR Background Color", "QR Border Size"}, {"QR Background", "QR Text"}},
        {"anchored image: a picture has a crop editor to magnify", "addAnchoredImage:", {menu("Graphic Type", 3)},
         menu("Graphic Type", 1), {"QR Text"}, {"Figure Scale"}, {"Graphic Type", "Scale"}},
        {"connection: a coordinate from a column", "addConnection:", {}, numbersIn("X1"), {"X1 value"},
         {"Mask", "Color From", "Color Scheme", "Line Width Variable"}, {"X1", "Y1 value", "Line Style"}},
        {"connection: the others' columns leave the panels on their page", "addConnection:",
         {numbersIn("X1")}, numbersIn("Y2"), {"Y2 value"}, {}, {"Mask", "Color From", "X2 value"}},
        {"connection: widths from a column, scaled", "addConnection:", {numbersIn("X1")},
         numbersIn("Line Width Variable"), {}, {"Line Width Scale"}, {"Line Width Variable", "Color From"}},
        {"connection: steps", "addConnection:", {}, menu("Line Type", 2),
         {"Straight Line Type", "Label Rotation"}, {"Step Line Type"}, {"Line Type", "Labels"}},
        {"connection: curves", "addConnection:", {}, menu("Line Type", 3), {"Straight Line Type"},
         {"Curved Line Type"}, {"Line Type"}},
        {"connection: labels in the middle", "addConnection:", {}, menu("Straight Line Type", 2),
         {"Label Rotation"}, {"Middle Offset", "Middle Gap Text Rotation"}, {"Straight Line Type"}},
        {"connection: labels in a gap", "addConnection:", {menu("Straight Line Type", 2)},
         menu("Straight Line Type", 3), {"Middle Offset"}, {}, {"Middle Gap Text Rotation"}},
        {"connection: arrow heads", "addConnection:", {}, menu("End Caps", 3), {}, {"End Cap Size"},
         {"End Caps"}},
        {"connection: a label column for the one label", "addConnection:", {}, numbersIn("Labels"),
         {"Single Label"}, {}, {"Labels", "Label Font"}},
        {"group: hidden while its expression is true", "addCollapser:", {}, menu("Visibility", 10), {}, {"Logical"},
         {"Visibility", "Name"}},
        {"group: drawn again", "addCollapser:", {menu("Visibility", 11)}, menu("Visibility", 1), {"Logical"}, {},
         {"Visibility"}},
    };
    for (const Case& c : cases) follows(c);
}

// The connection's mask and colour and width panels show the page its
// coordinates pick, the one the command itself tells: "Column" while any
// coordinate comes from a column, "Constant" once none does again.
TEST_F(PanelLayoutKinds, TheConnectionsPanelsShowThePageItsCoordinatesPick) {
    std::shared_ptr<DataDrawingCommand> command = open("addConnection:");
    auto* connection = dynamic_cast<KRConnectionCommand*>(command.get());
    ASSERT_TRUE(connection);
    auto* x1 = dynamic_cast<KRColumnSelectorController*>(command->objectWithName("X1"));
    auto* y2 = dynamic_cast<KRColumnSelectorController*>(command->objectWithName("Y2"));
    ASSERT_TRUE(x1 && y2);
    KRColumnLink* numbers = doc->dataTable().columnWithName("Numbers");
    const struct {
        KRColumnSelectorController* selector;
        KRColumnLink* column;
        const char* page;
    } steps[] = {{x1, numbers, "Column"}, {y2, numbers, "Column"}, {x1, nullptr, "Column"}, {y2, nullptr, "Constant"}};
    EXPECT_EQ(command->shownPanelPage("Panel Tab"), std::optional<std::string>("Constant"));
    for (const auto& step : steps) {
        step.selector->setSelectedColumn(step.column);
        platform::RunLoop::main().drain();
        EXPECT_EQ(connection->panelTab(), step.page);
        EXPECT_EQ(command->shownPanelPage("Panel Tab"), std::optional<std::string>(step.page));
        EXPECT_EQ(lines(*command).count("Mask") > 0, std::string(step.page) == "Column");
    }
}

// A fill's colour and gradient lines follow its kind: none for no fill, the
// colour for a solid fill, the gradient's strip for a gradient.
TEST_F(PanelLayoutKinds, AFillsColourAndGradientLinesFollowItsKind) {
    struct FillCase {
        const char* action;
        const char* fill;
        const char* colour;
        const char* gradient;
        // The kind's gradient (one of its own menu: the region and the range fill down or across).
        int32_t gradientKind = KRFillStyleInputController::kGradient;
    };
    const FillCase cases[] = {
        {"addFreehand:", "Fill Style", "Fill Color", "Fill Gradient"},
        {"addZoom:", "Fill", "Fill Color", "Fill Gradient"},
        {"addFunction:", "Fill", "Fill Color", "Fill Gradient"},
        {"addLegend:", "Background", "Background Color", "Background Gradient"},
        {"addRegion:", "Fill", "Fill Color", "Fill Gradient", KRFillStyleInputController::kGradientUp},
        {"addRange:", "Fill", "Fill Color", "Fill Gradient", KRFillStyleInputController::kGradientAcross},
        {"addMultipleLines:", "Background", "Background Color", "Background Gradient"},
        {"addPlot:", "Fill", "Fill Color", "Fill Gradient"},
        {"addFit:", "Fill", "Fill Color", "Fill Gradient"},
        {"addBars:", "Fill", "Fill Color", "Fill Gradient"},
        {"addBox:", "Fill", "Fill Color", "Fill Gradient"},
        {"addHistogram:", "Fill", "Fill Color", "Fill Gradient"},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.action);
        std::shared_ptr<DataDrawingCommand> command = open(c.action);
        ASSERT_TRUE(command);
        auto shows = [&](int32_t kind) {
            return partsShownAfter(*command, *doc, fillKind(kind, c.fill), c.fill, c.colour, c.gradient);
        };
        EXPECT_EQ(shows(KRFillStyleInputController::kNothing), std::make_pair(false, false));
        EXPECT_EQ(shows(KRFillStyleInputController::kSolid), std::make_pair(true, false));
        EXPECT_EQ(shows(c.gradientKind), std::make_pair(false, true));
    }
}

// A line's colour and width lines only while the line is drawn: none for
// no line (an outline, a border), both for a solid line.
TEST_F(PanelLayoutKinds, ALinesColourAndWidthShowWhileItIsDrawn) {
    const struct {
        const char *action, *line, *colour, *width;
    } cases[] = {
        {"addRange:", "Line Style", "Line Color", "Line Width"},
        {"addRegion:", "Line Style", "Line Color", "Line Width"},
        {"addFreehand:", "Line Style", "Line Color", "Line Width"},
        {"addMultipleLines:", "Border Style", "Border Color", "Border Width"},
        {"addLegend:", "Border Style", "Border Color", "Border Width"},
        {"addCustomLegend:", "Border Style", "Border Color", "Border Width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        std::shared_ptr<DataDrawingCommand> command = open(c.action);
        ASSERT_TRUE(command);
        auto shows = [&](int32_t kind) {
            return partsShownAfter(*command, *doc, lineKind(kind, c.line), c.line, c.colour, c.width);
        };
        EXPECT_EQ(shows(KRLineStyleInputController::kNoLine), std::make_pair(false, false));
        EXPECT_EQ(shows(KRLineStyleInputController::kSolid), std::make_pair(true, true));
        EXPECT_EQ(shows(KRLineStyleInputController::kNoLine), std::make_pair(false, false));
    }
}

// The anchored image's picture line (its well, Select… and Crop…) is in the
// settings area only while the content is a picture: a QR code is made
// from its lines, with no well above them, and the box closes up.
TEST_F(PanelLayoutKinds, TheAnchoredImagesPictureLineFollowsItsContentKind) {
    std::shared_ptr<DataDrawingCommand> command = open("addAnchoredImage:");
    ASSERT_TRUE(command);
    platform::RunLoop::main().drain();
    std::shared_ptr<platform::View> inside = command->rowView()->viewToToggle();
    auto picture = [&]() -> platform::View* {
        platform::View* found = nullptr;
        visitViews(*inside, [&](platform::View& view) {
            if (view.accessibilityLabel() == "Picture") found = &view;
        });
        return found;
    };
    // Every line's control lies under the well while it is shown.
    auto lowestTopOfLines = [&] {
        double top = 0;
        visitViews(*inside, [&](platform::View& view) {
            if (dynamic_cast<platform::TextField*>(&view) && view.superview() && view.superview() != inside.get())
                top = std::max(top, view.superview()->convertPointToView({0, view.frame().y + view.height()}, inside.get()).y);
        });
        return top;
    };
    ASSERT_TRUE(picture());
    EXPECT_FALSE(picture()->isHidden());
    EXPECT_GE(picture()->frame().y, lowestTopOfLines());
    const double withPicture = inside->height();
    menu("Graphic Type", 3)(*command, *doc);
    platform::RunLoop::main().drain();
    inside = command->rowView()->viewToToggle();
    EXPECT_TRUE(!picture() || picture()->isHidden());
    EXPECT_TRUE(lines(*command).count("QR Text"));
    // The lines fill the area: no empty band where the well was.
    ASSERT_FALSE(inside->subviews().empty());
    EXPECT_DOUBLE_EQ(inside->height(), inside->subviews().front()->height());
    EXPECT_DOUBLE_EQ(inside->subviews().front()->frame().y, 0);
    menu("Graphic Type", 1)(*command, *doc);
    platform::RunLoop::main().drain();
    inside = command->rowView()->viewToToggle();
    ASSERT_TRUE(picture());
    EXPECT_FALSE(picture()->isHidden());
    EXPECT_GE(picture()->frame().y, lowestTopOfLines());
    EXPECT_DOUBLE_EQ(inside->height(), withPicture);
    EXPECT_FALSE(lines(*command).count("QR Text"));
}

// The anchored image's bitmap details (its interpolation) while a picture
// shows a bitmap, and only then; no movie is ever loaded, so its time stays
// out of sight.
TEST_F(PanelLayoutKinds, TheAnchoredImagesBitmapDetailsFollowItsContent) {
    std::shared_ptr<DataDrawingCommand> command = open("addAnchoredImage:");
    auto* image = dynamic_cast<KRAnchoredImageCommand*>(command.get());
    ASSERT_TRUE(image);
    platform::RunLoop::main().drain();
    auto shown = [&](const char* name) { return lines(*command).count(name) > 0; };
    EXPECT_FALSE(shown("Interpolation")) << "no picture yet";
    image->setImageFromBitmap(platform::BitmapImage::createRGBA(8, 8));
    platform::RunLoop::main().drain();
    EXPECT_TRUE(shown("Interpolation"));
    menu("Graphic Type", KRAnchoredImageCommand::kQRCode)(*command, *doc);
    platform::RunLoop::main().drain();
    EXPECT_FALSE(shown("Interpolation"));
    menu("Graphic Type", KRAnchoredImageCommand::kImage)(*command, *doc);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(shown("Interpolation"));
    EXPECT_FALSE(shown("Which Movie Time"));
}

// The freehand row's lines lie above its table of points whatever its fill
// shows: a colour's line coming in moves the table's title and the table
// down, never under them.
TEST_F(PanelLayoutKinds, TheFreehandsPointsStayUnderItsLines) {
    std::shared_ptr<DataDrawingCommand> command = open("addFreehand:");
    ASSERT_TRUE(command);
    platform::RunLoop::main().drain();
    std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
    ASSERT_TRUE(tabs);
    for (int i = 0; i < tabs->numberOfTabs(); ++i)
        if (tabs->tabAtIndex(i).label == "Fill") tabs->selectTabAtIndex(i);
    auto inRow = [&](platform::View& view) {
        return view.convertRectToView(view.bounds(), command->rowView()->viewToToggle().get());
    };
    auto overlaps = [&] {
        platform::View* title = nullptr;
        std::vector<platform::View*> controls;
        visitViews(*command->rowView()->viewToToggle(), [&](platform::View& view) {
            auto* field = dynamic_cast<platform::TextField*>(&view);
            if (field && field->stringValue().starts_with("Points (")) title = &view;
            if (!view.isHidden() && (view.accessibilityLabel() == "Fill Color" || view.accessibilityLabel() == "Fill Style"))
                controls.push_back(&view);
        });
        EXPECT_TRUE(title);
        EXPECT_FALSE(controls.empty());
        std::string faults;
        if (!title) return faults;
        const platform::GraphicsRect under = inRow(*title);
        for (platform::View* control : controls)
            if (inRow(*control).y < under.y + under.height - 0.5) faults += control->accessibilityLabel() + "; ";
        return faults;
    };
    EXPECT_EQ(overlaps(), "");
    fillKind(KRFillStyleInputController::kSolid, "Fill Style")(*command, *doc);
    platform::RunLoop::main().drain();
    EXPECT_EQ(overlaps(), "");
}

// The multidimensional fit given an expression: its expression's lines, and
// the constants' area it shows under the input rows, all inside the row's
// box, under its title band; a linear model again gives the room back.
TEST_F(PanelLayoutKinds, TheMultidimensionalFitsExpressionAreaStaysInsideItsRow) {
    std::shared_ptr<DataDrawingCommand> command = open("addNDFitBars:");
    ASSERT_TRUE(command);
    platform::RunLoop::main().drain();
    KRCommandView& row = *command->rowView();
    const double closedHeight = row.height() - row.viewToToggle()->height();
    auto outside = [&] {
        std::string faults;
        const platform::View& inside = *row.viewToToggle();
        // A labelled control lies whole inside each view that holds it, up to the settings area.
        visitViews(*row.viewToToggle(), [&](platform::View& view) {
            if (&view == &inside || view.isHidden() || !view.accessibilityLabel().size()) return;
            for (platform::View* holder = view.superview(); holder; holder = holder->superview()) {
                const platform::GraphicsRect at = view.convertRectToView(view.bounds(), holder);
                if (at.y < -0.5 || at.y + at.height > holder->height() + 0.5) {
                    faults += view.accessibilityLabel() + "; ";
                    break;
                }
                if (holder == &inside) break;
            }
        });
        return faults;
    };
    const double linear = row.height();
    EXPECT_EQ(outside(), "");
    menu("Fit Type", 30)(*command, *doc);
    platform::RunLoop::main().drain();
    EXPECT_TRUE(lines(*command).count("Arbitrary Expression"));
    EXPECT_TRUE(lines(*command).count("Value Error Type"));
    EXPECT_EQ(outside(), "");
    EXPECT_DOUBLE_EQ(row.height() - row.viewToToggle()->height(), closedHeight);
    menu("Fit Type", 1)(*command, *doc);
    platform::RunLoop::main().drain();
    EXPECT_EQ(outside(), "");
    EXPECT_DOUBLE_EQ(row.height(), linear);
}

// The label's row ends its arrow's page with the button that gives every
// other label of the graph this one's arrow; pressed, it does, in one undo.
TEST_F(PanelLayoutKinds, TheLabelsButtonCopiesItsArrowToTheOtherLabels) {
    std::shared_ptr<DataDrawingCommand> other = add("addLabel:");
    std::shared_ptr<DataDrawingCommand> label = add("addLabel:");
    ASSERT_TRUE(other && label);
    menu("Arrow Type", 10)(*label, *doc);
    platform::RunLoop::main().drain();
    platform::Button* button = nullptr;
    visitViews(*label->rowView()->viewToToggle(), [&](platform::View& view) {
        if (auto* b = dynamic_cast<platform::Button*>(&view); b && b->title() == "Copy to All Labels") button = b;
    });
    ASSERT_TRUE(button);
    EXPECT_EQ(button->target(), label.get());
    auto arrowType = [](DataDrawingCommand& c) {
        return dynamic_cast<KRMenuInputController*>(c.objectWithName("Arrow Type"))->whichTagSelected();
    };
    ASSERT_NE(arrowType(*other), 10);
    button->click();
    EXPECT_EQ(arrowType(*other), 10);
    doc->undoManager()->undo();
    EXPECT_NE(arrowType(*other), 10);
}

// The rows a kind keeps a list of, on its page, each with its own small
// plus and minus buttons: a plus adds a row under its own, which pushes the
// lines below down by a row; a minus takes its row away; the one row left
// keeps its minus dimmed. The text's rows (a field to type each line in)
// lead its first page; the region's mask rows have a page of their own.
TEST_F(PanelLayoutKinds, AKindsRowsAreAddedAndRemovedByTheirOwnButtons) {
    const struct {
        const char* action;
        const char* page;
        // The rows' labels by their place ("Text Line 1", "Add Line 1", "Remove Line 1").
        const char *row, *plus, *minus;
        // A line under the list, which moves with it; none for a page of the list alone.
        const char* under;
        double rowHeight;
    } cases[] = {
        {"addMultipleLines:", "Data", "Text Line", "Add Line", "Remove Line", "Position",
         KRMultipleLinesCommand::kRowHeight},
        {"addRegion:", "Masks", "Mask Row", "Add Mask Row", "Remove Mask Row", nullptr,
         KRRegionCommand_SingleMask::kRowHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        std::shared_ptr<DataDrawingCommand> command = open(c.action);
        auto* owner = dynamic_cast<KRLineListOwner*>(command.get());
        ASSERT_TRUE(owner);
        platform::RunLoop::main().drain();
        std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
        ASSERT_TRUE(tabs);
        for (int64_t i = 0; i < tabs->numberOfTabs(); ++i)
            if (tabs->tabAtIndex(i).label == c.page) tabs->userSelects(int(i));
        platform::RunLoop::main().drain();
        std::shared_ptr<platform::View> inside = command->rowView()->viewToToggle();
        auto labelled = [&](const std::string& label) {
            platform::View* found = nullptr;
            visitViews(*inside, [&](platform::View& view) {
                if (view.accessibilityLabel() == label && !view.isHiddenOrHasHiddenAncestor()) found = &view;
            });
            return found;
        };
        auto button = [&](const char* label, int n) {
            return dynamic_cast<platform::Button*>(labelled(std::string(label) + " " + std::to_string(n)));
        };
        // How far under the area's top the view lies (the area grows downwards).
        auto topOf = [&](const std::string& label) {
            platform::View* view = labelled(label);
            if (!view || !view->superview()) return -1.0;
            const double y =
                view->superview()->convertPointToView({0, view->frame().y + view->height()}, inside.get()).y;
            return inside->height() - y;
        };
        const std::string first = std::string(c.row) + " 1", second = std::string(c.row) + " 2";
        ASSERT_TRUE(labelled(first));
        ASSERT_TRUE(button(c.plus, 1) && button(c.minus, 1));
        EXPECT_FALSE(button(c.minus, 1)->isEnabled()) << "the only row";
        const double under = c.under ? topOf(c.under) : 0, height = inside->height();
        // The row on a window, as the screen shows it: the keys have a place to go.
        auto window = std::make_shared<platform::Window>();
        window->setContentView(std::make_shared<platform::View>());
        window->contentView()->addSubview(command->containingListView());
        button(c.plus, 1)->click();
        platform::RunLoop::main().drain();
        inside = command->rowView()->viewToToggle();
        ASSERT_EQ(owner->numberOfLines(), 2);
        ASSERT_TRUE(labelled(second));
        EXPECT_NEAR(topOf(second) - topOf(first), c.rowHeight + 2, 2);
        // A row and the list's room between rows further down.
        if (c.under) EXPECT_NEAR(topOf(c.under) - under, c.rowHeight + 2, 2);
        EXPECT_NEAR(inside->height() - height, c.rowHeight + 2, 2);
        ASSERT_TRUE(button(c.minus, 2));
        EXPECT_TRUE(button(c.minus, 2)->isEnabled());
        // The text's new row has the keys once the lines are laid out around
        // it, and takes what is typed at once.
        if (auto* text = dynamic_cast<KRMultipleLinesCommand*>(command.get())) {
            platform::TokenField* field = nullptr;
            visitViews(*labelled(second), [&](platform::View& view) {
                if (auto* f = dynamic_cast<platform::TokenField*>(&view)) field = f;
            });
            ASSERT_TRUE(field);
            EXPECT_EQ(window->firstResponder(), field);
            EXPECT_TRUE(field->isEditing());
            field->typeText("Second");
            field->endEditing();
            platform::RunLoop::main().drain();
            EXPECT_EQ(text->rows()[1]->textValue(), "Second");
            EXPECT_EQ(text->previewText(), "Text / Second");
            // The page's preview under the rows shows the whole text as it is now.
            auto* preview = dynamic_cast<platform::TextField*>(labelled("Preview"));
            ASSERT_TRUE(preview);
            EXPECT_EQ(preview->stringValue(), "Text / Second");
        }
        button(c.minus, 2)->click();
        platform::RunLoop::main().drain();
        inside = command->rowView()->viewToToggle();
        EXPECT_EQ(owner->numberOfLines(), 1);
        EXPECT_FALSE(labelled(second));
        if (c.under) EXPECT_NEAR(topOf(c.under), under, 1);
        EXPECT_NEAR(inside->height(), height, 1);
    }
}

// For every kind the Commands menu adds, each value of each menu that
// governs its lines shows exactly the lines its layout describes.
TEST_F(PanelLayoutKinds, EveryChoiceOfEveryKindShowsWhatItsLayoutDescribes) {
    for (const char* action :
         {"addBracket:", "addMultipleLines:", "addFunction:", "addStock:", "addZoom:", "addFreehand:", "addCustomLegend:",
          "addColorRampLegend:", "addCollapser:", "addLegend:", "addLabel:", "addPie:", "addAnchoredImage:",
          "addConnection:", "addRange:", "addRegion:"}) {
        SCOPED_TRACE(action);
        std::shared_ptr<DataDrawingCommand> command = open(action);
        ASSERT_TRUE(command && command->panelLayout());
        const std::vector<std::string> governors = command->panelLayout()->governingSettings();
        EXPECT_FALSE(governors.empty());
        for (const std::string& governor : governors) {
            auto* menu = dynamic_cast<KRMenuInputController*>(command->objectWithName(governor));
            if (!menu) continue;
            const int32_t was = menu->whichTagSelected();
            for (const KRMenuEntry& entry : *menu->currentMenuDescription()) {
                if (!entry.title) continue;
                SCOPED_TRACE(governor + " " + *entry.title);
                menu->setTagRecordUndo(entry.tag, true);
                platform::RunLoop::main().drain();
                EXPECT_EQ(notAsDescribed(*command, lines(*command)), std::vector<std::string>{});
            }
            menu->setTagRecordUndo(was, true);
            platform::RunLoop::main().drain();
        }
    }
}

// The style sheet's and the canvas's rows in the sections of what they
// hold, each setting's line on one tab's page only, none left over in a
// group of another kind's (a "Data" or "Markers" tab); the canvas's Axes
// tab, with the stacking of split axes, comes once there is a split axis.
TEST_F(PanelLayoutKinds, TheStyleSheetAndTheCanvasShowTheirSections) {
    struct Section {
        const char* tab;
        std::vector<std::string> some;  // lines the page shows, among others
    };
    struct Row {
        const char* type;
        std::vector<Section> sections;
    };
    const Row rows[] = {
        {"Style Settings",
         {{"Fonts", {"Main Font Style", "User Font Style"}},
          {"Lines", {"Line Width", "Marker Size", "Line 1", "Line 4"}},
          {"Colors", {"Color 1", "Color 7", "Color 14"}},
          {"Grid", {"Grid X and/or Y", "Grid Style", "Minor Grid Width"}},
          {"Axes", {"Box Style", "Axis Line Color", "Tick Placement", "Tick Size", "Decimal Separator", "Language"}}}},
        {"Canvas Settings",
         {{"Size", {"Drawing Size Method", "Drawing Magnification"}},
          {"Title", {"Title", "Title Font Style", "Below Title"}},
          {"Margins", {"Left", "Right", "Above", "Below"}},
          {"Fill", {"Background", "Axis Background", "FG"}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        std::shared_ptr<DataDrawingCommand> command = open(row.type);
        ASSERT_TRUE(command);
        std::shared_ptr<platform::TabView> tabs = command->settingGroupTabs();
        ASSERT_TRUE(tabs);
        ASSERT_EQ(tabs->numberOfTabs(), static_cast<int>(row.sections.size()));
        std::map<std::string, int> pagesOf;
        for (int i = 0; i < tabs->numberOfTabs(); ++i) {
            const platform::TabView::Tab& tab = tabs->tabAtIndex(i);
            EXPECT_EQ(tab.label, row.sections[static_cast<size_t>(i)].tab);
            if (!tab.page) continue;
            const std::set<std::string> onPage = lines(*command, *tab.page);
            for (const std::string& name : onPage) ++pagesOf[name];
            for (const std::string& name : row.sections[static_cast<size_t>(i)].some)
                EXPECT_TRUE(onPage.count(name)) << name << " is not on the " << tab.label << " page";
        }
        for (const std::string& name : lines(*command)) EXPECT_EQ(pagesOf[name], 1) << name;
    }
    // A split axis: the stacking choice shows on the canvas's Axes page.
    std::shared_ptr<DataDrawingCommand> canvas = open("Canvas Settings");
    splitAxis()(*canvas, *doc);
    platform::RunLoop::main().drain();
    std::shared_ptr<platform::TabView> tabs = canvas->settingGroupTabs();
    ASSERT_TRUE(tabs);
    const int axes = tabs->numberOfTabs() - 1;
    ASSERT_EQ(tabs->tabAtIndex(axes).label, "Axes");
    ASSERT_TRUE(tabs->tabAtIndex(axes).page);
    EXPECT_TRUE(lines(*canvas, *tabs->tabAtIndex(axes).page).count("Stacking Choice"));
}

// The analysis groups each side by its column: a side's "Are Categories" box
// only beside a column of dates or numbers (texts are categories already).
TEST_F(PanelLayoutKinds, AnAnalysisSideOffersCategoriesForNumbersOnly) {
    texts(*doc, "Fruit", {"pear", "fig", "pear"});
    const auto textsIn = [](const std::string& name) -> Set {
        return [name](DataDrawingCommand& command, AmbrelDocument& doc) {
            auto* input = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(name));
            ASSERT_TRUE(input) << name;
            input->setSelectedColumn(doc.dataTable().columnWithName("Fruit"));
        };
    };
    const Case cases[] = {
        {"analysis: rows grouped by numbers", "addAnalysis:", {}, numbersIn("Rows"), {}, {"Row Are Categories"},
         {"Rows", "Columns"}},
        {"analysis: rows grouped by texts again", "addAnalysis:", {numbersIn("Rows")}, textsIn("Rows"),
         {"Row Are Categories"}, {}, {"Rows"}},
        {"analysis: columns grouped by numbers", "addAnalysis:", {}, numbersIn("Columns"), {},
         {"Column Are Categories"}, {"Columns"}},
        {"analysis: the rows' choice leaves the columns' box alone", "addAnalysis:", {numbersIn("Columns")},
         textsIn("Rows"), {}, {}, {"Column Are Categories"}},
    };
    for (const Case& c : cases) follows(c);
}

}  // namespace panel_layout_kinds_test
