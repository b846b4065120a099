/*
 * Checks the free functions that build, measure, crop, cut, combine and transform surfaces against
 * results that can be worked out by hand. The inputs are small: a single triangle, the
 * two-triangle square, a unit cube, and spheres whose area and volume are known. Topology is
 * tested through counts, neighbour tables and closed loops, geometry through areas, volumes and
 * signed areas. Functions with nothing to change are expected to hand back the same surface, which
 * shows in an unchanged serial number.
 */
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "shared/Variables/3D/Surface3D/Surface3DConstruction.h"
#include "shared/Variables/3D/Surface3D/Surface3DCrop.h"
#include "shared/Variables/3D/Surface3D/Surface3DMeasures.h"
#include "shared/Variables/3D/Surface3D/Surface3DPlaneCuts.h"
#include "shared/Variables/3D/Surface3D/VQContainerSurface3D.h"
#include "tests/shared/Variables/3D/Surface3D/SurfaceTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

using namespace surface_test;

class Surface3DAlgorithmsTest : public plane_test::PlaneTest {};

// Every edge used by exactly two triangles in opposite directions, and every
// face normal pointing away from the centre.
void expectClosedAndOutward(const VQSurface3D& s, _Point3D centre) {
    // The key is (from, to), so direction counts. In the square, triangles 0,1,2 and 2,1,3 enter
    // (1,2) and (2,1) once each. Two triangles wound the same way along a shared edge would raise
    // one key to 2, and an open edge would lack its reverse key.
    std::map<std::pair<int, int>, int> directed;
    const ArrayOf<_Point3D> p = s.PointsDontComplain();
    for (long k = 0; k < s.NumberOfTriangles(); ++k) {
        const int c[3] = {s.Triangles()(3 * k), s.Triangles()(3 * k + 1), s.Triangles()(3 * k + 2)};
        for (int e = 0; e < 3; ++e) ++directed[{c[e], c[(e + 1) % 3]}];
        const _Point3D a = p(c[0]), b = p(c[1]), d = p(c[2]);
        const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {d.x - a.x, d.y - a.y, d.z - a.z};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        // Dot product of the unnormalised normal with three times the vector from the centre to
        // the triangle's centroid. Only the sign matters, so neither factor is divided out. A
        // triangle without area has a zero normal and fails too.
        const double out = n[0] * (a.x + b.x + d.x - 3 * centre.x) + n[1] * (a.y + b.y + d.y - 3 * centre.y) +
                           n[2] * (a.z + b.z + d.z - 3 * centre.z);
        EXPECT_GT(out, 0) << "triangle " << k;
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1);
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u);
    }
}

TEST_F(Surface3DAlgorithmsTest, SpheresAreClosedWithClampedDivisions) {
    EXPECT_TRUE(CreateSphere(_Point3D{0, 0, 0}, 1, 0).IsEmpty());
    EXPECT_TRUE(CreateSphere(_Point3D{0, 0, 0}, 1, -4).IsEmpty());
    // One division is raised to three. With n divisions the counts fit n(n−1) + 2 points and
    // 2n(n−1) triangles: 8 and 12 for n = 3. The 600 below is lowered to 500, giving 2·500·499 =
    // 499000.
    const VQSurface3D three = CreateSphere(_Point3D{0, 0, 0}, 1, 1);
    EXPECT_EQ(three.NumberOfPoints(), 8);
    EXPECT_EQ(three.NumberOfTriangles(), 12);
    EXPECT_EQ(CreateSphere(_Point3D{0, 0, 0}, 1, 600).NumberOfTriangles(), 499000);
    const _Point3D centre{1, 2, 3};
    const VQSurface3D s = CreateSphere(centre, 2, 24);
    expectClosedAndOutward(s, centre);
    EXPECT_TRUE(SurfaceEdge(s).IsEmpty());
    // An entry of -1 marks a triangle side without a neighbour, so a closed surface may have none.
    const IntArray next = NextTriangleInformation(s);
    for (long i = 0; i < next.Length(); ++i) EXPECT_GE(next(i), 0);
    const VQSurface3D d = CreateSphere(_DoublePoint3D{1, 2, 3}, 2, 24);
    EXPECT_TRUE(d.PointCollection().HasDoublePoints());
    EXPECT_NEAR(Volume(d), Volume(s), 1e-4);
}

TEST_F(Surface3DAlgorithmsTest, MeasuresOfOneTriangleAndOfASphere) {
    const VQSurface3D t(triangles({0, 1, 2}), points({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}), ArrayOf<_Vector3D>());
    // The edge vectors (-1,2,0) and (-1,0,3) have the cross product (6,3,2) of length 7, so the
    // area is 3.5. An open surface still has a volume: that of the tetrahedron with the origin,
    // here 1·2·3/6 = 1.
    EXPECT_NEAR(Area(t), 0.5 * std::sqrt(36.0 + 9 + 4), 1e-6);
    EXPECT_NEAR(Volume(t), 6.0 / 6, 1e-6);
    const Path3D wire = Wireframe(t);
    EXPECT_EQ(wire.NumberOfLoops(), 3);
    // Each edge takes three entries, so positions 4 and 5 are the ends of the second edge. It is
    // given as 0–2, lower point first, although the triangle runs from 2 to 0.
    EXPECT_EQ(wire.Connections()(4), 0);
    EXPECT_EQ(wire.Connections()(5), 2);
    const Path3D edge = SurfaceEdge(t);
    EXPECT_EQ(edge.NumberOfLoops(), 1);
    EXPECT_TRUE(edge.IsClosed());
    const IntArray next = NextTriangleInformation(t);
    for (long i = 0; i < 3; ++i) EXPECT_EQ(next(i), -1);

    const VQSurface3D sq = square();
    // Two triangles have six sides; the shared one is drawn once, leaving five.
    EXPECT_EQ(Wireframe(sq).NumberOfLoops(), 5);
    EXPECT_EQ(SurfaceEdge(sq).NumberOfLoops(), 1);
    // Entries are numbered 3 · triangle + side, so the value 3 means triangle 1, side 0, and entry
    // 3 points back to 1.
    EXPECT_EQ(NextTriangleInformation(sq)(1), 3);  // side 1 of triangle 0 (1→2) meets side 0 of triangle 1
    EXPECT_EQ(NextTriangleInformation(sq)(3), 1);

    const VQSurface3D sphere = CreateSphere(_DoublePoint3D{0, 0, 0}, 1, 400);
    EXPECT_NEAR(Volume(sphere), 4 * std::numbers::pi / 3, 1e-3);
    EXPECT_NEAR(Area(sphere), 4 * std::numbers::pi, 1e-3);
    EXPECT_EQ(Area(VQSurface3D()), 0);
    EXPECT_EQ(Volume(VQSurface3D()), 0);
}

TEST_F(Surface3DAlgorithmsTest, CropWorkedExample) {
    // Only corner 0, at x = -1, lies outside the box. Both of its edges reach x = 0 after 1/1.5 =
    // 2/3 of their length, so y is 0.5 - 0.3·2/3 = 0.3 on edge 0–1 and 0.7 on edge 0–2. Corners 1
    // and 2 become points 0 and 1, the cuts become 2 and 3, and the remaining quadrilateral is
    // split into two triangles.
    const VQSurface3D s(triangles({0, 1, 2}), points({{-1, 0.5f, 0.5f}, {0.5f, 0.2f, 0.5f}, {0.5f, 0.8f, 0.5f}}),
                        ArrayOf<_Vector3D>());
    const VQSurfaceCrop_Struct r = CropSurfaceStructure(s, CreateBox3D(0, 1, 0, 1, 0, 1));
    const VQSurface3D& out = r.surface;
    ASSERT_EQ(out.NumberOfPoints(), 4);
    EXPECT_FLOAT_EQ(out.Points()(2).y, 0.3f);
    EXPECT_FLOAT_EQ(out.Points()(3).y, 0.7f);
    // Compared exactly: a cut point has to lie on the box face itself, not a rounding error beside
    // it.
    EXPECT_EQ(out.Points()(2).x, 0);
    const int expected[6] = {0, 3, 2, 0, 1, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out.Triangles()(i), expected[i]);
    EXPECT_EQ(r.keptOrigin(0), 1);
    EXPECT_EQ(r.keptOrigin(1), 2);
    EXPECT_EQ(r.newOrigin.Length(), 2);
    // Record 0 on edge 0–1, record 1 on edge 0–2.
    EXPECT_EQ(r.cutEdges(0), 0);
    EXPECT_EQ(r.cutEdges(1), 1);
    EXPECT_EQ(r.cutEdges(2), 0);
    EXPECT_EQ(r.cutEdges(3), 2);
    // The fraction runs from the first point of the record to the second, here from point 0 to
    // point 1.
    EXPECT_NEAR(r.cutFractions(0), 2.0 / 3, 1e-6);
}

TEST_F(Surface3DAlgorithmsTest, CropSharesCutPointsAndHandlesEmptyResults) {
    const VQSurface3D sq = square();
    const VQSurfaceCrop_Struct half = CropSurfaceStructure(sq, CreateBox3D(0, 0.5, -1, 2, -1, 1));
    // The shared edge 1–2 is cut once: points 0 and 2 kept, cuts on 0–1, 1–2 and 2–3.
    EXPECT_EQ(half.surface.NumberOfPoints(), 5);
    EXPECT_NEAR(Area(half.surface), 0.5, 1e-6);
    const VQSurface3D whole = Crop(sq, CreateBox3D(-1, 2, -1, 2, -1, 1));
    // A surface wholly inside the box comes back as it is, serial number included. A box that
    // misses the surface, or one with its x limits reversed, gives an empty surface.
    EXPECT_EQ(whole.SerialNumber(), sq.SerialNumber());
    EXPECT_TRUE(Crop(sq, CreateBox3D(5, 6, 5, 6, 5, 6)).IsEmpty());
    EXPECT_TRUE(Crop(sq, CreateBox3D(1, 0, 0, 1, -1, 1)).IsEmpty());
    const VQSurface3D sphere = CreateSphere(_Point3D{0, 0, 0}, 1, 40);
    // A plane between two rings, so no corner lies on it.
    const VQSurface3D cap = Crop(sphere, CreateBox3D(-2, 2, -2, 2, 0.02, 2));
    // A spherical cap of height h has area 2πrh, here with h = 1 - 0.02. The tolerance leaves room
    // for the flat triangles, and the single edge loop is the circle left by the cut.
    EXPECT_NEAR(Area(cap), 2 * std::numbers::pi * 0.98, 0.02);
    EXPECT_EQ(SurfaceEdge(cap).NumberOfLoops(), 1);
}

TEST_F(Surface3DAlgorithmsTest, PlaneCutsOfTheUnitCube) {
    auto cube = VQContainerSurface3D::createBox(CreateBox3D(0, 1, 0, 1, 0, 1));
    const VQSurface3D s = cube->surface3D();
    // The cube has four points of its own for each face, so neighbouring faces share no point
    // numbers. The pieces cut from the side faces must nevertheless join into one closed loop.
    const Path3D up = PlaneIntersection(s, _Point3D{0.5f, 0.5f, 0.5f}, _Vector3D{0, 0, 1});
    ASSERT_EQ(up.NumberOfLoops(), 1);
    EXPECT_TRUE(up.IsClosed());
    // Counter-clockwise seen from +z: the signed area of the loop is positive.
    auto signedArea = [](const Path3D& p) {
        double a = 0;
        for (long k = 1; k + 1 < p.ConnectionsLength(); ++k) {
            const _Point3D u = p.Points()(p.Connections()(k)), v = p.Points()(p.Connections()(k + 1));
            a += 0.5 * (u.x * v.y - v.x * u.y);
        }
        return a;
    };
    EXPECT_NEAR(signedArea(up), 1, 1e-6);
    // Reversing the normal reverses the direction of the loop, so the same square now has area -1.
    const Path3D down = PlaneIntersection(s, _Point3D{0.5f, 0.5f, 0.5f}, _Vector3D{0, 0, -1});
    EXPECT_NEAR(signedArea(down), -1, 1e-6);
    EXPECT_TRUE(PlaneIntersection(s, _Point3D{0, 0, 0}, _Vector3D{0, 0, 0}).IsEmpty());
    // An axis number above 2 is accepted. The cut has perimeter 4 along any axis of the cube, so
    // this does not tell which axis was used.
    const Path2D flat = CoordinatePlaneIntersection(s, 7, 0.25);
    EXPECT_NEAR(flat.Length(), 4, 1e-9);
    EXPECT_EQ(CoordinatePlaneIntersection(s, 1, 0.25).NumberOfLoops(), 1);
}

TEST_F(Surface3DAlgorithmsTest, CombinePortionCleaningAndTransforms) {
    const VQSurface3D a = square();
    const VQSurface3D b = Combine(a, CreateSphere(_Point3D{5, 5, 5}, 1, 3));
    EXPECT_EQ(b.NumberOfPoints(), 12);
    // The corners of the second surface are shifted by the four points of the first. Entry 6 is
    // the first corner of the sphere's first triangle, its point 1.
    EXPECT_EQ(b.Triangles()(6), 4 + 1);
    MutableIntArray index(1, 1, 1);
    // Triangle indices start at 0: index 1 picks the second of two triangles and keeps just the
    // three points it uses, while index 2 is already out of range.
    index.Pointer()[0] = 1;
    EXPECT_EQ(PortionOfTriangles(a, index).NumberOfPoints(), 3);
    index.Pointer()[0] = 2;
    EXPECT_TRUE(PortionOfTriangles(a, index).IsEmpty());
    expectMessages({"PortionOfTriangles: Illegal index."});

    const VQSurface3D withNaN(triangles({0, 1, 2, 1, 3, 2}), points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {NAN, 1, 0}}),
                              ArrayOf<_Vector3D>());
    // Dropping point 3 also drops the triangle 1,3,2 that uses it. A surface without such points
    // is returned unchanged, with its serial number.
    const VQSurface3D clean = RemoveNonFinitePoints(withNaN);
    EXPECT_EQ(clean.NumberOfPoints(), 3);
    EXPECT_EQ(clean.NumberOfTriangles(), 1);
    EXPECT_EQ(RemoveNonFinitePoints(a).SerialNumber(), a.SerialNumber());

    // The points lie in z = 0 and do not move, but a mirroring transform must also reverse the
    // corner order. Otherwise the winding would still say +z while the normals say -z.
    const VQSurface3D mirrored = Transform(a, ScaleTransform3D(1, 1, -1));
    EXPECT_EQ(mirrored.Triangles()(0), 1);
    EXPECT_FLOAT_EQ(mirrored.Normals()(0).z, -1);
    // Unequal scaling changes the length of normals, so they have to be brought back to unit
    // length.
    const VQSurface3D stretched = Transform(CreateSphere(_Point3D{0, 0, 0}, 1, 8), ScaleTransform3D(1, 1, 3));
    for (long i = 0; i < stretched.Normals().Length(); ++i) {
        const _Vector3D n = stretched.Normals()(i);
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-5);
    }
    const VQSurface3D flipped = ScaleAndShift(a, _Point3D{0, 0, 0}, -1, 1, 1);
    // Unlike Transform, ScaleAndShift keeps the triangle array even for a negative factor, so the
    // corner order stays as it was.
    EXPECT_TRUE(flipped.Triangles().SharesStorageWith(a.Triangles()));
}

}  // namespace
