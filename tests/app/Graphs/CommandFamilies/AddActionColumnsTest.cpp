// The menus' add actions in a whole document take the columns the user
// selected in the table (placing the new command clears the document's
// selections, so they are read first): every kind of the Commands menu that
// uses columns, over the kinds of selection a user makes (a text and a
// number column, two or three numbers, one, none), by its rule; the columns
// taken are deselected, the others stay selected. A fit without two
// selected columns takes the columns of the points selected in the graph's
// list, else the first plotted pair no fit covers yet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct AddActionColumns : document_test::Fixture {
    AddActionColumns() {
        doc = AmbrelDocument::makeEmpty(false);
        texts(*doc, "strain", {"wt", "mut", "wt"});
        numbers(*doc, "time_h", {"0", "1", "2"});
        numbers(*doc, "od600_wt", {"0.1", "0.2", "0.4"});
        numbers(*doc, "od600_mut", {"0.1", "0.15", "0.2"});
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
        for (const char* name : {"X", "Y", "Position", "Values", "Locations", "Data", "Name"})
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
        EXPECT_EQ(bars->explanationShown(), std::optional<std::string>("Choose the column of the bars' values in \"Values\""));
    }
}
