// The pivot bar geometry from data alone: grouped bars with the narrow-gap
// rule, zero and negative values, stacked segments and their side lines,
// stacked-area polygons, error bars by style, horizontal types, the slot
// caps, hit rectangles, and the one logarithmic mapping of categories.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/Pivot/KRPivotDataToDraw.h"
#include "app/Graphs/Commands/Pivot/KRPivotGeometry.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pivot_geometry_test_file {

namespace {

using Point = std::pair<double, double>;
using Segment = std::vector<Point>;

std::shared_ptr<VQDoubleArrayContainer> container(const std::vector<double>& v) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(v.size());
    std::copy(v.begin(), v.end(), c->mutableDoublePointer());
    return c;
}

KRPivotSeries series(const std::vector<double>& numbers, const std::vector<double>& second = {}) {
    KRPivotSeries s;
    s.numbers = container(numbers);
    if (!second.empty()) s.secondNumbers = container(second);
    s.maxIndex = static_cast<int64_t>(numbers.size());
    return s;
}

std::vector<Segment> segments(const DoubleArray& a) {
    std::vector<Segment> out;
    if (a.IsEmpty()) return out;
    const double* p = a.Pointer();
    for (long h = 0; h < a.n();) {
        const long k = static_cast<long>(p[2 * h + 1]);
        Segment s;
        for (long i = h + 1; i <= h + k; ++i) s.emplace_back(p[2 * i], p[2 * i + 1]);
        out.push_back(s);
        h += k + 1;
    }
    return out;
}

struct Built {
    KRPivotDataToDraw data;
    KRPivotShapes shapes;
};

Built build(std::vector<KRPivotSeries> entries, int32_t barType, double width, double gap, int32_t errorStyle = 1,
            bool logarithmic = false, std::optional<std::vector<double>> positions = std::nullopt, double factor = 1) {
    Built b;
    b.data.entries = std::move(entries);
    KRPivotGeometryInput in;
    in.barType = barType;
    in.errorStyle = errorStyle;
    in.hasSecondValues = errorStyle != 1;
    in.R = b.data.entries.empty() ? 0 : b.data.entries[0].maxIndex;
    in.K = static_cast<int64_t>(b.data.entries.size());
    in.layout = KRPivotLayout::make(barType, in.K, width, gap, std::move(positions), factor, logarithmic);
    in.data = &b.data;
    b.shapes = KRPivotBuildShapes(in);
    return b;
}

// The left and right edges of the bars of an area list.
std::vector<Point> edges(const DoubleArray& area) {
    std::vector<Point> out;
    for (const Segment& s : segments(area)) out.emplace_back(s[0].first, s[2].first);
    return out;
}

void expectNear(const std::vector<Point>& got, const std::vector<Point>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-12) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-12) << i;
    }
}

TEST(PivotGeometry, GroupedBarsShareTheCombinedWidth) {
    // Three entries, W 0.9, no gap: 0.3 wide side by side around c + 1.
    Built b = build({series({1, 2}), series({3, 4}), series({5, 6})}, 1, 0.9, 0);
    ASSERT_EQ(b.shapes.areas.size(), 3u);
    expectNear(edges(b.shapes.areas[0]), {{0.55, 0.85}, {1.55, 1.85}});
    expectNear(edges(b.shapes.areas[1]), {{0.85, 1.15}, {1.85, 2.15}});
    expectNear(edges(b.shapes.areas[2]), {{1.15, 1.45}, {2.15, 2.45}});
    EXPECT_FALSE(b.shapes.outlines) << "no overlap";

    // A gap of 0.5 does not fit twice into 0.9: it becomes 0.405 and the bars 0.03 wide.
    const KRPivotLayout l = KRPivotLayout::make(1, 3, 0.9, 0.5, std::nullopt, 1, false);
    EXPECT_NEAR(l.gap, 0.405, 1e-12);
    EXPECT_NEAR(l.B, 0.03, 1e-12);
    EXPECT_NEAR(l.left(2, 0), 1 - 0.45 + 2 * 0.435, 1e-12);

    // One entry, grouped or stacked: W wide, centred.
    for (int32_t type : {1, 2}) {
        Built one = build({series({7})}, type, 0.9, 0.3);
        expectNear(edges(one.shapes.areas[0]), {{0.55, 1.45}});
    }
}

TEST(PivotGeometry, ZeroAndNegativeGroupedValues) {
    Built b = build({series({0, -2}), series({1, 1})}, 1, 0.8, 0.2);
    // Zero: no area, a flat line over the bar and the gap after it in both outlines.
    const std::vector<Segment> open = segments(*b.shapes.outline);
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open[0].size(), 2u);
    EXPECT_NEAR(open[0][0].first, 0.6, 1e-12);
    EXPECT_NEAR(open[0][1].first, 0.6 + 0.2 + 0.3, 1e-12);
    EXPECT_EQ(open[0][1].second, 0);
    // Negative: hangs from 0 down, its hit rectangle covers 0 to -2.
    const std::vector<Segment> bars = segments(b.shapes.areas[0]);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].size(), 5u);
    EXPECT_EQ(bars[0][1].second, -2);
    const double* h = &b.shapes.hitRectangles[4 * (1 + 2 * 0)];
    EXPECT_NEAR(h[0], 1.6, 1e-12);
    EXPECT_NEAR(h[1], 1.9, 1e-12);
    EXPECT_EQ(h[2], -2);
    EXPECT_EQ(h[3], 0);
    EXPECT_TRUE(std::isnan(b.shapes.hitRectangles[0])) << "the zero cell has no bar";
    // The closed outline closes each bar; the open one leaves the base out.
    EXPECT_EQ(segments(*b.shapes.outlineClosed)[1].size(), 5u);
    EXPECT_EQ(segments(*b.shapes.outline)[1].size(), 4u);
}

TEST(PivotGeometry, StackedSegmentsRunOnFromTheTotal) {
    Built b = build({series({2}), series({-1}), series({3})}, 2, 0.9, 0);
    std::vector<std::pair<double, double>> spans;
    for (const DoubleArray& area : b.shapes.areas) {
        const Segment s = segments(area).at(0);
        spans.emplace_back(std::min(s[0].second, s[1].second), std::max(s[0].second, s[1].second));
    }
    EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{0, 2}, {1, 2}, {1, 4}}));
    // Without a gap: end edges, then the two side lines from the lowest to the highest total.
    const std::vector<Segment> outline = segments(*b.shapes.outline);
    ASSERT_EQ(outline.size(), 5u);
    expectNear(outline[3], {{0.55, 0}, {0.55, 4}});
    expectNear(outline[4], {{1.45, 4}, {1.45, 0}});
    expectNear(segments(*b.shapes.outlineClosed)[0], {{0.55, 0}, {1.45, 0}});  // the base line

    // A negative gap puts the first entry right-most.
    const KRPivotLayout l = KRPivotLayout::make(2, 3, 0.9, -0.1, std::nullopt, 1, false);
    EXPECT_NEAR(l.B, 0.7, 1e-12);
    EXPECT_NEAR(l.left(0, 0), 0.55 + 0.2, 1e-12);
    EXPECT_NEAR(l.left(2, 0), 0.55, 1e-12);
}

TEST(PivotGeometry, StackedAreasArePolygonsOverTheOldTotals) {
    Built b = build({series({1, 2}), series({3, NAN})}, 3, 0.9, 0);
    ASSERT_EQ(b.shapes.areas.size(), 2u);
    EXPECT_EQ(segments(b.shapes.areas[1]).at(0), (Segment{{2, 2}, {1, 1}, {1, 4}, {2, 2}, {2, 2}}))
        << "old totals backwards, new forwards (not a number counts as 0), the first point again";
    for (double h : b.shapes.hitRectangles) EXPECT_TRUE(std::isnan(h)) << "areas leave no hit rectangles";

    // An entry of more than 400 slots is refused with the count and the cap written as counts.
    Built wide = build({series(std::vector<double>(401, 1.0))}, 3, 0.9, 0);
    EXPECT_TRUE(segments(wide.shapes.areas[0]).empty());
    EXPECT_EQ(wide.shapes.explanation, "Too many bins - " + VQNumberFormatter::convertToLocalizedCount(401) +
                                           ".  Maximum is " + VQNumberFormatter::convertToLocalizedCount(50'000));
    EXPECT_FALSE(wide.shapes.graphicError);
}

TEST(PivotGeometry, GroupedBarsStopAtFiftyThousandSlots) {
    Built b = build({series(std::vector<double>(30'000, 1.0)), series(std::vector<double>(30'000, 1.0))}, 1, 0.9, 0);
    EXPECT_EQ(segments(b.shapes.areas[0]).size(), 30'000u);
    EXPECT_TRUE(segments(b.shapes.areas[1]).empty()) << "the running count passed the cap";
    EXPECT_EQ(b.shapes.explanation, "Too many bins");
    EXPECT_TRUE(b.shapes.graphicError);
}

TEST(PivotGeometry, ErrorBarsByStyle) {
    struct Case {
        int32_t style;
        size_t segments;
        double cap;
    };
    for (const Case c : {Case{1, 0, 0}, Case{2, 3, 0.15}, Case{4, 3, 0.35}, Case{5, 1, 0}, Case{6, 1, 0}, Case{7, 3, 0.05}}) {
        SCOPED_TRACE(c.style);
        Built b = build({series({4}, {1})}, 1, 0.8, 0, c.style);
        const std::vector<Segment> e = segments(b.shapes.errors);
        ASSERT_EQ(e.size(), c.segments);
        if (e.empty()) continue;
        EXPECT_EQ(e[0], (Segment{{1, 3}, {1, 5}}));
        if (c.cap != 0) {
            EXPECT_NEAR(e[1][1].first - e[1][0].first, 2 * c.cap * 0.8, 1e-12);
        }
    }
    // A spread of 0 draws caps only.
    Built zero = build({series({4}, {0})}, 1, 0.8, 0, 2);
    EXPECT_EQ(segments(zero.shapes.errors).size(), 2u);
}

TEST(PivotGeometry, HorizontalTypesExchangeTheAxes) {
    Built b = build({series({3})}, 11, 0.9, 0);
    const Segment s = segments(b.shapes.areas[0]).at(0);
    EXPECT_EQ(s[1], (Point{3, 0.55})) << "x holds the value";
    const double* h = &b.shapes.hitRectangles[0];
    EXPECT_NEAR(h[0], 0, 1e-12);
    EXPECT_NEAR(h[1], 3, 1e-12);
    EXPECT_NEAR(h[2], 0.55, 1e-12);
    EXPECT_NEAR(h[3], 1.45, 1e-12);
}

TEST(PivotGeometry, OverlapKeepsOneOutlinePerEntry) {
    for (double gap : {-0.1}) {
        Built b = build({series({1}), series({2})}, 1, 0.9, gap);
        ASSERT_TRUE(b.shapes.outlines);
        EXPECT_EQ(b.shapes.outlines->size(), 2u);
        EXPECT_FALSE(b.shapes.outline);
    }
    Built wide = build({series({1}), series({2})}, 1, 1.2, 0);
    EXPECT_TRUE(wide.shapes.outlines) << "a combined width above 1";
    Built stacked = build({series({1}), series({2})}, 2, 1.2, -0.1);
    EXPECT_FALSE(stacked.shapes.outlines) << "stacked bars never overlap";
}

TEST(PivotGeometry, LogarithmicCategoryAxisPlacesCategoryCAtTenToTheC) {
    // The axis range puts category c (from 0) at 10^c and extends it by half the width in exponents;
    // the bars use the same mapping, so the first bar fills the range's start exactly.
    Built b = build({series({1, 2, 3})}, 1, 0.9, 0, 1, true);
    const std::vector<Point> e = edges(b.shapes.areas[0]);
    ASSERT_EQ(e.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(e[static_cast<size_t>(c)].first, std::pow(10.0, c - 0.45), 1e-9);
        EXPECT_NEAR(e[static_cast<size_t>(c)].second, std::pow(10.0, c + 0.45), 1e-9);
    }
    // Categories placed by their bin values keep them on a logarithmic axis too.
    Built bins = build({series({1, 2})}, 1, 0.5, 0, 1, true, std::vector<double>{10, 20}, 10);
    expectNear(edges(bins.shapes.areas[0]), {{7.5, 12.5}, {17.5, 22.5}});
}

}  // namespace

}  // namespace kr_pivot_geometry_test_file
