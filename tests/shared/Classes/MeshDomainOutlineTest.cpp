#include "shared/Classes/MeshDomainOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

CharacterArray mask(const std::vector<int>& cells, long m, long n) {
    MutableCharacterArray a(m, n, 1);
    for (long i = 0; i < a.Length(); ++i) a(i) = char(cells[size_t(i)]);
    return a;
}

// Twice the signed area: positive for a counter-clockwise loop.
double twiceArea(const std::vector<_Point2D>& loop) {
    double sum = 0;
    for (size_t k = 0; k < loop.size(); ++k) {
        const _Point2D& a = loop[k];
        const _Point2D& b = loop[(k + 1) % loop.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace

TEST(MeshDomainOutline, OneCellIsOneCounterClockwiseSquare) {
    const DoubleArray segments = DomainOutlineSegments(mask({1}, 1, 1), 0, 0, 1, 1);
    ASSERT_EQ(segments.m(), 4);
    ASSERT_EQ(segments.n(), 4);
    // The bottom border comes first.
    EXPECT_EQ((std::vector<double>{segments(0, 0), segments(1, 0), segments(2, 0), segments(3, 0)}),
              (std::vector<double>{-0.5, -0.5, 0.5, -0.5}));
    const auto loops = DomainOutlineLoops(segments);
    ASSERT_EQ(loops.size(), 1u);
    const std::vector<std::pair<double, double>> expected{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    ASSERT_EQ(loops[0].size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(loops[0][k].x, expected[k].first);
        EXPECT_EQ(loops[0][k].y, expected[k].second);
    }
}

TEST(MeshDomainOutline, CellsTouchingAtACornerGiveSeparateLoops) {
    const auto loops = DomainOutlineLoops(DomainOutlineSegments(mask({1, 0, 0, 1}, 2, 2), 0, 0, 1, 1));
    ASSERT_EQ(loops.size(), 2u);
    // Each loop has its own corner near (1/2, 1/2), moved 1e-10 along each axis
    // towards its own cell.
    std::vector<_Point2D> near;
    for (const auto& loop : loops) {
        EXPECT_EQ(loop.size(), 4u);
        EXPECT_GT(twiceArea(loop), 0);
        for (const _Point2D& p : loop)
            if (std::abs(p.x - 0.5) < 1e-6 && std::abs(p.y - 0.5) < 1e-6) near.push_back(p);
    }
    ASSERT_EQ(near.size(), 2u);
    for (const _Point2D& p : near) {
        EXPECT_NEAR(std::abs(p.x - 0.5), 1e-10, 1e-16);
        EXPECT_NEAR(std::abs(p.y - 0.5), 1e-10, 1e-16);
    }
    EXPECT_LT(near[0].x, 0.5);  // the first loop is the lower-left cell's
    EXPECT_GT(near[1].x, 0.5);
    // The other diagonal is separated the same way.
    EXPECT_EQ(DomainOutlineLoops(DomainOutlineSegments(mask({0, 1, 1, 0}, 2, 2), 0, 0, 1, 1)).size(), 2u);
}

TEST(MeshDomainOutline, HolesRunClockwiseAndPointsAreMapped) {
    // A 3 x 3 ring around an empty middle, placed at x0 = 10, y0 = 20 with
    // cells 2 wide and 0.5 high.
    const CharacterArray ring = mask({1, 1, 1, 1, 0, 1, 1, 1, 1}, 3, 3);
    const auto loops = DomainOutlineLoops(DomainOutlineSegments(ring, 10, 20, 2, 0.5));
    ASSERT_EQ(loops.size(), 2u);
    const double outer = twiceArea(loops[0]), hole = twiceArea(loops[1]);
    EXPECT_DOUBLE_EQ(outer, 2 * (3 * 2) * (3 * 0.5));
    EXPECT_DOUBLE_EQ(hole, -2 * 2 * 0.5);
    double minX = 1e9, minY = 1e9;
    for (const _Point2D& p : loops[0]) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    EXPECT_EQ(minX, 10 - 1);
    EXPECT_EQ(minY, 20 - 0.25);
}

TEST(MeshDomainOutline, DomainsAndEmptyMasks) {
    EXPECT_TRUE(DomainOutlineSegments(mask({0, 0}, 2, 1), 0, 0, 1, 1).IsEmpty());
    EXPECT_TRUE(DomainOutlineSegments(CharacterArray(), 0, 0, 1, 1).IsEmpty());
    EXPECT_TRUE(DomainOutlineSegments(MeshDomain(4, 4, 1), 0, 0, 1, 1).IsEmpty());
    EXPECT_TRUE(DomainOutlineLoops(DoubleArray()).empty());
    // A domain outlines as its mask does: an L of three cells is one loop of six corners.
    const CharacterArray ell = mask({1, 1, 1, 0}, 2, 2);
    const DoubleArray fromDomain = DomainOutlineSegments(MeshDomain::CreateFromMask(ell), 0, 0, 1, 1);
    EXPECT_EQ(fromDomain, DomainOutlineSegments(ell, 0, 0, 1, 1));
    const auto loops = DomainOutlineLoops(fromDomain);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].size(), 8u);  // the edge points: straight runs keep their middle points
    EXPECT_DOUBLE_EQ(twiceArea(loops[0]), 6);
}
