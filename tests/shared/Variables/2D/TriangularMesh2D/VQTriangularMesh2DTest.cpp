// Triangle meshes: construction checks, cuts that carry the values, and the
// contour cases (corners on the level, sides on the level, growth).
#include "shared/Variables/2D/TriangularMesh2D/VQTriangularMesh2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

using namespace mesh_test;

namespace {

class VQTriangularMesh2DTest : public plane_test::PlaneTest {};

VQTriangularGrid2D grid(const std::vector<_Point2D>& list, const std::vector<int>& corners) {
    ArrayOf<_Point2D> points(static_cast<long>(list.size()));
    std::copy(list.begin(), list.end(), points.Pointer());
    MutableIntArray c(corners.empty() ? 0 : 3, static_cast<long>(corners.size() / 3), corners.empty() ? 0 : 1);
    std::copy(corners.begin(), corners.end(), c.Pointer());
    return VQTriangularGrid2D(points, c);
}

VQTriangularMesh2D one(const std::vector<double>& z) {
    return VQTriangularMesh2D(grid({{0, 0}, {2, 0}, {0, 2}}, {0, 1, 2}), doubles(3, 1, z));
}

// A fan of four counterclockwise triangles round the centre point 4 of the square [0, 2]^2.
VQTriangularMesh2D fan(double centre) {
    return VQTriangularMesh2D(grid({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}}, {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}),
                              doubles(5, 1, {0, 1, 2, 1, centre}));
}

}  // namespace

TEST_F(VQTriangularMesh2DTest, ConstructionChecks) {
    EXPECT_TRUE(VQTriangularMesh2D(grid({{0, 0}, {1, 0}}, {}), doubles(2, 1, {1, 2})).IsEmpty());
    expectNoMessage();
    EXPECT_TRUE(VQTriangularMesh2D(grid({{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}), doubles(2, 1, {1, 2})).IsEmpty());
    expectMessages({"VQTriangularMesh2D : Number of points and values has to agree."});
    const VQTriangularMesh2D m = one({3, std::nan(""), -1});
    EXPECT_EQ(m.Minimum(), -1);
    EXPECT_EQ(m.Maximum(), 3);
    EXPECT_EQ(m.MemoryUsed(), 16 * 3 + 4 * 3 + 8 * 3 + 104);
}

TEST_F(VQTriangularMesh2DTest, CutsCarryTheValues) {
    const VQTriangularMesh2D mesh = fan(5);
    EXPECT_EQ(RemoveValue(mesh, 7).grid().serial(), mesh.grid().serial());
    EXPECT_EQ(RemoveValue(mesh, std::nan("")).grid().serial(), mesh.grid().serial());
    // The centre is in every triangle: removing its value removes them all.
    EXPECT_TRUE(RemoveValue(mesh, 5).IsEmpty());
    EXPECT_EQ(Region(mesh, -1, 3, -1, 3).grid().serial(), mesh.grid().serial());
    EXPECT_TRUE(Region(mesh, 5, 6, 5, 6).IsEmpty());
    // The lower triangle (0, 1, 4) alone: values follow their points.
    const VQTriangularMesh2D lower = Region(mesh, -1, 3, -1, 1);
    ASSERT_EQ(lower.grid().NumberOfTriangles(), 1);
    EXPECT_EQ(valuesOf(lower.values()), (std::vector<double>{0, 1, 5}));
    EXPECT_EQ(valuesOf(lower.grid().PointNumbers()), (std::vector<double>{0, 1, 4}));
    // Cropping outside keeps every triangle with a corner in the box, reaching out of it.
    const VQTriangularMesh2D around = CropOutside(mesh, CreateBox2D(-0.5, 0.5, -0.5, 0.5));
    EXPECT_EQ(around.grid().NumberOfTriangles(), 2);
    EXPECT_EQ(around.grid().boundingBox().xmax, 2);
}

TEST_F(VQTriangularMesh2DTest, ContourCasesOfOneTriangle) {
    const struct {
        std::vector<double> z;
        std::vector<Segment> segments;
    } cases[] = {
        // Crossings on the two sides at corner 0, the higher values on the right.
        {{0, 2, 2}, {{1, 0, 0, 1}}},
        {{2, 0, 0}, {{0, 1, 1, 0}}},
        // A corner on the level and the opposite side crossed.
        {{0, 2, 1}, {{1, 0, 0, 2}}},
        // A side on the level, the third corner higher or lower.
        {{1, 1, 2}, {{0, 0, 2, 0}}},
        {{2, 1, 1}, {{0, 2, 2, 0}}},
        {{1, 1, 0}, {}},
        // One corner only on the level, or none near it.
        {{1, 2, 2}, {}},
        {{5, 6, 7}, {}},
        {{1, 1, 1}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sortedSegments(Contour(one(c.z), 1)), c.segments) << c.z[0] << " " << c.z[1] << " " << c.z[2];
}

TEST_F(VQTriangularMesh2DTest, ContourJoinsTrianglesAndGrows) {
    // Level 3 round a high centre: one closed loop through the four spokes.
    const Path2D loop = Contour(fan(5), 3);
    EXPECT_EQ(loop.NumberOfLoops(), 1);
    EXPECT_EQ(loop.Segments().n(), 4);
    // More than a hundred crossed triangles: a strip of 150, values rising along x.
    std::vector<_Point2D> points;
    std::vector<int> corners;
    std::vector<double> z;
    for (int k = 0; k <= 75; ++k) {
        points.push_back({double(k), 0});
        points.push_back({double(k), 1});
        z.push_back(0);
        z.push_back(2);
    }
    for (int k = 0; k < 75; ++k) {
        const int a = 2 * k, b = a + 2, c = a + 3, d = a + 1;
        corners.insert(corners.end(), {a, b, c, a, c, d});
    }
    const VQTriangularMesh2D strip(grid(points, corners), doubles(static_cast<long>(z.size()), 1, z));
    EXPECT_EQ(Contour(strip, 1).Segments().n(), 150);
}
