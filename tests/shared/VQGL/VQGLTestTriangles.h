#pragma once
// Transparent triangle arrays for the scene tests: 30 floats a triangle,
// normals (0, 0, 1), a colour per vertex.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

namespace vqgl_test {

struct Tri {
    std::array<float, 9> corners;
    std::array<float, 3> alpha{0.5f, 0.5f, 0.5f};
    float red = 0.5f;
};

inline VQFloatArrayContainer::Ptr triangles(std::initializer_list<Tri> list) {
    auto array = VQFloatArrayContainer::createArrayOfSizeMN(30, static_cast<int64_t>(list.size()));
    float* p = array->mutableFloatPointer();
    for (const Tri& t : list) {
        for (int c = 0; c < 3; ++c) {
            const float vertex[10] = {t.corners[c * 3], t.corners[c * 3 + 1], t.corners[c * 3 + 2], 0, 0, 1,
                                      t.red * (c + 1), 0.25f, 0.75f, t.alpha[c]};
            std::copy(vertex, vertex + 10, p);
            p += 10;
        }
    }
    return array;
}

// A flat triangle centred at (x, y, z).
inline Tri at(float x, float y, float z) { return Tri{{x - 1, y, z, x + 1, y, z, x, y + 1, z}}; }

}  // namespace vqgl_test
