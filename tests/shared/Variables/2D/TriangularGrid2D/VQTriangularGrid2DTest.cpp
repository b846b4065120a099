// Triangle grids: refused connections, neighbours across shared sides, the
// outline and wire frame shared by copies, the point search with its
// tolerance and start hint, and the cut-down and moved grids.
#include "shared/Variables/2D/TriangularGrid2D/VQTriangularGrid2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_triangular_grid2_d_test_file {

using namespace mesh_test;

namespace {

class VQTriangularGrid2DTest : public plane_test::PlaneTest {};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

ArrayOf<_Point2D> pointsOf(const std::vector<_Point2D>& list) {
    ArrayOf<_Point2D> a(static_cast<long>(list.size()));
    std::copy(list.begin(), list.end(), a.Pointer());
    return a;
}

MutableIntArray corners(const std::vector<int>& list) {
    MutableIntArray a(3, static_cast<long>(list.size() / 3), 1);
    std::copy(list.begin(), list.end(), a.Pointer());
    return a;
}

MutableIntArray column(const std::vector<int>& list) {
    MutableIntArray a(static_cast<long>(list.size()), 1, 1);
    std::copy(list.begin(), list.end(), a.Pointer());
    return a;
}

// The unit square as two counterclockwise triangles sharing the side 0-2,
// and an extra point 4 that no triangle uses.
VQTriangularGrid2D square() {
    return VQTriangularGrid2D(pointsOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0.2}}), corners({0, 1, 2, 0, 2, 3}));
}

}  // namespace

TEST_F(VQTriangularGrid2DTest, RefusedConnectionsLeaveTheEmptyGrid) {
    const ArrayOf<_Point2D> points = pointsOf({{0, 0}, {1, 0}, {0, 1}});
    const struct {
        IntArray connections;
        const char* message;
    } cases[] = {
        {column({0, 1, 2, 0}), "VQTriangularGrid2D : Connections array has to have 3 rows."},
        {corners({0, 1, 3}), "VQTriangularGrid2D : Connections array points to points outside the point list."},
        {corners({0, -1, 2}), "VQTriangularGrid2D : Connections array points to points outside the point list."},
    };
    for (const auto& c : cases) {
        const VQTriangularGrid2D grid(points, c.connections);
        EXPECT_EQ(grid.NumberOfPoints(), 0);
        EXPECT_EQ(grid.NumberOfTriangles(), 0);
        EXPECT_TRUE(grid.boundingBox().isEmpty);
        expectMessages({c.message});
    }
}

TEST_F(VQTriangularGrid2DTest, PointsWithoutTrianglesAreAValidGrid) {
    const VQTriangularGrid2D grid(pointsOf({{0, 0}, {2, 3}}), IntArray());
    EXPECT_EQ(grid.NumberOfPoints(), 2);
    EXPECT_EQ(grid.boundingBox().xmax, 2);
    EXPECT_TRUE(grid.DomainPath().IsEmpty());
    EXPECT_TRUE(grid.WireFrame().IsEmpty());
    EXPECT_TRUE(grid.NextTriangles().IsEmpty());
    EXPECT_FALSE(grid.NextTrianglesDefined());
    EXPECT_EQ(grid.FindTriangleContainingPoint({0, 0}, 0), -1);
    expectNoMessage();
}

TEST_F(VQTriangularGrid2DTest, NeighboursOutlineAndWireFrameOfTwoTriangles) {
    const VQTriangularGrid2D grid = square();
    // Side 0-2 is side 2 of triangle 0 (index 2) and side 0 of triangle 1 (index 3).
    EXPECT_EQ(valuesOf(grid.NextTriangles()), (std::vector<double>{-1, -1, 3, 2, -1, -1}));
    const Path2D outline = grid.DomainPath();
    EXPECT_EQ(outline.NumberOfLoops(), 1);
    EXPECT_EQ(outline.Segments().n(), 4);
    // Against the triangles' counterclockwise order: a clockwise loop round the square.
    EXPECT_NEAR(signedArea(outline), -1, 1e-12);
    EXPECT_EQ(grid.WireFrame().Segments().n(), 5);
    EXPECT_EQ(grid.PointNumbers()(4), 4);
}

TEST_F(VQTriangularGrid2DTest, CopiesShareWhatOneOfThemComputed) {
    const VQTriangularGrid2D grid = square();
    VQTriangularGrid2D copy = grid;
    EXPECT_FALSE(grid.DomainPathDefinied());
    EXPECT_FALSE(grid.NextTrianglesDefined());
    std::thread a([&] { (void)copy.NextTriangles(); });
    std::thread b([&] { copy.ComputeDomainPath(); });
    a.join();
    b.join();
    EXPECT_TRUE(grid.DomainPathDefinied());
    EXPECT_TRUE(grid.NextTrianglesDefined());
    // A set path is what later requests answer, on every copy.
    copy.SetDomainPath(Path2D());
    EXPECT_TRUE(grid.DomainPath().IsEmpty());
    // A moved grid starts afresh.
    EXPECT_FALSE(Transpose(grid).NextTrianglesDefined());
}

TEST_F(VQTriangularGrid2DTest, PointSearchWithToleranceAndStart) {
    const VQTriangularGrid2D grid = square();
    EXPECT_EQ(grid.FindTriangleContainingPoint({0.5, 0.5}, -1), 0);  // on the shared side: the first
    EXPECT_EQ(grid.FindTriangleContainingPoint({0.5, 0.5}, 1), 1);   // unless the start holds it
    EXPECT_EQ(grid.FindTriangleContainingPoint({0.2, 0.8}, 0, grid.NextTriangles()), 1);
    // Just outside triangle 0: within the tolerance when tried as the start;
    // the scan passes over it at once (beyond all its corners' x).
    EXPECT_EQ(grid.FindTriangleContainingPoint({1 + 1e-7, 0.5}, 0), 0);
    EXPECT_EQ(grid.FindTriangleContainingPoint({1 + 1e-7, 0.5}, -1), -1);
    EXPECT_EQ(grid.FindTriangleContainingPoint({1.01, 0.5}, -1), -1);
    // Collinear corners are never reported.
    const VQTriangularGrid2D flat(pointsOf({{0, 0}, {1, 1}, {2, 2}}), corners({0, 1, 2}));
    EXPECT_EQ(flat.FindTriangleContainingPoint({1, 1}, 0), -1);
}

TEST_F(VQTriangularGrid2DTest, RegionsKeepWholeTrianglesAndRenumber) {
    const VQTriangularGrid2D grid(pointsOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), corners({0, 1, 2, 0, 2, 3}));
    MutableIntArray numbers = column({9, 9});
    EXPECT_EQ(Region(grid, -1, 2, -1, 2, numbers).serial(), grid.serial());
    EXPECT_EQ(valuesOf(numbers), (std::vector<double>{9, 9}));  // untouched
    // The unused point of the square is dropped although it lies inside.
    const VQTriangularGrid2D all = Region(square(), -1, 2, -1, 2, numbers);
    EXPECT_EQ(all.NumberOfPoints(), 4);
    // Point 0, a corner of both triangles, outside: nothing is left.
    const VQTriangularGrid2D cut = Region(grid, 0.5, 2, -1, 2, numbers);
    EXPECT_EQ(cut.NumberOfTriangles(), 0);
    EXPECT_EQ(cut.NumberOfPoints(), 0);
    // Keep triangle 1 only: drop point 1.
    MutableIntArray which = column({0, -1, 0, 0});
    const VQTriangularGrid2D one = ExtractOnlySpecificPoints(grid, which, numbers);
    ASSERT_EQ(one.NumberOfTriangles(), 1);
    EXPECT_EQ(valuesOf(numbers), (std::vector<double>{0, 2, 3}));
    EXPECT_EQ(valuesOf(one.connections()), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(valuesOf(one.PointNumbers()), (std::vector<double>{0, 2, 3}));
    // Explicit numbers are carried through a second cut.
    MutableIntArray which2 = column({0, 0, 0});
    EXPECT_EQ(valuesOf(ExtractOnlySpecificPoints(one, which2, numbers).PointNumbers()),
              (std::vector<double>{0, 2, 3}));
}

TEST_F(VQTriangularGrid2DTest, NonFinitePointsAndMovedGrids) {
    const VQTriangularGrid2D grid(pointsOf({{kNaN, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}), corners({0, 1, 4, 1, 2, 3}));
    EXPECT_TRUE(grid.hasNonFinite());
    EXPECT_EQ(grid.boundingBox().xmin, 0);
    // The triangle on the NaN point takes no part in the outline.
    EXPECT_NEAR(std::fabs(signedArea(grid.DomainPath())), 0.5, 1e-12);
    MutableIntArray numbers;
    const VQTriangularGrid2D finite = RemoveNaNAndInfPoints(grid, numbers);
    EXPECT_EQ(valuesOf(numbers), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(finite.hasNonFinite());

    VQTriangularGrid2D numbered = square();
    numbered.SetPointNumbers(column({5, 6, 7, 8, 9}));
    EXPECT_EQ(ScaleAndShift(numbered, {0, 0}, 1, 1).serial(), numbered.serial());
    const VQTriangularGrid2D moved = ScaleAndShift(numbered, {1, 0}, 2, 1);
    EXPECT_NE(moved.serial(), numbered.serial());
    EXPECT_EQ(moved.points().Pointer()[1].x, 3);
    EXPECT_TRUE(moved.HasPointNumbers());
    EXPECT_FALSE(Transpose(numbered).HasPointNumbers());
    EXPECT_EQ(Transpose(numbered).points().Pointer()[1].y, 1);
    EXPECT_TRUE(Transform(numbered, CreateIdentityTransform2D()).HasPointNumbers());
    numbered.SetPointNumbers(column({1, 2}));
    EXPECT_EQ(numbered.PointNumbers()(0), 5);
    EXPECT_EQ(plane_test::messages().size(), 1u);
}

TEST_F(VQTriangularGrid2DTest, GridsBuiltApartFromTheSameDataAreEqual) {
    EXPECT_TRUE(square() == square());
    EXPECT_NE(square().serial(), square().serial());
    EXPECT_TRUE(square() != Transpose(square()));
}

}  // namespace vq_triangular_grid2_d_test_file
