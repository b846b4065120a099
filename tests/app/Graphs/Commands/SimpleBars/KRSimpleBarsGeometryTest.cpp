// The simple bars geometry from value lists alone: spacing and clamping per
// family, standard, stacked and area shapes, per-row outlines of
// overlapping bars, logarithmic positions and the error-bar segments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsGeometry.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"

namespace {

// Stands for a table row without a usable number. bar() finds such rows with isfinite, so they
// stay in the list but do not widen the index range.
constexpr double kNone = std::numeric_limits<double>::infinity();
using Points = std::vector<std::pair<double, double>>;

// Builds the values of one bar row without a command or a table. The range is half open, from the
// first finite number to one past the last: {kNone, 3} gives 1 and 2. Without a finite number both
// ends are 0, which the other code takes as a row without values. Empty error lists leave the
// errors unset, which differs from errors of 0.
KRSimpleBarsValues bar(std::vector<double> numbers, std::vector<double> up = {}, std::vector<double> down = {}) {
    KRSimpleBarsValues v;
    int64_t first = -1, last = -1;
    for (size_t j = 0; j < numbers.size(); ++j)
        if (std::isfinite(numbers[j])) {
            if (first < 0) first = static_cast<int64_t>(j);
            last = static_cast<int64_t>(j);
        }
    v.minIndex = std::max<int64_t>(first, 0);
    v.maxIndex = last + 1;
    v.numbers = numbers;
    if (!up.empty()) v.posError = KRSimpleBarsErrorExtents{up, 0, 0};
    if (!down.empty()) v.negError = KRSimpleBarsErrorExtents{down, 0, 0};
    return v;
}

// Owns the value lists together with the input that points to them. Because in.values holds the
// address of this object's own member, a Geometry is built and used in place; the pointer in a
// copy would still lead to the first object. Tests may change the input between construction and
// build().
struct Geometry {
    std::vector<KRSimpleBarsValues> values;
    KRSimpleBarsGeometryInput in;
    Geometry(std::vector<KRSimpleBarsValues> v, int32_t type, double W = 0.9, double B = 0) : values(std::move(v)) {
        in.barType = type;
        in.W = in.rawW = W;
        in.B = in.rawB = B;
        in.values = &values;
        // A start value larger than the indexes used here, so the first row with values replaces
        // it. Rows without values are passed over, since their 0 would pull the minimum down.
        in.minValueOverall = 2000000000;
        for (const auto& x : values)
            if (x.maxIndex > 0) {
                in.minValueOverall = std::min<int32_t>(in.minValueOverall, static_cast<int32_t>(x.minIndex));
                in.maxValueOverall = std::max<int32_t>(in.maxValueOverall, static_cast<int32_t>(x.maxIndex));
            }
        in.drawErrorBars.assign(values.size(), true);
    }
    KRSimpleBarsShapes build() const { return KRSimpleBarsBuildShapes(in); }
};

// Splits a plot array into its separate lines. Points are stored as x, y pairs, so point k is at
// 2k and 2k + 1, and the last index of a segment is included.
std::vector<Points> segments(const DoubleArray& a) {
    std::vector<Points> out;
    const double* p = a.IsEmpty() ? nullptr : a.Pointer();
    ForEachPlot1DSegment(a, [&](const Plot1DSegment& s) {
        Points points;
        for (long k = s.first(); k <= s.last(); ++k) points.emplace_back(p[2 * k], p[2 * k + 1]);
        out.push_back(points);
    });
    return out;
}

void expectPoints(const Points& got, const Points& want) {
    // The size is asserted first because the loop indexes both lists. A failure leaves just this
    // helper, and the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].first, want[k].first, 1e-9) << k;
        EXPECT_NEAR(got[k].second, want[k].second, 1e-9) << k;
    }
}

TEST(SimpleBarsSpacing, WidthsAndGapsAreClampedPerFamily) {
    struct Case {
        const char* what;
        int32_t type;
        int64_t n;
        double W, B;
        double between, width, left1;  // left of row 1 at table row 0
    };
    // For n side-by-side rows the width is (W - (n - 1) * B) / n, and for stacks and areas W - (n
    // - 1) * |B|. The gaps together may take at most nine tenths of W: five rows get 0.81 / 4 =
    // 0.2025 each, leaving 0.09 / 5 = 0.018 per bar. With a negative shift row 0 starts furthest
    // right, so row 1 is again at -0.35.
    const Case cases[] = {
        {"one standard row: W wide, centred", 1, 1, 0.9, 0.3, 0.3, 0.9, 0},
        {"five rows, gaps too wide", 1, 5, 0.9, 0.3, 0.2025, 0.018, -0.45 + 0.2025 + 0.018},
        {"two rows that fit", 1, 2, 0.9, 0.1, 0.1, 0.4, -0.45 + 0.5},
        {"stacked shares one column", 2, 3, 0.9, 0, 0, 0.9, -0.45},
        {"stacked shifted", 2, 3, 0.9, 0.1, 0.1, 0.7, -0.35},
        {"stacked shifted back", 2, 3, 0.9, -0.1, -0.1, 0.7, -0.45 + 0.2 - 0.1},
        {"stacked gaps too wide", 2, 3, 0.9, 1, 0.405, 0.09, -0.45 + 0.405},
        {"area", 3, 3, 0.9, 0.1, 0.1, 0.7, -0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KRSimpleBarsSpacing s = KRSimpleBarsSpacing::make(c.type, c.n, c.W, 0, c.B);
        EXPECT_NEAR(s.between, c.between, 1e-12);
        EXPECT_NEAR(s.width, c.width, 1e-12);
        // A single row has no row 1, so its own left edge is checked instead, and the gap has no
        // influence on its width.
        EXPECT_NEAR(s.left(c.n > 1 ? 1 : 0, 0), c.n > 1 ? c.left1 : -0.45, 1e-12);
    }
}

TEST(SimpleBarsGeometry, StandardBarsAreRectanglesAndZeroIsAFlatOutline) {
    // Table row j is centred at j + 1, so a width of 0.9 puts the first bar at 0.55 to 1.45 and
    // the fourth at 3.55 to 4.45.
    Geometry g({bar({2, 0, kNone, -1})}, 1);
    const KRSimpleBarsShapes s = g.build();
    ASSERT_EQ(s.areas.size(), 1u);
    const auto fills = segments(s.areas[0]);
    ASSERT_EQ(fills.size(), 2u) << "no fill for 0 or an unusable row";
    expectPoints(fills[0], {{0.55, 0}, {0.55, 2}, {1.45, 2}, {1.45, 0}, {0.55, 0}});
    expectPoints(fills[1], {{3.55, 0}, {3.55, -1}, {4.45, -1}, {4.45, 0}, {3.55, 0}});
    const auto open = segments(*s.outline);
    ASSERT_EQ(open.size(), 3u);
    expectPoints(open[0], {{0.55, 0}, {0.55, 2}, {1.45, 2}, {1.45, 0}});
    // A value of 0 has no area to fill but stays visible as a line of two points on the base.
    expectPoints(open[1], {{1.55, 0}, {2.45, 0}});
    // The closed form returns along the base to its first point: four corners and the start again.
    EXPECT_EQ(segments(*s.outlineClosed)[0].size(), 5u);
    EXPECT_FALSE(s.outlines);
}

TEST(SimpleBarsGeometry, OverlappingStandardBarsKeepAnOutlinePerRow) {
    // The gap of -0.1 makes the rows overlap. The row without values keeps an empty entry, so that
    // the index into the outlines remains the row number.
    Geometry g({bar({1, 2}), bar({kNone}), bar({3})}, 1, 0.9, -0.1);
    const KRSimpleBarsShapes s = g.build();
    ASSERT_TRUE(s.outlines && s.outlinesClosed);
    EXPECT_FALSE(s.outline);
    ASSERT_EQ(s.outlines->size(), 3u);
    EXPECT_EQ(segments((*s.outlines)[0]).size(), 2u);
    EXPECT_TRUE((*s.outlines)[1].IsEmpty()) << "a row without values";
    EXPECT_EQ(segments((*s.outlines)[2]).size(), 1u) << "only its own bars";
    // At a width of 1.5 the bar at 1 would reach 1.75 and its neighbour at 2 would begin at 1.25,
    // so outlines per row are needed even for a single row with no negative gap.
    Geometry wide({bar({1})}, 1, 1.5, 0);
    EXPECT_TRUE(wide.build().outlines) << "a combined width above 1 overlaps";
}

TEST(SimpleBarsGeometry, StacksContinueOneRunningTotalAcrossSigns) {
    // The totals run 0, 3, -2, 2. Each bar starts where the one before ended, and negative values
    // do not get a stack of their own below 0.
    Geometry g({bar({3}), bar({-5}), bar({4})}, 2);
    const KRSimpleBarsShapes s = g.build();
    const double l = 0.55, r = 1.45;
    expectPoints(segments(s.areas[0])[0], {{l, 0}, {r, 0}, {r, 3}, {l, 3}, {l, 0}});
    expectPoints(segments(s.areas[1])[0], {{l, 3}, {r, 3}, {r, -2}, {l, -2}, {l, 3}});
    expectPoints(segments(s.areas[2])[0], {{l, -2}, {r, -2}, {r, 2}, {l, 2}, {l, -2}});
    // Shared column: the tops, then the stack's two sides from Lo = -2 to Hi = 3.
    const auto open = segments(*s.outline);
    ASSERT_EQ(open.size(), 5u);
    expectPoints(open[3], {{l, -2}, {l, 3}});
    expectPoints(open[4], {{r, 3}, {r, -2}});
    // Three tops, three baselines and the two sides make eight segments.
    EXPECT_EQ(segments(*s.outlineClosed).size(), 8u) << "three baselines beside them";
}

TEST(SimpleBarsGeometry, AreasReachOneRowFurtherWhereAnotherRowDoes) {
    // The second row has numbers at indexes 2 to 5, while the first has them at 0 to 9. The area
    // can therefore run on to indexes 1 and 6, where it tapers to nothing on top of the first
    // row's height of 2.
    std::vector<double> inner(6, kNone);
    for (int j = 2; j <= 5; ++j) inner[static_cast<size_t>(j)] = 1;
    Geometry g({bar(std::vector<double>(10, 2)), bar(inner)}, 3);
    const KRSimpleBarsShapes s = g.build();
    const auto polygon = segments(s.areas[1]);
    ASSERT_EQ(polygon.size(), 1u);
    // The lower edge is stored first, from right to left, and then the upper edge from left to
    // right. At index 2 the top is 2 + 1 = 3.
    const Points& p = polygon[0];
    ASSERT_EQ(p.size(), 6u + 6u + 1u) << "rows 1..6 below, above and the closing point";
    EXPECT_DOUBLE_EQ(p.front().first, 7) << "row 6 at 7";
    EXPECT_DOUBLE_EQ(p[5].first, 2) << "row 1 at 2";
    EXPECT_DOUBLE_EQ(p[6].second, 2) << "zero thickness at row 1";
    EXPECT_DOUBLE_EQ(p[7].second, 3);
    EXPECT_DOUBLE_EQ(p[11].second, 2) << "zero thickness at row 6";
    EXPECT_EQ(p.back(), p.front());
    EXPECT_TRUE(s.outlineClosed && s.outlineClosed->IsEmpty());
}

TEST(SimpleBarsGeometry, LogarithmicPositionsArePowersOfTen) {
    Geometry g({bar({1, 1, 1})}, 1, 0.5);
    g.in.positionLinear = false;
    const auto fills = segments(g.build().areas[0]);
    ASSERT_EQ(fills.size(), 3u);
    // On a logarithmic axis row j is centred at 10 to the power j, and half the width is added to
    // the exponent: row 1 begins at 1 - 0.25 = 0.75 and row 2 ends at 2 + 0.25 = 2.25.
    EXPECT_NEAR(fills[1][0].first, std::pow(10, 0.75), 1e-9);
    EXPECT_NEAR(fills[2][2].first, std::pow(10, 2.25), 1e-9);
}

TEST(SimpleBarsGeometry, ErrorSegmentsAndCaps) {
    // Not a number means no error in that direction. It has to be kept apart from an error of 0,
    // which still draws a cap.
    const double nan = std::nan("");
    struct Case {
        const char* what;
        double up, down;
        int32_t style;
        std::vector<Points> segments;
    };
    // One bar of value 2 at 1, width 0.9; style 2 gives caps of 0.15 x 0.9.
    const double h = 0.135;
    // With errors both ways the stem is one line from the lower end 2 - 0.5 to the upper end 2 +
    // 1, followed by the lower and then the upper cap. With one direction it starts at the bar's
    // value, and a stem of no length is left out.
    const Case cases[] = {
        {"both ways with caps", 1, 0.5, 2, {{{1, 1.5}, {1, 3}}, {{1 - h, 1.5}, {1 + h, 1.5}}, {{1 - h, 3}, {1 + h, 3}}}},
        {"up only, no caps", 1, nan, 5, {{{1, 2}, {1, 3}}}},
        {"a downward error of 0: a cap at the end", nan, 0, 2, {{{1 - h, 2}, {1 + h, 2}}}},
        {"nothing", nan, nan, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Geometry g({bar({2}, {c.up}, {c.down})}, 1);
        g.in.errorStyle = c.style;
        const auto got = segments(g.build().errors);
        ASSERT_EQ(got.size(), c.segments.size());
        for (size_t k = 0; k < got.size(); ++k) expectPoints(got[k], c.segments[k]);
    }
    Geometry off({bar({2}, {1}, {1})}, 1);
    // The errors are still present in the values; the flag for the row alone keeps them out of the
    // result.
    off.in.drawErrorBars = {false};
    EXPECT_TRUE(off.build().errors.IsEmpty()) << "a row that draws no error bars";
}

}  // namespace
