/*
 * Implements an affine transform as three stored rows of four numbers, with the fourth row implied
 * and supplied by operator(). Products, inverses and point mapping work directly on those rows,
 * while the grid, array and storage functions outside the class go through the constructor and
 * operator(). The rotation, shift and scale setters replace the whole value, so compound
 * transforms are made with operator*, the right-hand factor acting first. Reading from storage and
 * mapping arrays check shapes and fall back to the identity or an empty array after reporting.
 */
#include "core/Variables/3D/QXTransform3D.h"

#include <cmath>
#include <iostream>

#include "core/DataFile/QXDataStorage.h"
#include "core/Support/QXError.h"

QXTransform3D::QXTransform3D(double a00, double a01, double a02, double t0, double a10, double a11, double a12,
                             double t1, double a20, double a21, double a22, double t2)
    : a_{{a00, a01, a02, t0}, {a10, a11, a12, t1}, {a20, a21, a22, t2}} {}

// The fourth row must be answered before a_ is indexed, since a_ has only three rows.
double QXTransform3D::operator()(int i, int j) const {
    if (i < 0 || i > 3 || j < 0 || j > 3) {
        QXErrorMessage("QXTransform::operator(i,j)", "Index out of bounds");
        return 0;
    }
    if (i == 3) return j == 3 ? 1.0 : 0.0;
    return a_[i][j];
}

QXPoint3D QXTransform3D::operator*(const QXPoint3D& p) const {
    double r[3];
    for (int i = 0; i < 3; ++i) r[i] = a_[i][0] * p.x + a_[i][1] * p.y + a_[i][2] * p.z + a_[i][3];
    return {r[0], r[1], r[2]};
}

QXTransform3D QXTransform3D::operator*(const QXTransform3D& o) const {
    QXTransform3D r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The implied last row (0, 0, 0, 1) of o adds this shift to column 3 only. For a shift
            // by 1 in x times a scale by 2, row 0 becomes (2, 0, 0, 1), so x = 3 maps to 7:
            // scaled, then shifted.
            double sum = j == 3 ? a_[i][3] : 0.0;
            for (int k = 0; k < 3; ++k) sum += a_[i][k] * o.a_[k][j];
            r.a_[i][j] = sum;
        }
    }
    return r;
}

// Tests whether the columns of the 3 x 3 part are unit length and mutually perpendicular. The
// shift is ignored, and mirror images pass as well as rotations.
bool QXTransform3D::IsOrthogonal() const {
    for (int c = 0; c < 3; ++c) {
        for (int d = c; d < 3; ++d) {
            double dot = 0;
            for (int i = 0; i < 3; ++i) dot += a_[i][c] * a_[i][d];
            // The comparisons are written as negated less-than so that a NaN entry fails the test.
            // The limits are absolute and close to double rounding, so a product of many rotations
            // may miss them.
            if (c == d ? !(std::abs(dot - 1) < 1e-14) : !(std::abs(dot) < 1e-15)) return false;
        }
    }
    return true;
}

QXTransform3D QXTransform3D::Inverse() const {
    // Inverse entry (i, j) is the cofactor (j, i) over the determinant; the
    // cyclic index form carries the cofactor signs.
    auto cofactor = [&](int r, int c) {
        const int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
        return a_[r0][c0] * a_[r1][c1] - a_[r0][c1] * a_[r1][c0];
    };
    const double det = a_[0][0] * cofactor(0, 0) + a_[0][1] * cofactor(0, 1) + a_[0][2] * cofactor(0, 2);
    QXTransform3D r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.a_[i][j] = cofactor(j, i) / det;
    // Solving q = A p + t for p gives the shift -(inverse of A) t, so the 3 x 3 part has to be
    // complete first. With scale 2 and shift 4, the inverse has scale 0.5 and shift -2, taking 6
    // back to 1.
    for (int i = 0; i < 3; ++i)
        r.a_[i][3] = -(r.a_[i][0] * a_[0][3] + r.a_[i][1] * a_[1][3] + r.a_[i][2] * a_[2][3]);
    return r;
}

// The previous value is discarded, so in a chain of these calls only the last one counts. A
// quarter turn takes (0, 1, 0) to (0, 0, 1), up to rounding.
QXTransform3D& QXTransform3D::RotateAroundX(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    *this = QXTransform3D(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0);
    return *this;
}

QXTransform3D& QXTransform3D::RotateAroundY(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    *this = QXTransform3D(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0);
    return *this;
}

QXTransform3D& QXTransform3D::RotateAroundZ(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    *this = QXTransform3D(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0);
    return *this;
}

QXTransform3D& QXTransform3D::RotateAroundVector(const QXVector3D& v, double angle) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The squares can leave the range of double: components near 1e200 make n infinite and ones
    // near 1e-200 make it 0, so such axes are refused too.
    if (n == 0 || !std::isfinite(n)) {
        QXErrorMessage("QXTransform3D::RotateAroundVector", "Invalid vector");
        *this = QXTransform3D();
        return *this;
    }
    // Comes after the axis check, so a bad axis is reported even when the angle is 0.
    if (angle == 0) {
        *this = QXTransform3D();
        return *this;
    }
    const double x = v.x / n, y = v.y / n, z = v.z / n;
    // The terms in l keep the part along the axis, those in c and s turn the part across it. For
    // the axis (0, 0, 1) the matrix reduces to that of RotateAroundZ.
    const double c = std::cos(angle), s = std::sin(angle), l = 1 - c;
    *this = QXTransform3D(x * x * l + c, x * y * l - s * z, x * z * l + s * y, 0,  //
                          x * y * l + s * z, y * y * l + c, y * z * l - s * x, 0,  //
                          x * z * l - s * y, y * z * l + s * x, z * z * l + c, 0);
    return *this;
}

QXTransform3D& QXTransform3D::Shift(const QXPoint3D& p) {
    *this = QXTransform3D(1, 0, 0, p.x, 0, 1, 0, p.y, 0, 0, 1, p.z);
    return *this;
}

QXTransform3D& QXTransform3D::Scale(double sx, double sy, double sz) {
    *this = QXTransform3D(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0);
    return *this;
}

void QXTransform3D::pinfo() const {
    for (const auto& row : a_) std::cerr << row[0] << ", " << row[1] << ", " << row[2] << ", " << row[3] << "\n";
    if (p_[0] != 0 || p_[1] != 0 || p_[2] != 0) std::cerr << p_[0] << ", " << p_[1] << ", " << p_[2] << ", 1\n";
}

// Compares entries exactly, with no tolerance; a transform holding a NaN is unequal even to
// itself.
bool operator==(const QXTransform3D& a, const QXTransform3D& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            if (a(i, j) != b(i, j)) return false;
    return true;
}

QXTransform3D Inverse(const QXTransform3D& t) {
    return t.Inverse();
}

// ---- grids ----

QXTransform3D TransformIJKtoXYZ(const QXPoint3D& origin, double dx, double dy, double dz) {
    // Index i lands at origin.x + i * dx: with origin 10 and spacing 0.5, index 4 gives 12.
    return QXTransform3D(dx, 0, 0, origin.x, 0, dy, 0, origin.y, 0, 0, dz, origin.z);
}

QXTransform3D TransformIJKtoXYZ(const QXPoint3D& origin, double h) {
    return TransformIJKtoXYZ(origin, h, h, h);
}

QXTransform3D TransformXYZtoIJK(const QXPoint3D& origin, double dx, double dy, double dz) {
    // The inverse of the grid mapping written out directly: for origin 10 and spacing 0.5, x = 12
    // gives 24 - 20 = 4. Results are fractional between grid points, and a zero spacing gives
    // infinite or NaN entries.
    return QXTransform3D(1 / dx, 0, 0, -origin.x / dx, 0, 1 / dy, 0, -origin.y / dy, 0, 0, 1 / dz, -origin.z / dz);
}

QXTransform3D TransformXYZtoIJK(const QXPoint3D& origin, double h) {
    return TransformXYZtoIJK(origin, h, h, h);
}

// ---- point arrays ----

namespace {

// Shared by the double and float versions of TransformPoints; label names the caller in the error
// message.
template <class T>
QXMutableArray<T> transformColumns(const QXTransform3D& t, const QXArray<T>& points, const char* label) {
    if (points.IsEmpty()) return QXMutableArray<T>();
    if (points.m() != 3 || points.o() != 1) {
        QXErrorMessage(label, "Invalid array size");
        return QXMutableArray<T>();
    }
    // Copying the entries once avoids the index checks of operator() for every point.
    double a[3][4];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) a[i][j] = t(i, j);
    const int64_t n = points.n();
    QXMutableArray<T> result(3, n);
    const T* from = points.Data();
    T* to = result.MutableData();
    // Point c occupies elements 3 * c to 3 * c + 2 in both arrays, so source and result are walked
    // with the same offsets. The sums are in double and are rounded to T only when stored.
    for (int64_t c = 0; c < n; ++c) {
        const double x = from[3 * c], y = from[3 * c + 1], z = from[3 * c + 2];
        for (int i = 0; i < 3; ++i) to[3 * c + i] = static_cast<T>(a[i][0] * x + a[i][1] * y + a[i][2] * z + a[i][3]);
    }
    return result;
}

}  // namespace

QXMutableDoubleArray TransformPoints(const QXTransform3D& t, const QXDoubleArray& points) {
    return transformColumns(t, points, "TransformPoints(Transform3D,DoubleArray");
}

QXMutableFloatArray TransformPoints(const QXTransform3D& t, const QXFloatArray& points) {
    return transformColumns(t, points, "TransformPoints(Transform3D,FloatArray");
}

// ---- save form ----

void Write(QXDataStorage& storage, const std::string& name, const QXTransform3D& t) {
    QXMutableDoubleArray entries(3, 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) entries(i, j) = t(i, j);
    storage.Store(entries, name);
}

// t is assigned on every path, so its earlier value never survives a read. Only the shape is
// checked, not the numbers.
void Read(const QXDataStorage& storage, const std::string& name, QXTransform3D& t) {
    const QXDoubleArray e = storage.ReadDoubleArray(name);
    if (e.IsEmpty()) {
        t = QXTransform3D();
    } else if (e.m() == 3 && e.n() == 4 && e.o() == 1) {
        t = QXTransform3D(e(0, 0), e(0, 1), e(0, 2), e(0, 3), e(1, 0), e(1, 1), e(1, 2), e(1, 3), e(2, 0), e(2, 1),
                          e(2, 2), e(2, 3));
    } else {
        QXErrorMessage("ReadFromArray(Transform3D)", "Invalid size for array.");
        t = QXTransform3D();
    }
}

// Stores the entries first, then passes the kind text on under the same name, as the point version
// does.
void WriteOne(QXDataStorage& storage, const std::string& name, const QXTransform3D& t) {
    Write(storage, name, t);
    WriteOneKind(storage, name, "3D Transform");
}
