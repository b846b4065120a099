/*
 * Builds, inverts, combines and applies plane transforms held as plain records of eight doubles,
 * the ninth matrix entry being an implied 1. Points are treated as column vectors, so the matrix
 * stands on the left. Applying a transform first does the affine part and then, only if a
 * perspective term is present, divides by the third homogeneous coordinate. The functions keep no
 * state, and the array versions write into a new array unless there is nothing to change.
 */
#include "shared/Variables/2D/Transform2D/Transform2D.h"

#include <cmath>

_Transform2D CreateIdentityTransform2D() { return _Transform2D{1, 0, 0, 0, 1, 0, 0, 0}; }

_Transform2D CreateTransform2D(double T11, double T12, double S1, double T21, double T22, double S2) {
    return _Transform2D{T11, T12, S1, T21, T22, S2, 0, 0};
}

_Transform2D CreatePerspectiveTransform2D(double T11, double T12, double S1, double T21, double T22, double S2,
                                          double Px, double Py) {
    return _Transform2D{T11, T12, S1, T21, T22, S2, Px, Py};
}

_Transform2D ScaleTransform2D(double s) { return _Transform2D{s, 0, 0, 0, s, 0, 0, 0}; }

_Transform2D ShiftTransform2D(double dx, double dy) { return _Transform2D{1, 0, dx, 0, 1, dy, 0, 0}; }

// With the angle at a quarter turn, the point (1, 0) goes to (0, 1) up to rounding.
_Transform2D RotateTransform2D(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return _Transform2D{c, -s, 0, s, c, 0, 0, 0};
}

// There is no tolerance: a rotation by a full turn in doubles leaves a tiny sine and is not the
// identity here.
bool Transform2DIsIdentity(const _Transform2D& t) {
    return t.T11 == 1 && t.T12 == 0 && t.S1 == 0 && t.T21 == 0 && t.T22 == 1 && t.S2 == 0 && t.Px == 0 && t.Py == 0;
}

bool Transform2DHasPerspective(const _Transform2D& t) { return t.Px != 0 || t.Py != 0; }

_Transform2D InverseTransform2D(const _Transform2D& t) {
    // Determinant of the linear part, the divisor in both branches.
    const double r = t.T11 * t.T22 - t.T21 * t.T12;
    _Transform2D i{};
    if (!Transform2DHasPerspective(t)) {
        i.T11 = t.T22 / r;
        i.T12 = -t.T12 / r;
        i.T21 = -t.T21 / r;
        i.T22 = t.T11 / r;
        // The shift uses the inverted linear part, so those four fields must be set first. Scale 2
        // with shift (3, 4) gives r = 4, linear entries 0.5 and shift (-1.5, -2); the image (5, 6)
        // of (1, 1) then returns to (1, 1).
        i.S1 = -i.T11 * t.S1 - i.T12 * t.S2;
        i.S2 = -i.T21 * t.S1 - i.T22 * t.S2;
        return i;
    }
    // The adjugate divided by the determinant of the linear part, so that
    // the last entry stays 1.
    i.T11 = (t.T22 - t.S2 * t.Py) / r;
    i.T12 = (t.S1 * t.Py - t.T12) / r;
    i.S1 = (t.T12 * t.S2 - t.S1 * t.T22) / r;
    i.T21 = (t.S2 * t.Px - t.T21) / r;
    i.T22 = (t.T11 - t.S1 * t.Px) / r;
    i.S2 = (t.S1 * t.T21 - t.T11 * t.S2) / r;
    // For the identity with Px = 1 this gives Px = -1. The point (1, 0) maps to (0.5, 0), and the
    // inverse divides that by 0.5 to get (1, 0) back.
    i.Px = (t.T21 * t.Py - t.T22 * t.Px) / r;
    i.Py = (t.T12 * t.Px - t.T11 * t.Py) / r;
    return i;
}

_Point2D operator*(const _Transform2D& t, _Point2D p) {
    _Point2D r{t.T11 * p.x + t.T12 * p.y + t.S1, t.T21 * p.x + t.T22 * p.y + t.S2};
    if (Transform2DHasPerspective(t)) {
        // On the line where Px·x + Py·y is -1 the divisor is 0 and the result is infinite or NaN.
        double w = t.Px * p.x + t.Py * p.y + 1;
        r.x /= w;
        r.y /= w;
    }
    return r;
}

_Point2D Transform2DOnPoint(_Point2D p, const _Transform2D& t) { return t * p; }

_Vector2D operator*(const _Transform2D& t, _Vector2D v) {
    _Vector2D r{t.T11 * v.x + t.T12 * v.y, t.T21 * v.x + t.T22 * v.y};
    if (Transform2DHasPerspective(t)) {
        double w = t.Px * v.x + t.Py * v.y + 1;
        r.x /= w;
        r.y /= w;
    }
    return r;
}

// The shift of b passes through the linear part of a, so order matters: scale 2 times shift (1, 0)
// has S1 = 2, while shift (1, 0) times scale 2 has S1 = 1.
_Transform2D operator*(const _Transform2D& a, const _Transform2D& b) {
    return _Transform2D{a.T11 * b.T11 + a.T12 * b.T21,
                        a.T11 * b.T12 + a.T12 * b.T22,
                        a.T11 * b.S1 + a.T12 * b.S2 + a.S1,
                        a.T21 * b.T11 + a.T22 * b.T21,
                        a.T21 * b.T12 + a.T22 * b.T22,
                        a.T21 * b.S1 + a.T22 * b.S2 + a.S2,
                        0,
                        0};
}

_Transform2D CombineTransform2D(const _Transform2D& a, const _Transform2D& b) { return a * b; }

ArrayOf<_Point2D> TransformArray(const ArrayOf<_Point2D>& points, const _Transform2D& t) {
    const long n = points.Length();
    ArrayOf<_Point2D> out(n);
    const _Point2D* p = points.Pointer();
    _Point2D* q = out.Pointer();
    // Perspective is tested once for the whole array, which keeps the test out of the affine loop;
    // both loops follow the same point formula.
    if (Transform2DHasPerspective(t)) {
        for (long i = 0; i < n; ++i) q[i] = t * p[i];
    } else {
        for (long i = 0; i < n; ++i)
            q[i] = _Point2D{t.T11 * p[i].x + t.T12 * p[i].y + t.S1, t.T21 * p[i].x + t.T22 * p[i].y + t.S2};
    }
    return out;
}

ArrayOf<_Point2D> ShiftScaleArray(const ArrayOf<_Point2D>& points, _Point2D shift, double scaleX, double scaleY) {
    if (shift.x == 0 && shift.y == 0 && scaleX == 1 && scaleY == 1) return points;
    const long n = points.Length();
    ArrayOf<_Point2D> out(n);
    const _Point2D* p = points.Pointer();
    _Point2D* q = out.Pointer();
    // Scaling comes before the shift: (3, 4) with scales 2 and shift (1, 0) becomes (7, 8).
    for (long i = 0; i < n; ++i) q[i] = _Point2D{p[i].x * scaleX + shift.x, p[i].y * scaleY + shift.y};
    return out;
}

// Entry (2, 2) is not read, because the record takes it to be 1.
_Transform2D ConvertToVQ(const QXTransform2D& t) {
    return CreatePerspectiveTransform2D(t(0, 0), t(0, 1), t(0, 2), t(1, 0), t(1, 1), t(1, 2), t(2, 0), t(2, 1));
}

QXTransform2D ConvertToQX(const _Transform2D& t) {
    return QXTransform2D(t.T11, t.T12, t.S1, t.T21, t.T22, t.S2, t.Px, t.Py);
}
