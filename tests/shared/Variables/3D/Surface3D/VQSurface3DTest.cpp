/*
 * Tests the surface type itself: what its constructors accept, how normals are derived, and what
 * inversion and equality mean. Refused input leaves an empty surface and a logged message, so both
 * are checked together. The validating constructor turns down the whole triangle array for one bad
 * corner, while ValidTrianglesOnly drops just the triangles concerned and is meant for data read
 * from outside.
 */
#include "shared/Variables/3D/Surface3D/VQSurface3D.h"

#include <cmath>

#include "tests/shared/Variables/3D/Surface3D/SurfaceTestSupport.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace {

using namespace surface_test;

class VQSurface3DTest : public plane_test::PlaneTest {};

TEST_F(VQSurface3DTest, ValidatingConstructorRefusesBadTriangles) {
    const ArrayOf<_Point3D> p = points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    struct Case {
        IntArray t;
        const char* message;
    } cases[] = {
        {MutableIntArray(4, 1, 1), "Surface(Triangles,Points) - Invalid size of triangle array."},
        {triangles({0, 1, 3}), "Surface(Triangles,Points) - Triangle array is invalid (offset out of bounds)."},
        {triangles({0, -1, 2}), "Surface(Triangles,Points) - Triangle array is invalid (offset out of bounds)."},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(VQSurface3D(c.t, p, ArrayOf<_Vector3D>()).IsEmpty());
        expectMessages({c.message});
    }
    EXPECT_TRUE(VQSurface3D(triangles({0, 1, 2}), p, ArrayOf<_Vector3D>(2)).IsEmpty());
    expectMessages({"Surface(Triangles,Points) - Have to have one normal per point."});
    // An empty normal array is not an error: the normals are then computed from the triangles. A
    // non-empty one of the wrong length is refused, as above.
    const VQSurface3D s(triangles({0, 1, 2}), p, ArrayOf<_Vector3D>());
    EXPECT_EQ(s.Normals().Length(), 3);
    EXPECT_FLOAT_EQ(s.Normals()(0).z, 1);
}

TEST_F(VQSurface3DTest, CornerArrayMergesSharedCorners) {
    MutableFloatArray corners(9, 3, 1);
    // One triangle per nine values. The third contains a NaN and is dropped whole, including its
    // finite corners, so six corners merge into four points.
    const float v[27] = {0, 0, 0, 1, 0, 0, 0, 1, 0, /**/ 0, 1, 0, 1, 0, 0, 1, 1, 0, /**/ 0, 0, NAN, 1, 1, 1, 2, 2, 2};
    std::copy_n(v, 27, corners.Pointer());
    const VQSurface3D s(corners, 1);
    EXPECT_EQ(s.NumberOfPoints(), 4);
    EXPECT_EQ(s.NumberOfTriangles(), 2);
    // Points come out sorted by (z, y, x): (0,0,0), (1,0,0), (0,1,0), (1,1,0).
    EXPECT_EQ(s.Points()(1).x, 1);
    EXPECT_EQ(s.Points()(2).y, 1);
    // Entry 3 is the second triangle's first corner, (0,1,0), which is point 2 after sorting.
    EXPECT_EQ(s.Triangles()(3), 2);
    EXPECT_EQ(s.Normals().Length(), 4);
    MutableFloatArray allNaN(9, 1, 1);
    allNaN.Fill(NAN);
    EXPECT_TRUE(VQSurface3D(allNaN, 1).IsEmpty());
    expectNoMessage();
    EXPECT_TRUE(VQSurface3D(MutableFloatArray(8, 1, 1), 1).IsEmpty());
    expectMessages({"VQSurface3D(FloatArray) - Need 9 rows."});
}

TEST_F(VQSurface3DTest, NormalsSkipDegenerateAndNonFiniteTriangles) {
    // The second triangle repeats a corner and the third uses the NaN point. Neither may affect a
    // normal: point 0 keeps +z from the first triangle although the third uses it too, and point
    // 3, with no usable triangle, gets zero instead of NaN.
    const VQSurface3D s(triangles({0, 1, 2, 3, 3, 4, 0, 1, 5}),
                        points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 6, 6}, {0, 0, NAN}}),
                        ArrayOf<_Vector3D>());
    EXPECT_TRUE(s.HasNonFinitePoints());
    EXPECT_EQ(s.BoundingBox().zmax, 6);
    EXPECT_FLOAT_EQ(s.Normals()(0).z, 1);
    EXPECT_EQ(s.Normals()(3).x, 0);
    EXPECT_EQ(s.Normals()(3).z, 0);
}

TEST_F(VQSurface3DTest, InvertEqualityAndPointNumbers) {
    const VQSurface3D a = square(), b = square();
    EXPECT_TRUE(a == b);
    const VQSurface3D inverted = Invert(a);
    EXPECT_FLOAT_EQ(inverted.Normals()(0).z, -1);
    // Inversion swaps the first two corners, 0,1,2 becoming 1,0,2, so a second inversion restores
    // the original order.
    EXPECT_EQ(inverted.Triangles()(0), 1);
    EXPECT_TRUE(Invert(inverted) == a);
    VQSurface3D numbered = square();
    MutableIntArray n(4, 1, 1);
    n.Fill(9);
    numbered.SetPointNumbers(n);
    // Point numbers count for == but not for !=. Surfaces that differ only in them make both
    // false, so neither operator can stand in for the negation of the other.
    EXPECT_FALSE(numbered == a);
    EXPECT_FALSE(numbered != a);
    // Four numbers in a row instead of a column are refused: the length is taken along the first
    // dimension.
    MutableIntArray row(1, 4, 1);
    numbered.SetPointNumbers(row);
    expectMessages({"VQSurface3D::SetPointNumbers - Incompatiable length."});
}

TEST_F(VQSurface3DTest, TrianglesFromOutsideAreFilteredBeforeTheUncheckedForm) {
    // With four points the offsets 7 and -3 are invalid. The fourth triangle moves up to second
    // place, which puts its last corner, 3, at entry 5. A list with nothing to drop is returned
    // with its storage shared.
    const IntArray t = triangles({0, 1, 2, 0, 7, 1, -3, 0, 1, 2, 1, 3});
    const IntArray kept = ValidTrianglesOnly(t, 4, "Reading");
    ASSERT_EQ(kept.n(), 2);
    EXPECT_EQ(kept(5), 3);
    expectMessages({"Reading : Skipped 2 triangles whose corners lie outside the point list."});
    EXPECT_TRUE(ValidTrianglesOnly(kept, 4, "Reading").SharesStorageWith(kept));
}

}  // namespace
