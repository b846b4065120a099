#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

using quartz_test::alphaAt;
using quartz_test::render;

namespace {

DoubleArray columns(const std::vector<std::vector<double>>& cols) {
    MutableDoubleArray a(2, long(cols.size()), 1);
    for (size_t i = 0; i < cols.size(); ++i) a(0, long(i)) = cols[i][0], a(1, long(i)) = cols[i][1];
    return a;
}

// A closed outline of n straight-looking pieces around a regular polygon of radius r about (cx, cy).
DoubleArray polygon(int n, double cx, double cy, double r) {
    std::vector<std::vector<double>> c{{0, double(1 + 3 * n)}};
    auto at = [&](double k) { return std::vector<double>{cx + r * std::cos(k * 2 * M_PI / n), cy + r * std::sin(k * 2 * M_PI / n)}; };
    c.push_back(at(0));
    for (int k = 0; k < n; ++k) {
        const std::vector<double> a = at(k), b = at(k + 1);
        c.push_back({(2 * a[0] + b[0]) / 3, (2 * a[1] + b[1]) / 3});
        c.push_back({(a[0] + 2 * b[0]) / 3, (a[1] + 2 * b[1]) / 3});
        c.push_back(b);
    }
    return columns(c);
}

}  // namespace

TEST(VQDrawingCubicBezier, ArraysOfAnotherShapeAreRefused) {
    const DoubleArray wrongCount = columns({{0, 3}, {0, 0}, {1, 1}, {2, 2}});
    const DoubleArray pastEnd = columns({{0, 4}, {0, 0}, {1, 1}, {2, 2}});
    const DoubleArray noPoints = columns({{0, 0}, {0, 0}});
    MutableDoubleArray threeRows(3, 4, 1);
    for (const DoubleArray& a : {wrongCount, pastEnd, noPoints, DoubleArray(threeRows)}) {
        quartz_test::clearMessages();
        EXPECT_EQ(VQDrawingCubicBezier::createWithArray(a), nullptr);
        EXPECT_TRUE(quartz_test::received(VQDrawingCubicBezier::kInvalidSize));
    }
    auto one = VQDrawingCubicBezier::createWithArray(columns({{0, 1}, {5, 5}}));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->howManyControlPoints(), 2);
}

TEST(VQDrawingCubicBezier, DrawsAndFillsItsCurves) {
    auto node = VQDrawingCubicBezier::createWithArray(polygon(6, 20, 20, 15));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->howManyControlPoints(), 20);
    node->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1));
    auto stroked = render(*node, 40, 40);
    EXPECT_EQ(alphaAt(*stroked, 20, 20), 0);
    node->shouldFillCurve();
    auto filled = render(*node, 40, 40);
    EXPECT_GT(alphaAt(*filled, 20, 20), 200);
    EXPECT_TRUE(node->hitTestForPointScale({20, 20}, 1));
    // Scaling keeps the fill and moves the points: (x - p)·s + q.
    auto moved = std::dynamic_pointer_cast<VQDrawingCubicBezier>(node->scaleBy(2, {20, 20}, {50, 50}, VQRect{}));
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->fillsCurve());
    EXPECT_NEAR(moved->controlPoints()(0, 1), 80, 1e-12);
    EXPECT_NEAR(moved->controlPoints()(1, 1), 50, 1e-12);
}

TEST(VQDrawingCubicBezier, TheFillInsideARectangleIsKeptWhenTheOutsideIsSimplified) {
    // A large polygon reaching far beyond the rectangle on every side.
    auto node = VQDrawingCubicBezier::createWithArray(polygon(24, 50, 50, 200));
    node->shouldFillCurve();
    const VQRect rect{20, 30, 60, 40};
    auto near = node->simplifyOutside(rect);
    ASSERT_NE(near, nullptr);
    EXPECT_TRUE(near->fillsCurve());
    EXPECT_LT(near->howManyControlPoints(), node->howManyControlPoints());
    for (double x = 21; x < 80; x += 3)
        for (double y = 31; y < 70; y += 3)
            EXPECT_EQ(near->pointLiesInside({x, y}), node->pointLiesInside({x, y})) << x << "," << y;

    // A stroked curve drops what lies beyond: a curve crossing the rectangle twice becomes two paths.
    auto line = VQDrawingCubicBezier::createWithArray(
        columns({{0, 10}, {0, 50}, {10, 50}, {20, 120}, {30, 150}, {100, 200}, {200, 300}, {300, 150},
                 {310, 120}, {320, 60}, {330, 50}}));
    ASSERT_NE(line, nullptr);
    auto cut = line->simplifyOutside(VQRect{0, 0, 400, 100});
    const DoubleArray c = cut->controlPoints();
    ASSERT_EQ(c.n(), 10);
    EXPECT_EQ(c(1, 0), 4);
    EXPECT_EQ(c(1, 5), 4);
}
