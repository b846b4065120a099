// Every kind the Commands menu adds, with a column in each column setting,
// and one of its typed settings (a number, point, interval or list) given a
// text that cannot be read: the batch job names that setting and fails, or,
// where the command's other settings leave it unused, draws whole and says
// nothing. The same template without the fault draws whole.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRExpressionInputController.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Graphs/CommandFamilies/CommandKindsTable.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnreadable = "q,(";

struct UnreadableSettings : document_test::BatchFixture {
    // The kind added as the menu adds it, its columns chosen, and the setting
    // of that name (none: no setting) given the unreadable text. What the
    // job said, with its status first.
    std::string jobWith(const std::string& action, const std::string& setting) {
        auto doc = command_kinds::tableDocument();
        std::shared_ptr<DataDrawingCommand> command = doc->performAddCommandAction(action);
        if (!command) return "not added";
        command_kinds::chooseColumns(*command, *doc);
        if (!setting.empty())
            dynamic_cast<KRExpressionInputController&>(*command->objectWithName(setting)).setCurrentString(kUnreadable);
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
    // them, a choice they belong to is off, or only the editor reads them.
    const std::map<std::string, std::set<std::string>> unused = {
        {"addScatter:", {"Default X", "Default Y", "Error Bar Size"}},
        {"addSimpleBars:", {"Error Width"}},
        {"addFit:", {"Display Range Include", "Display Range Interval", "Fit Range Interval", "LOESS Radius",
                     "Number of Peaks", "Outlier Distance", "Polynomial Order"}},
        {"addAnalysis:", {"Column Number Bin Width", "Column Number Specified List", "P for Percentile",
                          "Row Number Bin Width", "Row Number Specified List"}},
        {"addPie:", {"Anchor Coordinate", "Start Value"}},
        {"addConnection:", {"X1 value", "Y1 value", "X2 value", "Y2 value"}},
        {"addBox:", {"Location", "Whisker Locations"}},
        {"addLabel:", {"Arrow X - Offset", "Arrow X - X pos", "Arrow X - Y pos", "Arrow Y - Offset", "Arrow Y - X pos",
                       "Arrow Y - Y pos", "End Point"}},
        {"addLines:", {"From Value", "To Value"}},
        {"addRange:", {"X Start Stride", "Y Start Stride", "Ymin Ymax"}},
        {"addRegion:", {"Label Offset"}},
        {"addHistogram:", {"Spaced Bar Width", "Step Size", "Width Field"}},
        {"addExtraAxis:", {"OU Origin", "OU Unit", "Graph Units", "Axis Units"}},
        {"addFreehand:", {"X Range", "Y Range"}},
    };
    // Settings an unreadable text leaves at their default without a word:
    // not named yet. Each may draw whole or be named, never anything else.
    const std::map<std::string, std::set<std::string>> notNamedYet = {
        {"addCollapser:", {"Logical"}},
        {"addPlot:", {"Error Bar Size", "Point Size", "Sparsify Points Stride"}},
        {"addScatter:", {"Label Border Width"}},
        {"addFit:", {"Confidence Percentage", "Digits in Expression"}},
        {"addBars:", {"Error Bar Size", "From Value"}},
        {"addSimpleBars:", {"Pattern Line Width", "Pattern Size Exactly"}},
        {"addAnalysis:", {"Error Bar Size", "Line Width", "Pattern Line Width", "Pattern Size Exactly"}},
        {"addPie:", {"Default From", "Default Offset", "Default Width"}},
        {"addStock:", {"Marker Width"}},
        {"addPlots:", {"Point Size"}},
        {"addNDFitBars:", {"Data Point Size", "Fit Point Size"}},
        {"addConnection:", {"Middle Offset"}},
        {"addCustomLegend:", {"Horizontal X Offset", "Horizontal Y Offset", "Line Spacing Pixels", "Vertical X Offset",
                              "Vertical Y Offset"}},
        {"addBox:", {"Bin For Locations", "Bin Size", "Kernel Width", "Offset for Bins", "Point Size",
                     "Probability Maximum", "Violin Count Max", "Violin PDF Max", "intervalPercent"}},
        {"addFunction:", {"Crop Y", "Include in Y", "Range"}},
        {"addLabel:", {"Arrowhead Size", "Corner Offset", "Outline Width", "Specified Rotation"}},
        {"addBracket:", {"Axis Offset", "Axis Range", "Axis Range Vertical", "Axis Width", "Ending Point Vertical",
                         "Horizontal Coordinate", "Label Offset", "Starting Point Vertical", "Vertical Coordinate",
                         "Vertical Offset"}},
        {"addRegion:", {"Ellipse Rotation", "Rounding Radius"}},
        {"addMultipleLines:", {"Box Width Exactly", "Inside Coordinate", "Left/Right X Offset", "Left/Right Y Offset",
                               "Line Spacing Pixels", "Offset Width", "Top/Bottom X Offset", "Top/Bottom Y Offset",
                               "X Value", "Y Value"}},
        {"addLines:", {"Number List"}},
        {"addAnchoredImage:", {"3D Angle", "3D Distance", "3D Horizontal", "3D Look At", "3D Time", "3D Vertical",
                               "Coordinate Anchor X", "Coordinate Anchor X Offset", "Coordinate Anchor XY",
                               "Coordinate Anchor Y", "Coordinate Anchor Y Offset", "Crop X", "Crop Y", "Inside Offset",
                               "Left/Right X Offset", "Left/Right Y Offset", "QR Border Size", "QR Size", "Scale",
                               "Top/Bottom X Offset", "Top/Bottom Y Offset", "Transparency", "Which Movie Time",
                               "X Anchor", "X Axis X Offset", "X Axis X Value", "X Axis Y Offset", "Y Anchor",
                               "Y Axis X Offset", "Y Axis Y Offset", "Y Axis Y Value"}},
        {"addExtraAxis:", {"Axis Line Width", "Axis Title Offset", "Major Ticks Values", "Minor Ticks Values",
                           "Position Inside", "Reciprocal Sale", "Ticks Stride", "Title Offset", "X Label Height Exactly",
                           "Y Label Width Exactly"}},
        {"addLegend:", {"Horizontal X Offset", "Horizontal Y Offset", "Line Spacing Pixels", "Offset", "Vertical X Offset",
                        "Vertical Y Offset", "Width"}},
        {"addColorRampLegend:", {"Axis Range", "Exact Space", "Offset", "Thickness"}},
    };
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
    EXPECT_GE(named, 44) << "fewer settings are named than were";
}
