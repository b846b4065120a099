/*
 * Affine maps are built from matrix entries or direction frames, composed as matrices and applied
 * to single values or whole arrays. Rotation about a free axis is a conjugation: a frame carries z
 * onto the axis, a turn about z is made, and the inverse frame leads back. Points and directions
 * run through one mapping helper that differs only in whether the shift is added, and the array
 * forms apply those same operators element by element into a new array. Builders, products and
 * inverses return new values, so an argument may also be the target of the assignment.
 */
#include "shared/Variables/3D/Transform3D/Transform3D.h"

#include <cmath>

#include "core/Variables/3D/QXTransform3D.h"

namespace {

// Entry (i, j) of A for j < 3, or t_i for j = 3.
inline double& at(Transform3D& T, int i, int j) { return T.a[4 * i + j]; }
// The entry is computed as 4 * i + j, so j = 3 reaches the shift of row i: (1, 3) is a[7]. The
// three numbers after a[11] cannot be reached with i below 3.
inline double at(const Transform3D& T, int i, int j) { return T.a[4 * i + j]; }

// The empty braces clear all fifteen doubles. Callers fill at most the first twelve, so the last
// three stay 0, which the identity and orthogonality tests insist on.
Transform3D zero() {
    Transform3D T{};
    return T;
}

// The matrix whose columns are c0, c1, c2, no shift.
Transform3D fromColumns(const double c0[3], const double c1[3], const double c2[3]) {
    Transform3D T = zero();
    for (int i = 0; i < 3; ++i) {
        at(T, i, 0) = c0[i];
        at(T, i, 1) = c1[i];
        at(T, i, 2) = c2[i];
    }
    return T;
}

// An orthonormal frame (determinant +1) whose third column is the unit vector
// (x, y, z); the two forms keep the divisions away from small numbers.
Transform3D frameAround(double x, double y, double z) {
    // For a unit vector q is the sine of its angle to the z axis. Near that axis q tends to 0, and
    // the second form divides by u instead; there x * x is at most 0.0625, so u is at least about
    // 0.97.
    const double q = std::sqrt(x * x + y * y);
    const double c2[3] = {x, y, z};
    if (q > 0.25) {
        // For (1, 0, 0) q is 1 and the columns are (0, 0, -1), (0, 1, 0) and (1, 0, 0).
        const double c0[3] = {x * z / q, y * z / q, -q}, c1[3] = {-y / q, x / q, 0};
        return fromColumns(c0, c1, c2);
    }
    const double r = y * y + z * z, u = std::sqrt(r);
    // For (0, 0, 1) the columns are (-1, 0, 0), (0, -1, 0) and (0, 0, 1): a half turn about z, not
    // the identity, though z is still carried onto itself.
    const double c0[3] = {-r / u, x * y / u, x * z / u}, c1[3] = {0, -z / u, y / u};
    return fromColumns(c0, c1, c2);
}

// The scalar product of two columns of A; with c1 equal to c2 it is the squared length of that
// column.
double dot(const Transform3D& T, int c1, int c2) {
    return at(T, 0, c1) * at(T, 0, c2) + at(T, 1, c1) * at(T, 1, c2) + at(T, 2, c1) * at(T, 2, c2);
}

// The coordinate type of P decides the final cast, so one formula serves float and double records.
// Directions pass shift as false, which leaves t out.
template <class P>
P mapped(const Transform3D& T, double x, double y, double z, bool shift) {
    using C = decltype(P{}.x);
    P out;
    C* o[3] = {&out.x, &out.y, &out.z};
    for (int i = 0; i < 3; ++i)
        *o[i] = static_cast<C>(at(T, i, 0) * x + at(T, i, 1) * y + at(T, i, 2) * z + (shift ? at(T, i, 3) : 0.0));
    return out;
}

// The result is a fresh array of the input's length and the input is only read. An empty input
// gives an empty result without calling f.
template <class P, class F>
ArrayOf<P> eachOf(const ArrayOf<P>& in, F f) {
    ArrayOf<P> out(in.Length());
    const P* from = in.Pointer();
    P* to = out.Pointer();
    for (long i = 0; i < in.Length(); ++i) to[i] = f(from[i]);
    return out;
}

}  // namespace

Transform3D CreateIdentityTransform3D() { return ScaleTransform3D(1.0); }

Transform3D CreateTransform3D(double a00, double a01, double a02, double t0, double a10, double a11, double a12,
                              double t1, double a20, double a21, double a22, double t2) {
    return Transform3D{{a00, a01, a02, t0, a10, a11, a12, t1, a20, a21, a22, t2, 0, 0, 0}};
}

Transform3D ShiftTransform3D(double x, double y, double z) { return CreateTransform3D(1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z); }

Transform3D ScaleTransform3D(double s) { return ScaleTransform3D(s, s, s); }

Transform3D ScaleTransform3D(double sx, double sy, double sz) {
    return CreateTransform3D(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0);
}

Transform3D ScaleInDirectionTransform3D(double x, double y, double z) {
    const double L2 = x * x + y * y + z * z, L = std::sqrt(L2);
    if (L == 0) return CreateIdentityTransform3D();
    // Adding k times the outer product of v with itself changes only the part along v. For (0, 0,
    // 3) L is 3 and k is 2/9, so entry (2, 2) becomes 1 + 9 * 2/9 = 3; a unit vector gives k = 0
    // and the identity.
    const double k = (L - 1) / L2, v[3] = {x, y, z};
    Transform3D T = CreateIdentityTransform3D();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) at(T, i, j) += k * v[i] * v[j];
    return T;
}

Transform3D RotateTransform3D(double angle, int axis) {
    const double c = std::cos(angle), s = std::sin(angle);
    if (axis == 0) return CreateTransform3D(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0);
    // The signs of s are opposite to those of a right-handed turn about y: a quarter turn takes
    // (1, 0, 0) to (0, 0, 1).
    if (axis == 1) return CreateTransform3D(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0);
    return CreateTransform3D(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0);
}

Transform3D RotateAround(_Vector3D axis, double angle) {
    const double x = axis.x, y = axis.y, z = axis.z;
    const double L = std::sqrt(x * x + y * y + z * z);
    if (L == 0) return CreateIdentityTransform3D();
    const Transform3D B = frameAround(x / L, y / L, z / L);
    // Read from right to left: the axis goes onto z, the turn is made there, and B brings the axis
    // back. How the first two columns of B are chosen does not matter, but its determinant must be
    // +1, or the turn would change its sense.
    return B * RotateTransform3D(angle, 2) * InverseTransform3D(B);
}

Transform3D TransformBetweenDirections(_Point3D from, _Point3D to) {
    const float fx = to.x - from.x, fy = to.y - from.y, fz = to.z - from.z;
    // Widening before squaring keeps the squares of float differences from overflowing or
    // vanishing, so L is 0 only when all three differences are.
    const double dx = fx, dy = fy, dz = fz;
    const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (L == 0) return CreateIdentityTransform3D();
    Transform3D T = frameAround(dx / L, dy / L, dz / L);
    // With `from` as the shift, the point (0, 0, L) lands on `to`, up to rounding.
    at(T, 0, 3) = from.x;
    at(T, 1, 3) = from.y;
    at(T, 2, 3) = from.z;
    return T;
}

// Indices 0, 5 and 10 are the diagonal of the row-by-row layout. The comparison is exact: an entry
// off by one rounding error, or a NaN, makes the answer false.
bool Transform3DIsIdentity(const Transform3D& T) {
    for (int k = 0; k < 15; ++k) {
        const bool diagonal = k == 0 || k == 5 || k == 10;
        if (T.a[k] != (diagonal ? 1.0 : 0.0)) return false;
    }
    return true;
}

bool Transform3DIsOrthagonal(const Transform3D& T) {
    if (T.a[12] != 0 || T.a[13] != 0 || T.a[14] != 0) return false;
    // The comparisons are written negated so that a NaN product counts as a failure; a plain >=
    // test would let it pass.
    if (!(std::fabs(dot(T, 0, 1)) < 1e-15) || !(std::fabs(dot(T, 2, 0)) < 1e-15) || !(std::fabs(dot(T, 2, 1)) < 1e-15))
        return false;
    for (int c = 0; c < 3; ++c)
        if (!(std::fabs(dot(T, c, c) - 1) < 1e-14)) return false;
    return true;
}

double Transform3D::Determinant() const {
    const Transform3D& T = *this;
    return at(T, 0, 0) * (at(T, 1, 1) * at(T, 2, 2) - at(T, 1, 2) * at(T, 2, 1)) -
           at(T, 0, 1) * (at(T, 1, 0) * at(T, 2, 2) - at(T, 1, 2) * at(T, 2, 0)) +
           at(T, 0, 2) * (at(T, 1, 0) * at(T, 2, 1) - at(T, 1, 1) * at(T, 2, 0));
}

double Determinant(const Transform3D& T) { return T.Determinant(); }

Transform3D operator*(const Transform3D& T1, const Transform3D& T2) {
    Transform3D R = zero();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The fourth row is understood to be 0, 0, 0, 1, so only the shift column picks up the
            // shift of T1. Scaling by 2 after a shift of 5 gives 0 + 2 * 5 = 10, while the other
            // order gives 5 + 0 = 5.
            double sum = j == 3 ? at(T1, i, 3) : 0.0;
            for (int k = 0; k < 3; ++k) sum += at(T1, i, k) * at(T2, k, j);
            at(R, i, j) = sum;
        }
    }
    return R;
}

Transform3D CombineTransform3D(const Transform3D& T1, const Transform3D& T2) { return T1 * T2; }

Transform3D InverseTransform3D(const Transform3D& T) {
    const double d = T.Determinant();
    Transform3D R = zero();
    // Entry (i, j) of the inverse is the cofactor of (j, i) over d.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Taking the rows and columns cyclically builds the cofactor's sign into the index
            // order, so no factor of -1 is needed. For i = 0, j = 1 the entry is (a21 * a02 - a22
            // * a01) / d.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            at(R, i, j) = (at(T, r0, c0) * at(T, r1, c1) - at(T, r0, c1) * at(T, r1, c0)) / d;
        }
    }
    // The new shift is minus the inverse matrix times the old one, so the 3 x 3 part of R must be
    // complete first. Scale 2 with shift 6 gives scale 0.5 and shift -3.
    for (int i = 0; i < 3; ++i)
        at(R, i, 3) = -(at(R, i, 0) * at(T, 0, 3) + at(R, i, 1) * at(T, 1, 3) + at(R, i, 2) * at(T, 2, 3));
    return R;
}

// Only the 3 x 3 part is transposed; the shift of the result is 0, whatever T had.
Transform3D Transpose(const Transform3D& T) {
    Transform3D R = zero();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) at(R, i, j) = at(T, j, i);
    return R;
}

_Point3D Transform3DOnPoint(const Transform3D& T, _Point3D p) { return mapped<_Point3D>(T, p.x, p.y, p.z, true); }
_DoublePoint3D Transform3DOnPoint(const Transform3D& T, _DoublePoint3D p) {
    return mapped<_DoublePoint3D>(T, p.x, p.y, p.z, true);
}
_Vector3D Transform3DOnDirection(const Transform3D& T, _Vector3D v) { return mapped<_Vector3D>(T, v.x, v.y, v.z, false); }
_Point3D operator*(const Transform3D& T, _Point3D p) { return Transform3DOnPoint(T, p); }
_DoublePoint3D operator*(const Transform3D& T, _DoublePoint3D p) { return Transform3DOnPoint(T, p); }
_Vector3D operator*(const Transform3D& T, _Vector3D v) { return Transform3DOnDirection(T, v); }

ArrayOf<_Point3D> TransformArray(const ArrayOf<_Point3D>& points, const Transform3D& T) {
    return eachOf(points, [&](_Point3D p) { return T * p; });
}
ArrayOf<_DoublePoint3D> TransformArray(const ArrayOf<_DoublePoint3D>& points, const Transform3D& T) {
    return eachOf(points, [&](_DoublePoint3D p) { return T * p; });
}
ArrayOf<_Point3D> TransformPoints(const Transform3D& T, const ArrayOf<_Point3D>& points) { return TransformArray(points, T); }
ArrayOf<_Vector3D> TransformDirections(const Transform3D& T, const ArrayOf<_Vector3D>& directions) {
    return eachOf(directions, [&](_Vector3D v) { return T * v; });
}

ArrayOf<_Point3D> ShiftScaleArray(const ArrayOf<_Point3D>& points, _Point3D shift, double sx, double sy, double sz) {
    if (sx == 1 && sy == 1 && sz == 1 && shift.x == 0 && shift.y == 0 && shift.z == 0) return points;
    const float fx = static_cast<float>(sx), fy = static_cast<float>(sy), fz = static_cast<float>(sz);
    // Dividing the shift by the scale first lets it be added before multiplying: with scale 2,
    // shift 6 and coordinate 1 the result is (1 + 3) * 2 = 8, the same as 1 * 2 + 6.
    const float qx = static_cast<float>(shift.x / sx), qy = static_cast<float>(shift.y / sy),
                qz = static_cast<float>(shift.z / sz);
    return eachOf(points, [&](_Point3D p) { return _Point3D{(p.x + qx) * fx, (p.y + qy) * fy, (p.z + qz) * fz}; });
}

ArrayOf<_DoublePoint3D> ShiftScaleArray(const ArrayOf<_DoublePoint3D>& points, _DoublePoint3D shift, double sx,
                                        double sy, double sz) {
    if (sx == 1 && sy == 1 && sz == 1 && shift.x == 0 && shift.y == 0 && shift.z == 0) return points;
    // The same formula in double precision throughout, with no rounding of the scales or quotients
    // to float.
    return eachOf(points, [&](_DoublePoint3D p) {
        return _DoublePoint3D{(p.x + shift.x / sx) * sx, (p.y + shift.y / sy) * sy, (p.z + shift.z / sz) * sz};
    });
}

Transform3D ConvertToVQ(const QXTransform3D& T) {
    Transform3D R = zero();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) at(R, i, j) = T(i, j);
    return R;
}

// The twelve entries go over row by row, each row ending in its shift; the three trailing numbers
// are not passed on.
QXTransform3D ConvertToQX(const Transform3D& T) {
    const double* a = T.a;
    return QXTransform3D(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
}
