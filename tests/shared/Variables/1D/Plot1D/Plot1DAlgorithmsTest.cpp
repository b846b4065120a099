/*
 * Checks the free functions that derive something from a Plot1D: dropping points, norms and the
 * integral, swapped and logarithmic axes, cropping, matching to another grid, resampling and peak
 * finding. A test builds its input with PlotOf, PlotOfValues or Steps, calls the function and
 * reads the outcome back through SegmentsOf as plain lists of (x, f) points. Where removal,
 * cropping or matching has nothing to change, the result must share the storage of its input
 * instead of copying it. Input that can't be handled gives an empty plot, in some cases with a
 * message that is checked right after the call.
 */
#include "shared/Variables/1D/Plot1D/Plot1DAlgorithms.h"

#include <cmath>
#include <limits>

#include "tests/shared/Variables/1D/Plot1D/Plot1DTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace plot1_d_algorithms_test_file {

using namespace plot_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class Plot1DAlgorithmsTest : public plane_test::PlaneTest {};

// One segment with f = x * x at whole x, both ends included: Steps(0, 4) is (0,0) (1,1) (2,4)
// (3,9) (4,16).
Plot1D Steps(int from, int to) {
    std::vector<Point> s;
    for (int i = from; i <= to; ++i) s.emplace_back(i, i * i);
    return PlotOf({s});
}

// Flattens the segments into one list of x, so a split does not show here. Tests that care about
// splits compare with SameSegments instead.
std::vector<double> Xs(const Plot1D& p) {
    std::vector<double> out;
    for (const auto& s : SegmentsOf(p))
        for (const auto& pt : s) out.push_back(pt.first);
    return out;
}

TEST_F(Plot1DAlgorithmsTest, RemovalsSplitSegmentsAtDroppedPoints) {
    // PlotOfValues takes x from the position in the list, so the NaN sits at x = 1. Dropping it
    // must leave two segments, or a line would be drawn from x = 0 to x = 2 across the gap.
    Plot1D p = PlotOfValues({1, kNaN, 3, 4});
    EXPECT_TRUE(SameSegments(SegmentsOf(RemoveNan(p)), {{{0, 1}}, {{2, 3}, {3, 4}}}));

    Plot1D clean = PlotOfValues({1, 2, 3});
    EXPECT_TRUE(RemoveNanAndInf(clean).data().SharesStorageWith(clean.data()));
    EXPECT_TRUE(RemoveNan(clean).data().SharesStorageWith(clean.data()));

    Plot1D inf = PlotOf({{{0, kInf}, {kInf, 1}, {2, kNaN}, {3, 3}}});
    EXPECT_TRUE(SameSegments(SegmentsOf(RemoveNan(inf)), {{{0, kInf}, {kInf, 1}}, {{3, 3}}}));
    EXPECT_TRUE(SameSegments(SegmentsOf(RemoveNanAndInf(inf)), {{{3, 3}}}));
    // Only x decides here: (inf, 1) goes, while (0, inf) and (2, NaN) stay. The expected list
    // holds a NaN, so SameSegments has to accept NaN against NaN.
    EXPECT_TRUE(SameSegments(SegmentsOf(RemoveNanAndInfX(inf)), {{{0, kInf}}, {{2, kNaN}, {3, 3}}}));

    Plot1D signs = PlotOfValues({1, 0, 2, -1, 3});
    EXPECT_TRUE(SameSegments(SegmentsOf(RemoveNegativeAndZeroValues(signs)), {{{0, 1}}, {{2, 2}}, {{4, 3}}}));
    // NaN is neither negative nor zero, yet it is dropped as well: a point stays only if its value
    // is above 0.
    EXPECT_TRUE(RemoveNegativeAndZeroValues(PlotOfValues({kNaN})).IsEmpty());
    EXPECT_TRUE(RemoveNan(Plot1D()).IsEmpty());
}

TEST_F(Plot1DAlgorithmsTest, NormsAndIntegral) {
    // The line f = 1 - x crosses zero at x = 1, so |f| makes two triangles of 0.5 each and norm 1
    // is 1; a trapezoid over |f| at the two points would give 2. The integral of f * f is 2/3.
    // Norms 3 and 4 first divide by the length 2, giving 1/2 and the root of 1/3. The unlisted
    // order 7 answers like 2.
    Plot1D p = PlotOf({{{0, 1}, {2, -1}}});
    EXPECT_DOUBLE_EQ(Norm(p, 0), 1);
    EXPECT_DOUBLE_EQ(Norm(p, 1), 1);
    EXPECT_DOUBLE_EQ(Norm(p, 3), 0.5);
    EXPECT_DOUBLE_EQ(Norm(p, 2), std::sqrt(2.0 / 3));
    EXPECT_DOUBLE_EQ(Norm(p, 7), std::sqrt(2.0 / 3));
    EXPECT_DOUBLE_EQ(Norm(p, 4), std::sqrt(1.0 / 3));
    EXPECT_DOUBLE_EQ(Integrate(p), 0);

    // Single-point segments give nothing but their largest |f|.
    Plot1D dots = PlotOf({{{0, 3}}, {{1, -5}}, {{2, kNaN}}});
    // The NaN must not spoil the maximum, which comes from |-5|.
    EXPECT_EQ(Norm(dots, 0), 5);
    EXPECT_EQ(Norm(dots, 1), 0);
    EXPECT_EQ(Norm(dots, 2), 0);
    EXPECT_EQ(Integrate(dots), 0);
    EXPECT_EQ(Norm(Plot1D(), 1), 0);

    // The trapezoid rule with the sign of the steps, over two segments.
    Plot1D two = PlotOf({{{0, 1}, {1, 3}}, {{5, 2}, {3, 2}}});
    // The first segment gives (1 + 3) / 2 * 1 = 2. The second runs backwards from 5 to 3 at height
    // 2 and gives -4. The step from x = 1 to x = 5 between the segments adds nothing.
    EXPECT_DOUBLE_EQ(Integrate(two), 2 - 4);
}

TEST_F(Plot1DAlgorithmsTest, SwapAndLogarithms) {
    Plot1D p = PlotOf({{{1, 4}, {std::exp(1.0), 0}}});
    Plot1D swapped = SwapXY(p);
    EXPECT_TRUE(SameSegments(SegmentsOf(swapped), {{{4, 1}, {0, std::exp(1.0)}}}));
    // The swap must write to an array of its own, because p is still used for the logarithms
    // below.
    EXPECT_FALSE(swapped.data().SharesStorageWith(p.data()));
    Plot1D logs = LogXY(p);
    EXPECT_TRUE(SameSegments(SegmentsOf(logs), {{{0, std::log(4.0)}, {1, -kInf}}}));
    EXPECT_EQ(logs.valueRange().maxR, std::log(4.0));  // -inf no longer counts
    EXPECT_EQ(logs.valueRange().minR, std::log(4.0));
    EXPECT_EQ(SegmentsOf(LogX(p))[0][0], Point(0, 4));
    EXPECT_EQ(SegmentsOf(LogY(p))[0][0], Point(1, std::log(4.0)));
}

TEST_F(Plot1DAlgorithmsTest, CropOutsideKeepsTheNeighboursOfTheInterval) {
    Plot1D p = Steps(0, 10);
    // The points inside are 3 and 4; 2 and 5 are kept too, so that a line drawn through the result
    // still reaches both edges of the interval.
    EXPECT_EQ(Xs(CropOutside(p, VQBoundingRangeCreate(2.5, 4.5))), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_TRUE(CropOutside(p, VQBoundingRangeCreate(-5, 20)).data().SharesStorageWith(p.data()));
    EXPECT_TRUE(CropOutside(p, VQBoundingRangeCreate(11, 12)).IsEmpty());
    // An interval of zero width on a point still keeps that point and its neighbours, unlike the
    // case of several segments below.
    EXPECT_EQ(Xs(CropOutside(p, VQBoundingRangeCreate(3, 3))), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(Xs(CropOutside(p, VQBoundingRangeCreate(-1, 0.5))), (std::vector<double>{0, 1}));
    EXPECT_EQ(Xs(CropOutside(p, VQBoundingRangeCreate(9.5, 30))), (std::vector<double>{9, 10}));

    // Not a single increasing segment: the neighbour rule, run by run.
    Plot1D two = PlotOf({{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{10, 1}, {2.5, 2}, {-4, 3}}, {{2.2, 9}}, {{9, 9}}});
    EXPECT_TRUE(CropOutside(two, VQBoundingRangeCreate(3, 3)).IsEmpty());
    Plot1D c = CropOutside(two, VQBoundingRangeCreate(2.1, 2.6));
    // In the first segment no x lies inside 2.1 to 2.6, but 2 and 3 enclose the interval and both
    // stay. In the second, 2.5 is inside and brings its neighbours 10 and -4, although x falls
    // there. The lone 2.2 stays and the lone 9 goes.
    EXPECT_TRUE(SameSegments(SegmentsOf(c), {{{2, 2}, {3, 3}}, {{10, 1}, {2.5, 2}, {-4, 3}}, {{2.2, 9}}}));
    // A run ended by its segment's end has the count in both header rows.
    EXPECT_EQ(c.data()(0, 0), 2);
    EXPECT_EQ(c.data()(0, 3), 3);
    // The index is 2 + 5 = 7: headers at columns 0 and 3, with 2 and 3 points after them, come
    // before the third header.
    EXPECT_EQ(c.data()(0, SegmentsOf(c)[0].size() + 5), 0);  // the kept single point: (0, 1)
}

TEST_F(Plot1DAlgorithmsTest, EvaluatePlotAtPoints) {
    Plot1D values = Steps(0, 4);
    Plot1D at = PlotOf({{{0, 0}, {2, 0}, {4, 0}}});
    EXPECT_TRUE(SameSegments(SegmentsOf(EvaluatePlotAtPoints(at, values)), {{{0, 0}, {2, 4}, {4, 16}}}));
    Plot1D longer = PlotOf({{{0, 0}, {2, 0}, {4, 0}, {6, 0}}});
    // x = 6 lies past the end of values at 4. On an evenly spaced grid such a point stays in the
    // result with NaN as its value.
    EXPECT_TRUE(SameSegments(SegmentsOf(EvaluatePlotAtPoints(longer, values)), {{{0, 0}, {2, 4}, {4, 16}, {6, kNaN}}}));
    // The same grid: values itself.
    EXPECT_TRUE(EvaluatePlotAtPoints(Steps(0, 4), values).data().SharesStorageWith(values.data()));

    // Unequal spacing: matched one by one, searching forward.
    Plot1D uneven = PlotOf({{{0, 0}, {1, 1}, {3, 9}, {3.5, 2}}});
    Plot1D some = PlotOf({{{1, 0}, {3.0000000001, 0}}});
    // 3.0000000001 is close enough to match the stored x = 3. The result keeps the x that was
    // asked for and takes the stored value 9 without interpolating.
    EXPECT_TRUE(SameSegments(SegmentsOf(EvaluatePlotAtPoints(some, uneven)), {{{1, 1}, {3.0000000001, 9}}}));
    // uneven has no point at x = 2, and no value is made up between 1 and 3: the whole result is
    // empty.
    EXPECT_TRUE(EvaluatePlotAtPoints(PlotOf({{{2, 0}}}), uneven).IsEmpty());
    expectMessages({"VQContainerPlot1D-restrict: Not finished."});
    EXPECT_TRUE(EvaluatePlotAtPoints(PlotOf({{{3, 0}, {1, 0}}}), uneven).IsEmpty());
    expectMessages({"VQContainerPlot1D-restrict: Points have to be increasing."});
    EXPECT_TRUE(EvaluatePlotAtPoints(PlotOf({{{1, 0}}, {{3, 0}}}), uneven).IsEmpty());
    expectMessages({"VQContainerPlot1D-restrict: Doesn't work for plots that are split."});
    EXPECT_TRUE(EvaluatePlotAtPoints(at, Plot1D()).IsEmpty());
    EXPECT_TRUE(EvaluatePlotAtPoints(Plot1D(), values).IsEmpty());
}

TEST_F(Plot1DAlgorithmsTest, SampleAtUniformPoints) {
    Plot1D p = PlotOf({{{0, 1}, {1, 3}, {4, 0}}});
    EXPECT_TRUE(SameSegments(SegmentsOf(SampleAtUniformPoints(p, 2, 0)), {{{0, 1}, {4, 0}}}));
    // Five samples over 0 to 4 are 1 apart. At x = 2 the line from (1,3) to (4,0) has come down by
    // 1, giving 2.
    EXPECT_TRUE(SameSegments(SegmentsOf(SampleAtUniformPoints(p, 5, 0)),
                             {{{0, 1}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}}));
    EXPECT_TRUE(SampleAtUniformPoints(PlotOf({{{3, 0}, {2, 0}, {1, 0}}}), 4, 0).IsEmpty());
    EXPECT_TRUE(SampleAtUniformPoints(PlotOf({{{3, 0}}}), 4, 0).IsEmpty());

    // Order 1: the cubic through four neighbouring samples of a cubic is exact.
    std::vector<Point> s;
    for (int i = 0; i <= 6; ++i) s.emplace_back(i * 1.5, std::pow(i * 1.5, 3));
    Plot1D r = SampleAtUniformPoints(PlotOf({s}), 7, 1);
    const Segments segments = SegmentsOf(r);
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_EQ(segments[0].size(), 7u);
    for (const auto& [x, f] : segments[0]) EXPECT_NEAR(f, x * x * x, 1e-9) << x;
    // Compared exactly, so the last sample has to land on the end of the range without rounding
    // error.
    EXPECT_EQ(segments[0].back().first, 9);
}

TEST_F(Plot1DAlgorithmsTest, FindLocalExtrema) {
    Plot1D p = PlotOfValues({0, 1, 0, 1.5, 0});
    // The peaks at x = 1 and x = 3 are 2 apart. With a distance of 2.5 only the higher one
    // survives; with 1.5 both do.
    EXPECT_TRUE(SameSegments(SegmentsOf(FindLocalExtrema(p, 2.5, true)), {{{3, 1.5}}}));
    EXPECT_TRUE(SameSegments(SegmentsOf(FindLocalExtrema(p, 1.5, true)), {{{1, 1}, {3, 1.5}}}));
    // The end points are as low as x = 2 but are not reported, since an extremum needs a neighbour
    // on both sides.
    for (double dx : {0.5, 1.5, 10.0}) EXPECT_TRUE(SameSegments(SegmentsOf(FindLocalExtrema(p, dx, false)), {{{2, 0}}}));
    EXPECT_TRUE(FindLocalExtrema(PlotOfValues({0, 1}), 1, true).IsEmpty());
    EXPECT_TRUE(FindLocalExtrema(PlotOfValues({0, 1, 2, 3}), 1, true).IsEmpty());

    // A flat top yields its last point; many peaks thinned by the first pass.
    Plot1D flat = PlotOfValues({0, 2, 2, 0});
    EXPECT_TRUE(SameSegments(SegmentsOf(FindLocalExtrema(flat, 1, true)), {{{2, 2}}}));
    Plot1D comb = PlotOfValues({0, 1, 0, 2, 0, 3, 0, 2, 0, 1, 0, 5, 0});
    // Peaks stand at odd x, 2 apart. The one at x = 1 is 4 away from the survivor at 5 but goes
    // all the same, because the higher peak at 3 is within reach, even though that one is itself
    // dropped in favour of 5.
    EXPECT_TRUE(SameSegments(SegmentsOf(FindLocalExtrema(comb, 3, true)), {{{5, 3}, {11, 5}}}));
    EXPECT_TRUE(SameSegments(SegmentsOf(FindLocalExtrema(comb, 0.5, true)),
                             {{{1, 1}, {3, 2}, {5, 3}, {7, 2}, {9, 1}, {11, 5}}}));
    // Non-finite points are removed first, which splits the segment.
    Plot1D gap = PlotOfValues({0, 4, 0, kNaN, 0, 1, 0});
    // The two peaks are 4 apart, well under the distance of 10, yet both stay: peaks compete only
    // within their own segment.
    EXPECT_TRUE(SameSegments(SegmentsOf(FindLocalExtrema(gap, 10, true)), {{{1, 4}}, {{5, 1}}}));
}

}  // namespace

}  // namespace plot1_d_algorithms_test_file
