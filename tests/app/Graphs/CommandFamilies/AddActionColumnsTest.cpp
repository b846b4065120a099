// The menus' add actions in a whole document take the columns the user
// selected in the table (placing the new command clears the document's
// selections, so they are read first): every kind of the Commands menu that
// uses columns, over the kinds of selection a user makes (a text and a
// number column, two or three numbers, one, none), by its rule; the columns
// taken are deselected, the others stay selected. A fit without two
// selected columns takes the columns of the points selected in the graph's
// list, else the first plotted pair no fit covers yet. With no selection in
// the table, the columns chosen in the column list are taken alike; a kind
// still lacking an input it needs says which on its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Document/KRDocumentToolbar.h"
#include "app/Graphs/Commands/KRCommandInputNeeds.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRCommandKindNames.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct AddActionColumns : document_test::Fixture {
    AddActionColumns() { fresh(); }
    // A new document of the four columns, its first graph current.
    void fresh() {
        graph = nullptr;
        doc = AmbrelDocument::makeEmpty(false);
        texts(*doc, "strain", {"wt", "mut", "wt"});
        numbers(*doc, "time_h", {"0", "1", "2"});
        numbers(*doc, "od600_wt", {"0.1", "0.2", "0.4"});
        numbers(*doc, "od600_mut", {"0.1", "0.15", "0.2"});
        // A column appended is chosen in the column list too; each test chooses its own.
        doc->dataTable().deselectAllColumnControllers();
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    }
    int64_t at(const std::string& name) {
        for (int64_t i = 0; i < doc->dataTable().numberOfColumns(); ++i)
            if (AmbrelColumn* c = doc->dataTable().columnNumber(i); c && c->name() == name) return i;
        return -1;
    }
    void select(const std::vector<std::string>& names) {
        std::vector<int64_t> places;
        for (const std::string& name : names) places.push_back(at(name));
        doc->dataTable().selectColumnNumbers(places);
    }
    // The columns chosen in the column list instead, the table's grid without a selection.
    void selectInColumnList(const std::vector<std::string>& names) {
        doc->dataTable().selectColumnNumbers({});
        VQDraggableViewsController& list = doc->dataTable().columnController();
        list.deselectAll();
        for (const std::string& name : names)
            for (const VQEntryPtr& entry : list.controllers())
                if (auto* c = dynamic_cast<AmbrelColumn*>(entry.get()); c && c->name() == name) list.selectEntry(entry);
    }
    std::vector<std::string> stillSelected() {
        std::vector<std::string> names;
        for (int64_t i : doc->dataTable().selectedColumnNumbers())
            names.push_back(doc->dataTable().columnNumber(i)->name().value_or("?"));
        return names;
    }
    std::unique_ptr<AmbrelDocument> doc;
    DataDocumentDrawingGraph* graph = nullptr;
};

// The column a selector shows: its name, "#" for the row numbers, "" for none.
std::string shown(KRColumnSelectorController* selector) {
    if (!selector) return "<no setting>";
    const KRColumnLink* column = selector->selectedColumn();
    if (!column) return "";
    return column->isRowNumberColumn() ? "#" : column->name();
}

// What a command's column settings show, by role. The row kinds list their
// shared column and their rows' columns ("row 0", "row 1").
std::map<std::string, std::string> columnsOf(DataDrawingCommand& command) {
    std::map<std::string, std::string> out;
    const auto setting = [&](const char* name) {
        return dynamic_cast<KRColumnSelectorController*>(command.objectWithName(name));
    };
    if (auto* plots = dynamic_cast<KRPlotsCommand*>(&command)) {
        out["Locations"] = shown(&plots->domainColumn());
        for (int64_t n = 0; n < plots->numberOfRows(); ++n) out["row " + std::to_string(n)] = shown(plots->columnNumber(n));
    } else if (auto* bars = dynamic_cast<KRSimpleBarsCommand*>(&command)) {
        out["Categories"] = shown(&bars->categories());
        for (int64_t n = 0; n < bars->numberOfLines(); ++n) out["row " + std::to_string(n)] = shown(bars->columnNumber(n));
    } else {
        for (const char* name : {"X", "Y", "Position", "Values", "Locations", "Data", "Name", "Rows"})
            if (KRColumnSelectorController* s = setting(name)) out[name] = shown(s);
    }
    return out;
}

}  // namespace

TEST_F(AddActionColumns, AHistogramOrLinesTakesTheFirstSelectedColumn) {
    ASSERT_TRUE(graph);
    const int64_t wt = at("od600_wt"), mut = at("od600_mut");
    for (auto [action, setting] : {std::pair{"addHistogram:", "Data"}, std::pair{"addLines:", "Values"}}) {
        SCOPED_TRACE(action);
        doc->dataTable().selectColumnNumbers({wt, mut});
        auto added = graph->addCommandForAction(action);
        ASSERT_TRUE(added);
        auto* column = dynamic_cast<KRColumnSelectorController*>(added->objectWithName(setting));
        ASSERT_TRUE(column);
        EXPECT_EQ(column->selectedColumn(), doc->dataTable().columnNumber(wt));
        EXPECT_EQ(doc->dataTable().selectedColumnNumbers(), (std::vector<int64_t>{mut}));
        // Nothing selected: the setting starts empty.
        doc->dataTable().selectColumnNumbers({});
        auto empty = graph->addCommandForAction(action);
        ASSERT_TRUE(empty);
        EXPECT_FALSE(dynamic_cast<KRColumnSelectorController*>(empty->objectWithName(setting))->somethingSelected());
    }
}

TEST_F(AddActionColumns, PointsTakeTheSelectedColumnsNotTheFirstTwo) {
    ASSERT_TRUE(graph);
    const int64_t time = at("time_h"), wt = at("od600_wt"), mut = at("od600_mut");
    doc->dataTable().selectColumnNumbers({time, mut});
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandForAction("addScatter:"));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->xSelector().selectedColumn(), doc->dataTable().columnNumber(time));
    EXPECT_EQ(points->ySelector().selectedColumn(), doc->dataTable().columnNumber(mut));
    EXPECT_TRUE(doc->dataTable().selectedColumnNumbers().empty());
    // Without a selection: the first two number columns.
    auto first = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandForAction("addScatter:"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ySelector().selectedColumn(), doc->dataTable().columnNumber(wt));
}

TEST_F(AddActionColumns, EachKindTakesTheSelectedColumnsByItsRule) {
    ASSERT_TRUE(graph);
    struct Case {
        const char* action;
        std::vector<std::string> selected;  // table order
        std::map<std::string, std::string> taken;  // only the roles named are checked
        std::vector<std::string> left;             // still selected afterwards, in table order
    };
    const std::vector<Case> cases{
        // Grouped bars: the text column places the bars, the number column gives their heights.
        {"addBars:", {"strain", "od600_wt"}, {{"Position", "strain"}, {"Values", "od600_wt"}}, {}},
        {"addBars:", {"time_h", "od600_wt", "od600_mut"}, {{"Position", "time_h"}, {"Values", "od600_wt"}}, {"time_h", "od600_mut"}},
        {"addBars:", {"od600_wt"}, {{"Position", "#"}, {"Values", "od600_wt"}}, {}},
        {"addBars:", {}, {{"Values", ""}}, {}},
        // Bars side by side: a text column names the categories, each number column a row of bars.
        {"addSimpleBars:", {"strain", "od600_wt"}, {{"Categories", "strain"}, {"row 0", "od600_wt"}}, {}},
        {"addSimpleBars:", {"od600_wt", "od600_mut"}, {{"Categories", ""}, {"row 0", "od600_wt"}, {"row 1", "od600_mut"}}, {}},
        {"addSimpleBars:", {}, {{"row 0", ""}}, {}},
        // Several lines: the first column is shared, each further number column a line.
        {"addPlots:", {"time_h", "od600_wt", "od600_mut"}, {{"Locations", "time_h"}, {"row 0", "od600_wt"}, {"row 1", "od600_mut"}}, {}},
        // Box: the first number column the values, the first text column the positions.
        {"addBox:", {"strain", "od600_wt"}, {{"Values", "od600_wt"}, {"Locations", "strain"}}, {}},
        {"addBox:", {"od600_wt", "od600_mut", "strain"}, {{"Values", "od600_wt"}, {"Locations", "strain"}}, {"strain", "od600_mut"}},
        {"addBox:", {"strain"}, {{"Values", ""}, {"Locations", ""}}, {"strain"}},
        // A fit of two selected columns.
        {"addFit:", {"time_h", "od600_mut"}, {{"X", "time_h"}, {"Y", "od600_mut"}}, {}},
        {"addFit:", {"time_h", "od600_wt", "od600_mut"}, {{"X", "time_h"}, {"Y", "od600_wt"}}, {"time_h", "od600_mut"}},
        // One column: a histogram and lines take it; points are drawn against the row numbers.
        {"addHistogram:", {"od600_mut"}, {{"Data", "od600_mut"}}, {}},
        {"addHistogram:", {}, {{"Data", ""}}, {}},
        // A histogram counts numbers: a text column before the number column is passed over.
        {"addHistogram:", {"od600_wt", "strain"}, {{"Data", "od600_wt"}}, {"strain"}},
        {"addHistogram:", {"strain"}, {{"Data", ""}}, {"strain"}},
        {"addLines:", {"od600_mut"}, {{"Values", "od600_mut"}}, {}},
        {"addScatter:", {"od600_mut"}, {{"X", "#"}, {"Y", "od600_mut"}}, {}},
        {"addPlot:", {"time_h", "od600_wt"}, {{"X", "time_h"}, {"Y", "od600_wt"}}, {}},
        // Pie: the text column names the slices, the number column sizes them.
        {"addPie:", {"strain", "od600_wt"}, {{"Name", "strain"}, {"Values", "od600_wt"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " with " + std::to_string(c.selected.size()) + " selected");
        select(c.selected);
        std::shared_ptr<DataDrawingCommand> added = graph->addCommandForAction(c.action);
        ASSERT_TRUE(added);
        const std::map<std::string, std::string> columns = columnsOf(*added);
        for (const auto& [role, name] : c.taken) {
            auto it = columns.find(role);
            ASSERT_NE(it, columns.end()) << "no " << role;
            EXPECT_EQ(it->second, name) << role;
        }
        EXPECT_EQ(stillSelected(), c.left);
    }
}

TEST_F(AddActionColumns, ANewFitTakesTheSelectedPointsColumnsElseTheFirstPairNotFitted) {
    ASSERT_TRUE(graph);
    select({"time_h", "od600_wt"});
    std::shared_ptr<DataDrawingCommand> first = graph->addCommandForAction("addScatter:");
    select({"time_h", "od600_mut"});
    std::shared_ptr<DataDrawingCommand> second = graph->addCommandForAction("addScatter:");
    ASSERT_TRUE(first && second);
    // The first points selected in the list: the fit follows them, not the newer points.
    graph->selectCommandWithEvent(first.get());
    std::shared_ptr<DataDrawingCommand> fit = graph->addCommandForAction("addFit:");
    ASSERT_TRUE(fit);
    EXPECT_EQ(columnsOf(*fit)["X"], "time_h");
    EXPECT_EQ(columnsOf(*fit)["Y"], "od600_wt");
    // Nothing selected: the points not fitted yet.
    graph->deselectAllCommands();
    std::shared_ptr<DataDrawingCommand> next = graph->addCommandForAction("addFit:");
    ASSERT_TRUE(next);
    EXPECT_EQ(columnsOf(*next)["Y"], "od600_mut");
    // Every pair fitted and nothing selected: the fit starts without columns.
    graph->deselectAllCommands();
    std::shared_ptr<DataDrawingCommand> last = graph->addCommandForAction("addFit:");
    ASSERT_TRUE(last);
    EXPECT_EQ(columnsOf(*last)["Y"], "");
}

// Where the selected columns give a kind nothing to draw, its row says why
// (the red dot's text) rather than showing an empty graph.
TEST_F(AddActionColumns, BarsGivenNoColumnOfNumbersSayWhy) {
    ASSERT_TRUE(graph);
    for (const char* action : {"addBars:", "addSimpleBars:"}) {
        SCOPED_TRACE(action);
        select({"strain"});
        std::shared_ptr<DataDrawingCommand> bars = graph->addCommandForAction(action);
        ASSERT_TRUE(bars);
        auto* drawn = dynamic_cast<KRDrawingCommand*>(bars.get());
        ASSERT_TRUE(drawn);
        drawn->updateDataXLinearYLinear(true, true);
        EXPECT_EQ(bars->explanationShown(), std::optional<std::string>("Choose a column for Values"));
    }
}

// Every kind of the Commands menu (its real list of items), added from its
// item into a new document: with nothing chosen, in the table or the column
// list, its row's dot says which input the kind still needs, or nothing for
// a kind that needs none; with a text and a number column chosen, the kind
// takes them by its rules (the roles named are checked) or says what it
// still lacks; chosen in the column list instead of the table, the same.
TEST_F(AddActionColumns, EveryKindOfTheMenuTakesTheChosenColumnsOrSaysWhatItNeeds) {
    struct Case {
        std::optional<std::string> alone;           // what the dot says with nothing chosen
        std::map<std::string, std::string> taken;   // with "strain" and "od600_wt" chosen
        std::optional<std::string> withSelection;   // what the dot says then
    };
    const std::optional<std::string> none;
    const std::optional<std::string> values("Choose a column for Values");
    const std::map<std::string, Case> cases{
        {"Plot", {none, {{"X", "strain"}, {"Y", "od600_wt"}}, none}},
        {"Points", {none, {{"X", "strain"}, {"Y", "od600_wt"}}, none}},
        // A fit's x must be numbers: the text column is not taken, and the row says so.
        {"Fit", {"Choose a column for X", {{"X", ""}, {"Y", "od600_wt"}}, "Choose a column for X"}},
        {"Multivariable Fit", {"Choose a column for Y Column", {}, "Choose a column for Y Column"}},
        {"Bar", {values, {{"Position", "strain"}, {"Values", "od600_wt"}}, none}},
        {"Bars", {values, {{"Categories", "strain"}, {"row 0", "od600_wt"}}, none}},
        {"Plots", {values, {{"row 0", "od600_wt"}}, none}},
        {"Pie", {values, {{"Name", "strain"}, {"Values", "od600_wt"}}, none}},
        {"Box", {values, {{"Values", "od600_wt"}, {"Locations", "strain"}}, none}},
        {"Pivot", {none, {{"Rows", "strain"}, {"Values", "od600_wt"}}, none}},
        // Kinds of one column of numbers pass over the text column.
        {"Histogram", {"Choose a column for Data", {{"Data", "od600_wt"}}, none}},
        // Lines start at the numbers of their typed list.
        {"Lines", {none, {{"Values", "od600_wt"}}, none}},
        // Kinds that take no columns from a selection.
        {"Stocks", {"Choose a column for Date", {}, "Choose a column for Date"}},
        {"Scalar Field", {"Choose a column for Value", {}, "Choose a column for Value"}},
        {"Function", {"Choose a formula for Function", {}, "Choose a formula for Function"}},
        // Kinds that draw without a chosen input.
        {"Group", {}}, {"Magnification", {}}, {"Freehand", {}}, {"Label", {}}, {"Bracket", {}}, {"Range", {}},
        {"Region", {}}, {"Text", {}}, {"Connection", {}}, {"Graphic", {}}, {"Legend", {}}, {"Custom Legend", {}},
        {"Extra Axis", {}}, {"Text Description", {}}, {"Color Ramp Legend", {}},
    };
    enum class Chosen { Nothing, InTheTable, InTheColumnList };
    const std::vector<KRToolbarItem> menu = KRDocumentToolbar::addCommandItems(true);
    ASSERT_GE(menu.size(), cases.size());
    for (const KRToolbarItem& item : menu) {
        SCOPED_TRACE(item.label);
        auto expected = cases.find(item.label);
        ASSERT_NE(expected, cases.end()) << "a kind of the Commands menu without its case";
        for (Chosen chosen : {Chosen::Nothing, Chosen::InTheTable, Chosen::InTheColumnList}) {
            SCOPED_TRACE(static_cast<int>(chosen));
            fresh();
            if (chosen == Chosen::Nothing) select({});
            if (chosen == Chosen::InTheTable) select({"strain", "od600_wt"});
            if (chosen == Chosen::InTheColumnList) selectInColumnList({"strain", "od600_wt"});
            std::shared_ptr<DataDrawingCommand> added = graph->addCommandForAction(item.action);
            ASSERT_TRUE(added);
            EXPECT_TRUE(KRInputNeedsListKind(added->type())) << added->type() << " is not in the table of needed inputs";
            // Each setting the table names is one the kind has.
            for (const KRInputNeed& need : KRInputNeedsOfKind(added->type()))
                for (const std::string& setting : need.settings)
                    EXPECT_TRUE(setting == kRowColumns || added->objectWithName(setting)) << setting;
            const std::optional<std::string>& said =
                chosen == Chosen::Nothing ? expected->second.alone : expected->second.withSelection;
            EXPECT_EQ(added->missingInput(), said);
            // The dot shows it (or what the kind says of itself first).
            if (said) EXPECT_TRUE(added->explanationShown());
            if (chosen == Chosen::Nothing) continue;
            const std::map<std::string, std::string> columns = columnsOf(*added);
            for (const auto& [role, name] : expected->second.taken) {
                auto it = columns.find(role);
                ASSERT_NE(it, columns.end()) << role;
                EXPECT_EQ(it->second, name) << role;
            }
            // Whichever way they were chosen, the table's grid is left with what the
            // rules left of a selection made there, and none made in the list.
            if (chosen == Chosen::InTheColumnList) EXPECT_TRUE(doc->dataTable().selectedColumnNumbers().empty());
        }
    }
}

// Chosen in the column list, the columns a new command takes leave the
// list's selection, and those it leaves stay chosen there, as in the table.
TEST_F(AddActionColumns, TheColumnListKeepsWhatTheNewCommandLeft) {
    ASSERT_TRUE(graph);
    selectInColumnList({"strain", "od600_wt", "od600_mut"});
    auto histogram = graph->addCommandForAction("addHistogram:");
    ASSERT_TRUE(histogram);
    EXPECT_EQ(columnsOf(*histogram)["Data"], "od600_wt");
    std::vector<std::string> listed;
    for (AmbrelColumn* c : doc->dataTable().selectedInColumnList()) listed.push_back(c->name().value_or("?"));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"od600_mut", "strain"}));
    EXPECT_TRUE(doc->dataTable().selectedColumnNumbers().empty());
    // A second one takes the next number column the list holds.
    auto next = graph->addCommandForAction("addHistogram:");
    ASSERT_TRUE(next);
    EXPECT_EQ(columnsOf(*next)["Data"], "od600_mut");
}

// The dot follows the command's settings at every drawing: it stays while
// the needed column is missing and goes once the column is chosen.
TEST_F(AddActionColumns, TheDotGoesOnceTheNeededColumnIsChosen) {
    ASSERT_TRUE(graph);
    select({});
    std::shared_ptr<DataDrawingCommand> histogram = graph->addCommandForAction("addHistogram:");
    ASSERT_TRUE(histogram);
    const auto draw = [&] { graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr); };
    draw();
    EXPECT_EQ(histogram->explanationShown(), std::optional<std::string>("Choose a column for Data"));
    auto* data = dynamic_cast<KRColumnSelectorController*>(histogram->objectWithName("Data"));
    ASSERT_TRUE(data);
    data->setSelectionRecordUndo(at("od600_wt"), true);
    draw();
    EXPECT_EQ(histogram->missingInput(), std::nullopt);
    EXPECT_EQ(histogram->explanationShown(), std::nullopt);
    // Taken back, the column is missing again.
    data->setSelectionRecordUndo(KRColumnSelectorController::kNothing, true);
    draw();
    EXPECT_EQ(histogram->explanationShown(), std::optional<std::string>("Choose a column for Data"));
}

// One word for one kind: every item of the Commands menu that adds a command
// is titled with the name the new command's kind goes by on its row (before
// the row names what it draws: "Histogram of od600_mut"), and its Ctrl+Z is
// named after it ("Add Multivariable Fit"), in release and pre-release builds.
TEST_F(AddActionColumns, EachItemOfTheCommandsMenuIsTitledAsItsRowAndItsUndo) {
    for (bool preRelease : {false, true}) {
        for (const KRToolbarItem& item : KRDocumentToolbar::addCommandItems(preRelease)) {
            if (item.action == "addCollapser:") continue;  // a group start and end, the row "Group of Commands"
            SCOPED_TRACE(item.label);
            fresh();
            std::shared_ptr<DataDrawingCommand> added = graph->addCommandForAction(item.action);
            ASSERT_TRUE(added);
            EXPECT_EQ(KRNameOfCommandKind(added->type()), item.label);
            EXPECT_EQ(doc->undoManager()->undoActionName(), "Add " + item.label);
        }
    }
}
