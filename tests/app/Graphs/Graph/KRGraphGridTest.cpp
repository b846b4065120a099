/*
 * Checks which grid lines KRGraphGrid plans and what it draws from them. A situation describes
 * axes, cells, box and pads; plan() turns it into a list of requests, and build() hands requests
 * to a maker and groups the drawings that come back. In the lists checked here a cell's vertical
 * request comes directly before its horizontal one, so with one x axis and two stacked y axes the
 * even indices are vertical and the odd ones horizontal.
 */
#include "app/Graphs/Graph/KRGraphGrid.h"

#include <gtest/gtest.h>

#include "shared/Quartz/VQDrawingPathShapes.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_graph_grid_test_file {

namespace {

using Req = KRGridRequest;

KRAxisSwitches axis(bool labels, bool onRight = false, bool used = true, double relative = 1) {
    KRAxisSwitches a;
    a.drawsLabels = labels;
    a.onRight = onRight;
    a.usedByCommand = used;
    a.relativeToMain = relative;
    return a;
}

// nX + 1 x axes and nY + 1 y axes, every cell drawn with non-zero scales.
KRGridSituation situation(std::vector<KRAxisSwitches> xAxes, std::vector<KRAxisSwitches> yAxes) {
    KRGridSituation s;
    s.xAxes = std::move(xAxes);
    s.yAxes = std::move(yAxes);
    // The sizes come from the members because the parameters have been moved from by now. Ticks
    // need one entry per axis and cells one per pair of axes, so 2 x axes and 2 y axes give 4
    // cells.
    s.xTicksExist.assign(s.xAxes.size(), true);
    s.yTicksExist.assign(s.yAxes.size(), true);
    s.cells.assign(s.xAxes.size() * s.yAxes.size(), KRGridCell{true, false, 1, 1});
    s.xLines = s.yLines = true;
    s.graphRegion = {50, 40, 400, 300};
    return s;
}

// The last two values of a request, includeLow and includeHigh, stand for the left and right edge
// lines of a vertical request and for the bottom and top ones of a horizontal request. Labels drop
// the low edge, a box drops both, and mirrored y ticks drop both vertical edges but leave the
// horizontal ones. A pad of 5 brings all of them back even with labels and a box.
TEST(KRGraphGrid, SingleAxesDropEdgeLinesWhereNumbersBoxesOrMirroredTicksLie) {
    struct Case {
        const char* name;
        bool yLabels, xLabels, box, mirrorY;
        double pad;
        Req vertical, horizontal;
    } cases[] = {
        {"no labels, no box", false, false, false, false, 0, {0, 0, true, true, true}, {0, 0, false, true, true}},
        {"labels on both", true, true, false, false, 0, {0, 0, true, false, true}, {0, 0, false, false, true}},
        {"box", false, false, true, false, 0, {0, 0, true, false, false}, {0, 0, false, false, false}},
        {"box with pads", true, true, true, false, 5, {0, 0, true, true, true}, {0, 0, false, true, true}},
        {"mirrored y ticks without pads", false, false, false, true, 0, {0, 0, true, false, false},
         {0, 0, false, true, true}},
    };
    for (const auto& c : cases) {
        auto s = situation({axis(c.xLabels)}, {axis(c.yLabels)});
        s.box = c.box;
        s.mirrorYTicks = c.mirrorY;
        s.padLeft = s.padRight = s.padAbove = s.padBelow = c.pad;
        EXPECT_EQ(KRGraphGrid::plan(s), (std::vector<Req>{c.vertical, c.horizontal})) << c.name;
    }
}

TEST(KRGraphGrid, BoxedStackedYAxesKeepInnerTopLinesButTheOuterOneOnlyWithAPad) {
    auto s = situation({axis(true)}, {axis(true), axis(true)});
    s.box = true;
    auto plan = KRGraphGrid::plan(s);
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_TRUE(plan[1].includeHigh) << "top of the lower y range";
    EXPECT_FALSE(plan[3].includeHigh) << "top of the topmost y range";
    EXPECT_TRUE(plan[3].includeLow) << "bottom of an upper range";

    // A box around each axis also covers the border between the two ranges, so the lower range
    // loses its top line and the upper one its bottom line.
    s.boxPerAxis = true;
    plan = KRGraphGrid::plan(s);
    EXPECT_FALSE(plan[1].includeHigh);
    EXPECT_FALSE(plan[3].includeLow);

    s.padAbove = 4;
    EXPECT_TRUE(KRGraphGrid::plan(s)[3].includeHigh);
}

TEST(KRGraphGrid, StackedYAxisOnTheRightKeepsTheLeftEdgeLine) {
    auto s = situation({axis(true)}, {axis(true), axis(true, true)});
    auto plan = KRGraphGrid::plan(s);
    ASSERT_EQ(plan.size(), 4u);
    // Each y range follows its own axis: labels on the left drop the left edge line of range 0,
    // labels on the right drop the right one of range 1.
    EXPECT_EQ(plan[0], (Req{0, 0, true, false, true}));
    EXPECT_EQ(plan[2], (Req{0, 1, true, true, false}));
}

TEST(KRGraphGrid, JoinedAxesAskOnlyForCellsThatCommandsUse) {
    // X joined, y stacked: y axis 1 carries no command.
    auto s = situation({axis(true), axis(false)}, {axis(true), axis(true, false, false)});
    s.stackX = false;
    auto plan = KRGraphGrid::plan(s);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].j, 0);
    EXPECT_EQ(plan[1].j, 0);
    EXPECT_TRUE(plan[1].includeHigh) << "a lower stacked y range keeps its top line";

    // The same cells stacked both ways are all asked for.
    s.stackX = true;
    EXPECT_EQ(KRGraphGrid::plan(s).size(), 8u);
}

TEST(KRGraphGrid, BothJoinedUseTheMainCellOnly) {
    auto s = situation({axis(false), axis(true)}, {axis(false), axis(true)});
    s.stackX = s.stackY = false;
    auto plan = KRGraphGrid::plan(s);
    // A labelled split axis of normal length takes the far edges.
    EXPECT_EQ(plan, (std::vector<Req>{{0, 0, true, true, false}, {0, 0, false, true, false}}));

    s.yAxes[1].relativeToMain = 1.5;  // a longer split y axis leaves the right edge line
    EXPECT_TRUE(KRGraphGrid::plan(s)[0].includeHigh);

    // cells[0] is the main cell; once it is empty the other three do not step in, and the plan is
    // empty.
    s.cells[0].isEmpty = true;
    EXPECT_TRUE(KRGraphGrid::plan(s).empty());
}

TEST(KRGraphGrid, BuildMakesACroppedGridOnlyWhenSomethingIsDrawn) {
    auto s = situation({axis(true)}, {axis(true)});
    int asked = 0;
    auto maker = [&](const Req&) -> VQDrawingBasic::Ptr {
        ++asked;
        return VQDrawingPathRectangle::createWithRect({0, 0, 1, 1});
    };
    auto grid = KRGraphGrid::build(s, maker);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->descriptionString(), std::optional<std::string>("Grid"));
    EXPECT_EQ(grid->count(), 2u);
    EXPECT_FALSE(grid->croppingPath());

    s.box = true;
    grid = KRGraphGrid::build(s, maker);
    ASSERT_TRUE(grid && grid->croppingPath());
    EXPECT_EQ(grid->croppingPath()->boundingRectangle(), (VQRect{50, 40, 400, 300}));

    EXPECT_FALSE(KRGraphGrid::build(s, [](const Req&) { return VQDrawingBasic::Ptr(); })) << "no lines, no group";
    s.drawGrid = false;
    // The earlier builds have raised the counter, so it goes back to zero to show that a grid
    // switched off never reaches the maker.
    asked = 0;
    EXPECT_FALSE(KRGraphGrid::build(s, maker));
    EXPECT_EQ(asked, 0);
}

}  // namespace

}  // namespace kr_graph_grid_test_file
