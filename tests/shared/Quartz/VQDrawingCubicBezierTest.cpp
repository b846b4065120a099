#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQSplineArithmetic.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_cubic_bezier_test_file {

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

VQDrawingCubicBezier::Ptr node(const DoubleArray& a, double lineWidth = -1) {
    auto n = VQDrawingCubicBezier::createWithArray(a);
    if (n && lineWidth >= 0) n->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), lineWidth));
    return n;
}

std::string svgOf(const VQDrawingCubicBezier& n) {
    std::string s;
    n.addPathToSVGStream(s, "", 100);
    return s;
}

}  // namespace

TEST(VQSplineArithmetic, RootsOfOneAxis) {
    struct Case {
        double P[4], level;
        std::vector<double> roots;
    } cases[] = {
        {{1, 2, 3, 4}, 9, {}},
        {{1, 2, 3, 4}, 2.5, {0.5}},
        {{0, 1, 2, 3}, 1.5, {0.5}},  // linear from 0: the tolerance is 0 there
        {{0, 1, 1, 0}, 0.5, {(3 - std::sqrt(3)) / 6, (3 + std::sqrt(3)) / 6}},
        {{0, 1, 1, 0}, 0.75, {}},
        // Cubic cases, against numpy.roots of A t³ + B t² + C t + (P0 − level) kept in [0, 1].
        {{0, 3, -2, 1}, 0.2, {0.0236958891, 0.6064296373, 0.8698744736}},
        {{-1, 2, 0, 3}, 0, {0.1412205029}},
    };
    for (const Case& c : cases) {
        double t[3];
        const int n = FindSplineIntersections(c.P, c.level, t);
        ASSERT_EQ(n, int(c.roots.size())) << c.P[0] << " " << c.level;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(t[i], c.roots[i], 1e-9);
            EXPECT_NEAR(EvaluateSpline(c.P, t[i]), c.level, 1e-9);
        }
    }
    // A portion reproduces the curve between its ends.
    const double P[4] = {0, 3, -2, 1};
    double q[4];
    SplinePortion(P, 0.25, 0.75, q);
    for (double u : {0.0, 0.3, 1.0}) EXPECT_NEAR(EvaluateSpline(q, u), EvaluateSpline(P, 0.25 + 0.5 * u), 1e-12);
}

TEST(VQDrawingCubicBezier, ArraysOfAnotherShapeAreRefused) {
    const DoubleArray pastEnd = columns({{0, 4}, {0, 0}, {1, 1}, {2, 2}});
    const DoubleArray noPoints = columns({{0, 0}, {0, 0}});
    const DoubleArray notWhole = columns({{0, 1.5}, {0, 0}, {1, 1}});
    MutableDoubleArray threeRows(3, 4, 1);
    for (const DoubleArray& a : {pastEnd, noPoints, notWhole, DoubleArray(threeRows)}) {
        quartz_test::clearMessages();
        EXPECT_EQ(VQDrawingCubicBezier::createWithArray(a), nullptr);
        EXPECT_TRUE(quartz_test::received(VQDrawingCubicBezier::kInvalidSize));
    }
    // No array is an empty node.
    auto empty = VQDrawingCubicBezier::createWithArray(std::shared_ptr<VQDoubleArrayContainer>());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->textDescription(), "Empty");
    EXPECT_EQ(empty->boundingRectangle().width, 0);
    EXPECT_FALSE(empty->hitTestForPointScale({0, 0}, 1));
    EXPECT_EQ(quartz_test::inkCount(*render(*empty, 10, 10)), 0);
}

TEST(VQDrawingCubicBezier, TextAndBoundsFollowThePieces) {
    // y 0, 1, 1, 0 peaks at 0.75 inside the segment, beyond no end point.
    auto hump = node(columns({{0, 4}, {0, 0}, {1, 1}, {2, 1}, {3, 0}}));
    const VQRect b = hump->boundingRectangle();
    EXPECT_DOUBLE_EQ(b.x, 0);
    EXPECT_DOUBLE_EQ(b.width, 3);
    EXPECT_NEAR(b.height, 0.75, 1e-12);
    EXPECT_EQ(hump->textDescription(), "4 points");
    // A thin style widens the rectangle by the unit width: 0.5 on every side.
    hump->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 0.2));
    const VQRect w = hump->boundingRectangle();
    EXPECT_DOUBLE_EQ(w.x, -0.5);
    EXPECT_NEAR(w.y, -0.5, 1e-12);
    EXPECT_NEAR(w.height, 1.75, 1e-12);

    auto two = node(columns({{0, 2}, {0, 0}, {4, 0}, {0, 1}, {9, 9}}));
    EXPECT_EQ(two->textDescription(), "2 loops, 3 points");
    EXPECT_DOUBLE_EQ(two->boundingRectangle().width, 9);
}

TEST(VQDrawingCubicBezier, SVGWritesLinesCurvesAndClosesLoops) {
    auto line = node(columns({{0, 2}, {1, 2}, {3, 4}}));
    EXPECT_EQ(svgOf(*line), "<path d=\"M 1 98 L 3 96 \"/>\n");
    auto dot = node(columns({{0, 2}, {1, 2}, {1, 2}}));
    EXPECT_EQ(svgOf(*dot), "<path d=\"M 1 98 L 1 98 z \"/>\n");
    auto loop = node(columns({{0, 4}, {0, 0}, {1, 1}, {2, 1}, {0, 0}}));
    EXPECT_EQ(svgOf(*loop), "<path d=\"M 0 100 C 1 99 2 99 0 100 z \"/>\n");
    // Long data wraps after a segment, with a nine-space continuation indent.
    std::string s;
    node(polygon(20, 50, 50, 40))->addPathToSVGStream(s, "  ", 100);
    EXPECT_NE(s.find("\n           C "), std::string::npos);
}

TEST(VQDrawingCubicBezier, DrawsAndFillsItsCurves) {
    auto n = node(polygon(6, 20, 20, 15), 1);
    auto stroked = render(*n, 40, 40);
    EXPECT_EQ(alphaAt(*stroked, 20, 20), 0);
    EXPECT_GT(quartz_test::inkCount(*stroked), 40);
    n->shouldFillCurve();
    EXPECT_GT(alphaAt(*render(*n, 40, 40), 20, 20), 200);
    EXPECT_TRUE(n->hitTestForPointScale({20, 20}, 1));
    // Scaling keeps the fill and moves the points: (x - p)·s + q.
    auto moved = std::dynamic_pointer_cast<VQDrawingCubicBezier>(n->scaleBy(2, {20, 20}, {50, 50}, VQRect{}));
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->fillsCurve());
    EXPECT_NEAR(moved->controlPoints()(0, 1), 80, 1e-12);
    EXPECT_NEAR(moved->controlPoints()(1, 1), 50, 1e-12);
    EXPECT_EQ(n->magnify(1), n);
    auto twice = std::dynamic_pointer_cast<VQDrawingCubicBezier>(n->magnify(2));
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(twice->fillsCurve());
    EXPECT_NEAR(twice->controlPoints()(0, 1), 70, 1e-12);
}

TEST(VQDrawingCubicBezier, HitAndInsideTests) {
    // Scale 2: tolerance 1.5, the bounding rectangle (width 1) grown by 1.
    auto flat = node(columns({{0, 2}, {0, 0}, {10, 0}}), 1);
    EXPECT_TRUE(flat->hitTestForPointScale({5, 1.4}, 2));
    EXPECT_FALSE(flat->hitTestForPointScale({5, 1.6}, 2));
    // A curve is hit near its points between the ends, not far from it.
    auto hump = node(columns({{0, 4}, {0, 0}, {10, 10}, {20, 10}, {30, 0}}), 1);
    EXPECT_TRUE(hump->hitTestForPointScale({15, 7.5}, 1));
    EXPECT_FALSE(hump->hitTestForPointScale({15, 3}, 1));
    // Even–odd over the closed pieces; two-point pieces do not count.
    auto ring = node(columns({{0, 2}, {-100, 20}, {100, 20}}));
    auto loops = VQDrawingCubicBezier::createWithArray(columns(
        [] {
            std::vector<std::vector<double>> c;
            for (double r : {15.0, 5.0}) {
                DoubleArray p = polygon(12, 20, 20, r);
                for (long i = 0; i < p.n(); ++i) c.push_back({p(0, i), p(1, i)});
            }
            c.push_back({0, 2}), c.push_back({-100, 20}), c.push_back({100, 20});
            return c;
        }()));
    ASSERT_NE(loops, nullptr);
    EXPECT_TRUE(loops->pointLiesInside({20, 30}));
    EXPECT_FALSE(loops->pointLiesInside({20, 21}));
    EXPECT_FALSE(loops->pointLiesInside({40, 21}));
    EXPECT_FALSE(ring->pointLiesInside({0, 0}));
}

namespace {

// A piece of 1000 segments (3001 points plus the header) that begins with
// ten segments near (0, 0); the point at column `far` lies 5 units away.
DoubleArray denseWithFarPoint(long far) {
    const long segments = 1000;
    MutableDoubleArray a(2, 1 + 1 + 3 * segments, 1);
    a(0, 0) = 0, a(1, 0) = 1 + 3 * segments;
    for (long i = 1; i < a.n(); ++i) {
        const long s = (i - 2) / 3;  // segment index of the column
        a(0, i) = i <= 31 ? 0.01 * i : 10 + s;
        a(1, i) = 0;
    }
    a(0, far) = 5, a(1, far) = 0;
    return a;
}

}  // namespace

TEST(VQDrawingCubicBezier, LargeStrokedCurvesGetACoarseCopy) {
    // The eleventh segment's first control point (column 32) is far: ten segments become one line.
    auto n = node(denseWithFarPoint(32), 1);
    std::optional<DoubleArray> coarse = n->coarseControlPoints();
    ASSERT_TRUE(coarse);
    const DoubleArray& c = *coarse;
    EXPECT_EQ(c(1, 0), 1 + 3 * 991);
    EXPECT_DOUBLE_EQ(c(0, 1), 0.01);
    EXPECT_DOUBLE_EQ(c(0, 4), 0.31);  // the tenth segment's end point
    EXPECT_NEAR(c(0, 2), 0.01 + (0.31 - 0.01) / 3, 1e-12);
    EXPECT_DOUBLE_EQ(c(0, 5), 5);  // the eleventh segment copied as it is
    // The tenth segment's end point (column 31) is the far one: the line ends there.
    auto m = node(denseWithFarPoint(31), 1);
    ASSERT_TRUE(m->coarseControlPoints());
    EXPECT_DOUBLE_EQ((*m->coarseControlPoints())(0, 4), 5);
    // Thin lines and short curves are drawn as they are.
    EXPECT_FALSE(node(denseWithFarPoint(32), 0.5)->coarseControlPoints());
    EXPECT_FALSE(node(polygon(6, 0, 0, 1), 1)->coarseControlPoints());
    // SVG keeps the full curve.
    EXPECT_NE(svgOf(*n).find("C 0.02 100 0.03 100 0.04 100"), std::string::npos);
}

TEST(VQDrawingCubicBezier, DescriptionsReadBackAndRefuseBadHeaders) {
    auto n = node(columns({{0, 4}, {0, 0}, {1, 1}, {2, 1}, {0, 0}, {0, 2}, {5, 5}, {6, 6}}), 2);
    n->setDescriptionString("spline");
    n->shouldFillCurve();
    auto entry = n->qxgDescription();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->get("Type")->asString(), "Cubic Bezier");
    auto back = std::dynamic_pointer_cast<VQDrawingCubicBezier>(VQDrawingQXGReadNode(*entry, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->howManyControlPoints(), 8);
    EXPECT_EQ(back->controlPoints()(0, 6), 5);
    EXPECT_EQ(back->textDescription(), "(spline) 2 loops, 6 points");
    ASSERT_NE(back->curveStyle(), nullptr);
    EXPECT_EQ(back->curveStyle()->lineWidth(), 2);
    // A curve filled through its own mark stays filled though its style strokes.
    EXPECT_TRUE(back->fillsCurve());
    platform::PropertyList withoutMark = *entry;
    withoutMark.remove(VQDrawingCubicBezier::kFillCurveKey);
    auto old = std::dynamic_pointer_cast<VQDrawingCubicBezier>(VQDrawingQXGReadNode(withoutMark, nullptr));
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->fillsCurve());

    for (const DoubleArray& bad : {columns({{0, 2.5}, {0, 0}, {1, 1}, {2, 2}}), columns({{0, 1}, {0, 0}}),
                                   columns({{0, 4}, {0, 0}, {1, 1}, {2, 2}})}) {
        platform::PropertyList e = *entry;
        e.set("Points", VQDoubleArrayContainer::createArrayWithConstObject(bad)->convertToRawFormat());
        EXPECT_EQ(VQDrawingCubicBezier::createFromQXG(e, nullptr), nullptr);
    }
    platform::PropertyList noPoints = *entry;
    noPoints.remove("Points");
    EXPECT_EQ(VQDrawingCubicBezier::createFromQXG(noPoints, nullptr), nullptr);
}

}  // namespace vq_drawing_cubic_bezier_test_file
