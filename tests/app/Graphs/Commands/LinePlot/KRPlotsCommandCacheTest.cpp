// The multi-column plot's geometry: the segments and steps of each row
// around invalid points, offsets (sums on linear axes, factors on
// logarithmic ones), the shared x values and the ranges, the spline split
// and the simplified copy of long rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotsCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plots_command_cache_test_file {

using plots_test::PlotsFixture;
using plots_test::Points;
using plots_test::segmentsOf;

TEST_F(PlotsFixture, InvalidPointsEndSegmentsAndSteps) {
    // Point 2 is left out by its empty cell; point 5 stands alone.
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2, 3, 4, 5, 6});
    // The empty cells at indices 2 and 5 cut the seven points into the runs 0-1, 3-4 and 6. With
    // straight connections the last run stays as a segment of one point, (6, 6).
    const int64_t y = doc.addNumbers(std::vector<std::string>{"0", "1", "", "3", "4", "", "6"});
    auto p = plotsOf(x, {y});
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(segmentsOf(row(0).cachedPlot()),
              (std::vector<Points>{{{0, 0}, {1, 1}}, {{3, 3}, {4, 4}}, {{6, 6}}}));

    // Connections tag 3 draws steps. Between (0, 0) and (1, 1) the corner (1, 0) is put in, and
    // the lone point has no neighbour to step to, so the list shrinks from three segments to two.
    p->connections().setTagRecordUndo(3, false);
    p->updateCacheXLinearYLinear(true, true);
    // Horizontal then vertical; nothing through point 2 and nothing for the lone point.
    EXPECT_EQ(segmentsOf(row(0).cachedPlot()),
              (std::vector<Points>{{{0, 0}, {1, 0}, {1, 1}}, {{3, 3}, {4, 3}, {4, 4}}}));
    // Step type 2 goes vertically first, so the corner takes the old x and the new y: (0, 1) in
    // place of (1, 0).
    p->stepType().setTagRecordUndo(2, false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(segmentsOf(row(0).cachedPlot())[0], (Points{{0, 0}, {0, 1}, {1, 1}}));
}

TEST_F(PlotsFixture, StepsAddCornersOnlyWhereTheyTurn) {
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2});
    const int64_t y = doc.addNumbers(std::vector<double>{0, 0, 1});
    auto p = plotsOf(x, {y});
    p->connections().setTagRecordUndo(3, false);
    p->updateCacheXLinearYLinear(true, true);
    // From (0, 0) to (1, 0) the value does not change, so no corner is needed. From (1, 0) to (2,
    // 1) the corner (2, 0) is added, which makes four points rather than five.
    EXPECT_EQ(segmentsOf(row(0).cachedPlot()), (std::vector<Points>{{{0, 0}, {1, 0}, {2, 0}, {2, 1}}}));
}

TEST_F(PlotsFixture, AnExcludedSharedValueLeavesAGapInEveryRow) {
    // The empty third cell must not shorten the shared values: index i has to keep meaning table
    // row i for both y columns. The excluded value therefore stays in place as positive infinity.
    const int64_t x = doc.addNumbers(std::vector<std::string>{"1", "2", "", "4"});
    const int64_t a = doc.addNumbers(std::vector<double>{1, 1, 1, 1});
    const int64_t b = doc.addNumbers(std::vector<double>{2, 2, 2, 2});
    auto p = plotsOf(x, {a, b});
    p->updateCacheXLinearYLinear(true, true);
    ASSERT_TRUE(p->domainValues());
    EXPECT_EQ((*p->domainValues())[2], std::numeric_limits<double>::infinity());
    // The gap leaves the points at x = 1 and 2 as one segment and the point at x = 4 as another,
    // in both rows.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(segmentsOf(row(i).cachedPlot()).size(), 2u) << i;
}

TEST_F(PlotsFixture, OffsetsShiftRowKByKTimesTheOffset) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    const int64_t y = doc.addNumbers(std::vector<double>{10, 20});
    // The same column is used three times, so the rows can differ by their offsets alone.
    auto p = plotsOf(x, {y, y, y});
    p->xOffset().setNumberStringRecordUndo("5", false);
    p->yOffset().setNumberStringRecordUndo("1", false);
    p->updateCacheXLinearYLinear(true, true);
    // Row 2 is shifted by 2 * 5 along x and 2 * 1 along y, so (1, 10) becomes (11, 12).
    EXPECT_EQ(segmentsOf(row(2).cachedPlot())[0], (Points{{11, 12}, {12, 22}}));
    // The ranges span all rows after shifting: the low ends 1 and 10 come from unshifted row 0,
    // the high ends 2 + 10 = 12 and 20 + 2 = 22 from row 2.
    const VQBoundingRange d = p->domainRangeXLinearYLinear(true, true), v = p->valueRangeXLinearYLinear(true, true);
    EXPECT_EQ(std::pair(d.minR, d.maxR), std::pair(1.0, 12.0));
    EXPECT_EQ(std::pair(v.minR, v.maxR), std::pair(10.0, 22.0));

    // Plot type 3 takes both offsets as 0; so does an offset that is not a finite number.
    p->plotType().setTagRecordUndo(3, false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(segmentsOf(row(2).cachedPlot())[0], (Points{{1, 10}, {2, 20}}));
    // Type 1 honours offsets again, so the unshifted points expected below must come from the x
    // offset 0/0 being taken as 0. The y offset is set to a real 0 to keep it out of the result.
    p->plotType().setTagRecordUndo(1, false);
    p->xOffset().setNumberStringRecordUndo("0/0", false);
    p->yOffset().setNumberStringRecordUndo("0", false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(segmentsOf(row(2).cachedPlot())[0], (Points{{1, 10}, {2, 20}}));
}

TEST_F(PlotsFixture, OffsetsMultiplyOnALogarithmicAxis) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{5, 0, 7});
    // On a logarithmic axis an offset of 1 gives row k the factor 10 to the power k, so rows 0, 1
    // and 2 are multiplied by 1, 10 and 100.
    auto p = plotsOf(x, {y, y, y});
    p->yOffset().setNumberStringRecordUndo("1", false);
    p->updateCacheXLinearYLinear(true, false);
    // Row 2 is multiplied by 100; its 0 is not drawable on the logarithmic axis.
    EXPECT_EQ(segmentsOf(row(2).cachedPlot()), (std::vector<Points>{{{1, 500}}, {{3, 700}}}));
    // The low end is 5 from row 0 and the high end 7 * 100 from row 2. The zero cell takes no
    // part, or the range would start at 0.
    const VQBoundingRange v = p->valueRangeXLinearYLinear(true, false);
    EXPECT_EQ(std::pair(v.minR, v.maxR), std::pair(5.0, 700.0));
}

TEST_F(PlotsFixture, TransposedRowsRunAlongX) {
    const int64_t shared = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{10, 20, 30});
    auto p = plotsOf(shared, {y});
    // Plot type 2 swaps the roles of the columns: the shared values 1 to 3 become y and the row's
    // own values 10 to 30 become x.
    p->plotType().setTagRecordUndo(2, false);
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_EQ(segmentsOf(row(0).cachedPlot())[0], (Points{{10, 1}, {20, 2}, {30, 3}}));
    EXPECT_TRUE(p->yUsesDateAxis() == false && p->xUsesDateAxis() == false);
}

TEST_F(PlotsFixture, SmoothRowsAreSplitWhereXTurnsBack) {
    // x rises to 2, falls back to 1.5 and rises again to 3. A spline over x needs x to run one
    // way, so the row cannot be kept in a single part.
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2, 1.5, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{0, 1, 0, 1, 0});
    auto p = plotsOf(x, {y});
    p->connections().setTagRecordUndo(2, false);
    p->updateCacheXLinearYLinear(true, true);
    ASSERT_TRUE(row(0).cachedSecondDerivatives());
    const auto parts = segmentsOf(row(0).cachedPlot());
    ASSERT_GE(parts.size(), 2u);
    // Each part runs one way along x, so that it has a spline of its own.
    for (const Points& part : parts) {
        ASSERT_GE(part.size(), 2u);
        // The first pair of a part sets its direction and the later pairs must agree with it.
        const bool up = part[1].first > part[0].first;
        for (size_t i = 1; i < part.size(); ++i) EXPECT_EQ(part[i].first > part[i - 1].first, up);
    }
    // The range is the spline's, overshoot between the points included.
    const VQBoundingRange v = p->valueRangeXLinearYLinear(true, true);
    ASSERT_TRUE(v.couldBeFound);
    // The curve passes through data at 0 and 1, so its range can reach beyond those values but
    // never fall short of them.
    EXPECT_LE(v.minR, 0);
    EXPECT_GE(v.maxR, 1);
}

TEST_F(PlotsFixture, ARowWithoutAColumnDrawsNothing) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    auto p = plotsOf(x, {});
    p->updateCacheXLinearYLinear(true, true);
    EXPECT_FALSE(row(0).cachedPlot());
    EXPECT_FALSE(p->valueRangeXLinearYLinear(true, true).couldBeFound);
    // Without "Locations" the ranges are not found either.
    auto none = plots();
    none->domainColumn().setStartingSelection(-1);
    none->updateCacheXLinearYLinear(true, true);
    EXPECT_FALSE(none->domainRangeXLinearYLinear(true, true).couldBeFound);
}

TEST_F(PlotsFixture, ACacheIsRebuiltOnlyWhenItsKeyChanges) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{1, 2, 3});
    auto p = plotsOf(x, {y});
    // The row's update is called directly with hand-made x values, so that one part of the key can
    // be changed at a time. The return value tells whether the cache was rebuilt.
    const auto ones = std::make_shared<std::vector<double>>(3, 1.0);
    auto update = [&](bool xLinear, const KRPlotsCommand::Values& values, int64_t serial) {
        return row(0).updateCacheXLinearYLinearDomainValuesXCacheNumberMaskMaskNumberAccumulatedSoFar(
            xLinear, true, values, serial, nullptr, -1, nullptr);
    };
    EXPECT_TRUE(update(true, ones, 7));
    const auto first = row(0).cachedPlot();
    EXPECT_FALSE(update(true, ones, 7));
    // Comparing the pointers, not the points, shows that the same object was kept.
    EXPECT_EQ(row(0).cachedPlot(), first);
    // The serial number alone forces a rebuild here, although the vector passed is the same one.
    // The next call changes nothing but the x axis kind.
    EXPECT_TRUE(update(true, ones, 8));
    EXPECT_TRUE(update(false, ones, 8));
    // Without x values the row reports the fault and keeps nothing.
    EXPECT_TRUE(update(true, nullptr, 8));
    EXPECT_FALSE(row(0).cachedPlot());
    EXPECT_TRUE(app_test::received(KRPlotSingleController::kNoXValues));
}

TEST_F(PlotsFixture, LongRowsAreSimplifiedOnceForNearbyScales) {
    std::vector<double> xs(30000), ys(30000);
    // The row covers x from 0 to 29.999 with 1,000 points per unit, far denser than a drawing at
    // scale 1 can show.
    for (size_t i = 0; i < xs.size(); ++i) xs[i] = double(i) * 0.001, ys[i] = std::sin(double(i) * 0.01);
    const int64_t x = doc.addNumbers(xs);
    const int64_t y = doc.addNumbers(ys);
    auto p = plotsOf(x, {y});
    p->updateCacheXLinearYLinear(true, true);
    auto at = [&](double scale) {
        auto info = plot_test::linearInfo(0, 30, -1, 1);
        info->setXLinearShiftScale(0, scale);
        info->setFinalScale(1);
        return info;
    };
    ASSERT_TRUE(row(0).computePathForScale(*at(1)));
    const auto simplified = row(0).sparsifiedCachedPlot();
    ASSERT_TRUE(simplified);
    EXPECT_LT(simplified->numberOfPoints(), 30000);
    // Scale 1.5 is near enough to 1 to reuse the simplified copy, as the unchanged pointer shows.
    // Scale 3 is not, so a new copy is made and its scale recorded for later comparisons.
    row(0).computePathForScale(*at(1.5));
    EXPECT_EQ(row(0).sparsifiedCachedPlot(), simplified);
    row(0).computePathForScale(*at(3));
    EXPECT_NE(row(0).sparsifiedCachedPlot(), simplified);
    EXPECT_EQ(row(0).scaleUsedToSparsifyCachedPlot(), 3);
}

}  // namespace kr_plots_command_cache_test_file
