// Linear, cubic and band contours: crossings, directions, saddles, boundary
// pieces and the cropping box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DBand.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContour.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContourCells.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"

using namespace mesh_test;

namespace {

using Seg = Segment;

void expectBox(const Path2D& path, double xmin, double xmax, double ymin, double ymax) {
    ASSERT_TRUE(path.HasCroppingBox());
    const Box2D b = path.GetCroppingBox();
    EXPECT_DOUBLE_EQ(b.xmin, xmin);
    EXPECT_DOUBLE_EQ(b.xmax, xmax);
    EXPECT_DOUBLE_EQ(b.ymin, ymin);
    EXPECT_DOUBLE_EQ(b.ymax, ymax);
}

Mesh2D peak3x3(double xzero = 0, double yzero = 0, double dx = 1, double dy = 1) {
    Mesh2D mesh(VQMesh2DGrid(xzero, yzero, dx, dy), doubles(3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0}));
    return mesh;
}

}  // namespace

TEST(Mesh2DContour, PeakGivesOneClockwiseLoopCroppedToTheGrid) {
    // The segments in cell order, before they are joined.
    EXPECT_EQ(segmentsOf(mesh2d_contour::LinearSegmentForm(peak3x3().GetDoubleArray(), CharacterArray(), 1.0, 0)),
              (std::vector<Seg>{{1, 0.5, 0.5, 1}, {1.5, 1, 1, 0.5}, {0.5, 1, 1, 1.5}, {1, 1.5, 1.5, 1}}));
    const Path2D path = Contour(peak3x3(), 1.0, 0);
    EXPECT_EQ(sortedSegments(path),
              sorted({{1, 0.5, 0.5, 1}, {1.5, 1, 1, 0.5}, {0.5, 1, 1, 1.5}, {1, 1.5, 1.5, 1}}));
    EXPECT_EQ(path.NumberOfLoops(), 1);
    EXPECT_TRUE(path.IsClosed());
    EXPECT_DOUBLE_EQ(signedArea(path), -0.5);  // clockwise round a maximum: the high side on the right
    expectBox(path, 0, 2, 0, 2);

    const Path2D moved = Contour(peak3x3(10, 20, 0.5, 2), 1.0, 0);
    const std::vector<Seg> s = sortedSegments(moved);
    EXPECT_NE(std::find(s.begin(), s.end(), Seg{10.5, 21, 10.25, 22}), s.end());
    expectBox(moved, 10, 11, 20, 24);
}

TEST(Mesh2DContour, NegativeEdgeAddsTheOuterBoundaryInOrder) {
    const DoubleArray v = doubles(3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0});
    EXPECT_EQ(segmentsOf(ComputeEdgePointsDouble(v, CharacterArray(), 1.0, -1)),
              (std::vector<Seg>{{0, 1, 0, 0}, {2, 0, 2, 1}, {0, 2, 0, 1}, {2, 1, 2, 2},
                                {0, 0, 1, 0}, {1, 2, 0, 2}, {1, 0, 2, 0}, {2, 2, 1, 2}}));
    // No boundary point is above: the positive edge adds nothing, whatever its size.
    EXPECT_TRUE(ComputeEdgePointsDouble(v, CharacterArray(), 1.0, 5).IsEmpty());
    EXPECT_EQ(Contour(peak3x3(), 1.0, 5).Segments().n(), 4);
    // With the boundary the loops close round the low region, the contour inside it.
    const Path2D filled = Contour(peak3x3(), 1.0, -1);
    EXPECT_EQ(filled.Segments().n(), 12);
    EXPECT_EQ(filled.NumberOfLoops(), 2);
}

TEST(Mesh2DContour, CellFlagsAndSaddles) {
    struct Case {
        std::vector<double> corners;  // LL, LR, UL, UR in flat order
        std::vector<Seg> expected;
    };
    const Case cases[] = {
        // the corner equal to the level is not above: flag 2
        {{1, 3, 0, 0}, {{0, 0, 1, 2.0 / 3.0}}},
        // flag 5: LL and UR cut off separately
        {{3, -3, -7, 7}, {{0, 0.2, 1.0 / 3.0, 0}, {1, 0.4, 4.0 / 7.0, 1}}},
        // flag 10: the region above runs through the cell
        {{-1, 5, 9, -5}, {{1.0 / 3.0, 0, 0, 0.2}, {4.0 / 7.0, 1, 1, 0.4}}},
    };
    for (const Case& c : cases) {
        const Path2D path = ContourDouble(doubles(2, 2, c.corners), VQMesh2DGrid(), CharacterArray(), 1.0, 0);
        const std::vector<Seg> got = sortedSegments(path), want = sorted(c.expected);
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < got.size(); ++k)
            for (size_t e = 0; e < 4; ++e) EXPECT_NEAR(got[k][e], want[k][e], 1e-15) << k << " " << e;
    }
}

TEST(Mesh2DContour, FloatMeshCrossesInSinglePrecision) {
    const Path2D path = ContourFloat(floats(2, 2, {3, -3, -7, 7}), VQMesh2DGrid(), CharacterArray(), 1.0f, 0);
    const std::vector<Seg> s = sortedSegments(path);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], (Seg{0, 0.20000000298023224, 0.3333333432674408, 0}));
    // The mesh entry takes the float path for a float mesh.
    EXPECT_EQ(sortedSegments(Contour(Mesh2D(floats(2, 2, {3, -3, -7, 7})), 1.0, 0)), s);
}

TEST(Mesh2DContour, NonFiniteValuesLeaveGapsAndEmptyResults) {
    // The only segment touches the NaN corner's edge.
    EXPECT_TRUE(ContourDouble(doubles(2, 2, {NAN, 3, 0, 0}), VQMesh2DGrid(), CharacterArray(), 1.0, 0).IsEmpty());
    const Path2D none = Contour(peak3x3(), 5.0, 0);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.HasCroppingBox());
    // One row: no cells. Zero sizes: nothing at all.
    EXPECT_TRUE(Contour(Mesh2D(doubles(4, 1, {0, 2, 0, 2})), 1.0, 0).IsEmpty());
    EXPECT_TRUE(ContourDouble(DoubleArray(), VQMesh2DGrid(), CharacterArray(), 1.0, -1).IsEmpty());
    EXPECT_TRUE(ContourDouble(MutableDoubleArray(0, 3, 1), VQMesh2DGrid(), CharacterArray(), 1.0, -1).IsEmpty());
}

TEST(Mesh2DContour, StripesGiveOneSegmentPerCellDirectedByTheHighSide) {
    const MutableDoubleArray stripes = doubles(4, 3, {0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2});
    EXPECT_EQ(segmentsOf(mesh2d_contour::LinearSegmentForm(stripes, CharacterArray(), 1.0, 0)),
              (std::vector<Seg>{{0.5, 0, 0.5, 1}, {1.5, 1, 1.5, 0}, {2.5, 0, 2.5, 1},
                                {0.5, 1, 0.5, 2}, {1.5, 2, 1.5, 1}, {2.5, 1, 2.5, 2}}));
    const Path2D path = Contour(Mesh2D(stripes), 1.0, 0);
    // Joined per column into three vertical lines x = 0.5 (up), 1.5 (down), 2.5 (up).
    EXPECT_EQ(sortedSegments(path), sorted({{0.5, 0, 0.5, 1}, {1.5, 1, 1.5, 0}, {2.5, 0, 2.5, 1},
                                            {0.5, 1, 0.5, 2}, {1.5, 2, 1.5, 1}, {2.5, 1, 2.5, 2}}));
    EXPECT_TRUE(path.OnlyEndsAtBoundaries());
}

TEST(Mesh2DContour, MaskedCellsAndInteriorBoundary) {
    // A cell with a masked corner contributes nothing even when it crosses.
    Mesh2D crossing(doubles(2, 2, {0, 2, 0, 2}));
    crossing.SetMask(maskWithout(2, 2, {3}));
    EXPECT_TRUE(Contour(crossing, 1.0, 0).IsEmpty());

    // A hole at node (2, 2) of a 5 x 5 grid: the outer boundary, then the
    // eight interior pieces round the four cells touching the hole.
    const CharacterArray mask = maskWithout(5, 5, {12});
    const std::vector<Seg> low = segmentsOf(ComputeEdgePointsDouble(field(5, 5, [](double, double) { return 0.0; }), mask, 1.0, -1));
    ASSERT_EQ(low.size(), 24u);
    const std::vector<Seg> inner(low.begin() + 16, low.end());
    EXPECT_EQ(inner, (std::vector<Seg>{{1, 1, 1, 2}, {3, 2, 3, 1}, {1, 2, 1, 3}, {3, 3, 3, 2},
                                       {2, 1, 1, 1}, {3, 1, 2, 1}, {1, 3, 2, 3}, {2, 3, 3, 3}}));
    const std::vector<Seg> high = segmentsOf(ComputeEdgePointsDouble(field(5, 5, [](double, double) { return 2.0; }), mask, 1.0, 1));
    ASSERT_EQ(high.size(), low.size());
    for (size_t k = 0; k < low.size(); ++k)
        EXPECT_EQ(high[k], (Seg{low[k][2], low[k][3], low[k][0], low[k][1]})) << k;

    // The outer boundary of the negative edge runs counterclockwise as one loop.
    Mesh2D holed(field(5, 5, [](double, double) { return 0.0; }));
    holed.SetMask(mask);
    const Path2D outline = Contour(holed, 1.0, -1);
    EXPECT_EQ(outline.NumberOfLoops(), 2);
    EXPECT_DOUBLE_EQ(signedArea(outline), 16 - 4);  // outer counterclockwise, the hole clockwise
}

TEST(Mesh2DContour, BoundaryCrossingsMatchTheCellCrossingsExactly) {
    // A slanted field: the boundary pieces must end exactly where the cell
    // segments do, so the filled contour is made of closed loops only.
    const Mesh2D mesh(field(7, 5, [](double i, double j) { return 0.37 * i + 0.11 * j * j - 0.2; }));
    for (double level : {0.3, 0.9, 1.7})
        for (int edge : {-1, 1}) {
            const Path2D path = Contour(mesh, level, edge);
            ASSERT_FALSE(path.IsEmpty());
            EXPECT_TRUE(path.IsClosed()) << level << " " << edge;
        }
}

TEST(Mesh2DCubicContour, CrossingsOnTheCubicThroughFourSamples) {
    struct Case {
        double level, x;
    };
    // value(i, j) = i^2: every crossing is sqrt(level), on the first, an inner and the last edge
    const Mesh2D squares(field(6, 5, [](double i, double) { return i * i; }));
    for (const Case c : {Case{2, 1.4142135623730951}, Case{0.5, 0.7071067811865475}, Case{20, 4.47213595499958}}) {
        const std::vector<Seg> s = sortedSegments(CubicContour(squares, c.level, 0));
        ASSERT_EQ(s.size(), 4u) << c.level;
        for (const Seg& seg : s) {
            EXPECT_NEAR(seg[0], c.x, 1e-14);
            EXPECT_NEAR(seg[2], c.x, 1e-14);
        }
    }
    // The linear contour puts the level-2 crossing at 4/3.
    EXPECT_NEAR(sortedSegments(Contour(squares, 2, 0))[0][0], 4.0 / 3.0, 1e-15);
    // A linear field is crossed exactly where the linear contour crosses it.
    const Mesh2D ramp(field(6, 5, [](double i, double) { return i; }));
    for (double level : {0.5, 2.5, 4.5})
        EXPECT_NEAR(sortedSegments(CubicContour(ramp, level, 0))[0][0], level, 1e-15);
}

TEST(Mesh2DCubicContour, CircleCrossesAtTheGridPointsAndTheCubicRoots) {
    const Mesh2D bowl(field(7, 7, [](double i, double j) { return (i - 3) * (i - 3) + (j - 3) * (j - 3); }));
    const Path2D path = CubicContour(bowl, 4, 0);
    std::vector<double> onLine2;  // crossings on the line i = 2
    const DoubleArray s = path.Segments();
    for (long k = 0; k < s.n(); ++k)
        for (int e : {0, 2})
            if (s(e, k) == 2) onLine2.push_back(s(e + 1, k));
    std::sort(onLine2.begin(), onLine2.end());
    ASSERT_FALSE(onLine2.empty());
    EXPECT_NEAR(onLine2.front(), 1.2679491924311224, 1e-13);
    EXPECT_NEAR(onLine2.back(), 4.732050807568878, 1e-13);
    const Box2D bb = path.BoundingBox();
    EXPECT_NEAR(bb.xmin, 1, 1e-13);
    EXPECT_NEAR(bb.xmax, 5, 1e-13);
    EXPECT_TRUE(path.IsClosed());
}

TEST(Mesh2DCubicContour, SmallMeshesFallBackAndLargeOnesAddNoBoundary) {
    const Mesh2D thin(field(3, 10, [](double i, double j) { return i + 0.3 * j; }));
    EXPECT_EQ(sortedSegments(CubicContour(thin, 1.2, -1)), sortedSegments(Contour(thin, 1.2, -1)));
    const Mesh2D square(field(4, 4, [](double i, double j) { return i + j; }));
    EXPECT_EQ(CubicContour(square, 2.5, -1).Segments().n(), CubicContour(square, 2.5, 0).Segments().n());
    EXPECT_TRUE(CubicContour(square, 100, 0).IsEmpty());
}

TEST(Mesh2DBandContour, WalksTheDomainAndMatchesTheMaskedMeshContour) {
    const FloatArray values = floats(12, 1, {0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0});
    Mesh2DBand band(values, FullDomain(4, 3));
    const Path2D path = Contour(band, 1.0, 0);
    EXPECT_EQ(sortedSegments(path), sorted({{1, 0.5, 0.5, 1}, {2, 0.5, 1, 0.5}, {2.5, 1, 2, 0.5},
                                            {0.5, 1, 1, 1.5}, {1, 1.5, 2, 1.5}, {2, 1.5, 2.5, 1}}));
    expectBox(path, 0, 3, 0, 2);
    EXPECT_EQ(sortedSegments(Contour(band, 1.0, -1)), sortedSegments(path));

    // A ragged domain: the same segments as the masked whole mesh.
    const MutableDoubleArray whole = field(6, 5, [](double i, double j) { return std::sin(i) + std::cos(1.3 * j); });
    const CharacterArray mask = maskWithout(6, 5, {0, 1, 8, 15, 16, 29});
    Mesh2D masked(whole);
    masked.SetMask(mask);
    const Mesh2DBand ragged = ExtractMeshBand(masked);
    for (double level : {-0.5, 0.2, 1.1})
        EXPECT_EQ(sortedSegments(Contour(ragged, level, 0)),
                  sortedSegments(ContourDouble(ConvertToDoubleArray(ConvertToFloatArray(whole)), VQMesh2DGrid(), mask, level, 0)));
}

TEST(Mesh2DBandContour, DegenerateDomainsAndNonFiniteValues) {
    // One interval, and intervals in rows none of which is above another.
    EXPECT_TRUE(Contour(Mesh2DBand(floats(4, 1, {0, 2, 0, 2}), MeshDomain(intervals({0, 3}), 4, 3, 1)), 1.0, 0).IsEmpty());
    EXPECT_TRUE(Contour(Mesh2DBand(floats(8, 1, {0, 2, 0, 2, 0, 2, 0, 2}), MeshDomain(intervals({0, 3, 8, 11}), 4, 3, 1)), 1.0, 0)
                    .IsEmpty());
    // A NaN corner spoils only the segments that touch it.
    const Path2D withNaN = Contour(Mesh2DBand(floats(6, 1, {0, 2, 0, NAN, 2, 0}), FullDomain(3, 2)), 1.0, 0);
    EXPECT_EQ(sortedSegments(withNaN), sorted({{1.5, 1, 1.5, 0}}));
    // A double band is read in single precision: 1.0000000001 is not above 1.
    EXPECT_TRUE(Contour(Mesh2DBand(doubles(4, 1, {1.0000000001, 1, 1, 1}), FullDomain(2, 2)), 1.0, 0).IsEmpty());
}

TEST(Mesh2DContour, RowsSplitOverProcessorsKeepTheSegmentOrder) {
    // Large enough for the cell pass to run in pieces: the segments must
    // still come cell row by cell row, and within a row cell by cell.
    const long side = 1100;
    const MutableDoubleArray v = field(side, side, [](double i, double j) { return std::sin(0.02 * i) * std::cos(0.017 * j); });
    for (double level : {-0.3, 0.55}) {
        const DoubleArray s = mesh2d_contour::LinearSegmentForm(v, CharacterArray(), level, 0);
        ASSERT_GT(s.n(), 1000);
        long lastCell = -1;
        bool ordered = true;
        for (long k = 0; k < s.n(); ++k) {
            const long i = static_cast<long>(std::floor(std::min(s(0, k), s(2, k))));
            const long j = static_cast<long>(std::floor(std::min(s(1, k), s(3, k))));
            ordered = ordered && i + j * side >= lastCell;
            lastCell = i + j * side;
        }
        EXPECT_TRUE(ordered) << level;
        // The path built from them is the one the band walk (one pass) gives.
        MutableFloatArray column = ConvertToFloatArray(v).Copy();
        column.Reshape(side * side, 1, 1);
        const Path2D whole = ContourDouble(ConvertToDoubleArray(ConvertToFloatArray(v)), VQMesh2DGrid(), CharacterArray(), level, 0);
        const Path2D band = Contour(Mesh2DBand(column, FullDomain(side, side)), level, 0);
        EXPECT_EQ(sortedSegments(whole), sortedSegments(band));
    }
}
