#include "shared/Classes/Triangle3D.h"

#include <algorithm>
#include <cmath>

namespace {

// Measures a triangle's sides and interpolates along them, in single precision throughout.
float distance(const _Point3D& a, const _Point3D& b) {
    float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// This weighted form gives exactly a at t = 0 and exactly b at t = 1 for finite corners.
_Point3D between(const _Point3D& a, const _Point3D& b, float t) {
    return _Point3D{(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.z + t * b.z};
}

}  // namespace

float AspectRatio(const _Triangle3D& tr) {
    float a = distance(tr.corner1, tr.corner2), b = distance(tr.corner2, tr.corner3), c = distance(tr.corner3, tr.corner1);
    float shortest = std::min({a, b, c}), longest = std::max({a, b, c});
    // Avoids dividing by zero when two corners coincide; sides 3, 4 and 5 give 5 / 3.
    if (shortest == 0) return 100000.0f;
    return longest / shortest;
}

_Point3D PointOnFirstSide(const _Triangle3D& tr, float t) { return between(tr.corner1, tr.corner2, t); }
_Point3D PointOnSecondSide(const _Triangle3D& tr, float t) { return between(tr.corner2, tr.corner3, t); }
_Point3D PointOnThirdSide(const _Triangle3D& tr, float t) { return between(tr.corner3, tr.corner1, t); }
