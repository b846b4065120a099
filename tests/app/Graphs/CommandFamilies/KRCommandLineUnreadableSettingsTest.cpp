// Every kind the Commands menu adds, with a column in each column setting,
// and one of its typed settings (a number, point, interval or list) given a
// text that cannot be read: the batch job names that setting and fails, or,
// where the command's other settings leave it unused, draws whole and says
// nothing. The same template without the fault draws whole.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRExpressionInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Graphs/CommandFamilies/CommandKindsTable.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnreadable = "q,(";

struct UnreadableSettings : document_test::BatchFixture {
    // The kind added as the menu adds it, its columns chosen, its menus of
    // those names set to those tags, its "Function" to the formula (when
    // one is given), and the setting of that name (none: no setting) given
    // the text (the unreadable one unless told). What the job said, with its
    // status first.
    std::string jobWith(const std::string& action, const std::string& setting,
                        const std::map<std::string, int32_t>& choices = {}, const std::string& formula = "",
                        const std::string& text = kUnreadable) {
        auto doc = command_kinds::tableDocument();
        std::shared_ptr<DataDrawingCommand> command = doc->performAddCommandAction(action);
        if (!command) return "not added";
        command_kinds::chooseColumns(*command, *doc);
        for (const auto& [menu, tag] : choices)
            dynamic_cast<KRMenuInputController&>(*command->objectWithName(menu)).setTagNoNotification(tag);
        // A legend's place chosen by hand is kept: the graph no longer places it off the data.
        if (auto* mark = dynamic_cast<KRButtonInputController*>(command->objectWithName("Placed Off The Data"));
            mark && !choices.empty())
            mark->setSelectionRecordUndo(false, false);
        if (!formula.empty())
            dynamic_cast<KRFunctionInputController&>(*command->objectWithName("Function")).setStringValueRecordUndo(formula, false);
        if (!setting.empty())
            dynamic_cast<KRExpressionInputController&>(*command->objectWithName(setting)).setCurrentString(text);
        const fs::path package = saveTemplateAndClose(*doc, "t.ambrl");
        std::string printed;
        const int status = runBatchJob({"-script", package.string(), "-output", (folder / "g.png").string()}, &printed);
        return std::to_string(status) + " " + printed;
    }
    // The names of the kind's typed settings.
    static std::vector<std::string> typedSettings(const std::string& action) {
        auto doc = command_kinds::tableDocument();
        std::vector<std::string> names;
        if (std::shared_ptr<DataDrawingCommand> command = doc->performAddCommandAction(action))
            for (const std::string& name : command->objectNames())
                if (dynamic_cast<KRExpressionInputController*>(command->objectWithName(name))) names.push_back(name);
        doc->disconnectBeforeClosing();
        return names;
    }
};

}  // namespace

TEST_F(UnreadableSettings, EveryTypedSettingOfEveryKindIsNamedOrUnused) {
    // The settings this configuration leaves unused: a column stands in for
    // them, a choice they belong to is off, the command draws nothing they
    // could change, or only the editor reads them.
    const std::map<std::string, std::set<std::string>> unused = {
        // The group's visibility is fixed, not decided by the condition.
        {"addCollapser:", {"Logical"}},
        // No markers and no error bars.
        {"addPlot:", {"Error Bar Size", "Point Size", "Sparsify Points Stride"}},
        // Columns give x and y; no error bars; labels without a border.
        {"addScatter:", {"Default X", "Default Y", "Error Bar Size", "Label Border Width"}},
        // A column gives the start; the error style draws no bars.
        {"addBars:", {"Error Bar Size", "From Value"}},
        // Solid fills: no patterns.
        {"addSimpleBars:", {"Error Width", "Pattern Line Width", "Pattern Size Exactly"}},
        // A linear fit over every point, without a confidence band.
        {"addFit:", {"Confidence Percentage", "Display Range Include", "Display Range Interval",
                     "Fit Range Interval", "LOESS Radius", "Number of Peaks", "Outlier Distance", "Polynomial Order"}},
        // Number sides ungrouped; a mean without a second statistic for error
        // bars; solid fills.
        {"addAnalysis:", {"Column Number Bin Width", "Column Number Specified List", "Error Bar Size", "P for Percentile",
                          "Pattern Line Width", "Pattern Size Exactly", "Row Number Bin Width",
                          "Row Number Specified List"}},
        // Centred in the graph; columns give the inner radius and the width.
        {"addPie:", {"Anchor Coordinate", "Default From", "Default Width", "Start Value"}},
        // The marks are as wide as a day, not a typed width.
        {"addStock:", {"Marker Width"}},
        // No row draws markers.
        {"addPlots:", {"Point Size"}},
        // Columns give the ends; no label sits off the middle of the line.
        {"addConnection:", {"Middle Offset", "X1 value", "Y1 value", "X2 value", "Y2 value"}},
        // Inside the graph, placed by its offset; the font's line spacing.
        {"addCustomLegend:", {"Horizontal X Offset", "Horizontal Y Offset", "Line Spacing Pixels", "Vertical X Offset",
                              "Vertical Y Offset"}},
        // Boxes and whiskers at the locations of a column, not binned.
        {"addBox:", {"Bin For Locations", "Bin Size", "Kernel Width", "Location", "Probability Maximum",
                     "Violin Count Max", "Violin PDF Max", "Whisker Locations", "intervalPercent"}},
        // No formula yet: no curve to sample, crop or include.
        {"addFunction:", {"Crop Y", "Include in Y", "Range"}},
        // At its anchor, ended by an offset, with the standard arrowhead,
        // unturned, without an outline.
        {"addLabel:", {"Arrow X - Offset", "Arrow X - X pos", "Arrow X - Y pos", "Arrow Y - Offset", "Arrow Y - X pos",
                       "Arrow Y - Y pos", "Arrowhead Size", "Corner Offset", "End Point", "Outline Width",
                       "Specified Rotation"}},
        // Horizontal, its bar offset in pixels, without a label.
        {"addBracket:", {"Axis Offset", "Axis Range", "Axis Range Vertical", "Axis Width", "Ending Point Vertical",
                         "Horizontal Coordinate", "Label Offset", "Starting Point Vertical", "Vertical Coordinate",
                         "Vertical Offset"}},
        // A column gives the values.
        {"addLines:", {"From Value", "Number List", "To Value"}},
        {"addRange:", {"X Start Stride", "Y Start Stride", "Ymin Ymax"}},
        // A plain rectangle without a label.
        {"addRegion:", {"Ellipse Rotation", "Label Offset", "Rounding Radius"}},
        // Inside the graph at its offset, its natural width and spacing, no
        // offset outline.
        {"addMultipleLines:", {"Box Width Exactly", "Inside Coordinate", "Left/Right X Offset", "Left/Right Y Offset",
                               "Line Spacing Pixels", "Offset Width", "Top/Bottom X Offset", "Top/Bottom Y Offset",
                               "X Value", "Y Value"}},
        {"addHistogram:", {"Spaced Bar Width", "Step Size", "Width Field"}},
        // No image chosen: nothing to place, scale or crop (the 3D view's and
        // the movie's settings are read by no drawing).
        {"addAnchoredImage:", {"3D Angle", "3D Distance", "3D Horizontal", "3D Look At", "3D Time", "3D Vertical",
                               "Coordinate Anchor X", "Coordinate Anchor X Offset", "Coordinate Anchor XY",
                               "Coordinate Anchor Y", "Coordinate Anchor Y Offset", "Crop X", "Crop Y", "Inside Offset",
                               "Left/Right X Offset", "Left/Right Y Offset", "QR Border Size", "QR Size", "Scale",
                               "Top/Bottom X Offset", "Top/Bottom Y Offset", "Transparency", "Which Movie Time",
                               "X Anchor", "X Axis X Offset", "X Axis X Value", "X Axis Y Offset", "Y Anchor",
                               "Y Axis X Offset", "Y Axis Y Offset", "Y Axis Y Value"}},
        // An x axis above the graph (at no value inside it), without unit
        // conversion, with automatic ticks, no title and the natural room for
        // its numbers; the reciprocal scale is kept with the document, read
        // by no drawing.
        {"addExtraAxis:", {"Axis Title Offset", "Axis Units", "Graph Units", "Major Ticks Values", "Minor Ticks Values",
                           "OU Origin", "OU Unit", "Position Inside", "Reciprocal Sale", "Ticks Stride",
                           "X Label Height Exactly", "Y Label Width Exactly"}},
        {"addFreehand:", {"X Range", "Y Range"}},
        // Alone in the graph, the legend has nothing to list.
        {"addLegend:", {"Horizontal X Offset", "Horizontal Y Offset", "Line Spacing Pixels", "Offset", "Vertical X Offset",
                        "Vertical Y Offset", "Width"}},
        // No ramp to draw along the range; the numbers' room follows the font.
        {"addColorRampLegend:", {"Axis Range", "Exact Space"}},
    };
    // Settings an unreadable text leaves at their default without a word:
    // not named yet. Each may draw whole or be named, never anything else.
    const std::map<std::string, std::set<std::string>> notNamedYet = {};
    // Kinds whose configuration here draws nothing whole to set a fault against:
    // the colour legend no graph takes; a field over points that form no grid.
    const std::set<std::string> notWhole = {"addColorLegend:", "addScalarField:"};
    const auto listed = [](const auto& table, const std::string& action, const std::string& setting) {
        const auto kind = table.find(action);
        return kind != table.end() && kind->second.contains(setting);
    };
    std::string faults;
    int named = 0;
    for (const KRToolbarItem& item : KRDocumentToolbar::addCommandItems(true)) {
        if (notWhole.contains(item.action)) continue;
        const std::string whole = jobWith(item.action, "");
        if (whole != "0 ") {
            faults += item.action + " without a fault: " + whole + "\n";
            continue;
        }
        for (const std::string& setting : typedSettings(item.action)) {
            const std::string said = jobWith(item.action, setting);
            const bool isNamed = said.starts_with("1 ") &&
                                 said.find("\"" + std::string(kUnreadable) + "\" cannot be used") != std::string::npos;
            named += isNamed;
            const bool ok = listed(unused, item.action, setting)        ? said == "0 "
                            : listed(notNamedYet, item.action, setting) ? said == "0 " || isNamed
                                                                        : isNamed;
            if (!ok) faults += item.action + " " + setting + ": " + said + "\n";
        }
    }
    EXPECT_EQ(faults, "");
    EXPECT_GE(named, 60) << "fewer settings are named than were";
}

// Every typed setting of every kind given values at and past its edges:
// each job draws and says nothing, or fails and names, line by line, the
// command that could not be drawn, in plain words (no typesetting marks).
TEST_F(UnreadableSettings, EveryTypedSettingAtItsEdgesDrawsOrIsSaidByItsCommand) {
    const char* const edges[] = {"-5", "0", "1e300", "1e-300", "inf"};
    const auto fault = [](const std::string& said) -> std::string {
        if (said == "0 ") return "";
        if (!said.starts_with("1 ambrl: ")) return "not a failure said: ";
        std::istringstream lines(said.substr(2));
        std::string line;
        std::getline(lines, line);
        // A value the stored form cannot hold is said as the template is read.
        if (said.find("was not read as it was saved") != std::string::npos) return "";
        if (line.find("was not drawn whole:") == std::string::npos) return "no graph named: ";
        while (std::getline(lines, line))
            if (!line.starts_with("ambrl:     the ") || line.find(" command") == std::string::npos) return "no command named: ";
        if (said.find('\\') != std::string::npos || said.find("{") != std::string::npos) return "marks in the text: ";
        return "";
    };
    const std::set<std::string> notWhole = {"addColorLegend:", "addScalarField:"};
    std::string faults;
    int jobs = 0;
    for (const KRToolbarItem& item : KRDocumentToolbar::addCommandItems(true)) {
        if (notWhole.contains(item.action)) continue;
        for (const std::string& setting : typedSettings(item.action))
            for (const char* value : edges) {
                const std::string said = jobWith(item.action, setting, {}, "", value);
                ++jobs;
                if (const std::string why = fault(said); !why.empty())
                    faults += item.action + " " + setting + " = " + value + ": " + why + said + "\n";
            }
    }
    EXPECT_EQ(faults, "");
    EXPECT_GE(jobs, 1000) << "fewer settings are walked than were";
}

TEST_F(UnreadableSettings, SettingsLeftUnusedAreNamedOnceAChoiceUsesThem) {
    // A setting the table above holds unused, with the menu choice (or the
    // formula) that puts it to use: the same unreadable text is then named.
    struct Case {
        std::string action;
        std::map<std::string, int32_t> choices;
        std::string setting;
        std::string formula = "";
        // A text of the setting that draws whole, where its default does not.
        std::string readable = "";
    };
    const std::vector<Case> cases = {
        {"addCollapser:", {{"Visibility", 10}}, "Logical", "", "1<0"},
        {"addCollapser:", {{"Visibility", 11}}, "Logical", "", "1>0"},
        {"addPlot:", {{"Point Style", 2}}, "Point Size"},
        {"addPlot:", {{"Point Style", 2}, {"Sparsify Points", 2}}, "Sparsify Points Stride"},
        {"addPlot:", {{"Error Style", 3}}, "Error Bar Size"},
        {"addScatter:", {{"Error Style", 3}}, "Error Bar Size"},
        {"addScatter:", {{"Label Background Type", 2}}, "Label Border Width"},
        {"addFit:", {{"Confidence Option", 2}}, "Confidence Percentage"},
        {"addBars:", {{"Error Style", 3}}, "Error Bar Size"},
        {"addSimpleBars:", {{"Style", 20}}, "Pattern Line Width"},
        {"addSimpleBars:", {{"Style", 20}, {"Pattern Size", 10}}, "Pattern Size Exactly"},
        {"addAnalysis:", {{"Value Type", 13}}, "Error Bar Size"},
        {"addAnalysis:", {{"Style", 20}}, "Pattern Line Width"},
        {"addAnalysis:", {{"Style", 20}, {"Pattern Size", 10}}, "Pattern Size Exactly"},
        {"addStock:", {{"Marker Width Type", 2}}, "Marker Width"},
        {"addBox:", {{"Box Type", 3}}, "Probability Maximum"},
        {"addBox:", {{"Box Type", 5}}, "Violin PDF Max"},
        {"addBox:", {{"Box Type", 6}}, "Violin Count Max"},
        {"addCustomLegend:", {{"Graph Position", 2}}, "Horizontal X Offset"},
        {"addCustomLegend:", {{"Graph Position", 4}}, "Vertical Y Offset"},
        {"addCustomLegend:", {{"Line Spacing", 4}}, "Line Spacing Pixels"},
        {"addLabel:", {{"Rotation", 10}}, "Specified Rotation"},
        {"addLabel:", {{"Arrow Type", 10}}, "Arrowhead Size"},
        {"addColorRampLegend:", {{"Tick space", 10}}, "Exact Space"},
        {"addConnection:", {{"Straight Line Type", 2}}, "Middle Offset"},
        {"addFunction:", {}, "Range", "sin(x)"},
        {"addFunction:", {}, "Crop Y", "sin(x)"},
        {"addFunction:", {}, "Include in Y", "sin(x)"},
        {"addRegion:", {{"Region Type", 3}}, "Rounding Radius"},
        {"addRegion:", {{"Region Type", 4}}, "Ellipse Rotation"},
        {"addBracket:", {{"Position", 2}}, "Starting Point Vertical"},
        {"addBracket:", {{"Position", 3}}, "Axis Range Vertical"},
        {"addBracket:", {{"Horizontal Connector", 5}}, "Horizontal Coordinate"},
        {"addLabel:", {{"End Type", 4}}, "Corner Offset"},
        {"addMultipleLines:", {{"Position", 30}}, "Inside Coordinate"},
        {"addMultipleLines:", {{"Position", 3}}, "Left/Right X Offset"},
        {"addMultipleLines:", {{"Position", 4}}, "Top/Bottom Y Offset"},
        {"addMultipleLines:", {{"Line Spacing", 4}}, "Line Spacing Pixels"},
        {"addBox:", {{"Bin Type", 2}}, "Bin For Locations"},
        {"addAnchoredImage:", {{"Graphic Type", 3}}, "Scale"},
        {"addAnchoredImage:", {{"Graphic Type", 3}}, "Transparency"},
        {"addAnchoredImage:", {{"Graphic Type", 3}}, "QR Size"},
        {"addAnchoredImage:", {{"Graphic Type", 3}}, "Inside Offset"},
        {"addAnchoredImage:", {{"Graphic Type", 3}, {"Position", 2}}, "Coordinate Anchor XY"},
        {"addAnchoredImage:", {{"Graphic Type", 3}, {"Position", 3}}, "Left/Right Y Offset"},
        {"addAnchoredImage:", {{"Graphic Type", 3}, {"Position", 7}}, "X Axis X Offset"},
        {"addExtraAxis:", {{"Ticks Choice", 2}}, "Ticks Stride"},
        {"addExtraAxis:", {{"Ticks Choice", 3}}, "Major Ticks Values"},
        {"addExtraAxis:", {{"Ticks Choice", 3}}, "Minor Ticks Values"},
        {"addExtraAxis:", {{"Axis Location", 4}}, "Title Offset"},
        {"addExtraAxis:", {{"Axis Location", 1}}, "Position Inside"},
        {"addExtraAxis:", {{"X Label Height", 20}}, "X Label Height Exactly"},
        {"addExtraAxis:", {{"Axis Type", 2}, {"Y Label Width", 20}}, "Y Label Width Exactly"},
    };
    std::string faults;
    for (const Case& c : cases) {
        const std::string whole = c.readable.empty() ? jobWith(c.action, "", c.choices, c.formula)
                                                     : jobWith(c.action, c.setting, c.choices, c.formula, c.readable);
        const std::string said = jobWith(c.action, c.setting, c.choices, c.formula);
        if (whole != "0 " || !said.starts_with("1 ") ||
            said.find("\"" + std::string(kUnreadable) + "\" cannot be used") == std::string::npos)
            faults += c.action + " " + c.setting + ": " + whole + " / " + said + "\n";
    }
    EXPECT_EQ(faults, "");
}
