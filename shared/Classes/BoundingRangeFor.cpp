/*
 * Finds the smallest axis-parallel box around a list of 2D or 3D points, ignoring points with a
 * NaN or infinite coordinate. The first finite point sets both ends of each range, and later
 * finite points widen them. Both 3D overloads share one template; the 2D one repeats the same
 * steps.
 */
#include "shared/Classes/BoundingRangeFor.h"

#include <cmath>

namespace {

// One bad coordinate drops the whole point: (NaN, 5) does not affect the y range either.
bool finite2(const _Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
template <class P>
bool finite3(const P& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void widen(double v, double& lo, double& hi) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
}

template <class P>
VQBoundingBox3D bounds3(const ArrayOf<P>& points) {
    const P* p = points.Pointer();
    long n = p ? points.Length() : 0;
    long first = 0;
    while (first < n && !finite3(p[first])) ++first;
    // Covers a null pointer, an empty list and a list without a finite point.
    if (first == n) return VQBoundingBox3DCreateInvalid();
    double x0 = p[first].x, x1 = x0, y0 = p[first].y, y1 = y0, z0 = p[first].z, z1 = z0;
    for (long i = first + 1; i < n; ++i) {
        if (!finite3(p[i])) continue;
        widen(p[i].x, x0, x1);
        widen(p[i].y, y0, y1);
        widen(p[i].z, z0, z1);
    }
    return VQBoundingBox3DCreate(x0, x1, y0, y1, z0, z1);
}

}  // namespace

VQBoundingBox2D BoundingRangeFor(const ArrayOf<_Point2D>& points) {
    const _Point2D* p = points.Pointer();
    long n = p ? points.Length() : 0;
    long first = 0;
    while (first < n && !finite2(p[first])) ++first;
    if (first == n) return VQBoundingBox2DCreateInvalid();
    // Points (1, 5), (NaN, 0), (3, 2) give x from 1 to 3 and y from 2 to 5. A single point gives a
    // box of zero size.
    double x0 = p[first].x, x1 = x0, y0 = p[first].y, y1 = y0;
    for (long i = first + 1; i < n; ++i) {
        if (!finite2(p[i])) continue;
        widen(p[i].x, x0, x1);
        widen(p[i].y, y0, y1);
    }
    return VQBoundingBox2DCreate(x0, x1, y0, y1);
}

VQBoundingBox3D BoundingRangeFor(const ArrayOf<_Point3D>& points) { return bounds3(points); }

VQBoundingBox3D BoundingRangeFor(const ArrayOf<_DoublePoint3D>& points) { return bounds3(points); }
