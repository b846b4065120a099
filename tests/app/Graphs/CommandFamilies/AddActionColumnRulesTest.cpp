// Every add action of the Commands menu that uses columns, over the kinds
// of selection a user makes in the table (a text and a number column, two
// or three numbers, one, none): which columns the new command's settings
// take and which stay selected. A fit without two selected columns takes
// the columns of the points selected in the graph's list, else the first
// plotted pair no fit covers yet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct AddColumnRules : document_test::Fixture {
    AddColumnRules() {
        doc = AmbrelDocument::makeEmpty(false);
        texts(*doc, "strain", {"wt", "mut", "wt"});
        numbers(*doc, "time", {"0", "1", "2"});
        numbers(*doc, "wt", {"0.1", "0.2", "0.4"});
        numbers(*doc, "mut", {"0.1", "0.15", "0.2"});
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    }
    int64_t at(const std::string& name) {
        for (int64_t i = 0; i < doc->dataTable().numberOfColumns(); ++i)
            if (AmbrelColumn* c = doc->dataTable().columnNumber(i); c && c->name() == name) return i;
        ADD_FAILURE() << "no column " << name;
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

TEST_F(AddColumnRules, EachKindTakesTheSelectedColumnsByItsRule) {
    ASSERT_TRUE(graph);
    struct Case {
        const char* action;
        std::vector<std::string> selected;  // table order
        std::map<std::string, std::string> taken;  // only the roles named are checked
        std::vector<std::string> left;             // still selected afterwards, in table order
    };
    const std::vector<Case> cases{
        // Grouped bars: the text column places the bars, the number column gives their heights.
        {"addBars:", {"strain", "wt"}, {{"Position", "strain"}, {"Values", "wt"}}, {}},
        {"addBars:", {"time", "wt", "mut"}, {{"Position", "time"}, {"Values", "wt"}}, {"time", "mut"}},
        {"addBars:", {"wt"}, {{"Position", "#"}, {"Values", "wt"}}, {}},
        {"addBars:", {}, {{"Values", ""}}, {}},
        // Bars side by side: a text column names the categories, each number column a row of bars.
        {"addSimpleBars:", {"strain", "wt"}, {{"Categories", "strain"}, {"row 0", "wt"}}, {}},
        {"addSimpleBars:", {"wt", "mut"}, {{"Categories", ""}, {"row 0", "wt"}, {"row 1", "mut"}}, {}},
        {"addSimpleBars:", {}, {{"row 0", ""}}, {}},
        // Several lines: the first column is shared, each further number column a line.
        {"addPlots:", {"time", "wt", "mut"}, {{"Locations", "time"}, {"row 0", "wt"}, {"row 1", "mut"}}, {}},
        // Box: the first number column the values, the first text column the positions.
        {"addBox:", {"strain", "wt"}, {{"Values", "wt"}, {"Locations", "strain"}}, {}},
        {"addBox:", {"wt", "mut", "strain"}, {{"Values", "wt"}, {"Locations", "strain"}}, {"strain", "mut"}},
        {"addBox:", {"strain"}, {{"Values", ""}, {"Locations", ""}}, {"strain"}},
        // A fit of two selected columns.
        {"addFit:", {"time", "mut"}, {{"X", "time"}, {"Y", "mut"}}, {}},
        {"addFit:", {"time", "wt", "mut"}, {{"X", "time"}, {"Y", "wt"}}, {"time", "mut"}},
        // One column: a histogram and lines take it; points are drawn against the row numbers.
        {"addHistogram:", {"mut"}, {{"Data", "mut"}}, {}},
        {"addHistogram:", {}, {{"Data", ""}}, {}},
        // A histogram counts numbers: a text column before the number column is passed over.
        {"addHistogram:", {"wt", "strain"}, {{"Data", "wt"}}, {"strain"}},
        {"addHistogram:", {"strain"}, {{"Data", ""}}, {"strain"}},
        {"addLines:", {"mut"}, {{"Values", "mut"}}, {}},
        {"addScatter:", {"mut"}, {{"X", "#"}, {"Y", "mut"}}, {}},
        {"addPlot:", {"time", "wt"}, {{"X", "time"}, {"Y", "wt"}}, {}},
        // Pie: the text column names the slices, the number column sizes them.
        {"addPie:", {"strain", "wt"}, {{"Name", "strain"}, {"Values", "wt"}}, {}},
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

TEST_F(AddColumnRules, ANewFitTakesTheSelectedPointsColumnsElseTheFirstPairNotFitted) {
    ASSERT_TRUE(graph);
    select({"time", "wt"});
    std::shared_ptr<DataDrawingCommand> first = graph->addCommandForAction("addScatter:");
    select({"time", "mut"});
    std::shared_ptr<DataDrawingCommand> second = graph->addCommandForAction("addScatter:");
    ASSERT_TRUE(first && second);
    // The first points selected in the list: the fit follows them, not the newer points.
    graph->selectCommandWithEvent(first.get());
    std::shared_ptr<DataDrawingCommand> fit = graph->addCommandForAction("addFit:");
    ASSERT_TRUE(fit);
    EXPECT_EQ(columnsOf(*fit)["X"], "time");
    EXPECT_EQ(columnsOf(*fit)["Y"], "wt");
    // Nothing selected: the points not fitted yet.
    graph->deselectAllCommands();
    std::shared_ptr<DataDrawingCommand> next = graph->addCommandForAction("addFit:");
    ASSERT_TRUE(next);
    EXPECT_EQ(columnsOf(*next)["Y"], "mut");
    // Every pair fitted and nothing selected: the fit starts without columns.
    graph->deselectAllCommands();
    std::shared_ptr<DataDrawingCommand> last = graph->addCommandForAction("addFit:");
    ASSERT_TRUE(last);
    EXPECT_EQ(columnsOf(*last)["Y"], "");
}

// Where the selected columns give a kind nothing to draw, its row says why
// (the red dot's text) rather than showing an empty graph.
TEST_F(AddColumnRules, BarsGivenNoColumnOfNumbersSayWhy) {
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
