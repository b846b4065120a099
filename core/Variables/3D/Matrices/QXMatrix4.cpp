/*
 * Builds, multiplies and inverts small float matrices that are stored by column but addressed by
 * row and column through at(). The view and projection builders hand their results to fromColumns
 * one column at a time, so the braces in the source read as the transpose of the matrix on paper.
 * Everything is a free function on values with no shared state. A product a * b applies b first,
 * so a projection stands to the left of a view. Degenerate input is not reported here; it shows up
 * as infinite or NaN entries.
 */
#include "core/Variables/3D/Matrices/QXMatrix4.h"

#include <cmath>
#include <limits>

namespace {

struct Vec3 {
    float x, y, z;
};

// A zero vector divides 0 by 0 and gives NaN in all three components. For (0, 3, 4) the length is
// 5 and the result (0, 0.6, 0.8).
Vec3 normalise(Vec3 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

QXMatrix4f fromColumns(std::array<float, 4> c0, std::array<float, 4> c1, std::array<float, 4> c2,
                       std::array<float, 4> c3) {
    QXMatrix4f m;
    m.columns = {c0, c1, c2, c3};
    return m;
}

}  // namespace

QXMatrix4f matrix_identity() { return fromColumns({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}); }

QXMatrix4f operator*(const QXMatrix4f& a, const QXMatrix4f& b) {
    QXMatrix4f r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

QXVector4f operator*(const QXMatrix4f& m, const QXVector4f& v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += m.at(row, k) * in[k];
    return {out[0], out[1], out[2], out[3]};
}

// Row operations on the pair (m, identity) turn the left half into the identity; the same
// operations leave the inverse in the right half, columns 4 to 7.
QXMatrix4f matrix_inverse(const QXMatrix4f& m) {
    // Gauss-Jordan elimination with partial pivoting, in double so that the
    // inverse of a projection keeps its precision near the far plane.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m.at(r, c);
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // Only an exact zero counts as singular; a nearly singular matrix goes through and gives
        // very large entries.
        if (a[pivot][c] == 0.0) {
            QXMatrix4f nan;
            for (auto& column : nan.columns) column.fill(std::numeric_limits<float>::quiet_NaN());
            return nan;
        }
        for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        // Copied first, because the loop overwrites a[c][c] with 1 while later columns still need
        // the old value.
        const double scale = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Kept in a local for the same reason: the step k == c clears a[r][c] before the rest
            // of the row is done.
            const double factor = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= factor * a[c][k];
        }
    }
    QXMatrix4f r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = static_cast<float>(a[row][c + 4]);
    return r;
}

// The camera axes become the rows of the rotation, and the last column moves the eye to the
// origin. With eye (0, 0, 5), target at the origin and up (0, 1, 0), the axes are the standard
// ones and the last column is (0, 0, -5, 1). An eye equal to the target, or an up vector parallel
// to the view direction, gives NaN entries.
QXMatrix4f matrix_look_at_right_hand(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                                     float targetZ, float upX, float upY, float upZ) {
    const Vec3 eye{eyeX, eyeY, eyeZ};
    const Vec3 z = normalise({eyeX - targetX, eyeY - targetY, eyeZ - targetZ});
    const Vec3 x = normalise(cross({upX, upY, upZ}, z));
    // z and x are perpendicular unit vectors, so y has length 1 without another normalise.
    const Vec3 y = cross(z, x);
    return fromColumns({x.x, y.x, z.x, 0}, {x.y, y.y, z.y, 0}, {x.z, y.z, z.z, 0},
                       {-dot(x, eye), -dot(y, eye), -dot(z, eye), 1});
}

QXMatrix4f matrix_perspective_right_hand(float fovyRadians, float aspect, float nearZ, float farZ) {
    const float ys = 1 / std::tan(fovyRadians * 0.5f);
    const float xs = ys / aspect;
    // With near 1 and far 100, zs is about -1.0101. A point at z = -1 gets clip z 0 and w 1, one
    // at z = -100 gets clip z 100 and w 100, so depth after the divide runs from 0 to 1.
    const float zs = farZ / (nearZ - farZ);
    return fromColumns({xs, 0, 0, 0}, {0, ys, 0, 0}, {0, 0, zs, -1}, {0, 0, nearZ * zs, 0});
}

QXMatrix4f matrix_ortho_right_hand(float left, float right, float bottom, float top, float nearZ, float farZ) {
    // w stays 1, so nothing shrinks with distance. With left 0 and right 800, x = 0 maps to -1 and
    // x = 800 to 2 - 1 = 1.
    return fromColumns({2 / (right - left), 0, 0, 0}, {0, 2 / (top - bottom), 0, 0}, {0, 0, -1 / (farZ - nearZ), 0},
                       {(left + right) / (left - right), (top + bottom) / (bottom - top), nearZ / (nearZ - farZ), 1});
}

QXMatrix4f matrix_make(const std::array<float, 16>& values) {
    QXMatrix4f m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m.columns[c][r] = values[c * 4 + r];
    return m;
}

QXMatrix3f matrix3x3_upper_left(const QXMatrix4f& m) {
    QXMatrix3f r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.columns[c][row] = m.columns[c][row];
    return r;
}

QXMatrix3f matrix_inverse_transpose(const QXMatrix3f& m) {
    // The transpose of the inverse is the cofactor matrix over the determinant.
    auto e = [&](int r, int c) { return static_cast<double>(m.at(r, c)); };
    double cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Stepping the indices cyclically builds in the alternating signs: for (0, 1) it gives
            // e(1, 2) * e(2, 0) - e(1, 0) * e(2, 2), already the negated minor.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1);
        }
    // Expansion along row 0 reuses the cofactors. A zero determinant is not tested for, so the
    // division then gives infinite or NaN entries.
    const double det = e(0, 0) * cof[0][0] + e(0, 1) * cof[0][1] + e(0, 2) * cof[0][2];
    QXMatrix3f r;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) r.columns[c][row] = static_cast<float>(cof[row][c] / det);
    return r;
}
