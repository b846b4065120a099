// The ranges of a Cartesian graph's axes, the two-line date rules, the
// stacking rule and the room on the right.
#include <gtest/gtest.h>

#include <limits>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

namespace {
using cartesian_test::GraphFixture;
constexpr double kInf = std::numeric_limits<double>::infinity();

// No padding on the main axis, so that a range shows as gathered.
void noPadding(DataDocumentDrawingGraph& graph) {
    graph.mainAxisCommand()->axis(0).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    graph.mainAxisCommand()->axis(1).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
}

VQBoundingRange range(double a, double b) { return VQBoundingRangeCreate(a, b); }

TEST(DataDocumentDrawingGraphRanges, CommandsOfAnAxisMakeItsRange) {
    GraphFixture f;
    noPadding(*f.graph);
    f.command(range(1, 3), range(10, 20));
    f.command(range(-2, 2), range(15, kInf));
    auto excluded = f.command(range(-100, 100), range(-100, 100));
    excluded->setExclude(true);

    const VQBoundingRange x = f.graph->xRangeForAxis(0);
    EXPECT_TRUE(x.couldBeFound);
    EXPECT_DOUBLE_EQ(x.minR, -2);
    EXPECT_DOUBLE_EQ(x.maxR, 3);
    // The data range takes an infinite end unchanged; the layout range only finite ends.
    EXPECT_EQ(f.graph->yRangeForAxis(0).maxR, kInf);
    const auto ys = f.graph->yRanges();
    ASSERT_EQ(ys.size(), 1u);
    EXPECT_DOUBLE_EQ(ys[0]->minV(), 10);
    EXPECT_DOUBLE_EQ(ys[0]->maxV(), 20);
    // The data step of a pass tells an excluded command that it is left out.
    EXPECT_EQ(excluded->skipped, 0);
    f.graph->updateCommandData();
    EXPECT_EQ(excluded->skipped, 1);
}

TEST(DataDocumentDrawingGraphRanges, NoCommandGivesAnEmptyRangeObject) {
    GraphFixture f;
    noPadding(*f.graph);
    const auto xs = f.graph->xRanges();
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_TRUE(xs[0]->isEmpty());
    EXPECT_FALSE(f.graph->xRangeForAxis(0).couldBeFound);
}

TEST(DataDocumentDrawingGraphRanges, ALogarithmicAxisLeavesOutRangesReachingZero) {
    GraphFixture f;
    auto axis = f.splitAxis(true);
    axis->linear = false;
    auto a = f.command(range(-1, 5));
    auto b = f.command(range(2, 8));
    auto main = f.command(range(-50, 50));
    f.graph->updateAxisSelectors();
    a->moveToXAxisYAxisRecordUndo(1, 0, false);
    b->moveToXAxisYAxisRecordUndo(1, 0, false);
    const auto xs = f.graph->xRanges();
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_DOUBLE_EQ(xs[1]->minV(), 2);
    EXPECT_DOUBLE_EQ(xs[1]->maxV(), 8);
    EXPECT_LE(xs[0]->minV(), -50);  // the main axis has its own commands
}

TEST(DataDocumentDrawingGraphRanges, DatesUseTwoLinesPastOneDay) {
    struct Case {
        double xSpan;
        bool xDates;
        double yFrom, yTo;
        bool xTwo, yTwo;
    };
    const double day = 86400, eleven = 23 * 3600.0;
    const Case cases[] = {
        {day, true, 0, 3600, false, false},
        {day + 1, true, 0, 3600, true, false},
        {3 * day, false, 0, 3600, false, false},  // nothing dates the x axis
        {10, true, 10 * day + eleven, 11 * day + 3600, false, true},  // two hours over midnight
    };
    for (const Case& c : cases) {
        GraphFixture f;
        noPadding(*f.graph);
        auto cmd = f.command(range(0, c.xSpan), range(c.yFrom, c.yTo));
        cmd->xDates = c.xDates;
        EXPECT_EQ(f.graph->xLabelMultipleLines(), std::vector<bool>{c.xTwo}) << c.xSpan;
        EXPECT_EQ(f.graph->yLabelMultipleLines(), std::vector<bool>{c.yTwo}) << c.yFrom;
    }
}

TEST(DataDocumentDrawingGraphRanges, WithoutSplitAxesBothDirectionsCountAsStacked) {
    GraphFixture f;
    EXPECT_TRUE(f.graph->xAxisStacked());
    EXPECT_TRUE(f.graph->yAxisStacked());
    f.splitAxis(true);
    f.splitAxis(false);
    // The canvas decides once there are split axes.
    EXPECT_EQ(f.graph->xAxisStacked(), f.graph->canvasSettingsCommandForGraph()->stackX());
    EXPECT_EQ(f.graph->yAxisStacked(), f.graph->canvasSettingsCommandForGraph()->stackY());
}

TEST(DataDocumentDrawingGraphRanges, RoomOfRightAxesAndCommands) {
    GraphFixture f;
    auto y1 = f.splitAxis(false);
    y1->onRight = true;
    y1->numbers = 17;
    auto c = f.command();
    c->right = 12;
    auto d = f.command();
    d->right = -5;
    EXPECT_DOUBLE_EQ(f.graph->tickAndNumberSpaceOnRight(0), 0);
    EXPECT_DOUBLE_EQ(f.graph->tickAndNumberSpaceOnRight(1), 17);
    EXPECT_DOUBLE_EQ(f.graph->spaceToTheRight(), 12);
    EXPECT_DOUBLE_EQ(f.graph->tickSpaceOnLeftSideOfRightAxis(1), 0);
}

}  // namespace
