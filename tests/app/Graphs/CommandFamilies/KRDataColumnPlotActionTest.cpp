#include "app/Model/Columns/Computed/KRDataColumnPlotAction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_data_column_plot_action_test_file {

namespace {

// A command of any type string; one with a function gives 2x+1.
class TypedCommand : public DataDrawingCommand {
public:
    std::string className() const override { return "TypedCommand"; }
    std::string type() const override { return kind; }
    std::shared_ptr<VQDoubleArrayContainer> computeValuesAt(const std::shared_ptr<VQDoubleArrayContainer>& x) override {
        ++asked;
        if (!hasFunction) return nullptr;
        auto y = VQDoubleArrayContainer::createArrayOfLength(uint64_t(x->length()));
        for (int64_t i = 0; i < x->length(); ++i)
            y->mutableDoublePointer()[i] = 2 * x->constDoublePointer()[i] + 1;
        return y;
    }
    std::string kind;
    bool hasFunction = true;
    int asked = 0;
};

std::vector<std::string> texts(AmbrelColumn& c) {
    std::vector<std::string> out;
    for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.stringVersionForRow(i).value_or("?"));
    return out;
}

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

    // Without its x column it has no rows and says what it needs.
    s.selectThisCommand(function);
    EXPECT_EQ(s.selectedCommand(), function);
    EXPECT_EQ(column->howManyEntries(), 0);
    EXPECT_EQ(column->whatIsTheError().value_or(""), "Needs a column of x values");
}

// Each row is the chosen command's function at the row's x; a row without
// an x has no value; a command without a valid function gives no rows, said.
TEST_F(PlotAction, EachRowIsTheFunctionAtTheRowsX) {
    auto graph = doc.addGraph();
    TypedCommand* function = add(*graph, "Function");
    const int64_t at = doc.appendNumbers("x", {"0", "1.5", "", "-2"});
    auto column = KRDataColumnPlotAction::createEmptyFor(&doc);
    column->setName("y");
    doc.dataTable.addDataColumnAtLocation(column, doc.dataTable.numberOfColumns());
    EXPECT_EQ(column->whatIsTheError().value_or(""), "Needs a fit or function command");
    column->functionCommand()->selectThisCommand(function);
    column->startFromColumn(doc.dataTable.allColumns()[size_t(at)]);
    EXPECT_EQ(texts(*column), (std::vector<std::string>{"1", "4", "", "-3"}));
    EXPECT_FALSE(column->validEntryAtIndex(2));
    EXPECT_FALSE(column->whatIsTheError().has_value());
    EXPECT_EQ(column->valueAtRow(1).value_or(NAN), 4.0);

    // The x column's change reaches it.
    doc.dataTable.performDataTableSync();
    ASSERT_TRUE(doc.dataTable.changeFromDataTableStringColumnRow("10", doc.dataTable.allColumns()[size_t(at)], 2));
    EXPECT_EQ(texts(*column), (std::vector<std::string>{"1", "4", "21", "-3"}));

    function->hasFunction = false;
    column->recomputeAll();
    EXPECT_EQ(column->howManyEntries(), 0);
    EXPECT_EQ(column->whatIsTheError().value_or(""), "\"" + function->commandName() + "\" gives no values at these x");
    // Its values are asked for once per change, not once per row.
    const int asked = function->asked;
    column->howManyEntries();
    column->valueAtRow(1);
    EXPECT_EQ(function->asked, asked);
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
