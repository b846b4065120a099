#include "app/Model/Columns/Computed/KRDataColumnPlotAction.h"

#include <gtest/gtest.h>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_data_column_plot_action_test_file {

namespace {

// A command of any type string.
class TypedCommand : public DataDrawingCommand {
public:
    std::string className() const override { return "TypedCommand"; }
    std::string type() const override { return kind; }
    std::string kind;
};

class Document : public points_test::PointsDocument {
public:
    int64_t numberOfGraphs() const override { return int64_t(graphs.size()); }
};

struct PlotAction : ::testing::Test {
    PlotAction() {
        app_test::clearMessages();
        KRComputedColumns::registerKinds();
        KRDependencyBase::resetForTesting();
        platform::RunLoop::main().drain();
    }
    ~PlotAction() override { platform::RunLoop::main().drain(); }
    TypedCommand* add(DataDocumentDrawing& graph, const std::string& kind) {
        auto c = DataDrawingCommand::createNewFor<TypedCommand>(&graph);
        c->kind = kind;
        graph.appendCommand(c);
        return c.get();
    }
    Document doc;
};

TEST_F(PlotAction, OffersFitAndFunctionCommandsOfEveryGraph) {
    auto first = doc.addGraph();
    auto second = doc.addGraph();
    TypedCommand* fit = add(*first, "Fit");
    add(*first, "Scatter");
    add(*second, "Plot");
    TypedCommand* function = add(*second, "Function");
    auto column = KRDataColumnPlotAction::createEmptyFor(&doc);
    column->setName("p");
    doc.dataTable.addDataColumnAtLocation(column, doc.dataTable.numberOfColumns());
    KRDrawingCommandSelector& s = *column->functionCommand();
    EXPECT_TRUE(s.allowAllCommands());
    EXPECT_EQ(s.offeredCommands(), (std::vector<KRCommandLink*>{fit, function}));

    // Until fit and function commands compute something, the column has no rows.
    s.selectThisCommand(function);
    EXPECT_EQ(s.selectedCommand(), function);
    EXPECT_EQ(column->howManyEntries(), 0);
    EXPECT_EQ(column->numberVersion()->length(), 0);
    EXPECT_TRUE(app_test::messages().empty());
}

TEST_F(PlotAction, WritesBackWhatItRead) {
    // Entries this program does not read, and a reference to a graph the
    // document does not have, come back as they were.
    platform::PropertyList reference = platform::PropertyList::dictionary();
    reference.set("Graph", platform::PropertyList::integer(3));
    reference.set("Command", platform::PropertyList::integer(2));
    platform::PropertyList stored = platform::PropertyList::dictionary();
    stored.set("Type", platform::PropertyList::string("Plot Action"));
    stored.set("Name", platform::PropertyList::string("p"));
    stored.set("Function Command", reference);
    stored.set("Action", platform::PropertyList::integer(4));
    stored.set("Range", platform::PropertyList::string("0 to 10"));
    stored.set("Open", platform::PropertyList::boolean(true));
    stored.set("Width", platform::PropertyList::real(120));

    auto column = KRColumnRegistry::shared().create("Plot Action", &doc, true);
    ASSERT_EQ(column->type(), "Plot Action");
    column->setFromPropertyList(stored);
    doc.dataTable.addDataColumnAtLocation(column, doc.dataTable.numberOfColumns());
    doc.dataTable.updateColumnExpressions();
    doc.dataTable.performUpdateColumnExpressions();
    const platform::PropertyList written = column->propertyListDescription(nullptr);
    for (const std::string& key : stored.keys()) EXPECT_EQ(*written.get(key), *stored.get(key)) << key;

    // A state the column changed is written as it is now.
    column->setWidth(80);
    EXPECT_EQ(column->propertyListDescription(nullptr).get("Width")->asReal(), 80);
    EXPECT_EQ(*column->propertyListDescription(nullptr).get("Action"), platform::PropertyList::integer(4));
}

}  // namespace

}  // namespace kr_data_column_plot_action_test_file
