/*
 * Builds line plots from small columns and checks the point list they cache: how rows become
 * points and segments, and which changes cause a new list. The usual order is columns and settings
 * first, then an update with one flag each for a linear x and y axis, then a look at the cached
 * plot. After a setting is changed the tests update again before they look, since the list belongs
 * to the settings and axis kinds of the last update. Value and domain ranges follow the same
 * shifted data.
 */
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

using plot_test::PlotFixture;

namespace {
// Pairs x and f by index so that a whole plot can be compared in one expectation. The length of x
// serves for both arrays.
std::vector<std::pair<double, double>> pointsOf(const KRPlotCommand::PlotPtr& plot) {
    std::vector<std::pair<double, double>> out;
    const DoubleArray x = plot->plotPointer()->X(), f = plot->plotPointer()->F();
    for (long i = 0; i < x.Length(); ++i) out.push_back({x(i), f(i)});
    return out;
}
}  // namespace

TEST_F(PlotFixture, EmptyCellsSplitTheLineUntilBridged) {
    const int64_t x = doc.addNumbers(std::vector<std::string>{"1", "2", "3", "4", "5"});
    const int64_t y = doc.addNumbers(std::vector<std::string>{"1", "2", "", "4", "5"});
    auto p = plotOf(x, y);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(p->cachedPlot()->numberOfSegments(), 2);
    // Bridging joins the two pieces and adds no point for the empty cell: rows 1, 2, 4 and 5
    // remain, so one segment holds four points.
    p->bridgeGaps().setSelectionRecordUndo(true, false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(p->cachedPlot()->numberOfSegments(), 1);
    EXPECT_EQ(p->cachedPlot()->numberOfPoints(), 4);
}

TEST_F(PlotFixture, OffsetShiftsThePlotAndItsRanges) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{10, 30, 20});
    auto p = plotOf(x, y);
    p->offset().setPointStringRecordUndo("1,-10", false);
    p->updateDataXLinearYLinear(true, true);
    // The ranges are those of the shifted points: y from 10 to 30 becomes 0 to 20, and x from 1 to
    // 3 becomes 2 to 4.
    const VQBoundingRange v = p->valueRangeXLinearYLinear(true, true);
    EXPECT_EQ(v.minR, 0);
    EXPECT_EQ(v.maxR, 20);
    const VQBoundingRange d = p->domainRangeXLinearYLinear(true, true);
    EXPECT_EQ(d.minR, 2);
    EXPECT_EQ(d.maxR, 4);
    EXPECT_TRUE(p->requiresXFloatAxis());
}

TEST_F(PlotFixture, TextColumnsArePlottedAtTheirRowNumbers) {
    const int64_t x = doc.addTexts({"a", "b", "c"});
    const int64_t y = doc.addNumbers(std::vector<double>{5, 6, 7});
    auto p = plotOf(x, y);
    EXPECT_TRUE(p->xIsCategories());
    p->updateCacheXLinearYLinear(true, true);
    // Row numbers used as positions count from 1, so "a" stands at x = 1.
    EXPECT_EQ(pointsOf(p->cachedPlot()), (std::vector<std::pair<double, double>>{{1, 5}, {2, 6}, {3, 7}}));
}

TEST_F(PlotFixture, LabelColumnChangeKeepsThePlot) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    auto p = plotOf(x, x);
    p->updateCacheXLinearYLinear(true, true);
    const auto before = p->cachedPlot();
    const int32_t changes = p->changeCount();
    p->labels().setSelectionRecordUndo(x, false);
    p->updateCacheXLinearYLinear(true, true);
    // The same object is required, not merely equal points: the labels are not part of the
    // geometry, so the list must survive. The change count still has to rise, as it is the sign
    // that something about the plot is different.
    EXPECT_EQ(p->cachedPlot(), before);
    EXPECT_GT(p->changeCount(), changes);
    // A setting that changes the geometry rebuilds.
    p->lineType().setTagRecordUndo(3, false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_NE(p->cachedPlot(), before);
    // So does a change of axis kind.
    const auto steps = p->cachedPlot();
    // No setting is touched here; the x flag alone makes the cached list unusable.
    p->updateCacheXLinearYLinear(false, true);
    EXPECT_NE(p->cachedPlot(), steps);
}

TEST_F(PlotFixture, SparsifiedMarkersTakeEveryNthPoint) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5});
    auto p = plotOf(x, x);
    p->sparsifyPointOption().setTagRecordUndo(2, false);
    // The stride is cut to a whole number: 2.9 counts as 2 and takes rows 1, 3 and 5, where
    // rounding to 3 would leave two points. An empty stride takes every row, and 3 takes rows 1
    // and 4.
    struct Case {
        const char* stride;
        int points;
    } cases[] = {{"2.9", 3}, {"1", 5}, {"", 5}, {"3", 2}};
    for (const Case& c : cases) {
        p->sparsifyPointStride().setNumberStringRecordUndo(c.stride, false);
        EXPECT_EQ(p->pointList()->numberOfPoints(), c.points) << c.stride;
    }
}

TEST_F(PlotFixture, SmoothLinesGetSecondDerivativesOnMonotonePieces) {
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2, 1, 0});
    const int64_t y = doc.addNumbers(std::vector<double>{0, 1, 0, -1, 0});
    auto p = plotOf(x, y);
    p->lineType().setTagRecordUndo(2, false);
    p->updateCacheXLinearYLinear(true, true);
    // x rises from 0 to 2 and falls back to 0. A spline is a function of x only while x runs one
    // way, so the turn at 2 starts a second segment.
    EXPECT_EQ(p->cachedPlot()->numberOfSegments(), 2);
    ASSERT_NE(p->cachedSecondDerivatives(), nullptr);
    // Equal counts let one index address a point and its second derivative.
    EXPECT_EQ(p->cachedSecondDerivatives()->numberOfPoints(), p->cachedPlot()->numberOfPoints());
}

TEST_F(PlotFixture, NoColumnsGiveAnEmptyPlot) {
    auto p = plot();
    p->updateCacheXLinearYLinear(true, true);
    // Without columns the cache holds an empty plot and not a null pointer, so callers can ask it
    // for its size. The range reports that nothing was found, and no drawing is made.
    ASSERT_NE(p->cachedPlot(), nullptr);
    EXPECT_TRUE(p->cachedPlot()->isEmpty());
    EXPECT_FALSE(p->valueRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_EQ(p->computeDrawingObjectForScale(1, *plot_test::linearInfo(0, 1, 0, 1)), nullptr);
}
