#pragma once
// Small surfaces for the surface tests.
#include <vector>

#include "shared/Variables/3D/Surface3D/VQSurface3D.h"

namespace surface_test {

inline IntArray triangles(const std::vector<int>& corners) {
    MutableIntArray t(3, static_cast<long>(corners.size() / 3), 1);
    std::copy(corners.begin(), corners.end(), t.Pointer());
    return t;
}

inline ArrayOf<_Point3D> points(const std::vector<_Point3D>& p) {
    ArrayOf<_Point3D> a(static_cast<long>(p.size()));
    std::copy(p.begin(), p.end(), a.Pointer());
    return a;
}

// Two triangles sharing the edge 1–2, counter-clockwise seen from +z.
inline VQSurface3D square() {
    return VQSurface3D(triangles({0, 1, 2, 2, 1, 3}), points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                       ArrayOf<_Vector3D>());
}

}  // namespace surface_test
