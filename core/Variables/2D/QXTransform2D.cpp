/*
 * Applies, composes, inverts, compares and saves plane transforms held as eight numbers, with the
 * ninth matrix entry fixed at 1. Results whose last entry could differ are divided through to make
 * it 1 again, which leaves the mapping unchanged. The product, the comparison and the save form
 * read entries through operator()(i, j), while point mapping and inversion use the fields
 * directly. The grid functions only build transforms, and TransformPoints sends each column
 * through the point operator.
 */
#include "core/Variables/2D/QXTransform2D.h"

#include <cmath>
#include <iostream>

#include "core/DataFile/QXDataStorage.h"
#include "core/Support/QXError.h"

double QXTransform2D::operator()(int i, int j) const {
    const double entries[3][3] = {{a00_, a01_, t0_}, {a10_, a11_, t1_}, {p0_, p1_, 1.0}};
    if (i < 0 || i > 2 || j < 0 || j > 2) {
        QXErrorMessage("QXTransform::operator(i,j)", "Index out of bounds");
        return 0;
    }
    return entries[i][j];
}

QXPoint2D QXTransform2D::operator*(const QXPoint2D& p) const {
    const double x = a00_ * p.x + a01_ * p.y + t0_;
    const double y = a10_ * p.x + a11_ * p.y + t1_;
    if (!HasPerspective()) return {x, y};
    // With p0 = 1 and all else as in the identity, (1, 0) has w = 2 and maps to (0.5, 0). Where w
    // is 0 the division gives infinite or NaN coordinates.
    const double w = p0_ * p.x + p1_ * p.y + 1;
    return {x / w, y / w};
}

QXVector2D QXTransform2D::operator*(const QXVector2D& v) const {
    const QXPoint2D p = *this * QXPoint2D{v.x, v.y};
    return {p.x, p.y};
}

QXTransform2D QXTransform2D::operator*(const QXTransform2D& o) const {
    const bool mine = HasPerspective(), theirs = o.HasPerspective();
    if (mine && theirs) {
        QXErrorMessage("Transform2D*Transform2D", "Not possible when both have perspective");
        return {};
    }
    // The full product of the two 3 x 3 matrices.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = (*this)(i, 0) * o(0, j) + (*this)(i, 1) * o(1, j) + (*this)(i, 2) * o(2, j);
    // Only this with perspective: scale so the last entry is 1 again.
    const double c = mine ? r[2][2] : 1.0;
    // If only the other transform has perspective, the last row of this is 0, 0, 1 and r[2][2] is
    // already 1. If this has it, r[2][2] is p0 * o.t0 + p1 * o.t1 + 1: p0 = 1 applied after a
    // shift by (1, 0) gives 2.
    return QXTransform2D(r[0][0] / c, r[0][1] / c, r[0][2] / c, r[1][0] / c, r[1][1] / c, r[1][2] / c,
                         mine || theirs ? r[2][0] / c : 0.0, mine || theirs ? r[2][1] / c : 0.0);
}

bool QXTransform2D::IsOrthogonal() const {
    // The two columns must be perpendicular and of unit length, within absolute tolerances. The
    // shift plays no part, and reflections pass as well as rotations.
    return std::abs(a00_ * a01_ + a10_ * a11_) < 1e-15 && !HasPerspective() &&
           std::abs(a00_ * a00_ + a10_ * a10_ - 1) < 1e-14 && std::abs(a01_ * a01_ + a11_ * a11_ - 1) < 1e-14;
}

QXTransform2D QXTransform2D::Inverse() const {
    // This is the determinant of the upper left 2 x 2 block, not of the whole matrix. It serves
    // both branches, since a common factor in all nine entries cancels when a point is divided by
    // w.
    const double d = a00_ * a11_ - a01_ * a10_;
    if (!HasPerspective()) {
        const double b00 = a11_ / d, b01 = -a01_ / d, b10 = -a10_ / d, b11 = a00_ / d;
        // The new shift is minus the inverted block times the old one: x -> 2x + 6 becomes x ->
        // 0.5x - 3.
        return QXTransform2D(b00, b01, -(b00 * t0_ + b01 * t1_), b10, b11, -(b10 * t0_ + b11 * t1_));
    }
    // The adjugate over d: its last entry is d, so the result ends in 1.
    const double m[3][3] = {{a00_, a01_, t0_}, {a10_, a11_, t1_}, {p0_, p1_, 1.0}};
    auto cofactor = [&](int r, int c) {
        // Wrapping the indexes replaces the usual alternating signs: cofactor(0, 1) is m[1][2] *
        // m[2][0] - m[1][0] * m[2][2], already negated.
        const int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
        return m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
    };
    // Inverse entry (i, j) is cofactor (j, i) / det; the cyclic form carries the signs.
    return QXTransform2D(cofactor(0, 0) / d, cofactor(1, 0) / d, cofactor(2, 0) / d, cofactor(0, 1) / d,
                         cofactor(1, 1) / d, cofactor(2, 1) / d, cofactor(0, 2) / d, cofactor(1, 2) / d);
}

QXTransform2D& QXTransform2D::Shift(const QXPoint2D& p) {
    *this = QXTransform2D(1, 0, p.x, 0, 1, p.y);
    return *this;
}

void QXTransform2D::pinfo() const {
    std::cerr << a00_ << ", " << a01_ << ", " << t0_ << "\n";
    std::cerr << a10_ << ", " << a11_ << ", " << t1_ << "\n";
    std::cerr << p0_ << ", " << p1_ << ", 1\n";
}

bool operator==(const QXTransform2D& a, const QXTransform2D& b) {
    // The comparison is exact, with no tolerance, so a transform holding a NaN is not equal even
    // to itself.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a(i, j) != b(i, j)) return false;
    return true;
}

QXTransform2D Inverse(const QXTransform2D& t) {
    return t.Inverse();
}

// ---- grids ----

QXTransform2D TransformIJtoXY(const QXPoint2D& origin, double dx, double dy) {
    return QXTransform2D(dx, 0, origin.x, 0, dy, origin.y);
}

QXTransform2D TransformIJtoXY(const QXPoint2D& origin, double h) {
    return TransformIJtoXY(origin, h, h);
}

QXTransform2D TransformXYtoIJ(const QXPoint2D& origin, double dx, double dy) {
    // Solves x = origin.x + i * dx for i. With origin.x = 10 and dx = 2, x = 14 gives 14 / 2 - 10
    // / 2 = 2.
    return QXTransform2D(1 / dx, 0, -origin.x / dx, 0, 1 / dy, -origin.y / dy);
}

QXTransform2D TransformXYtoIJ(const QXPoint2D& origin, double h) {
    return TransformXYtoIJ(origin, h, h);
}

QXTransform2D TransformFromGridToCoordinate(const QXPoint2D& origin, double dx, double dy) {
    return TransformXYtoIJ(origin, dx, dy);
}

// ---- point arrays ----

QXMutableDoubleArray TransformPoints(const QXTransform2D& t, const QXDoubleArray& points) {
    // Tested before the shape, so an empty array returns without an error report.
    if (points.IsEmpty()) return QXMutableDoubleArray();
    if (points.m() != 2 || points.o() != 1) {
        QXErrorMessage("TransformPoints(Transform2D,DoubleArray", "Invalid array size");
        return QXMutableDoubleArray();
    }
    const int64_t n = points.n();
    QXMutableDoubleArray result(2, n);
    const double* from = points.Data();
    double* to = result.MutableData();
    for (int64_t j = 0; j < n; ++j) {
        // The two coordinates of a point are adjacent in memory: point 3 is at offsets 6 and 7.
        const QXPoint2D p = t * QXPoint2D{from[2 * j], from[2 * j + 1]};
        to[2 * j] = p.x;
        to[2 * j + 1] = p.y;
    }
    return result;
}

// ---- save form ----

void Write(QXDataStorage& storage, const std::string& name, const QXTransform2D& t) {
    // The row count alone tells Read whether perspective was saved, so the two must change
    // together.
    const int rows = t.HasPerspective() ? 3 : 2;
    QXMutableDoubleArray entries(rows, 3);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < 3; ++j) entries(i, j) = t(i, j);
    storage.Store(entries, name);
}

void Read(const QXDataStorage& storage, const std::string& name, QXTransform2D& t) {
    const QXDoubleArray e = storage.ReadDoubleArray(name);
    if (e.IsEmpty()) {
        t = QXTransform2D();
    } else if ((e.m() == 2 || e.m() == 3) && e.n() == 3 && e.o() == 1) {
        // The row tests keep e(2, j) from being read in a two-row array. The entry e(2, 2) is not
        // read, as the class fixes it at 1.
        const double p0 = e.m() == 3 ? e(2, 0) : 0.0, p1 = e.m() == 3 ? e(2, 1) : 0.0;
        t = QXTransform2D(e(0, 0), e(0, 1), e(0, 2), e(1, 0), e(1, 1), e(1, 2), p0, p1);
    } else {
        QXErrorMessage("ReadFromArray(Transform2D)", "Invalid size for array.");
        t = QXTransform2D();
    }
}

void WriteOne(QXDataStorage& storage, const std::string& name, const QXTransform2D& t) {
    Write(storage, name, t);
    WriteOneKind(storage, name, "2D Transform");
}
