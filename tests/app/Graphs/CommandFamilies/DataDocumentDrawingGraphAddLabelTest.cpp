// The graph's add actions: a points command and a label placed after the
// command looked at, prefilled from the selected columns, one undo step; a
// second series from the menus told apart from the first.
#include <gtest/gtest.h>

#include <set>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRGraphColumnRules.h"
#include "app/Graphs/Graph/KRSeriesStyle.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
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

}  // namespace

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

// A second series from the menus is told apart from the first: it follows
// the next of the style sheet's line colours that no command follows (its
// points, line and error bars) and takes the next open marker; the first
// keeps its defaults, and a command read from a file is left as stored.
TEST_F(AddActionFixture, ANewSeriesTakesTheNextNumberedColourAndMarker) {
    auto colorOf = [](const DataDrawingCommand& c, const char* name) {
        return dynamic_cast<KRColorSelectorController*>(c.objectWithName(name))->colorType();
    };
    auto markerOf = [](const DataDrawingCommand& c) {
        return dynamic_cast<KRMenuInputController*>(c.objectWithName("Point Style"))->whichTagSelected();
    };
    // The fixture's own points command is the first series, stored black with circles.
    const int32_t black = colorOf(*command, "Point Color");
    EXPECT_FALSE(KRSeriesStyle::kLineColors.holds(black));
    auto second = graph->addCommandForAction("addScatter:");
    ASSERT_TRUE(second);
    EXPECT_EQ(colorOf(*second, "Point Color"), KRSeriesStyle::kLineColors.first);
    EXPECT_EQ(colorOf(*second, "Error Color"), KRSeriesStyle::kLineColors.first);
    EXPECT_EQ(markerOf(*second), 6);  // a box after the circles
    EXPECT_EQ(colorOf(*command, "Point Color"), black) << "the first series keeps its colour";
    // The drawn colour is the style sheet's "Color 1".
    auto* points = dynamic_cast<KRColorSelectorController*>(second->objectWithName("Point Color"));
    EXPECT_EQ(points->color(), graph->styleSettingsCommand()->colorNumber(1)->color());

    // A plot after them takes the next colour for its line too; it keeps drawing no markers.
    auto plot = graph->addCommandForAction("addPlot:");
    ASSERT_TRUE(plot);
    auto* line = dynamic_cast<KRLineStyleInputController*>(plot->objectWithName("Line Style"));
    EXPECT_EQ(line->lineColorController()->colorType(), KRSeriesStyle::kLineColors.first + 1);
    EXPECT_EQ(colorOf(*plot, "Error Color"), KRSeriesStyle::kLineColors.first + 1);
    EXPECT_EQ(markerOf(*plot), 1);

    // A colour the user set on a series is in use and passed over.
    dynamic_cast<KRColorSelectorController*>(command->objectWithName("Point Color"))
        ->setColorTypeRecordUndo(KRSeriesStyle::kLineColors.first + 2, false);
    auto fourth = graph->addCommandForAction("addScatter:");
    ASSERT_TRUE(fourth);
    EXPECT_EQ(colorOf(*fourth, "Point Color"), KRSeriesStyle::kLineColors.first + 3);
}

TEST(SeriesStyle, TheNextColourAndMarker) {
    using namespace KRSeriesStyle;
    for (const Palette& p : {kLineColors, kFillColors}) {
        const int32_t c1 = p.first;
        EXPECT_EQ(nextColor(p, {}, 1), c1);
        EXPECT_EQ(nextColor(p, {c1, c1 + 2}, 2), c1 + 1);
        EXPECT_EQ(nextColor(p, {c1 - 1, c1 + p.count}, 1), c1) << "entries off the palette are not in its way";
        std::set<int32_t> all;
        for (int32_t k = 0; k < p.count; ++k) all.insert(c1 + k);
        EXPECT_EQ(nextColor(p, all, 7), c1) << "all taken: round again";
        EXPECT_EQ(nextColor(p, all, 8), c1 + 1);
    }
    EXPECT_EQ(markerForSeries(0), 2);
    EXPECT_EQ(markerForSeries(1), 6);
    EXPECT_EQ(markerForSeries(7), 2);
}
