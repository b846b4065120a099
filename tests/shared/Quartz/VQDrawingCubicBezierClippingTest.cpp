#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace {

DoubleArray columns(const std::vector<std::vector<double>>& cols) {
    MutableDoubleArray a(2, long(cols.size()), 1);
    for (size_t i = 0; i < cols.size(); ++i) a(0, long(i)) = cols[i][0], a(1, long(i)) = cols[i][1];
    return a;
}

VQDrawingCubicBezier::Ptr stroked(const std::vector<std::vector<double>>& c) {
    return VQDrawingCubicBezier::createWithArray(columns(c));
}

VQDrawingCubicBezier::Ptr filled(const std::vector<std::vector<double>>& c) {
    auto n = stroked(c);
    n->shouldFillCurve();
    return n;
}

// The pieces of a node: their point columns.
std::vector<std::vector<_Point2D>> pieces(const VQDrawingCubicBezier& n) {
    std::vector<std::vector<_Point2D>> out;
    const DoubleArray& a = n.controlPoints();
    for (long h = 0; h < n.howManyControlPoints(); h += long(a(1, h)) + 1) {
        out.emplace_back();
        for (long k = h + 1; k <= h + long(a(1, h)); ++k) out.back().push_back({a(0, k), a(1, k)});
    }
    return out;
}

const VQRect kBox{0, 0, 10, 10};

}  // namespace

TEST(VQDrawingCubicBezierClipping, TheReceiverWhenNothingIsCut) {
    auto inside = stroked({{0, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    EXPECT_EQ(inside->simplifyOutside(kBox), inside);
    // Lines are never cut: a curve of lines only comes back as it is, even outside.
    auto lines = stroked({{0, 2}, {50, 50}, {60, 60}});
    EXPECT_EQ(lines->simplifyOutside(kBox), lines);
    // A filled piece that never leaves the rectangle is not changed by any pass.
    auto diamond = filled({{0, 7}, {5, 1}, {7, 3}, {8, 4}, {9, 5}, {7, 7}, {3, 7}, {5, 1}});
    EXPECT_EQ(diamond->simplifyOutside(VQRect{0, 0, 10, 8}), diamond);
}

TEST(VQDrawingCubicBezierClipping, StrokedCurvesAreSplitAtTheEdges) {
    // Wholly outside: an empty node.
    auto away = stroked({{0, 4}, {20, 20}, {21, 21}, {22, 22}, {23, 23}});
    auto none = away->simplifyOutside(kBox);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isEmpty());

    // Through the left and right edges: one piece from x = 0 to x = 10 exactly.
    auto across = stroked({{0, 4}, {-5, 5}, {0, 6}, {10, 4}, {15, 5}});
    auto cut = across->simplifyOutside(kBox);
    auto p = pieces(*cut);
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].size(), 4u);
    EXPECT_EQ(p[0].front().x, 0);
    EXPECT_EQ(p[0].back().x, 10);
    EXPECT_NEAR(p[0].front().y, 5.4, 0.2);

    // Starting left of the edge and crossing it three times: parts [t1, t2] and [t3, 1].
    auto wiggle = stroked({{0, 4}, {-1, 2}, {12, 4}, {-12, 6}, {4, 8}});
    auto w = pieces(*wiggle->simplifyOutside(kBox));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].front().x, 0);
    EXPECT_EQ(w[0].back().x, 0);
    EXPECT_EQ(w[1].front().x, 0);
    EXPECT_EQ(w[1].back().x, 4);
    EXPECT_EQ(w[1].back().y, 8);

    // Inside, a dip below and back, inside again: the piece breaks at the exit.
    auto dip = stroked({{0, 10}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, -5}, {6, -5}, {7, 5}, {8, 6}, {9, 6}, {9.5, 6}});
    auto d = pieces(*dip->simplifyOutside(kBox));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].front().x, 1);
    EXPECT_EQ(d[0].back().y, 0);
    EXPECT_EQ(d[1].front().y, 0);
    EXPECT_EQ(d[1].back().x, 9.5);

    // The rectangle grows by the line width before cutting.
    auto wide = stroked({{0, 4}, {-5, 5}, {0, 6}, {10, 4}, {15, 5}});
    wide->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 2));
    auto g = pieces(*wide->simplifyOutside(kBox));
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].front().x, -2);
    EXPECT_EQ(g[0].back().x, 12);
}

TEST(VQDrawingCubicBezierClipping, FilledCurvesFollowTheEdge) {
    // Entirely above the top: dropped.
    auto above = filled({{0, 4}, {1, 20}, {5, 30}, {9, 30}, {1, 20}});
    auto gone = above->simplifyOutside(kBox);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->isEmpty());
    EXPECT_TRUE(gone->fillsCurve());

    // A loop whose top bulges above y = 10 within one segment: one run along the edge joins exit and entry.
    auto bulge = filled({{0, 10}, {2, 2}, {2, 6}, {2, 8}, {2, 9}, {2, 18}, {8, 18}, {8, 9}, {8, 2}, {5, 2}, {2, 2}});
    auto clipped = bulge->simplifyOutside(kBox);
    ASSERT_NE(clipped, nullptr);
    const auto pc = pieces(*clipped);
    ASSERT_EQ(pc.size(), 1u);
    double top = -1;
    for (const auto& q : pc[0]) top = std::max(top, q.y);
    EXPECT_NEAR(top, 10, 1e-9);
    // The run along the edge: controls at 0.3 and 0.7 of the way between the crossings.
    bool run = false;
    for (size_t i = 0; i + 3 < pc[0].size(); i += 3) {
        const auto &a = pc[0][i], &b = pc[0][i + 1], &c = pc[0][i + 3];
        if (std::fabs(a.y - 10) < 1e-9 && std::fabs(c.y - 10) < 1e-9 && std::fabs(b.x - (a.x + 0.3 * (c.x - a.x))) < 1e-12) run = true;
    }
    EXPECT_TRUE(run);
    // The area inside the rectangle is unchanged; above it nothing is left.
    for (double x = 2.5; x < 8; x += 0.5) {
        EXPECT_EQ(clipped->pointLiesInside({x, 5}), bulge->pointLiesInside({x, 5})) << x;
        EXPECT_TRUE(clipped->pointLiesInside({x, 9.9})) << x;
        EXPECT_FALSE(clipped->pointLiesInside({x, 11})) << x;
    }

    // A large polygon reaching far beyond the rectangle on every side keeps the area inside.
    std::vector<std::vector<double>> c{{0, 1 + 3 * 24}};
    auto at = [](int k) { return std::vector<double>{50 + 200 * std::cos(k * M_PI / 12), 50 + 200 * std::sin(k * M_PI / 12)}; };
    c.push_back(at(0));
    for (int k = 0; k < 24; ++k) {
        auto a = at(k), b = at(k + 1);
        c.push_back({(2 * a[0] + b[0]) / 3, (2 * a[1] + b[1]) / 3});
        c.push_back({(a[0] + 2 * b[0]) / 3, (a[1] + 2 * b[1]) / 3});
        c.push_back(b);
    }
    auto big = filled(c);
    auto near = big->simplifyOutside(VQRect{20, 30, 60, 40});
    ASSERT_NE(near, nullptr);
    for (double x = 21; x < 80; x += 3)
        for (double y = 31; y < 70; y += 3) EXPECT_TRUE(near->pointLiesInside({x, y})) << x << "," << y;
    EXPECT_LE(near->boundingRectangle().height, 40 + 1e-9);
}

TEST(VQDrawingCubicBezierClipping, ResultsTallerThan10000UnitsAreRefused) {
    // A stroked curve clipped to a very tall box keeps a 10001-high part: none.
    auto tall = stroked({{0, 7}, {-1, 0}, {2, 0}, {3, 0}, {5, 0}, {5, 3000}, {5, 7000}, {5, 10001}});
    EXPECT_EQ(tall->simplifyOutside(VQRect{0, 0, 10, 20000}), nullptr);
    auto shorter = stroked({{0, 7}, {-1, 0}, {2, 0}, {3, 0}, {5, 0}, {5, 3000}, {5, 7000}, {5, 9000}});
    EXPECT_NE(shorter->simplifyOutside(VQRect{0, 0, 10, 20000}), nullptr);
}
