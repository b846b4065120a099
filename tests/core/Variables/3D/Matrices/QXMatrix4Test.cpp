/*
 * Checks the camera, projection and general matrix functions by mapping points whose images are
 * known, and by comparing products and inverses with numpy. Vectors are columns that stand to the
 * right of the matrix. Both the input of matrix_make and the numbers exchanged with Python run
 * column by column. The numpy case needs a Python interpreter and fails without one.
 */
#include "core/Variables/3D/Matrices/QXMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <locale>
#include <sstream>
#include <string>

#include "tests/shared/Support/Misc/PythonReference.h"

namespace {

// With w left at 1 the vector is a point; passing 0 makes it a direction, which a view's shift
// does not move.
QXVector4f apply(const QXMatrix4f& m, float x, float y, float z, float w = 1) { return m * QXVector4f{x, y, z, w}; }

TEST(QXMatrix4, LookAtPutsTheEyeAtTheOriginAndTheTargetDownNegativeZ) {
    const QXMatrix4f view = matrix_look_at_right_hand(3, -4, 5, 1, 2, -1, 0, 0, 1);
    const QXVector4f eye = apply(view, 3, -4, 5);
    EXPECT_NEAR(eye.x, 0, 1e-5);
    EXPECT_NEAR(eye.y, 0, 1e-5);
    EXPECT_NEAR(eye.z, 0, 1e-5);
    const QXVector4f target = apply(view, 1, 2, -1);
    // Target minus eye is (-2, 6, -6), so the distance is the root of 76, about 8.72.
    const float distance = std::sqrt(4.f + 36 + 36);
    EXPECT_NEAR(target.x, 0, 1e-5);
    EXPECT_NEAR(target.y, 0, 1e-5);
    EXPECT_NEAR(target.z, -distance, 1e-5);
    // The world up direction lands in the upper half of the screen.
    const QXVector4f up = apply(view, 0, 0, 1, 0);
    // The sideways axis is perpendicular to the up vector, so the mapped direction may have y and
    // z parts but no x part.
    EXPECT_GT(up.y, 0);
    EXPECT_NEAR(up.x, 0, 1e-6);
}

TEST(QXMatrix4, PerspectiveDepthRunsFromZeroAtNearToOneAtFar) {
    // Half the angle has tangent 1, so y keeps its size and the aspect of 2 halves x: below, x = 6
    // at distance 3 gives 3 / 3 = 1.
    const QXMatrix4f p = matrix_perspective_right_hand(static_cast<float>(std::numbers::pi / 2), 2.0f, 0.5f, 20.0f);
    struct Case {
        float distance, depth;
    } cases[] = {{0.5f, 0}, {20, 1}};
    for (const auto& c : cases) {
        // The camera looks down negative z, so a distance in front of it is a negative z. It comes
        // back as w, and depth is only right after dividing by w.
        const QXVector4f v = apply(p, 0, 0, -c.distance);
        EXPECT_NEAR(v.w, c.distance, 1e-5);
        EXPECT_NEAR(v.z / v.w, c.depth, 1e-5) << c.distance;
    }
    // A point on the upper edge of a 90 degree field of view has y = w.
    const QXVector4f top = apply(p, 0, 3, -3);
    EXPECT_NEAR(top.y / top.w, 1, 1e-5);
    const QXVector4f right = apply(p, 6, 0, -3);
    EXPECT_NEAR(right.x / right.w, 1, 1e-5);
}

TEST(QXMatrix4, OrthographicMapsTheBoxOntoTheUnitCube) {
    // Near and far are distances, so the box spans z from -1 to -5; z = -3 gives depth (3 - 1) /
    // (5 - 1) = 0.5.
    const QXMatrix4f o = matrix_ortho_right_hand(-1, 3, -2, 6, 1, 5);
    struct Case {
        float x, y, z, nx, ny, depth;
    } cases[] = {{-1, -2, -1, -1, -1, 0}, {3, 6, -5, 1, 1, 1}, {1, 2, -3, 0, 0, 0.5f}};
    for (const auto& c : cases) {
        const QXVector4f v = apply(o, c.x, c.y, c.z);
        EXPECT_NEAR(v.x, c.nx, 1e-6);
        EXPECT_NEAR(v.y, c.ny, 1e-6);
        EXPECT_NEAR(v.z, c.depth, 1e-6);
        EXPECT_EQ(v.w, 1);
    }
}

TEST(QXMatrix4, MakeFillsColumnByColumnAndUpperLeftTakesThem) {
    std::array<float, 16> values{};
    for (int i = 0; i < 16; ++i) values[i] = float(i);
    const QXMatrix4f m = matrix_make(values);
    // The value at row r, column c is its index 4 * c + r, so a swapped row and column shows as 4
    // instead of 1.
    EXPECT_EQ(m.at(1, 0), 1);   // column 0, row 1
    EXPECT_EQ(m.at(0, 1), 4);   // column 1, row 0
    EXPECT_EQ(m.at(3, 3), 15);
    const QXMatrix3f u = matrix3x3_upper_left(m);
    EXPECT_EQ(u.at(2, 0), 2);
    EXPECT_EQ(u.at(0, 2), 8);
    EXPECT_EQ(u.at(2, 2), 10);
}

// Products, the inverse and the normal matrix against numpy on a matrix
// without symmetry, so a row and column mix-up shows.
TEST(QXMatrix4, AgreesWithNumpy) {
    const std::array<float, 16> a{2, 0.5f, -1, 0, 1, 3, 0.25f, 0, -0.5f, 1, 4, 0, 1, -2, 3, 1};
    // The bottom row of b is 0.5, 0, 1, 2, so an inverse that assumed an affine matrix would fail
    // here.
    const std::array<float, 16> b{1, 2, 0, 0.5f, 0, 1, -1, 0, 3, 0, 2, 1, 0.5f, 0.5f, 0, 2};
    const QXMatrix4f ma = matrix_make(a), mb = matrix_make(b);
    const QXMatrix4f product = ma * mb;
    const QXMatrix4f inverse = matrix_inverse(mb);
    const QXMatrix3f normal = matrix_inverse_transpose(matrix3x3_upper_left(ma));
    // Nine significant digits carry a float through text exactly, and the classic locale keeps the
    // decimal point a point, which the Python source needs.
    auto list = [](const std::array<float, 16>& v) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(9);
        for (float x : v) out << x << ",";
        return out.str();
    };
    // numpy fills row by row, so the transpose after reshape restores the columns, and the one
    // before flatten prints them in column order again. The product comes first, then the inverse,
    // then the normal matrix; the loops below read in that order.
    const auto output = ambrel_test::runPython(
        "import numpy as np\n"
        "a = np.array([" + list(a) + "]).reshape(4, 4).T\n"
        "b = np.array([" + list(b) + "]).reshape(4, 4).T\n"
        "n = np.linalg.inv(a[:3, :3]).T\n"
        "for m in (a @ b, np.linalg.inv(b)):\n"
        "    print(' '.join(repr(float(x)) for x in m.T.flatten()))\n"
        "print(' '.join(repr(float(x)) for x in n.T.flatten()))\n");
    // The output is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(output) << "/usr/bin/python3 is missing: run scripts/install-deps";
    std::istringstream in(*output);
    in.imbue(std::locale::classic());
    for (const QXMatrix4f* m : {&product, &inverse})
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double expected = NAN;
                ASSERT_TRUE(in >> expected) << *output;
                EXPECT_NEAR(m->at(r, c), expected, 1e-5 * std::max(1.0, std::fabs(expected))) << r << "," << c;
            }
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            double expected = NAN;
            ASSERT_TRUE(in >> expected) << *output;
            EXPECT_NEAR(normal.at(r, c), expected, 1e-5) << r << "," << c;
        }
}

TEST(QXMatrix4, SingularInverseIsNaN) {
    const QXMatrix4f zero;
    EXPECT_TRUE(std::isnan(matrix_inverse(zero).at(0, 0)));
    const QXMatrix4f i = matrix_inverse(matrix_identity());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(i.at(r, c), r == c ? 1 : 0);
}

}  // namespace
