/*
 * Tests the 3D transform: its builders, composition, inverse, and application to points,
 * directions and whole arrays. Most expected values are simple enough to work out by hand, and the
 * inverse, determinant and a general rotation are also compared with numpy. Entries are stored row
 * by row, four to a row, with the shift at positions 3, 7 and 11. Points are shifted while
 * directions are not, a difference several tests rely on.
 */
#include "shared/Variables/3D/Transform3D/Transform3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/Variables/3D/QXTransform3D.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void expectNear(_Point3D p, double x, double y, double z, double tolerance = 1e-6) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

// Positions 0 to 11 are the three rows with matrix and shift; 12 to 14 belong to the last row and
// are compared as well.
void expectNearTransform(const Transform3D& A, const Transform3D& B, double tolerance) {
    for (int k = 0; k < 15; ++k) EXPECT_NEAR(A.a[k], B.a[k], tolerance) << "position " << k;
}

TEST(Transform3DTest, BuildersAndApplication) {
    const Transform3D shift = CreateTransform3D(1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(shift.a[k], ShiftTransform3D(5, 6, 7).a[k]);
    expectNear(shift * _Point3D{1, 1, 1}, 6, 7, 8, 0);
    // The shift does not apply to a vector, so it keeps its components.
    const _Vector3D d = shift * _Vector3D{1, 1, 1};
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.z, 1);
    const _DoublePoint3D q = shift * _DoublePoint3D{0.1, 0, 0};
    // Exact equality holds only if the sum is made in double precision; a detour through float
    // would miss 5.1.
    EXPECT_EQ(q.x, 5.1);

    const Transform3D stretch = ScaleInDirectionTransform3D(0, 0, 2);
    expectNear(stretch * _Point3D{0, 0, 1}, 0, 0, 2);
    expectNear(stretch * _Point3D{1, 0, 0}, 1, 0, 0);
    // Along a slanted direction the vector itself is stretched by its length.
    const Transform3D slanted = ScaleInDirectionTransform3D(1, 2, 2);
    // (1,2,2) has length 3 and so becomes (3,6,6). (2,-1,0) is perpendicular to it, 2 - 2 + 0 = 0,
    // and stays where it is. A zero direction gives the identity.
    expectNear(slanted * _Point3D{1, 2, 2}, 3, 6, 6, 1e-5);
    expectNear(slanted * _Point3D{2, -1, 0}, 2, -1, 0, 1e-6);
    EXPECT_TRUE(Transform3DIsIdentity(ScaleInDirectionTransform3D(0, 0, 0)));
}

TEST(Transform3DTest, IdentityAndOrthogonalityTests) {
    EXPECT_TRUE(Transform3DIsIdentity(CreateIdentityTransform3D()));
    struct Case {
        int position;
        double value;
    } spoilers[] = {{2, 1e-20}, {11, 1}, {12, 1e-300}, {14, -1}};
    for (const auto& s : spoilers) {
        Transform3D t = CreateIdentityTransform3D();
        t.a[s.position] = s.value;
        EXPECT_FALSE(Transform3DIsIdentity(t)) << s.position;
    }
    EXPECT_TRUE(Transform3DIsOrthagonal(RotateAround(_Vector3D{1, 2, 3}, 0.7)));
    // A mirroring passes as orthogonal although its determinant is negative, so a caller who needs
    // a pure rotation has to look at the determinant as well.
    EXPECT_TRUE(Transform3DIsOrthagonal(ScaleTransform3D(1, 1, -1)));
    EXPECT_LT(Determinant(ScaleTransform3D(1, 1, -1)), 0);
    EXPECT_FALSE(Transform3DIsOrthagonal(ScaleTransform3D(2)));
    Transform3D extra = RotateTransform3D(0.3, 0);
    // Anything other than zero in the last row rules a transform out, however small.
    extra.a[12] = 1e-300;
    EXPECT_FALSE(Transform3DIsOrthagonal(extra));
    // The shift is not looked at.
    EXPECT_TRUE(Transform3DIsOrthagonal(ShiftTransform3D(1, 2, 3)));
}

TEST(Transform3DTest, RotationsKeepTheirAxisConventions) {
    struct Case {
        int axis;
        _Point3D from;
        double x, y, z;
    } cases[] = {
        {0, {0, 1, 0}, 0, 0, 1},
        {1, {1, 0, 0}, 0, 0, 1},  // axis 1 turns x toward +z
        {2, {1, 0, 0}, 0, 1, 0},
        {7, {1, 0, 0}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        expectNear(RotateTransform3D(kPi / 2, c.axis) * c.from, c.x, c.y, c.z);
    }
    const Transform3D aboutZ = RotateAround(_Vector3D{0, 0, 1}, kPi / 2);
    expectNearTransform(aboutZ, RotateTransform3D(kPi / 2, 2), 1e-15);
    expectNear(aboutZ * _Point3D{1, 0, 0}, 0, 1, 0);
    // Without a direction there is no axis to turn about, and the result is the identity whatever
    // the angle.
    EXPECT_TRUE(Transform3DIsIdentity(RotateAround(_Vector3D{0, 0, 0}, 1)));
    // Right-handed about any axis, through both frame forms: a third of a
    // turn about (1, 1, 1) cycles the coordinate axes; about x it is axis 0.
    expectNear(RotateAround(_Vector3D{1, 1, 1}, 2 * kPi / 3) * _Point3D{1, 0, 0}, 0, 1, 0);
    expectNearTransform(RotateAround(_Vector3D{3, 0, 0}, 0.4), RotateTransform3D(0.4, 0), 1e-15);
    // Axis 1 turns x toward +z, while a right-handed turn about +y would take it to -z. That is
    // why the matching direction here is -y; its length of 2 has no influence.
    expectNearTransform(RotateAround(_Vector3D{0, -2, 0}, 0.4), RotateTransform3D(0.4, 1), 1e-15);
}

TEST(Transform3DTest, InverseCompositionAndTranspose) {
    const Transform3D shiftInverse = InverseTransform3D(ShiftTransform3D(1, 2, 3));
    expectNearTransform(shiftInverse, ShiftTransform3D(-1, -2, -3), 0);
    const Transform3D T = CreateTransform3D(2, 1, 0, 1, 0, 3, 1, -2, 1, 0, 4, 0.5);
    expectNearTransform(T * InverseTransform3D(T), CreateIdentityTransform3D(), 1e-15);
    expectNearTransform(InverseTransform3D(T) * T, CreateIdentityTransform3D(), 1e-15);
    // Composition applies the right operand first.
    const Transform3D ST = CombineTransform3D(ShiftTransform3D(1, 0, 0), ScaleTransform3D(2));
    // Scaling first takes (1,1,1) to (2,2,2), and the shift then gives (3,2,2). The other order
    // would give x = 4.
    expectNear(ST * _Point3D{1, 1, 1}, 3, 2, 2, 0);
    // The determinant is 0 and the inverse comes back with entries that are not finite, so a
    // caller has to check before using it.
    const Transform3D singular = InverseTransform3D(ScaleTransform3D(0));
    EXPECT_FALSE(std::isfinite(singular.a[0]));
    const Transform3D t = Transpose(T);
    // Position 1 of the transpose is position 4 of T, and the reverse. The shift is not carried
    // over: position 3 is 0 although T has 1 there.
    EXPECT_EQ(t.a[1], 0);
    EXPECT_EQ(t.a[4], 1);
    EXPECT_EQ(t.a[3], 0);
    EXPECT_EQ(t.a[8], 0);
    EXPECT_EQ(t.a[2], 1);
}

TEST(Transform3DTest, BetweenTwoPoints) {
    const Transform3D T = TransformBetweenDirections(_Point3D{1, 1, 1}, _Point3D{1, 1, 3});
    // The origin goes to the first point and +z to the direction of the second. Lengths are kept:
    // (0,0,1) lands one unit along, at (1,1,2), although the points are two apart.
    expectNear(T * _Point3D{0, 0, 0}, 1, 1, 1);
    expectNear(T * _Point3D{0, 0, 1}, 1, 1, 2);
    // Coinciding points give the plain identity, without even the shift to the first point.
    EXPECT_TRUE(Transform3DIsIdentity(TransformBetweenDirections(_Point3D{2, 2, 2}, _Point3D{2, 2, 2})));
    // A slanted segment: its unit direction, lengths kept, a rotation.
    const Transform3D S = TransformBetweenDirections(_Point3D{0, 0, 0}, _Point3D{3, 4, 0});
    expectNear(S * _Point3D{0, 0, 1}, 0.6, 0.8, 0);
    const _Vector3D along = S * _Vector3D{0, 0, 1};
    EXPECT_NEAR(along.x, 0.6, 1e-7);
    EXPECT_NEAR(along.y, 0.8, 1e-7);
    EXPECT_TRUE(Transform3DIsOrthagonal(S));
    EXPECT_NEAR(S.Determinant(), 1, 1e-15);
}

TEST(Transform3DTest, PointArraysAndShiftScale) {
    ArrayOf<_Point3D> points(2);
    points.Pointer()[0] = {1, 1, 1};
    points.Pointer()[1] = {0, -1, 2};
    // With no shift and unit factors the same storage is returned, so writing to the result would
    // also change the input. A real change goes into a new array.
    auto same = ShiftScaleArray(points, _Point3D{0, 0, 0}, 1, 1, 1);
    EXPECT_EQ(same.Pointer(), points.Pointer());
    auto moved = ShiftScaleArray(points, _Point3D{1, 0, 0}, 2, 1, 1);
    EXPECT_NE(moved.Pointer(), points.Pointer());
    // The factor is applied before the shift: 1·2 + 1 = 3.
    expectNear(moved.Pointer()[0], 3, 1, 1, 0);
    // A factor of 0 gives NaN for that coordinate instead of collapsing the points onto a plane.
    auto nan = ShiftScaleArray(points, _Point3D{1, 0, 0}, 0, 1, 1);
    EXPECT_TRUE(std::isnan(nan.Pointer()[0].x));

    ArrayOf<_DoublePoint3D> doubles(1);
    doubles.Pointer()[0] = {1, 1, 1};
    EXPECT_EQ(ShiftScaleArray(doubles, _DoublePoint3D{0.5, 0, 0}, 2, 3, 1).Pointer()[0].x, 2.5);

    const Transform3D R = RotateTransform3D(kPi / 2, 2);
    auto mapped = TransformArray(points, R);
    ASSERT_EQ(mapped.Length(), 2);
    // A quarter turn about z takes (x,y) to (-y,x), so (0,-1,2) becomes (1,0,2).
    expectNear(mapped.Pointer()[1], 1, 0, 2);
    auto viaPoints = TransformPoints(R, points);
    EXPECT_EQ(viaPoints.Pointer()[1].x, mapped.Pointer()[1].x);
    ArrayOf<_Vector3D> directions(1);
    directions.Pointer()[0] = {1, 0, 0};
    // The shift in the combined transform must have no effect on directions: (1,0,0) is only
    // turned, to (0,1,0).
    auto turned = TransformDirections(ShiftTransform3D(5, 5, 5) * R, directions);
    EXPECT_NEAR(turned.Pointer()[0].x, 0, 1e-7);
    EXPECT_NEAR(turned.Pointer()[0].y, 1, 1e-7);
    EXPECT_EQ(TransformArray(ArrayOf<_Point3D>(), R).Length(), 0);
}

TEST(Transform3DTest, ConversionWithTheBaseLibrary) {
    const Transform3D T = CreateTransform3D(2, 1, 0, 1, 0, 3, 1, -2, 1, 0, 4, 0.5);
    const Transform3D back = ConvertToVQ(ConvertToQX(T));
    // The conversion there and back must lose nothing, so the twelve entries are compared exactly.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(back.a[k], T.a[k]) << k;
    EXPECT_EQ(back.a[12], 0);
}

// numpy as the judge of the inverse, the determinant and a rotation matrix.
TEST(Transform3DTest, AgreesWithNumpy) {
    const Transform3D T = CreateTransform3D(2, 1, 0.5, 1, -1, 3, 1, -2, 1, 0.25, 4, 0.5);
    const Transform3D I = InverseTransform3D(T);
    const Transform3D R = RotateAround(_Vector3D{1, 2, 3}, 0.7);
    // Builds the rotation independently as cos·I + sin·K + (1 - cos)·uuᵀ, with K the cross-product
    // matrix of the unit axis u. It prints 12 entries of the inverse, the determinant and 9
    // entries of the rotation, and the reads below must follow that order.
    const std::string script =
        "import numpy as np\n"
        "A=np.array([[2,1,0.5,1],[-1,3,1,-2],[1,0.25,4,0.5],[0,0,0,1]],float)\n"
        "Ai=np.linalg.inv(A)\n"
        "u=np.array([1,2,3],float); u/=np.linalg.norm(u); c,s=np.cos(0.7),np.sin(0.7)\n"
        "K=np.array([[0,-u[2],u[1]],[u[2],0,-u[0]],[-u[1],u[0],0]])\n"
        "Rm=np.eye(3)*c+s*K+(1-c)*np.outer(u,u)\n"
        "print(' '.join(repr(float(v)) for v in list(Ai[:3].flatten())+[np.linalg.det(A[:3,:3])]+list(Rm.flatten())))\n";
    auto dir = ambrel_test::freshDir("transform3d-numpy");
    const std::string path = (dir / "check.py").string();
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(script.c_str(), f);
    // The script has to be closed, and so written out, before Python is started on it.
    std::fclose(f);
    auto r = ambrel_test::run("/usr/bin/python3 " + path);
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    in.imbue(std::locale::classic());
    for (int k = 0; k < 12; ++k) {
        double v;
        in >> v;
        EXPECT_NEAR(I.a[k], v, 1e-14) << "inverse position " << k;
    }
    double det;
    in >> det;
    EXPECT_NEAR(T.Determinant(), det, 1e-12);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double v;
            in >> v;
            // numpy prints the rotation as 3 by 3, whereas a transform row has four entries, hence
            // 4 * i + j.
            EXPECT_NEAR(R.a[4 * i + j], v, 1e-15) << i << "," << j;
        }
}

}  // namespace
