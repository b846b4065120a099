// The graph's add actions: a points command and a label placed after the
// command looked at, prefilled from the selected columns, one undo step.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRGraphColumnRules.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

using cartesian_test::ScopedMissingKind;

struct AddActionFixture : points_test::PointsFixture {
    AddActionFixture() {
        graph->appendCommand(command);
        x = numbers("x", {"1", "2"});
        y = numbers("y", {"3", "4"});
        z = numbers("z", {"5", "6"});
    }
    int64_t x = 0, y = 0, z = 0;
};

// The menu's add actions: the kind the action names, placed after the
// command the user looks at, pre-filled from the selected table columns,
// one undo step named for the action.
TEST_F(AddActionFixture, AnAddActionPlacesAndPrefillsItsCommand) {
    EXPECT_TRUE(graph->canAddCommandForAction("addScatter:"));
    EXPECT_TRUE(graph->canAddCommandForAction("addPlot:"));
    {
        ScopedMissingKind noLabel("Label");
        EXPECT_FALSE(graph->canAddCommandForAction("addLabel:"));  // no label command registered
        EXPECT_FALSE(graph->addCommandForAction("addLabel:"));
    }
    EXPECT_TRUE(graph->canAddCommandForAction("addLabel:"));
    EXPECT_FALSE(graph->canAddCommandForAction("addSomething:"));

    auto last = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get());
    graph->appendCommand(last);
    graph->selectCommandWithEvent(command.get());  // the user looks at the first points
    doc.dataTable.selectColumnNumbers({x, y});
    const size_t before = graph->commandList().size();
    auto added = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandForAction("addScatter:"));
    ASSERT_TRUE(added);
    ASSERT_EQ(graph->commandList().size(), before + 1);
    EXPECT_EQ(*graph->numberOfCommand(added.get()), *graph->numberOfCommand(command.get()) + 1);
    EXPECT_EQ(added->xSelector().selectedColumn(), doc.dataTable.columnNumber(x));
    EXPECT_EQ(added->ySelector().selectedColumn(), doc.dataTable.columnNumber(y));
    EXPECT_TRUE(doc.dataTable.selectedColumnNumbers().empty());  // both named columns deselected
    EXPECT_EQ(doc.undo.undoActionName(), "Add Points");
    doc.undo.undo();
    EXPECT_EQ(graph->commandList().size(), before);

    // Three selected: x and y the first two, only y deselected. One: against the row numbers.
    doc.dataTable.selectColumnNumbers({x, y, z});
    auto three = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandForAction("addScatter:"));
    ASSERT_TRUE(three);
    EXPECT_EQ(doc.dataTable.selectedColumnNumbers(), (std::vector<int64_t>{x, z}));
    doc.dataTable.selectColumnNumbers({z});
    auto one = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandForAction("addScatter:"));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->xSelector().selectedColumn(), doc.dataTable.columnNumber(0));
    EXPECT_EQ(one->ySelector().selectedColumn(), doc.dataTable.columnNumber(z));
    // None selected: the table's first two number columns.
    doc.dataTable.selectColumnNumbers({});
    auto none = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandForAction("addScatter:"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->xSelector().selectedColumn(), doc.dataTable.columnNumber(x));
    EXPECT_EQ(none->ySelector().selectedColumn(), doc.dataTable.columnNumber(y));

    doc.readOnly = true;
    EXPECT_FALSE(graph->addCommandForAction("addScatter:"));
}

}  // namespace
