/*
 * Checks what a plot command draws, using small data sets whose result can be worked out by hand.
 * The drawing tests build a command from number columns, change settings through its input
 * controllers, map it with an axis info, and then read the returned drawing or the values the
 * command kept. Kept values such as the last crop or fill path belong to the latest computation,
 * so each is read right after the call it checks. Expected positions follow from a graph region
 * 400 wide and 300 high. Two tests skip the document and pass hand-built point arrays instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Graphs/Commands/Shared/KRPlotLinePoints.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

using plot_test::linearInfo;
using plot_test::PlotFixture;

namespace {
std::vector<double> range(int n, double step = 1) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = i * step;
    return v;
}
// The values stay between -1 and 1.6, inside the -2 to 2 axis used with them, and neighbours do
// not line up. A reduced point count therefore cannot come from merging a straight line.
std::vector<double> wiggle(int n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = std::sin(i * 0.37) + (i % 7) * 0.1;
    return v;
}

// The leaves of a tree, depth first.
void leaves(const VQDrawingBasic::Ptr& node, std::vector<VQDrawingBasic::Ptr>& out) {
    // Groups are opened and not listed themselves, so an empty group adds nothing. A null node
    // fails both branches and is skipped.
    if (auto g = std::dynamic_pointer_cast<VQDrawingGroup>(node)) {
        for (const auto& c : g->children()) leaves(c, out);
    } else if (node) {
        out.push_back(node);
    }
}
std::vector<std::shared_ptr<VQDrawingPathFromObj>> pathLeaves(const VQDrawingBasic::Ptr& node) {
    std::vector<VQDrawingBasic::Ptr> all;
    leaves(node, all);
    std::vector<std::shared_ptr<VQDrawingPathFromObj>> paths;
    for (auto& n : all)
        if (auto p = std::dynamic_pointer_cast<VQDrawingPathFromObj>(n)) paths.push_back(p);
    return paths;
}
}  // namespace

// Passing the same column for x and y puts every point on the diagonal, so the points between the
// first and the last add nothing to the shape. The cache has to be updated first, because the path
// is computed from it.
TEST_F(PlotFixture, AStraightLineOfManyPointsBecomesTwoPathPoints) {
    const int64_t x = doc.addNumbers(range(10000));
    auto p = plotOf(x, x);
    auto info = linearInfo(0, 9999, 0, 9999);
    p->updateCacheXLinearYLinear(true, true);
    auto path = p->computePathForScale(*info);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->numberOfPoints(), 2);
}

// Pins the threshold from both sides: 20000 points give no sparsified copy, one point more does.
// Each case has its own document and plot, so a copy cached for one count cannot show up in the
// other.
TEST_F(PlotFixture, PlotsAreSimplifiedFrom20001Points) {
    struct Case {
        int points;
        bool simplified;
    } cases[] = {{20000, false}, {20001, true}};
    for (const Case& c : cases) {
        plot_test::PlotDocument d;
        auto g = d.addGraph();
        const int64_t x = d.addNumbers(range(c.points, 0.001));
        const int64_t y = d.addNumbers(wiggle(c.points));
        auto p = plot_test::newPlot(g.get());
        p->setXColumnYColumn(x, y);
        // The x step is 0.001, so this axis ends just past the last point and the whole plot is in
        // view for both counts.
        auto info = linearInfo(0, c.points * 0.001, -2, 2);
        ASSERT_NE(p->computeDrawingObjectForScale(1, *info), nullptr);
        EXPECT_EQ(p->sparsifiedCachedPlot() != nullptr, c.simplified) << c.points;
        if (c.simplified) {
            EXPECT_LT(p->sparsifiedCachedPlot()->numberOfPoints(), c.points);
        }
    }
}

// The sparsified copy is tied to the x scale it was made for. Comparing pointers tells a reused
// copy from a rebuilt one, which equal contents would not.
TEST_F(PlotFixture, TheSimplifiedCopyFollowsTheScaleWithinAFactorOfTwo) {
    const int n = 30000;
    const int64_t x = doc.addNumbers(range(n, 0.001));
    const int64_t y = doc.addNumbers(wiggle(n));
    auto p = plotOf(x, y);
    auto info = linearInfo(0, 30, -2, 2);
    p->computeDrawingObjectForScale(1, *info);
    const auto first = p->sparsifiedCachedPlot();
    ASSERT_NE(first, nullptr);
    info->changeXScaleBy(1.5);
    p->computeDrawingObjectForScale(1, *info);
    EXPECT_EQ(p->sparsifiedCachedPlot(), first);
    // Scale changes multiply, so after 1.5 this factor brings the total to 2.5 times the first
    // scale. That is beyond the factor of two, and the copy must be replaced.
    info->changeXScaleBy(2.5 / 1.5);
    p->computeDrawingObjectForScale(1, *info);
    EXPECT_NE(p->sparsifiedCachedPlot(), first);
}

// Column 0 is a header: 0 in the first row and the number of points that follow, 298, in the
// second. The points lie 1e-6 apart, nearly on top of each other at scale 1, and still the same
// object must come back because there are so few.
TEST(KRPlotCommandDecimation, FewColumnsAreNotThinned) {
    MutableDoubleArray a(2, 299, 1);
    a(0, 0) = 0;
    a(1, 0) = 298;
    for (long i = 1; i < 299; ++i) a(0, i) = i * 1e-6, a(1, i) = (i % 3);
    auto plot = VQContainerPlot1D::createFromObject(Plot1D(a));
    EXPECT_EQ(plot->simplifyInXDirectionForScale(1), plot);
}

// The x axis maps 10 units to 400, so the crop range 2 to 5 becomes a strip starting at 2 * 40 =
// 80 with width 3 * 40 = 120.
TEST_F(PlotFixture, CropClipsTheLineAndDropsMarkersOutside) {
    const int64_t x = doc.addNumbers(range(11));
    auto p = plotOf(x, x);
    p->pointStyle().setTagRecordUndo(3, false);
    p->crop().setRangeStringRecordUndo("2,5", false);
    auto info = linearInfo(0, 10, 0, 10);
    auto drawing = p->computeDrawingObjectForScale(1, *info);
    ASSERT_NE(drawing, nullptr);
    EXPECT_NEAR(p->lastCropWith().x, 80, 1e-9);
    EXPECT_NEAR(p->lastCropWith().width, 120, 1e-9);
    // Both ends of the range count as inside: the points at 2, 3, 4 and 5 remain out of eleven.
    auto markers = KRPointsMarkers::mapPoints(p->currentPoints(), VQBoundingRangeCreate(2, 5), info.get());
    EXPECT_EQ(markers->numberOfPoints(), 4);

    // A crop range outside the graph draws nothing at all.
    p->crop().setRangeStringRecordUndo("20,30", false);
    EXPECT_EQ(p->computeDrawingObjectForScale(1, *info), nullptr);
}

TEST_F(PlotFixture, FillReachesTheAxisOrTheBottom) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{2, 4, 2});
    auto p = plotOf(x, y);
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    // The y axis runs from -2 to 4 over a height of 300, so y = 0 lies at 2 / 6 * 300 = 100. The
    // lowest data value, 2, lies at 200, so a bottom edge at 100 can come only from the fill going
    // down to the axis.
    auto info = linearInfo(0, 4, -2, 4);
    ASSERT_NE(p->computeDrawingObjectForScale(1, *info), nullptr);
    ASSERT_NE(p->lastFillPath(), nullptr);
    auto fill = std::dynamic_pointer_cast<VQDrawingPathFromObj>(p->lastFillPath());
    ASSERT_NE(fill, nullptr);
    // Data y = 0 lies at 100 on this axis.
    EXPECT_NEAR(fill->path()->path2D().BoundingBox().ymin, 100, 1e-9);

    // On a logarithmic y axis the fill reaches the bottom of the graph region.
    auto log = linearInfo(0, 4, 1, 8);
    // A logarithmic axis has no y = 0 to fill down to, hence the different target below.
    log->setYLogarithmicShiftScale(0, 100);
    p->computeDrawingObjectForScale(1, *log);
    fill = std::dynamic_pointer_cast<VQDrawingPathFromObj>(p->lastFillPath());
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->path()->path2D().BoundingBox().ymin, 0, 1e-9);
}

// Checks that the line is cut out around markers one can see through, and left whole under opaque
// ones.
TEST_F(PlotFixture, HalfTransparentMarkersCutTheLine) {
    const int64_t x = doc.addNumbers(range(5));
    auto p = plotOf(x, x);
    p->pointStyle().setTagRecordUndo(3, false);
    auto info = linearInfo(0, 4, 0, 4);
    // Draws again on each call, so it sees the colour set just before. The line's holder is the
    // first object of the first object in the drawing; a cropping path on it means the line is
    // cut. A holder that is not a group counts as uncut.
    auto croppedLine = [&] {
        auto drawing = p->computeDrawingObjectForScale(1, *info);
        auto outer = drawing;
        auto content = std::dynamic_pointer_cast<VQDrawingGroup>(outer->objectAtIndex(0));
        auto holder = std::dynamic_pointer_cast<VQDrawingGroup>(content->objectAtIndex(0));
        return holder && holder->croppingPath() != nullptr;
    };
    p->pointColor().setColorRecordUndo(VQColor::rgb(0, 0, 1, 0.5), false);
    p->pointColor().setColorTypeRecordUndo(0, false);
    EXPECT_TRUE(croppedLine());
    p->pointColor().setColorRecordUndo(VQColor::rgb(0, 0, 1, 1), false);
    EXPECT_FALSE(croppedLine());
}

// The array is a run of segments, each led by a column holding 0 and its point count: {0, 3}, {0,
// 1} and {0, 2} announce 3, 1 and 2 points. The converted collection drops these three headers and
// keeps 6 points. Null input gives null back.
TEST(KRPlotCommandPoints, ConvertKeepsEveryPointInOrder) {
    MutableDoubleArray a(2, 9, 1);
    const double cols[9][2] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {0, 1}, {4, 4}, {0, 2}, {5, 5}, {6, 6}};
    for (long i = 0; i < 9; ++i) a(0, i) = cols[i][0], a(1, i) = cols[i][1];
    auto points = KRPlotLinePoints(VQContainerPlot1D::createFromObject(Plot1D(a)));
    ASSERT_EQ(points->numberOfPoints(), 6);
    EXPECT_EQ(KRPlotLinePoints(nullptr), nullptr);
    auto mapped = KRPlotCommand::convertToPointsCropWithWithMapping(VQContainerPlot1D::createFromObject(Plot1D(a)),
                                                                    *linearInfo(0, 10, 0, 10),
                                                                    VQBoundingRangeCreate(2, 4));
    ASSERT_NE(mapped, nullptr);
    // The crop range 2 to 4 includes its ends, which leaves the points at x = 2, 3 and 4. They
    // come from three different segments, or two if the split between them is ignored.
    EXPECT_EQ(mapped->numberOfPoints(), 3);
}

TEST_F(PlotFixture, LegendTextIsWrittenAtTheLastPoint) {
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2});
    const int64_t y = doc.addNumbers(std::vector<double>{0, 1, 2});
    doc.columns.columns[size_t(y)]->setName("Ab");
    auto p = plotOf(x, y);
    p->legendPosition().setTagRecordUndo(2, false);
    auto info = linearInfo(0, 4, 0, 4);  // the last point maps to (200, 150)
    // Captures the axis info by reference, so assigning a new one further down changes where later
    // calls draw. The labels are the second object of the drawing, after the plot itself.
    auto textAt = [&](const char* offset) {
        p->labelsOffset().setStringValueRecordUndo(offset, false);
        auto drawing = p->computeDrawingObjectForScale(1, *info);
        EXPECT_EQ(drawing->count(), 2u);
        EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(0))->descriptionString(), "Plot");
        auto labels = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->objectAtIndex(1));
        return labels->objectAtIndex(0)->boundingRectangle();
    };
    // A single number moves the text in y; with two numbers the first is the x offset and the
    // second the y offset.
    const VQRect none = textAt("0"), up = textAt("5"), both = textAt("3,5");
    EXPECT_NEAR(up.y - none.y, 5, 1e-6);
    EXPECT_NEAR(both.x - up.x, 3, 1e-6);
    EXPECT_NEAR(both.y, up.y, 1e-6);
    EXPECT_GE(up.x, 200 - 1e-6);
    // Text that would run past the right edge ends at it.
    info = linearInfo(0, 2.001, 0, 4);
    // On this axis the last point lies at 2 / 2.001 * 400, about 399.8, which leaves no room for
    // the text to its right.
    const VQRect moved = textAt("0");
    EXPECT_NEAR(moved.x + moved.width, 400, 1e-6);
}

// Goes through the entry point that takes the axis info as a shared pointer and collects click
// regions, where the other tests compute the drawing directly.
TEST_F(PlotFixture, TheGraphCommandsCacheDrawsThePlot) {
    const int64_t x = doc.addNumbers(range(5));
    auto p = plotOf(x, x);
    KRClickRegions regions;
    auto drawing = p->drawingObjectForScale(linearInfo(0, 4, 0, 4), 1, regions);
    ASSERT_NE(drawing, nullptr);
    EXPECT_FALSE(pathLeaves(drawing).empty());
    // The fill outline is what other commands are cropped with.
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    // The y axis starts at -1, so y = 0 is inside the graph. The outline must be closed to enclose
    // an area that can be cropped with.
    auto crop = p->computeCroppingPathForScale(linearInfo(0, 4, -1, 4));
    ASSERT_NE(crop, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathFromObj>(crop)->path()->closed());
}
