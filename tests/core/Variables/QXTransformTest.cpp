/*
 * Exercises the plane and space transforms: entries, composition, inverses, rotations, grid
 * mappings, point arrays, saved forms and printing. Composed and inverted transforms are compared
 * with the identity or with the same steps applied to points one after the other. Misuse does not
 * throw: the call returns a fallback such as zero, the identity or an empty array and reports a
 * message, which the tests compare through TakeErrors. Where None is expected, the calls before it
 * must have stayed silent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Variables/2D/QXTransform2D.h"
#include "core/Variables/3D/QXTransform3D.h"
#include "tests/core/Arrays/QXErrorsFixture.h"
#include "tests/core/DataFile/QXMemoryStorage.h"

using QXTransformTest = QXErrorsTest;
using Strings = std::vector<std::string>;

namespace {

// Covers the bottom row as well, so a leftover perspective entry shows.
void expectNear(const QXTransform2D& a, const QXTransform2D& b, double tolerance, const char* what) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a(i, j), b(i, j), tolerance) << what << " (" << i << "," << j << ")";
}

// The fourth row is not among the twelve numbers a space transform is built from; the entry
// operator supplies it as 0, 0, 0, 1.
void expectNear(const QXTransform3D& a, const QXTransform3D& b, double tolerance, const char* what) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a(i, j), b(i, j), tolerance) << what << " (" << i << "," << j << ")";
}

}  // namespace

TEST_F(QXTransformTest, EntriesAndTheirBounds) {
    // The numbers fill the rows in turn, four to a row, so entry (1, 3) is the eighth.
    const QXTransform3D t(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(t(1, 3), 8);
    EXPECT_EQ(t(3, 3), 1);
    EXPECT_EQ(t(3, 0), 0);
    // The last two numbers are the perspective entries of the bottom row; its corner is fixed at
    // 1.
    const QXTransform2D p(1, 2, 3, 4, 5, 6, 0.5, 0.25);
    EXPECT_EQ(p(2, 0), 0.5);
    EXPECT_EQ(p(2, 2), 1);
    EXPECT_EQ(TakeErrors(), None());
    // Row 4 is past the end in space, and column 3 already is in the plane. A bad index reads as 0
    // and leaves one message.
    EXPECT_EQ(t(4, 0), 0);
    EXPECT_EQ(p(0, 3), 0);
    EXPECT_EQ(t(-1, 0), 0);
    EXPECT_EQ(TakeErrors(), (Strings(3, "QXTransform::operator(i,j): Index out of bounds")));
}

TEST_F(QXTransformTest, PlaneTransformsComposedWithTheirInverses) {
    const struct {
        const char* name;
        QXTransform2D t;
    } cases[] = {
        {"identity", QXTransform2D()},
        {"affine", QXTransform2D(2, -1, 3, 0.5, 4, -7)},
        {"rotation", QXTransform2D(std::cos(0.7), -std::sin(0.7), 1, std::sin(0.7), std::cos(0.7), 2)},
        {"perspective", QXTransform2D(1.5, 0.2, -1, 0.3, 0.8, 2, 0.01, -0.02)},
    };
    const QXPoint2D points[] = {{0, 0}, {1, 2}, {-3.5, 4}, {10, -6}};
    for (const auto& c : cases) {
        const QXTransform2D inverse = Inverse(c.t);
        // Zero tolerance asks for exactly 1. A perspective matrix maps points the same way after
        // scaling by a common factor, so the inverse has to be brought back to the fixed corner.
        EXPECT_NEAR(inverse(2, 2), 1, 0) << c.name;
        for (const QXPoint2D& p : points) {
            // Applying a perspective transform divides by the bottom row's value. At (-3.5, 4)
            // that is 1 - 0.035 - 0.08 = 0.885, and the other points also stay well away from 0.
            const QXPoint2D back = inverse * (c.t * p);
            EXPECT_NEAR(back.x, p.x, 1e-12) << c.name;
            EXPECT_NEAR(back.y, p.y, 1e-12) << c.name;
        }
        // Without perspective on both sides the products are exact identities.
        if (!c.t.HasPerspective()) {
            // The inverse of a perspective transform has perspective too, and a product of two
            // such transforms is refused with an error, which would break the check for None
            // below.
            expectNear(c.t * inverse, QXTransform2D(), 1e-14, c.name);
            expectNear(inverse * c.t, QXTransform2D(), 1e-14, c.name);
        }
    }
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXTransformTest, PlaneCompositionAppliesTheRightOperandFirst) {
    const QXTransform2D affine(2, 1, 3, -1, 1, 0.5);
    const QXTransform2D perspective(1, 0.5, 2, 0.1, 1.2, -1, 0.02, 0.03);
    const QXPoint2D p{1.5, -2};
    for (const auto& [first, second] : {std::pair{affine, perspective}, std::pair{perspective, affine},
                                        std::pair{affine, QXTransform2D(0, 1, 0, -1, 0, 4)}}) {
        const QXTransform2D both = second * first;
        // The raw product need not have this corner: perspective * affine gives 0.02 * 3 + 0.03 *
        // 0.5 + 1 = 1.075, so the entries must be divided by it.
        EXPECT_EQ(both(2, 2), 1);
        const QXPoint2D a = both * p, b = second * (first * p);
        EXPECT_NEAR(a.x, b.x, 1e-12);
        EXPECT_NEAR(a.y, b.y, 1e-12);
    }
    EXPECT_FALSE((affine * affine).HasPerspective());
    EXPECT_EQ(TakeErrors(), None());
    // The refused product comes back as the identity, so only the message tells it from a real
    // result.
    EXPECT_EQ(perspective * perspective, QXTransform2D());
    EXPECT_EQ(TakeErrors(), (Strings{"Transform2D*Transform2D: Not possible when both have perspective"}));

    // Vectors are mapped as points: the shift is added.
    const QXVector2D v = QXTransform2D().Shift(QXPoint2D{1, 2}) * QXVector2D{3, 4};
    EXPECT_EQ(v.x, 4);
    EXPECT_EQ(v.y, 6);
}

TEST_F(QXTransformTest, SpaceTransformsComposedWithTheirInverses) {
    QXTransform3D rx, ry, axis, shift, scale;
    rx.RotateAroundX(0.4);
    ry.RotateAroundY(-1.1);
    axis.RotateAroundVector(QXVector3D{1, -2, 0.5}, 2.3);
    shift.Shift(QXPoint3D{1, -2, 3});
    // The factors multiply to -4, so the inverse is also tried on a transform that mirrors space.
    scale.Scale(2, 0.5, -4);
    const struct {
        const char* name;
        QXTransform3D t;
    } cases[] = {
        {"rotation x", rx},
        {"rotation y", ry},
        {"axis", axis},
        {"everything", shift * scale * axis * rx},
        {"general", QXTransform3D(1, 2, 0, 4, -1, 3, 2, 0, 0.5, 0, 1, -2)},
    };
    // The general case has determinant 7 and rows that are not perpendicular, so transposing the
    // rotation part instead of inverting it would fail. Both orders are checked.
    for (const auto& c : cases) {
        expectNear(c.t * Inverse(c.t), QXTransform3D(), 1e-13, c.name);
        expectNear(Inverse(c.t) * c.t, QXTransform3D(), 1e-13, c.name);
    }
    // Composition applies the right operand first.
    const QXPoint3D p{0.5, 1, -2};
    const QXPoint3D a = (shift * scale) * p, b = shift * (scale * p);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.z, b.z);
    // Scaling first gives 0.5 * 2 + 1 = 2; shifting first would give (0.5 + 1) * 2 = 3.
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXTransformTest, SingularMatricesGiveNonFiniteInversesWithoutFailing) {
    const QXTransform3D flat = QXTransform3D().Scale(1, 1, 0);
    const QXTransform3D inverse = flat.Inverse();
    // It is enough that one of the three entries is infinite or NaN; which one is left open.
    EXPECT_FALSE(std::isfinite(inverse(2, 2)) && std::isfinite(inverse(0, 0)) && std::isfinite(inverse(0, 3)));
    // The second row is twice the first, so the determinant 1 * 4 - 2 * 2 is 0.
    const QXTransform2D line(1, 2, 0, 2, 4, 0);
    EXPECT_FALSE(std::isfinite(line.Inverse()(0, 0)));
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXTransformTest, Rotations) {
    QXTransform3D aroundZ, aroundAxis;
    aroundZ.RotateAroundZ(0.3);
    // An axis of length 2 must give the same turn as a unit one, so its length may not leak into
    // the matrix.
    aroundAxis.RotateAroundVector(QXVector3D{0, 0, 2}, 0.3);
    expectNear(aroundAxis, aroundZ, 1e-15, "axis along z");
    EXPECT_TRUE(aroundZ.IsOrthogonal());
    // A uniform scale keeps right angles but not lengths, so it does not count as orthogonal. The
    // shift of 5 in the next case does not matter, while a single perspective entry in the last
    // one does.
    EXPECT_FALSE(QXTransform3D().Scale(2).IsOrthogonal());
    EXPECT_TRUE(QXTransform2D(std::cos(1.0), -std::sin(1.0), 5, std::sin(1.0), std::cos(1.0), 0).IsOrthogonal());
    EXPECT_FALSE(QXTransform2D(1, 0, 0, 0, 1, 0, 0.1, 0).IsOrthogonal());
    // A quarter turn about z takes x to y (right-handed).
    const QXPoint3D turned = QXTransform3D().RotateAroundZ(M_PI / 2) * QXPoint3D{1, 0, 0};
    EXPECT_NEAR(turned.y, 1, 1e-15);

    // The angle 0 gives the identity silently; a bad axis is reported.
    EXPECT_EQ(QXTransform3D(aroundZ).RotateAroundVector(QXVector3D{1, 1, 1}, 0), QXTransform3D());
    EXPECT_EQ(TakeErrors(), None());
    // The copy starts as a turn about z, yet the result is the identity: the call replaces the
    // transform instead of adding to it, even when the axis is rejected. A zero, an infinite and a
    // NaN axis leave one message apiece.
    for (const QXVector3D bad : {QXVector3D{0, 0, 0}, QXVector3D{INFINITY, 0, 0}, QXVector3D{NAN, 1, 1}})
        EXPECT_EQ(QXTransform3D(aroundZ).RotateAroundVector(bad, 1), QXTransform3D());
    EXPECT_EQ(TakeErrors(), (Strings(3, "QXTransform3D::RotateAroundVector: Invalid vector")));
}

TEST_F(QXTransformTest, GridTransforms) {
    const QXPoint2D origin{1.5, -2};
    const double dx = 0.25, dy = 4;
    // Two steps in x and three in y from the origin give (2, 10), which must map back to the grid
    // position (2, 3).
    const QXPoint2D p{origin.x + 2 * dx, origin.y + 3 * dy};
    // Both functions must give the same mapping.
    for (const QXTransform2D& t : {TransformXYtoIJ(origin, dx, dy), TransformFromGridToCoordinate(origin, dx, dy)}) {
        const QXPoint2D ij = t * p;
        EXPECT_DOUBLE_EQ(ij.x, 2);
        EXPECT_DOUBLE_EQ(ij.y, 3);
    }
    const QXPoint2D xy = TransformIJtoXY(origin, dx, dy) * QXPoint2D{2, 3};
    EXPECT_EQ(xy.x, p.x);
    EXPECT_EQ(xy.y, p.y);
    // With one spacing, it serves both axes.
    expectNear(TransformIJtoXY(origin, 0.5) * TransformXYtoIJ(origin, 0.5), QXTransform2D(), 1e-15, "h");

    const QXPoint3D o3{1, 2, 3};
    // The spacing divides the distance from the origin: (2 - 1) / 0.5, (6 - 2) / 2 and (11 - 3) /
    // 4 all give 2.
    const QXPoint3D ijk = TransformXYZtoIJK(o3, 0.5, 2, 4) * QXPoint3D{2, 6, 11};
    EXPECT_EQ(ijk.x, 2);
    EXPECT_EQ(ijk.y, 2);
    EXPECT_EQ(ijk.z, 2);
    expectNear(TransformIJKtoXYZ(o3, 0.5) * TransformXYZtoIJK(o3, 0.5), QXTransform3D(), 1e-15, "h");
}

TEST_F(QXTransformTest, PointArrays) {
    QXMutableDoubleArray plane(2, 2);
    // Each column is a point and the rows are its coordinates, so these are (1, 2) and (-1, 0).
    plane(0, 0) = 1, plane(1, 0) = 2, plane(0, 1) = -1, plane(1, 1) = 0;
    const QXTransform2D perspective(1, 0, 1, 0, 1, 0, 0.5, 0);
    const QXMutableDoubleArray mapped = TransformPoints(perspective, plane);
    ASSERT_EQ(mapped.m(), 2);
    ASSERT_EQ(mapped.n(), 2);
    EXPECT_DOUBLE_EQ(mapped(0, 0), 2 / 1.5);  // (1 + 1) / (0.5 + 1)
    EXPECT_DOUBLE_EQ(mapped(1, 0), 2 / 1.5);
    EXPECT_DOUBLE_EQ(mapped(0, 1), 0);

    QXMutableFloatArray space(3, 2);
    // The shift is 1 along every axis, so each entry must grow by 1 whatever its row.
    for (int i = 0; i < 6; ++i) space(i) = float(i);
    const QXMutableFloatArray moved = TransformPoints(QXTransform3D().Shift(QXPoint3D{1, 1, 1}), space);
    ASSERT_EQ(moved.Length(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(moved(i), float(i + 1));
    QXMutableDoubleArray spaceD(3, 1);
    spaceD(0) = 1;
    EXPECT_EQ(TransformPoints(QXTransform3D().Scale(3), spaceD)(0), 3);

    // An empty array is valid input and gives an empty result without a message.
    EXPECT_TRUE(TransformPoints(perspective, QXDoubleArray()).IsEmpty());
    EXPECT_EQ(TakeErrors(), None());
    // Space points need three rows and plane points two. The float array has three rows but is
    // still refused for its third dimension of 2.
    EXPECT_TRUE(TransformPoints(QXTransform3D(), QXDoubleArray(2, 5)).IsEmpty());
    EXPECT_TRUE(TransformPoints(QXTransform3D(), QXFloatArray(3, 5, 2)).IsEmpty());
    EXPECT_TRUE(TransformPoints(perspective, QXDoubleArray(3, 5)).IsEmpty());
    EXPECT_EQ(TakeErrors(), (Strings{"TransformPoints(Transform3D,DoubleArray: Invalid array size",
                                     "TransformPoints(Transform3D,FloatArray: Invalid array size",
                                     "TransformPoints(Transform2D,DoubleArray: Invalid array size"}));
}

TEST_F(QXTransformTest, SaveForms) {
    QXMemoryStorage s;
    const QXTransform2D affine(1, 2, 3, 4, 5, 6), perspective(1, 2, 3, 4, 5, 6, 0.5, 0.25);
    QXTransform3D space;
    space.RotateAroundVector(QXVector3D{1, 2, 3}, 0.5);
    space = QXTransform3D().Shift(QXPoint3D{1, 2, 3}) * space;
    WriteOne(s, "a", affine);
    Write(s, "p", perspective);
    WriteOne(s, "s", space);
    // The shape tells the forms apart: 2 by 3 without perspective, 3 by 3 with it, and 3 by 4 in
    // space, where the fixed bottom row is left out.
    EXPECT_EQ(s.ReadDoubleArray("a").m(), 2);
    EXPECT_EQ(s.ReadDoubleArray("a").n(), 3);
    EXPECT_EQ(s.ReadDoubleArray("p").m(), 3);
    EXPECT_EQ(s.ReadDoubleArray("s").m(), 3);
    EXPECT_EQ(s.ReadDoubleArray("s").n(), 4);
    EXPECT_EQ(s.ReadDoubleArray("a")(0, 2), 3);  // entry (i, j) in row i, column j
    // WriteOne also records the kind, under the name with Seq_ in front.
    EXPECT_EQ(s.ReadString("Seq_a"), "2D Transform");
    EXPECT_EQ(s.ReadString("Seq_s"), "3D Transform");
    QXTransform2D a2, p2;
    QXTransform3D s3;
    Read(s, "a", a2);
    Read(s, "p", p2);
    Read(s, "s", s3);
    EXPECT_EQ(a2, affine);
    EXPECT_EQ(p2, perspective);
    EXPECT_EQ(s3, space);
    // Both targets still hold the transforms just read, so the checks prove that a missing name
    // resets them to the identity. Unlike a wrong size, it is not reported.
    Read(s, "missing", a2);
    Read(s, "missing", s3);
    EXPECT_EQ(a2, QXTransform2D());
    EXPECT_EQ(s3, QXTransform3D());
    EXPECT_EQ(TakeErrors(), None());

    // Four rows by three columns is the space form turned on its side, and it fits neither plane
    // form, so both readers must refuse it.
    s.Store(QXDoubleArray(4, 3), "bad");
    Read(s, "bad", p2);
    Read(s, "bad", s3);
    EXPECT_EQ(p2, QXTransform2D());
    EXPECT_EQ(s3, QXTransform3D());
    EXPECT_EQ(TakeErrors(), (Strings{"ReadFromArray(Transform2D): Invalid size for array.",
                                     "ReadFromArray(Transform3D): Invalid size for array."}));
}

TEST_F(QXTransformTest, DebugPrints) {
    // A nonzero perspective entry brings the third row into the output; the space form below
    // prints three rows without the fixed fourth.
    EXPECT_EQ(StderrOf([] { QXTransform2D(1, 2, 3, 4, 5, 6, 0.5, 0).pinfo(); }), "1, 2, 3\n4, 5, 6\n0.5, 0, 1\n");
    EXPECT_EQ(StderrOf([] { QXTransform3D().Scale(2).pinfo(); }), "2, 0, 0, 0\n0, 2, 0, 0\n0, 0, 2, 0\n");
}
