#pragma once
// A plane projective transform: the 3 x 3 matrix
//   a00 a01 t0
//   a10 a11 t1
//   p0  p1  1
// mapping (x, y) to ((a00 x + a01 y + t0) / w, (a10 x + a11 y + t1) / w) with
// w = p0 x + p1 y + 1. It has perspective when p0 or p1 is not 0. A plain value.
// Singular matrices are not detected: their inverse has infinite or NaN entries.
#include <string>

#include "core/Arrays/QXDoubleArray.h"
#include "core/Variables/2D/QXPoint2D.h"

class QXDataStorage;

class QXTransform2D {
public:
    QXTransform2D() = default;  // the identity
    QXTransform2D(double a00, double a01, double t0, double a10, double a11, double t1)
        : a00_(a00), a01_(a01), t0_(t0), a10_(a10), a11_(a11), t1_(t1) {}
    QXTransform2D(double a00, double a01, double t0, double a10, double a11, double t1, double p0, double p1)
        : a00_(a00), a01_(a01), t0_(t0), a10_(a10), a11_(a11), t1_(t1), p0_(p0), p1_(p1) {}

    // Entries (0,0) = sx and (1,1) = sy; every other stored entry 0.
    static QXTransform2D Scale(double sx, double sy) { return QXTransform2D(sx, 0, 0, 0, sy, 0, 0, 0); }

    // Entry (i, j) of the 3 x 3 matrix; other indices are reported and give 0.
    double operator()(int i, int j) const;
    bool HasPerspective() const { return p0_ != 0 || p1_ != 0; }

    QXPoint2D operator*(const QXPoint2D& p) const;
    // Mapped exactly as a point: the shift is added to vectors too.
    QXVector2D operator*(const QXVector2D& v) const;
    // Applies other first, then this. Two transforms with perspective cannot
    // be composed in this form: reported, the identity.
    QXTransform2D operator*(const QXTransform2D& other) const;

    bool IsOrthogonal() const;
    QXTransform2D Inverse() const;
    // Makes this the shift by the point; returns this.
    QXTransform2D& Shift(const QXPoint2D& p);
    void pinfo() const;

private:
    double a00_ = 1, a01_ = 0, t0_ = 0;
    double a10_ = 0, a11_ = 1, t1_ = 0;
    double p0_ = 0, p1_ = 0;
};

bool operator==(const QXTransform2D& a, const QXTransform2D& b);
QXTransform2D Inverse(const QXTransform2D& t);

// Grids with their origin at a point and spacing dx, dy (or h both ways).
QXTransform2D TransformIJtoXY(const QXPoint2D& origin, double dx, double dy);
QXTransform2D TransformIJtoXY(const QXPoint2D& origin, double h);
QXTransform2D TransformXYtoIJ(const QXPoint2D& origin, double dx, double dy);
QXTransform2D TransformXYtoIJ(const QXPoint2D& origin, double h);
// The same transform as TransformXYtoIJ(origin, dx, dy).
QXTransform2D TransformFromGridToCoordinate(const QXPoint2D& origin, double dx, double dy);

// A 2 x n array of points (one a column) mapped to a new 2 x n array; an empty
// array gives an empty one, any other shape is reported and gives one too.
QXMutableDoubleArray TransformPoints(const QXTransform2D& t, const QXDoubleArray& points);

// Save form: a 2 x 3 array without perspective, the full 3 x 3 with it. An
// empty entry reads as the identity; another shape is reported and does too.
void Write(QXDataStorage& storage, const std::string& name, const QXTransform2D& t);
void Read(const QXDataStorage& storage, const std::string& name, QXTransform2D& t);
void WriteOne(QXDataStorage& storage, const std::string& name, const QXTransform2D& t);
