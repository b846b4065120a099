#pragma once
// Single-precision 4 x 4 and 3 x 3 matrices in the GPU's layout: stored as
// columns and applied to column vectors (a point p becomes M (p, 1)). The
// camera helpers follow right-handed conventions with clip depth 0 at the
// near plane and 1 at the far plane.
#include <array>

struct QXVector4f {
    float x = 0, y = 0, z = 0, w = 0;
};

struct QXMatrix4f {
    std::array<std::array<float, 4>, 4> columns{};  // columns[c][r]
    float& at(int row, int column) { return columns[column][row]; }
    float at(int row, int column) const { return columns[column][row]; }
};

struct QXMatrix3f {
    std::array<std::array<float, 3>, 3> columns{};
    float at(int row, int column) const { return columns[column][row]; }
};

QXMatrix4f matrix_identity();
QXMatrix4f operator*(const QXMatrix4f& a, const QXMatrix4f& b);
QXVector4f operator*(const QXMatrix4f& m, const QXVector4f& v);
// A singular matrix gives a matrix of NaN entries.
QXMatrix4f matrix_inverse(const QXMatrix4f& m);

// View matrix looking from eye at target: z = normalise(eye - target),
// x = normalise(up x z), y = z x x; the camera looks along its negative z.
QXMatrix4f matrix_look_at_right_hand(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                                     float targetZ, float upX, float upY, float upZ);
// Vertical field of view in radians; aspect is width / height.
QXMatrix4f matrix_perspective_right_hand(float fovyRadians, float aspect, float nearZ, float farZ);
QXMatrix4f matrix_ortho_right_hand(float left, float right, float bottom, float top, float nearZ, float farZ);
// Sixteen values, column by column.
QXMatrix4f matrix_make(const std::array<float, 16>& values);
QXMatrix3f matrix3x3_upper_left(const QXMatrix4f& m);
// The transpose of the inverse: the normal matrix of a model-view matrix.
QXMatrix3f matrix_inverse_transpose(const QXMatrix3f& m);
