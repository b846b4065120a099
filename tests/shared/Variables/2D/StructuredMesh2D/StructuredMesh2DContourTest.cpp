// Contours and profiles of structured meshes: the cell cases carried onto
// curved cells, saddles, boundary closing, masked cells, non-finite
// coordinates, the cubic crossing windows at both ends of a line, slices.
#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D_Contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

class StructuredMesh2DContourTest : public plane_test::PlaneTest {};

StructuredMesh2D unitCell(const std::vector<float>& v) {
    return StructuredMesh2D(StructuredGrid2D({0, 0}, 1, 1, 2, 2), floats(2, 2, v));
}

// Every point of the path on the x axis, sorted.
std::vector<double> crossingsOnXAxis(const Path2D& path) {
    std::vector<double> out;
    for (const Segment& s : segmentsOf(path.Segments())) {
        if (s[1] == 0) out.push_back(s[0]);
        if (s[3] == 0) out.push_back(s[2]);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

TEST_F(StructuredMesh2DContourTest, CrossingsMovedAlongTheCurvedEdges) {
    // One trapezoid cell: bottom from (0, 0) to (2, 0), top from (0, 2) to (4, 2).
    const StructuredMesh2D mesh(StructuredGrid2D(floats(2, 2, {0, 2, 0, 4}), floats(2, 2, {0, 0, 2, 2})),
                                floats(2, 2, {0, 1, 0, 1}));  // flat order: (0,0) (1,0) (0,1) (1,1)
    // The right-hand corners are above: directed upward with them on the right.
    EXPECT_EQ(sortedSegments(Contour(mesh, 0.5f, 0)), (std::vector<Segment>{{1, 0, 2, 2}}));
    // A corner equal to the level is not above; the crossing sits on that point.
    const StructuredMesh2D atCorner(mesh.grid(), floats(2, 2, {0.5f, 1, 0.5f, 1}));
    EXPECT_EQ(sortedSegments(Contour(atCorner, 0.5f, 0)), (std::vector<Segment>{{0, 0, 0, 2}}));
}

TEST_F(StructuredMesh2DContourTest, SaddlesAlwaysCutOffTheLowerLeftAndUpperRightCorners) {
    const std::vector<Segment> expected = {{0, 0.5, 0.5, 0}, {1, 0.5, 0.5, 1}};
    const std::vector<Segment> reversed = {{0.5, 0, 0, 0.5}, {0.5, 1, 1, 0.5}};
    EXPECT_EQ(sortedSegments(Contour(unitCell({1, 0, 0, 1}), 0.5f, 0)), expected);
    EXPECT_EQ(sortedSegments(Contour(unitCell({0, 1, 1, 0}), 0.5f, 0)), reversed);
}

TEST_F(StructuredMesh2DContourTest, EdgeTypesCloseTheRegions) {
    const StructuredMesh2D mesh = unitCell({0, 1, 0, 0});
    const Path2D above = Contour(mesh, 0.5f, 1), below = Contour(mesh, 0.5f, -1);
    EXPECT_EQ(above.NumberOfLoops(), 1);
    EXPECT_NEAR(std::fabs(signedArea(above)), 0.125, 1e-12);
    EXPECT_NEAR(std::fabs(signedArea(below)), 0.875, 1e-12);
    // Opposite senses: the high corner on the right of the one, the low region on the right of the other.
    EXPECT_LT(signedArea(above) * signedArea(below), 0);
    // No crossing at all: nothing, not even the boundary.
    EXPECT_TRUE(Contour(mesh, -1.0f, 1).IsEmpty());
    EXPECT_TRUE(Contour(mesh, -1.0f, -1).IsEmpty());
}

TEST_F(StructuredMesh2DContourTest, MaskedCellsAndNonFiniteCoordinatesContributeNothing) {
    // 3 x 2 points, x = i, y = j, values rising along i: the level crosses both cells.
    const std::vector<float> v = {0, 1, 2, 0, 1, 2};
    const StructuredMesh2D whole(StructuredGrid2D({0, 0}, 1, 1, 3, 2), floats(3, 2, v));
    EXPECT_EQ(crossingsOnXAxis(Contour(whole, 0.5f, 0)), (std::vector<double>{0.5}));
    EXPECT_EQ(crossingsOnXAxis(Contour(whole, 1.5f, 0)), (std::vector<double>{1.5}));
    const StructuredMesh2D masked(StructuredGrid2D({0, 0}, 1, 1, 3, 2, maskWithout(3, 2, {0})), floats(3, 2, v));
    EXPECT_TRUE(Contour(masked, 0.5f, 0).IsEmpty());
    EXPECT_EQ(crossingsOnXAxis(Contour(masked, 1.5f, 0)), (std::vector<double>{1.5}));
    // A NaN x at point 0 takes it out of the domain the same way.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const StructuredMesh2D broken(StructuredGrid2D(floats(3, 2, {nan, 1, 2, 0, 1, 2}), floats(1, 2, {0, 1})),
                                  floats(3, 2, v));
    EXPECT_TRUE(Contour(broken, 0.5f, 0).IsEmpty());
    EXPECT_EQ(crossingsOnXAxis(Contour(broken, 1.5f, 0)), (std::vector<double>{1.5}));
    EXPECT_FALSE(Contour(broken, 1.5f, 1).HasNonFinite());
}

TEST_F(StructuredMesh2DContourTest, CubicCrossingsFollowACubicProfile) {
    // Values i^3 along rows, x = 2i: the cubic through any four samples is exact.
    const long m = 5, n = 4;
    MutableFloatArray X(m, 1, 1), V(m, n, 1);
    for (long i = 0; i < m; ++i) X(i) = float(2 * i);
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i) V(i, j) = float(i * i * i);
    const StructuredMesh2D mesh(StructuredGrid2D(X, floats(1, n, {0, 1, 2, 3})), V);
    // The first edge, an inner one and the last edge use differently placed windows.
    for (double root : {0.5, 1.5, 2.5, 3.5}) {
        const std::vector<double> xs = crossingsOnXAxis(CubicContour(mesh, float(root * root * root)));
        ASSERT_EQ(xs.size(), 1u) << root;
        EXPECT_NEAR(xs[0], 2 * root, 1e-5) << root;
        // The straight-line crossing lies elsewhere.
        const std::vector<double> linear = crossingsOnXAxis(Contour(mesh, float(root * root * root), 0));
        EXPECT_GT(std::fabs(linear[0] - 2 * root), 0.05) << root;
    }
    // Fewer than four points one way: the linear contour.
    const StructuredMesh2D small(StructuredGrid2D({0, 0}, 1, 1, 4, 3),
                                 floats(4, 3, {0, 1, 8, 27, 0, 1, 8, 27, 0, 1, 8, 27}));
    EXPECT_EQ(sortedSegments(CubicContour(small, 3.375f)), sortedSegments(Contour(small, 3.375f, 0)));
}

TEST_F(StructuredMesh2DContourTest, SlicesInterpolateAlongTheCutEdges) {
    // x = 0, 1, 2 by y = 0, 10; values i + 100 j.
    const StructuredMesh2D mesh(StructuredGrid2D(floats(3, 1, {0, 1, 2}), floats(1, 2, {0, 10})),
                                floats(3, 2, {0, 1, 2, 100, 101, 102}));
    const std::vector<Segment> alongX = sortedSegments(SliceFixedX(mesh, 1.25));
    ASSERT_EQ(alongX.size(), 1u);
    const Segment s = alongX[0];
    // The end points are (y, value) pairs: (0, 1.25) and (10, 101.25) in some direction.
    EXPECT_EQ(std::min(s[0], s[2]), 0);
    EXPECT_EQ(std::max(s[0], s[2]), 10);
    EXPECT_NEAR(s[0] == 0 ? s[1] : s[3], 1.25, 1e-6);
    EXPECT_NEAR(s[0] == 0 ? s[3] : s[1], 101.25, 1e-6);
    const std::vector<Segment> alongY = sortedSegments(SliceFixedY(mesh, 5));
    double total = 0;
    for (const Segment& piece : alongY) total += std::fabs(piece[2] - piece[0]);
    EXPECT_NEAR(total, 2, 1e-6);  // across the whole x range, at values 50 .. 52
    for (const Segment& piece : alongY) EXPECT_NEAR(piece[1] - piece[0], 50, 1e-4);
    EXPECT_TRUE(SliceFixedX(mesh, 7).IsEmpty());
}
