// The camera matrices against glm's right-handed, zero-to-one depth forms.
#include <gtest/gtest.h>

#define GLM_FORCE_DEPTH_ZERO_TO_ONE
#include <glm/gtc/matrix_transform.hpp>

#include "core/Variables/3D/Matrices/QXMatrix4.h"

namespace {

// glm indexes by column first, hence theirs[c][r] against at(r, c). The tolerance is absolute up
// to magnitude 1 and relative above it: an entry of 20 may differ by 2e-4.
void expectSame(const QXMatrix4f& ours, const glm::mat4& theirs, const char* what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(ours.at(r, c), theirs[c][r], 1e-5f * std::max(1.0f, std::fabs(theirs[c][r])))
                << what << " row " << r << " column " << c;
}

TEST(QXMatrix4, AgreesWithGlm) {
    // Neither view looks along its up vector, where the sideways axis would be undefined.
    struct LookAt {
        glm::vec3 eye, target, up;
    } views[] = {{{3, -7, 2.5f}, {0.5f, 1, -1}, {0, 0, 1}}, {{-4, 2, 9}, {1, 1, 1}, {0, 1, 0}}};
    for (const auto& v : views)
        expectSame(matrix_look_at_right_hand(v.eye.x, v.eye.y, v.eye.z, v.target.x, v.target.y, v.target.z, v.up.x,
                                             v.up.y, v.up.z),
                   glm::lookAtRH(v.eye, v.target, v.up), "look at");
    // Angles are in radians, as glm expects.
    struct Perspective {
        float fovy, aspect, nearZ, farZ;
    } perspectives[] = {{0.5f, 1.5f, 2, 500}, {1.2f, 0.75f, 0.1f, 10}};
    for (const auto& p : perspectives)
        expectSame(matrix_perspective_right_hand(p.fovy, p.aspect, p.nearZ, p.farZ),
                   glm::perspectiveRH_ZO(p.fovy, p.aspect, p.nearZ, p.farZ), "perspective");
    // The box is off centre, so the shift entries are nonzero: -(3 - 2) / 5 = -0.2 in x and -(4 -
    // 1) / 5 = -0.6 in y.
    expectSame(matrix_ortho_right_hand(-2, 3, -1, 4, 0.5f, 20), glm::orthoRH_ZO(-2.0f, 3.0f, -1.0f, 4.0f, 0.5f, 20.0f),
               "orthographic");
}

}  // namespace
