#pragma once
// A space affine transform: a 3 x 3 matrix A and a shift t, mapping P to
// A P + t. Entry access shows it as a 4 x 4 matrix whose last row is
// (0, 0, 0, 1). A plain value. Singular matrices are not detected: their
// inverse has infinite or NaN entries.
#include <string>

#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXFloatArray.h"
#include "core/Variables/3D/QXPoint3D.h"

class QXDataStorage;

class QXTransform3D {
public:
    QXTransform3D() = default;  // the identity
    QXTransform3D(double a00, double a01, double a02, double t0, double a10, double a11, double a12, double t1,
                  double a20, double a21, double a22, double t2);

    // Entry (i, j) of the 4 x 4 matrix; indices outside 0..3 are reported and give 0.
    double operator()(int i, int j) const;

    QXPoint3D operator*(const QXPoint3D& p) const;
    // Applies other first, then this.
    QXTransform3D operator*(const QXTransform3D& other) const;

    bool IsOrthogonal() const;
    QXTransform3D Inverse() const;

    // Each makes this the named transform and returns this (angles in radians,
    // right-handed).
    QXTransform3D& RotateAroundX(double angle);
    QXTransform3D& RotateAroundY(double angle);
    QXTransform3D& RotateAroundZ(double angle);
    // A zero, infinite or NaN axis is reported and gives the identity.
    QXTransform3D& RotateAroundVector(const QXVector3D& axis, double angle);
    QXTransform3D& Shift(const QXPoint3D& p);
    QXTransform3D& Scale(double sx, double sy, double sz);
    QXTransform3D& Scale(double s) { return Scale(s, s, s); }
    void pinfo() const;

private:
    double a_[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // Perspective numbers: always 0 here, shown by pinfo when set.
    double p_[3] = {0, 0, 0};
};

bool operator==(const QXTransform3D& a, const QXTransform3D& b);
QXTransform3D Inverse(const QXTransform3D& t);

// Grids with their origin at a point and spacing dx, dy, dz (or h every way).
QXTransform3D TransformIJKtoXYZ(const QXPoint3D& origin, double dx, double dy, double dz);
QXTransform3D TransformIJKtoXYZ(const QXPoint3D& origin, double h);
QXTransform3D TransformXYZtoIJK(const QXPoint3D& origin, double dx, double dy, double dz);
QXTransform3D TransformXYZtoIJK(const QXPoint3D& origin, double h);

// A 3 x n array of points (one a column) mapped to a new 3 x n array; an empty
// array gives an empty one, any other shape is reported and gives one too.
QXMutableDoubleArray TransformPoints(const QXTransform3D& t, const QXDoubleArray& points);
// Computed in double, stored as float.
QXMutableFloatArray TransformPoints(const QXTransform3D& t, const QXFloatArray& points);

// Save form: a 3 x 4 array of the first three rows. An empty entry reads as the
// identity; another shape is reported and does too.
void Write(QXDataStorage& storage, const std::string& name, const QXTransform3D& t);
void Read(const QXDataStorage& storage, const std::string& name, QXTransform3D& t);
void WriteOne(QXDataStorage& storage, const std::string& name, const QXTransform3D& t);
