#pragma once
// The affine transform of space, p -> A·p + t: fifteen doubles, the 3 x 4
// matrix [A | t] row by row and three further numbers that every builder
// sets to 0 and that the identity and orthogonality tests require to be 0.
// Single-precision points are widened, mapped in double precision and
// rounded to float once per coordinate.
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/PointRecords.h"

class QXTransform3D;

struct Transform3D {
    double a[15];
    // The determinant of the 3 x 3 part.
    double Determinant() const;
};

Transform3D CreateIdentityTransform3D();
// a00, a01, a02, t0, a10, a11, a12, t1, a20, a21, a22, t2.
Transform3D CreateTransform3D(double a00, double a01, double a02, double t0, double a10, double a11, double a12,
                              double t1, double a20, double a21, double a22, double t2);
Transform3D ShiftTransform3D(double x, double y, double z);
Transform3D ScaleTransform3D(double s);
Transform3D ScaleTransform3D(double sx, double sy, double sz);
// Stretches by |(x, y, z)| along that direction, leaving the perpendicular plane
// unchanged; the identity for the zero vector.
Transform3D ScaleInDirectionTransform3D(double x, double y, double z);
// About coordinate axis 0, 1 or (any other number) 2. Axes 0 and 2 turn
// right-handed; axis 1 turns x toward +z for a positive angle.
Transform3D RotateTransform3D(double angle, int axis);
// The right-handed rotation about an axis through the origin; the identity for a zero axis.
Transform3D RotateAround(_Vector3D axis, double angle);
// The rigid map that moves the origin to `from` and the z axis onto the
// direction toward `to` (no scaling); the identity when the points are equal.
Transform3D TransformBetweenDirections(_Point3D from, _Point3D to);

bool Transform3DIsIdentity(const Transform3D& T);
// A orthogonal within 1e-15 (cross products) and 1e-14 (lengths); reflections pass.
bool Transform3DIsOrthagonal(const Transform3D& T);
double Determinant(const Transform3D& T);

// (T1 * T2)(p) = T1(T2(p)).
Transform3D operator*(const Transform3D& T1, const Transform3D& T2);
Transform3D CombineTransform3D(const Transform3D& T1, const Transform3D& T2);
// By the adjugate; a singular matrix gives non-finite entries.
Transform3D InverseTransform3D(const Transform3D& T);
Transform3D Transpose(const Transform3D& T);

_Point3D Transform3DOnPoint(const Transform3D& T, _Point3D p);
_DoublePoint3D Transform3DOnPoint(const Transform3D& T, _DoublePoint3D p);
_Vector3D Transform3DOnDirection(const Transform3D& T, _Vector3D v);
_Point3D operator*(const Transform3D& T, _Point3D p);
_DoublePoint3D operator*(const Transform3D& T, _DoublePoint3D p);
_Vector3D operator*(const Transform3D& T, _Vector3D v);

ArrayOf<_Point3D> TransformArray(const ArrayOf<_Point3D>& points, const Transform3D& T);
ArrayOf<_DoublePoint3D> TransformArray(const ArrayOf<_DoublePoint3D>& points, const Transform3D& T);
ArrayOf<_Point3D> TransformPoints(const Transform3D& T, const ArrayOf<_Point3D>& points);
ArrayOf<_Vector3D> TransformDirections(const Transform3D& T, const ArrayOf<_Vector3D>& directions);
// p·scale + shift per coordinate; shares the input when nothing changes.
ArrayOf<_Point3D> ShiftScaleArray(const ArrayOf<_Point3D>& points, _Point3D shift, double sx, double sy, double sz);
ArrayOf<_DoublePoint3D> ShiftScaleArray(const ArrayOf<_DoublePoint3D>& points, _DoublePoint3D shift, double sx,
                                        double sy, double sz);

Transform3D ConvertToVQ(const QXTransform3D& T);
QXTransform3D ConvertToQX(const Transform3D& T);
