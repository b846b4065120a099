/*
 * Checks Plot1D itself, from the array it stores to the answers it gives about ranges, spacing and
 * order, and the functions that crop, slice and interpolate. The array has two rows; each segment
 * is a header column with its point count in row 1, followed by one (x, f) column per point. Tests
 * build such arrays with Matrix, ArrayOf or PlotOf, or let a constructor make them from plain
 * values, and read them back through SegmentsOf. Input that is refused gives an empty plot, and
 * the messages it causes are checked directly after the call. Comparing storage shows where an
 * array must be passed on without copying.
 */
#include "shared/Variables/1D/Plot1D/Plot1D.h"

#include <cmath>
#include <limits>
#include <thread>

#include "tests/shared/Variables/1D/Plot1D/Plot1DTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace plot1_d_test_file {

using namespace plot_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class Plot1DTest : public plane_test::PlaneTest {};

// Makes a single column of values, the shape the tests use for lists of x, of f and of positions
// to interpolate at.
DoubleArray Vector(const std::vector<double>& v) {
    MutableDoubleArray a(static_cast<long>(v.size()), 1, 1);
    for (size_t i = 0; i < v.size(); ++i) a(static_cast<long>(i)) = v[i];
    return a;
}

// The single index runs down each column before moving to the next, so with m = 2 the list reads
// as pairs: {0, 2, 1, 2} is the header (0,2) and the point (1,2). The list must hold m * n
// numbers.
DoubleArray Matrix(long m, long n, const std::vector<double>& columnMajor) {
    MutableDoubleArray a(m, n, 1);
    for (size_t i = 0; i < columnMajor.size(); ++i) a(static_cast<long>(i)) = columnMajor[i];
    return a;
}

TEST_F(Plot1DTest, EmptyPlotAnswersNothing) {
    Plot1D p;
    EXPECT_EQ(p.HowManyPoints(), 0);
    EXPECT_EQ(p.HowManySegments(), 0);
    EXPECT_TRUE(p.X().IsEmpty());
    EXPECT_TRUE(p.F().IsEmpty());
    EXPECT_FALSE(p.boundingRange().couldBeFound);
    EXPECT_FALSE(p.valueRange().couldBeFound);
    EXPECT_EQ(p.EquallySpacedPoints(), 0);
    // With no points the yes/no tests answer 0, and the tests for the failing position below
    // answer -1, which can't be mistaken for an index.
    EXPECT_EQ(p.IncreasingPoints(), 0);
    EXPECT_EQ(p.StrictlyIncreasingPoints(), 0);
    EXPECT_EQ(p.FailsToBeIncreasingAt(), -1);
    EXPECT_EQ(p.FailsToBeStrictlyIncreasingAt(), -1);
    expectNoMessage();
}

TEST_F(Plot1DTest, LayoutOfSegmentsAndCounts) {
    // {(1,2),(2,3)} and {(5,0)}: columns (0,2) (1,2) (2,3) (0,1) (5,0).
    DoubleArray a = Matrix(2, 5, {0, 2, 1, 2, 2, 3, 0, 1, 5, 0});
    Plot1D p(a);
    EXPECT_TRUE(p.data().SharesStorageWith(a));  // a valid array is shared, not copied
    // Five columns less two headers. X and F skip the headers as well, so X is 1, 2, 5 and F is 2,
    // 3, 0.
    EXPECT_EQ(p.HowManyPoints(), 3);
    EXPECT_EQ(p.HowManySegments(), 2);
    EXPECT_EQ(p.X()(2), 5);
    EXPECT_EQ(p.F()(1), 3);
    EXPECT_EQ(p.X().m(), 3);
    // The headers hold 0 in the x row. The minimum of 1 shows that they are not counted as points.
    EXPECT_EQ(p.boundingRange().minR, 1);
    EXPECT_EQ(p.boundingRange().maxR, 5);
    EXPECT_EQ(p.valueRange().minR, 0);

    Plot1D copy = p;
    EXPECT_TRUE(copy.data().SharesStorageWith(a));
    EXPECT_EQ(copy.HowManySegments(), 2);
    expectNoMessage();
}

TEST_F(Plot1DTest, ConstructorsFromArrays) {
    // Two arrays: one segment; different lengths refused.
    Plot1D two(Vector({1, 2, 3}), Vector({4, 5, 6}));
    EXPECT_TRUE(SameSegments(SegmentsOf(two), {{{1, 4}, {2, 5}, {3, 6}}}));
    EXPECT_TRUE(Plot1D(Vector({1, 2}), Vector({1})).IsEmpty());
    expectMessages({"Plot1D: Arrays don't have the same size."});

    // A 2 x 1 array is a list of two values; a 1 x 1 array one point at 0.
    EXPECT_TRUE(SameSegments(SegmentsOf(Plot1D(Matrix(2, 1, {7, 8}))), {{{0, 7}, {1, 8}}}));
    EXPECT_TRUE(SameSegments(SegmentsOf(Plot1D(Matrix(1, 1, {9}))), {{{0, 9}}}));
    // A row of values.
    EXPECT_TRUE(SameSegments(SegmentsOf(Plot1D(Matrix(1, 3, {5, 6, 7}))), {{{0, 5}, {1, 6}, {2, 7}}}));

    // Plain pairs are not a plot array: one message, then the pairs.
    Plot1D pairs(Matrix(2, 3, {1, 10, 2, 20, 3, 30}));
    expectMessages({"Incorrect Plot1D format: One of the loops is too long."});
    EXPECT_TRUE(SameSegments(SegmentsOf(pairs), {{{1, 10}, {2, 20}, {3, 30}}}));
    // The known-finite constructor refuses them.
    EXPECT_TRUE(Plot1D(Matrix(2, 3, {1, 10, 2, 20, 3, 30}), true).IsEmpty());
    expectMessages({"Incorrect Plot1D format: One of the loops is too long."});

    MutableDoubleArray cube(2, 2, 2);
    cube = 1.0;
    EXPECT_TRUE(Plot1D(cube).IsEmpty());
    expectMessages({"Plot1D: Passing in a 3D array."});
    EXPECT_TRUE(Plot1D(Matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})).IsEmpty());
    expectMessages({"Plot1D: Incorrect size for input array."});

    // Passing false leaves it open whether the values are finite. That causes a message, but the
    // plot is still built and keeps its point.
    Plot1D unknown(ArrayOf({{{0, 1}}}), false);
    EXPECT_EQ(unknown.HowManyPoints(), 1);
    expectMessages({"Plot1D(array,bool) - Unknown if non-finite"});
}

TEST_F(Plot1DTest, ValidPlotFormatCodes) {
    // The numbers are read in pairs as columns, the first pair being a header. A count that is not
    // whole gives 1, with a different message in the first header than in a later one. A count of
    // 0 gives 2, and 3 with two columns left gives 3. A NaN count gives 5. 1e300 is whole but does
    // not fit in a long, and must still be reported as too long.
    struct Case {
        std::vector<double> columns;
        int code;
        const char* message;
    } cases[] = {
        {{0, 2.5, 1, 1, 2, 2}, 1,
         "Incorrect Plot1D format: Didn't find any loops.  Note that the format is that A(1,0) = # of entries in "
         "first loop."},
        {{0, 1, 1, 1, 0, 1.5, 2, 2}, 1, "Incorrect Plot1D format: The loop length needs to be an integer"},
        {{0, 0, 1, 1}, 2, "Incorrect Plot1D format: Hit a loop with length<=0."},
        {{0, 3, 1, 1, 2, 2}, 3, "Incorrect Plot1D format: One of the loops is too long."},
        {{0, kNaN, 1, 1}, 5, "Incorrect Plot1D format: One of the x values in a plot was Nan/Inf."},
        {{0, 1e300, 1, 1}, 3, "Incorrect Plot1D format: One of the loops is too long."},
        {{0, 1, 1, 1, 0, 1, 2, 2}, 0, nullptr},
    };
    for (const auto& c : cases) {
        const long n = static_cast<long>(c.columns.size()) / 2;
        EXPECT_EQ(ValidPlotFormat(Matrix(2, n, c.columns)), c.code);
        if (c.message)
            expectMessages({c.message});
        else
            expectNoMessage();
    }
    // An array without two rows is turned down with -1 and no message, while an empty array counts
    // as a valid plot.
    EXPECT_EQ(ValidPlotFormat(Matrix(3, 1, {1, 1, 1})), -1);
    EXPECT_EQ(ValidPlotFormat(DoubleArray()), 0);
    expectNoMessage();
}

TEST_F(Plot1DTest, FilteredRangesSkipNonFinitePoints) {
    // A point counts for the ranges only if both its numbers are finite. (NaN, 2) and (2, inf)
    // therefore drop out whole, and the x range ends at 0, not 2, and the value range at 1, not 2.
    Plot1D p = PlotOf({{{0, 1}, {kNaN, 2}, {2, kInf}}});
    EXPECT_TRUE(p.containsNonFinite());
    EXPECT_TRUE(p.xContainsNonFinite());
    EXPECT_EQ(p.boundingRange().minR, 0);
    EXPECT_EQ(p.boundingRange().maxR, 0);
    EXPECT_EQ(p.valueRange().minR, 1);
    EXPECT_EQ(p.valueRange().maxR, 1);

    Plot1D onlyF = PlotOf({{{0, kInf}, {1, 2}}});
    EXPECT_TRUE(onlyF.containsNonFinite());
    EXPECT_FALSE(onlyF.xContainsNonFinite());

    Plot1D none = PlotOf({{{kNaN, 1}}});
    // There is no finite point left, so the range has to say it could not be found; its minR and
    // maxR are not read.
    EXPECT_FALSE(none.boundingRange().couldBeFound);
    expectNoMessage();
}

TEST_F(Plot1DTest, KnownFiniteRangesKeepTheFirstOfEqualExtremes) {
    // Of extremes that compare equal, 0 and -0, the first met gives the sign,
    // in a short plot and in a long one walked in pieces.
    struct Case {
        Segments segments;
        // True means the sign bit is set, which holds for -0 and also for ordinary negative
        // extremes such as -1.
        bool xminNegative, xmaxNegative, fminNegative, fmaxNegative;
    } cases[] = {
        {{{{-0.0, 1}, {0.0, -0.0}, {0.0, 0.0}}}, true, true, true, false},
        {{{{0.0, -1}}, {{-0.0, -0.0}, {0.0, 0.0}}}, false, false, true, true},
        {{{{0, 1}, {1, -0.0}, {2, 1}, {3, 1}, {4, 0.0}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}}, false, false, true, false},
        {{{{0, -1}, {1, -1}, {2, -1}, {3, 0.0}, {4, -0.0}, {5, -1}, {6, -1}, {7, -1}}}, false, false, true, false},
    };
    for (const Case& c : cases) {
        const Plot1D p(ArrayOf(c.segments), true);
        // 0 == -0 holds, so comparing the values would not notice a wrong sign. Only signbit tells
        // the two zeros apart.
        EXPECT_EQ(std::signbit(p.boundingRange().minR), c.xminNegative);
        EXPECT_EQ(std::signbit(p.boundingRange().maxR), c.xmaxNegative);
        EXPECT_EQ(std::signbit(p.valueRange().minR), c.fminNegative);
        EXPECT_EQ(std::signbit(p.valueRange().maxR), c.fmaxNegative);
    }
    std::vector<Point> many(1 << 20);
    for (size_t i = 0; i < many.size(); ++i) many[i] = {static_cast<double>(i), -1.0 - static_cast<double>(i % 7)};
    // The two zeros are 200,000 rows apart, -0 first, so a walk in pieces can meet them in
    // different pieces. Joining the pieces must still prefer the earlier one.
    many[750000].second = -0.0;
    many[950000].second = 0.0;
    many[500000].first = -0.0;
    many[1000000].first = 3e6;
    const Plot1D p(ArrayOf({{{5, 5}}, many}), true);
    // x = 0 in the first row of many comes before the -0 at row 500,000, so the minimum keeps the
    // positive sign.
    EXPECT_FALSE(std::signbit(p.boundingRange().minR));
    EXPECT_EQ(p.boundingRange().maxR, 3e6);
    EXPECT_EQ(p.valueRange().minR, -7);
    // The 5 comes from the one-point segment in front and beats the values of the long one, which
    // reach 0 at most.
    EXPECT_TRUE(std::signbit(p.valueRange().maxR) == false && p.valueRange().maxR == 5);
    many[0].second = 6;
    // Now the maximum is the very first point of the plot, which a walk must not lose when it
    // starts.
    const Plot1D q(ArrayOf({many}), true);
    EXPECT_EQ(q.valueRange().maxR, 6);
    many[0].second = -1;
    const Plot1D r(ArrayOf({many}), true);
    // With -1 in the first row the largest value is zero, and the -0 at row 750,000 comes before
    // the 0 at row 950,000.
    EXPECT_TRUE(r.valueRange().maxR == 0 && std::signbit(r.valueRange().maxR));
    expectNoMessage();
}

TEST_F(Plot1DTest, SpacingAndOrderTests) {
    EXPECT_EQ(PlotOf({{{0, 0}, {5, 0}}}).EquallySpacedPoints(), 1);
    EXPECT_EQ(PlotOf({{{0, 0}}}).EquallySpacedPoints(), 0);
    EXPECT_EQ(PlotOf({{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}).EquallySpacedPoints(), 0);
    // The steps are 1 and 1.000001, a difference small enough to pass as rounding; the steps 1 and
    // 1.1 below are not. One point alone, or more than one segment, also answers 0.
    EXPECT_EQ(PlotOf({{{1, 0}, {2, 0}, {3.000001, 0}}}).EquallySpacedPoints(), 1);
    EXPECT_EQ(PlotOf({{{1, 0}, {2, 0}, {3.1, 0}}}).EquallySpacedPoints(), 0);
    EXPECT_EQ(PlotOf({{{1, 0}, {1, 0}, {1, 0}}}).EquallySpacedPoints(), 1);  // NaN ratios pass

    Plot1D up = PlotOf({{{1, 0}, {2, 0}, {3, 0}}});
    // A plot in order answers its number of points, one past the last index; -1 is kept for the
    // empty plot. On failure the answer is the index of the later point of the pair: for 1, 3, 2
    // it is 2.
    EXPECT_EQ(up.FailsToBeIncreasingAt(), 3);
    EXPECT_EQ(up.StrictlyIncreasingPoints(), 1);
    Plot1D back = PlotOf({{{1, 0}, {3, 0}, {2, 0}}});
    EXPECT_EQ(back.FailsToBeIncreasingAt(), 2);
    EXPECT_EQ(back.IncreasingPoints(), 0);
    Plot1D flat = PlotOf({{{1, 0}, {1, 0}, {2, 0}}});
    EXPECT_EQ(flat.IncreasingPoints(), 1);
    EXPECT_EQ(flat.StrictlyIncreasingPoints(), 0);
    EXPECT_EQ(flat.FailsToBeStrictlyIncreasingAt(), 1);
    // Segments are not compared with each other.
    EXPECT_EQ(PlotOf({{{5, 0}, {6, 0}}, {{1, 0}, {2, 0}}}).StrictlyIncreasingPoints(), 1);
}

TEST_F(Plot1DTest, OrderOfLongSegmentsIsLookedAtWhole) {
    // 600,000 rows in order, looked at in two parts or more at once: a pair
    // that fails anywhere (the first, about the parts' edge, the last) fails
    // the whole, in segments before or after others.
    const long n = 600'000;
    // Builds a short segment followed by one of n rising points, with at most one pair out of
    // order. fallsAt = -1 means no fall; otherwise it must be at least 1, because the point before
    // it is read. Lowering x to 0.5 below its predecessor breaks just that pair, as the next point
    // is still higher. repeatsAt makes two points in the middle equal, which fails the strict test
    // only.
    auto rising = [&](long fallsAt, bool repeatsAt) {
        Segments s{{{-5, 0}, {-4, 0}}, {}};
        for (long i = 0; i < n; ++i) s[1].push_back({double(i), 0});
        if (fallsAt >= 0) s[1][size_t(fallsAt)].first = s[1][size_t(fallsAt) - 1].first - 0.5;
        if (repeatsAt) s[1][size_t(n / 2)].first = s[1][size_t(n / 2) - 1].first;
        return PlotOf(s);
    };
    EXPECT_EQ(rising(-1, false).IncreasingPoints(), 1);
    EXPECT_EQ(rising(-1, false).StrictlyIncreasingPoints(), 1);
    EXPECT_EQ(rising(-1, true).IncreasingPoints(), 1);
    EXPECT_EQ(rising(-1, true).StrictlyIncreasingPoints(), 0);
    // Covers the first pair, a quarter of the way, both sides of the middle, and the last pair, so
    // a check that skips the pair joining two parts is caught.
    for (long at : {1L, n / 4, n / 2, n / 2 + 1, n - 1}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(rising(at, false).IncreasingPoints(), 0);
        EXPECT_EQ(rising(at, false).StrictlyIncreasingPoints(), 0);
    }
}

TEST_F(Plot1DTest, CachedTestsAreSafeFromManyThreads) {
    std::vector<Point> pts;
    for (int i = 0; i < 20000; ++i) pts.emplace_back(i, i % 7);
    Plot1D p = PlotOf({pts});
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes only its own element, so the vector
    // needs no lock. It is read after the joins.
    std::vector<int> answers(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            Plot1D copy = p;
            // No question has been put to p before the threads start, so the first answers are
            // worked out at the same time. The weights 1, 2 and 4 pack three yes answers into 7; a
            // missing one shows by its weight.
            answers[t] = copy.EquallySpacedPoints() + 2 * copy.StrictlyIncreasingPoints() + 4 * copy.IncreasingPoints();
        });
    for (auto& t : threads) t.join();
    for (int a : answers) EXPECT_EQ(a, 7);
}

TEST_F(Plot1DTest, RegionCropsByXAndValueRegionByF) {
    std::vector<Point> ten;
    for (int i = 1; i <= 10; ++i) ten.emplace_back(i, i * 10);
    Plot1D p = PlotOf({ten});
    EXPECT_TRUE(Region(p, -kInf, kInf).data().SharesStorageWith(p.data()));
    // A range of zero width keeps nothing, even though a point lies exactly at x = 3. With a real
    // width the ends belong to the range, as the 6 below shows.
    EXPECT_TRUE(Region(p, 3, 3).IsEmpty());
    Plot1D crop = Region(p, 3.5, 6);
    EXPECT_TRUE(SameSegments(SegmentsOf(crop), {{{4, 40}, {5, 50}, {6, 60}}}));
    EXPECT_EQ(crop.data()(0, 0), 3);  // the count in both header rows
    EXPECT_EQ(crop.data()(1, 0), 3);
    // The range covers the whole plot, so the array is shared and no new one is built.
    EXPECT_TRUE(Region(p, 0, 100).data().SharesStorageWith(p.data()));
    EXPECT_TRUE(Region(p, 20, 30).IsEmpty());

    // A dropped point splits; segments never join; NaN x never kept.
    Plot1D q = PlotOf({{{1, 1}, {9, 2}, {2, 3}, {kNaN, 4}, {3, 5}}, {{4, 6}}});
    EXPECT_TRUE(SameSegments(SegmentsOf(Region(q, 0, 5)), {{{1, 1}}, {{2, 3}}, {{3, 5}}, {{4, 6}}}));
    // ValueRegion looks at f alone. The point with x = NaN stays because its value 4 is inside,
    // while the values 1 and 6 go, and the last segment with them.
    EXPECT_TRUE(SameSegments(SegmentsOf(ValueRegion(q, 2, 5)), {{{9, 2}, {2, 3}, {kNaN, 4}, {3, 5}}}));
    expectNoMessage();
}

TEST_F(Plot1DTest, SlicesOfAGriddedField) {
    // values(i, j) = 10 i + j on a 4 x 3 grid, dx = 0.5, dy = 2, origin (1, 3).
    MutableFloatArray v(4, 3, 1);
    for (long i = 0; i < 4; ++i)
        for (long j = 0; j < 3; ++j) v(i, j) = static_cast<float>(10 * i + j);
    const CharacterArray noMask;
    // The position is row index 2.000001, close enough to row 2 that the result is expected to be
    // that row, without a share of row 3.
    Plot1D row2 = SliceFixX(v, noMask, 0.5, 2, 1, 3, 1 + 2.000001 * 0.5);
    EXPECT_TRUE(SameSegments(SegmentsOf(row2), {{{3, 20}, {5, 21}, {7, 22}}}));
    // On the last row there is no row 4 to interpolate with, so the slice must come from row 3
    // alone: 10 * 3 + 2 = 32.
    Plot1D lastRow = SliceFixX(v, noMask, 0.5, 2, 1, 3, 1 + 3 * 0.5);
    EXPECT_EQ(SegmentsOf(lastRow)[0][2].second, 32);
    Plot1D between = SliceFixX(v, noMask, 0.5, 2, 1, 3, 1 + 1.25 * 0.5);
    // Row index 1.25 mixes rows 1 and 2. At j = 1 that is 11 + 0.25 * (21 - 11) = 13.5.
    EXPECT_NEAR(SegmentsOf(between)[0][1].second, 13.5, 1e-12);
    // x = 0 lies before the origin at 1, at row index -2. Outside the grid, as for NaN, the slice
    // is empty and nothing is extrapolated.
    EXPECT_TRUE(SliceFixX(v, noMask, 0.5, 2, 1, 3, 0).IsEmpty());
    EXPECT_TRUE(SliceFixX(v, noMask, 0.5, 2, 1, 3, kNaN).IsEmpty());

    // y = 5 is column (5 - 3) / 2 = 1, so the values are 10 i + 1 and x goes up from 1 in steps of
    // 0.5.
    Plot1D alongX = SliceFixY(v, noMask, 0.5, 2, 1, 3, 5);
    EXPECT_TRUE(SameSegments(SegmentsOf(alongX), {{{1, 1}, {1.5, 11}, {2, 21}, {2.5, 31}}}));

    // A gap in the mask splits the slice.
    MutableCharacterArray mask(4, 3, 1);
    mask = 1;
    // Takes out the value at x = 2, y = 5. The slice along row 2 then loses its middle point and
    // falls into two segments.
    mask(2, 1) = 0;
    EXPECT_TRUE(SameSegments(SegmentsOf(SliceFixX(v, mask, 0.5, 2, 1, 3, 2)), {{{3, 20}}, {{7, 22}}}));
    // Between two grid lines both must be present.
    EXPECT_EQ(SliceFixX(v, mask, 0.5, 2, 1, 3, 1.75).HowManySegments(), 2);
    MutableCharacterArray wrong(2, 2, 1);
    wrong = 1;
    EXPECT_TRUE(SliceFixX(v, wrong, 0.5, 2, 1, 3, 2).IsEmpty());
    expectMessages({"Internal error, mismatch with mask."});
}

TEST_F(Plot1DTest, InterpolateValuesAt) {
    // Order 1 on three increasing points is linear (four points are needed for cubics).
    Plot1D three = PlotOf({{{0, 0}, {1, 10}, {2, 0}}});
    DoubleArray v = InterpolateValuesAt(three, Vector({0.5, 1.5, 3}), 1);
    EXPECT_EQ(v(0), 5);
    // From (2, 0) the last interval falls by 10 per unit, so one unit further on gives -10.
    EXPECT_EQ(v(1), 5);
    EXPECT_EQ(v(2), -10);  // extrapolated along the last interval
    // Any other order on three points stays linear instead of reading past the end.
    EXPECT_EQ(InterpolateValuesAt(three, Vector({0.5}), 3)(0), 5);

    // Decreasing x: found by searching the brackets; NaN outside.
    Plot1D down = PlotOf({{{3, 30}, {2, 20}, {1, 10}}});
    DoubleArray d = InterpolateValuesAt(down, Vector({1.5, 5, 2.5}), 1);
    EXPECT_EQ(d(0), 15);
    // Position 5 lies above the largest x, 3. Rising points would be extrapolated, but on falling
    // ones there is no bracket to find, and the answer is NaN.
    EXPECT_TRUE(std::isnan(d(1)));
    EXPECT_EQ(d(2), 25);

    // Cubic through samples of a cubic reproduces it, at the ends too.
    std::vector<Point> cubic;
    for (int i = 0; i < 8; ++i) cubic.emplace_back(i, i * i * i - 2.0 * i);
    // Near 0.5 and 6.75 there is only one point on the outer side, so the four points for the
    // cubic have to be taken further inwards. 7 is the last point itself.
    DoubleArray c = InterpolateValuesAt(PlotOf({cubic}), Vector({0.5, 3.25, 6.75, 7}), 1);
    EXPECT_NEAR(c(0), 0.125 - 1, 1e-9);
    EXPECT_NEAR(c(1), 3.25 * 3.25 * 3.25 - 6.5, 1e-9);
    EXPECT_NEAR(c(2), 6.75 * 6.75 * 6.75 - 13.5, 1e-9);
    EXPECT_NEAR(c(3), 343 - 14, 1e-9);

    // A split plot and a single point give no interval to work with. Both answer with an empty
    // array and, as the last line checks, without a message.
    EXPECT_TRUE(InterpolateValuesAt(PlotOf({{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}}), Vector({1}), 0).IsEmpty());
    EXPECT_TRUE(InterpolateValuesAt(PlotOf({{{0, 0}}}), Vector({1}), 0).IsEmpty());
    expectNoMessage();
}

}  // namespace

}  // namespace plot1_d_test_file
