#pragma once
// The plane transform record: the rows (T11, T12, S1), (T21, T22, S2),
// (Px, Py, 1) of a 3 x 3 matrix whose last entry is 1. A transform has
// perspective when Px or Py is not 0; points are then divided by
// Px·x + Py·y + 1.
#include "core/Variables/2D/QXTransform2D.h"
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/PointRecords.h"

struct _Transform2D {
    double T11, T12, S1;
    double T21, T22, S2;
    double Px, Py;
};

_Transform2D CreateIdentityTransform2D();
_Transform2D CreateTransform2D(double T11, double T12, double S1, double T21, double T22, double S2);
_Transform2D CreatePerspectiveTransform2D(double T11, double T12, double S1, double T21, double T22, double S2,
                                          double Px, double Py);
_Transform2D ScaleTransform2D(double s);
_Transform2D ShiftTransform2D(double dx, double dy);
// Counter-clockwise (y up) about the origin, the angle in radians.
_Transform2D RotateTransform2D(double angle);

// Exact comparison with the identity.
bool Transform2DIsIdentity(const _Transform2D& t);
// Px or Py not equal to 0 (a NaN counts as not equal).
bool Transform2DHasPerspective(const _Transform2D& t);
// No check for a singular linear part: it gives infinite or NaN fields.
_Transform2D InverseTransform2D(const _Transform2D& t);

_Point2D operator*(const _Transform2D& t, _Point2D p);
_Point2D Transform2DOnPoint(_Point2D p, const _Transform2D& t);
// The linear part only (no shift); divided by Px·x + Py·y + 1 with perspective.
_Vector2D operator*(const _Transform2D& t, _Vector2D v);
// a·b: b first, then a, on the affine parts; the result never has perspective.
_Transform2D operator*(const _Transform2D& a, const _Transform2D& b);
_Transform2D CombineTransform2D(const _Transform2D& a, const _Transform2D& b);

// A new array of the images of all points (perspective included).
ArrayOf<_Point2D> TransformArray(const ArrayOf<_Point2D>& points, const _Transform2D& t);
// (x·scaleX + shift.x, y·scaleY + shift.y); the array itself for shift
// (0, 0) and both scales 1.
ArrayOf<_Point2D> ShiftScaleArray(const ArrayOf<_Point2D>& points, _Point2D shift, double scaleX, double scaleY);

// Between the record and the base library's transform: the matrix entries
// (0,0), (0,1), (0,2), (1,0), (1,1), (1,2), (2,0), (2,1) in order.
_Transform2D ConvertToVQ(const QXTransform2D& t);
QXTransform2D ConvertToQX(const _Transform2D& t);
