/*
 * Cuts a triangle surface with a plane, going from signed point distances to one segment per cut
 * triangle. Both entry points first fill one distance per point, setting tiny values to exactly 0,
 * and then let the shared triangle loop pick the corner that lies alone on its side and
 * interpolate along its two edges. The general plane works on float points, while the coordinate
 * plane uses the stored precision and returns 2D segments. Exact zeros matter, because the case
 * table and the weights treat a corner on the plane specially.
 */
#include "shared/Variables/3D/Surface3D/Surface3DPlaneCuts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"

namespace {

bool takesPart(double d0, double d1, double d2) {
    // A triangle lying wholly in the plane is left out, as it has no single cut line. A NaN
    // distance fails all these comparisons and so passes here; caseOf turns it away later.
    return !(d0 > 0 && d1 > 0 && d2 > 0) && !(d0 < 0 && d1 < 0 && d2 < 0) && !(d0 == 0 && d1 == 0 && d2 == 0);
}

struct Cut {
    int lone, from, to;  // from/to: the corners whose cut(lone, corner) starts and ends the segment
};

// The lone-corner case table; false when no case matches (a NaN distance).
bool caseOf(double d0, double d1, double d2, Cut& cut) {
    // The first matching row wins, which settles cases with zeros. Distances (0, −1, 1) fail the
    // first three rows and match the fourth: corner 1 is alone, and the segment runs from corner 0
    // to the middle of edge 1-2. Flipping all signs swaps from and to, which keeps the direction
    // consistent across the surface.
    if (d0 >= 0 && d1 <= 0 && d2 <= 0) return cut = {0, 1, 2}, true;
    if (d0 <= 0 && d1 >= 0 && d2 >= 0) return cut = {0, 2, 1}, true;
    if (d0 <= 0 && d1 >= 0 && d2 <= 0) return cut = {1, 2, 0}, true;
    if (d0 >= 0 && d1 <= 0 && d2 >= 0) return cut = {1, 0, 2}, true;
    if (d0 <= 0 && d1 <= 0 && d2 >= 0) return cut = {2, 0, 1}, true;
    if (d0 >= 0 && d1 >= 0 && d2 <= 0) return cut = {2, 1, 0}, true;
    return false;
}

// cut(L, X) = wX·X + wL·L, both weights formed apart so that the two
// triangles beside an edge get the very same point (X itself when dL = dX).
struct Weights {
    double other, lone;
};
Weights weights(double dL, double dX) {
    // Within a matched case equal distances mean both are 0, so the edge lies in the plane and the
    // division would be 0/0.
    if (dL == dX) return {1, 0};
    // With dL = 3 and dX = −1 the weights are 0.75 for X and 0.25 for L. Seen from the other end,
    // dL = −1 and dX = 3 give 0.25 and 0.75, the same weight for each point.
    return {dL / (dL - dX), dX / (dX - dL)};
}

// Segments of the triangles the plane cuts, as (start, end) points of
// doubles; `write` receives the two ends.
template <class P, class Write>
void cutTriangles(const P* p, const int* t, long T, const std::vector<double>& d, Write write) {
    for (long k = 0; k < T; ++k) {
        const int c[3] = {t[3 * k], t[3 * k + 1], t[3 * k + 2]};
        const double dist[3] = {d[static_cast<size_t>(c[0])], d[static_cast<size_t>(c[1])], d[static_cast<size_t>(c[2])]};
        if (!takesPart(dist[0], dist[1], dist[2])) continue;
        Cut cut;
        if (!caseOf(dist[0], dist[1], dist[2], cut)) continue;
        const double dL = dist[cut.lone];
        const Weights wFrom = weights(dL, dist[cut.from]), wTo = weights(dL, dist[cut.to]);
        // Both weights are 0 when only the lone corner touches the plane, as with distances (0,
        // −1, −1). The segment would have no length.
        if (wFrom.other == 0 && wTo.other == 0) continue;
        const P& L = p[c[cut.lone]];
        const P& A = p[c[cut.from]];
        const P& B = p[c[cut.to]];
        const double start[3] = {wFrom.other * A.x + wFrom.lone * L.x, wFrom.other * A.y + wFrom.lone * L.y,
                                 wFrom.other * A.z + wFrom.lone * L.z};
        const double end[3] = {wTo.other * B.x + wTo.lone * L.x, wTo.other * B.y + wTo.lone * L.y,
                               wTo.other * B.z + wTo.lone * L.z};
        write(start, end);
    }
}

}  // namespace

Path3D PlaneIntersection(const VQSurface3D& s, _Point3D point, _Vector3D normal) {
    const ArrayOf<_Point3D> points = s.Points();
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (length == 0 || s.IsEmpty()) return Path3D();
    const float n[3] = {normal.x / length, normal.y / length, normal.z / length};
    const Box3D& b = s.BoundingBox();
    const double eps = 1e-14 * (n[0] * (b.xmax - b.xmin) + n[1] * (b.ymax - b.ymin) + n[2] * (b.zmax - b.zmin));
    // Formed in the same float arithmetic as the point products below, so rounding affects both
    // sides of the difference alike.
    const double c = static_cast<double>(n[0] * point.x + n[1] * point.y + n[2] * point.z);
    std::vector<double> d(static_cast<size_t>(points.Length()));
    for (long i = 0; i < points.Length(); ++i) {
        const _Point3D& p = points.Pointer()[i];
        double v = static_cast<double>(n[0] * p.x + n[1] * p.y + n[2] * p.z) - c;
        if (eps > 0 && std::fabs(v) < eps) v = 0;
        d[static_cast<size_t>(i)] = v;
    }
    const int* t = s.Triangles().Pointer();
    long count = 0;
    for (long k = 0; k < s.NumberOfTriangles(); ++k)
        if (takesPart(d[static_cast<size_t>(t[3 * k])], d[static_cast<size_t>(t[3 * k + 1])], d[static_cast<size_t>(t[3 * k + 2])]))
            ++count;
    // The count is an upper limit, because cutTriangles applies the same takesPart test and then
    // skips some triangles more. The two tests must stay the same, or the writes could run past
    // this array.
    MutableFloatArray segments(6, count, 1);
    float* out = segments.Pointer();
    long written = 0;
    cutTriangles(points.Pointer(), t, s.NumberOfTriangles(), d, [&](const double* a, const double* e) {
        float* col = out + 6 * written++;
        for (int k = 0; k < 3; ++k) col[k] = static_cast<float>(a[k]), col[3 + k] = static_cast<float>(e[k]);
    });
    if (written == count) return Path3D(FloatArray(segments));
    MutableFloatArray trimmed(6, written, 1);
    std::copy_n(out, 6 * written, trimmed.Pointer());
    return Path3D(FloatArray(trimmed));
}

Path2D CoordinatePlaneIntersection(const VQSurface3D& s, int axis, double value) {
    if (s.IsEmpty()) return Path2D();
    const int k = axis == 1 ? 0 : (axis == 2 ? 1 : 2);
    // The remaining axes in rising order: (y, z) for axis 1, (x, z) for axis 2 and (x, y)
    // otherwise.
    const int u = k == 0 ? 1 : 0, v = k == 2 ? 1 : 2;
    const Box3D& b = s.BoundingBox();
    const double range[3] = {b.xmax - b.xmin, b.ymax - b.ymin, b.zmax - b.zmin};
    const double eps = 1e-14 * range[k];
    const PointCollection3D& pc = s.PointCollection();
    std::vector<double> d(static_cast<size_t>(s.NumberOfPoints()));
    auto distances = [&](const auto* p) {
        for (size_t i = 0; i < d.size(); ++i) {
            const double coordinates[3] = {static_cast<double>(p[i].x), static_cast<double>(p[i].y),
                                           static_cast<double>(p[i].z)};
            double w = coordinates[k] - value;
            // For a range of 10 along the axis, distances below 1e-13 count as lying on the plane.
            if (eps > 0 && std::fabs(w) < eps) w = 0;
            d[i] = w;
        }
    };
    std::vector<double> columns;
    columns.reserve(4 * 1000);
    auto write = [&](const double* a, const double* e) { columns.insert(columns.end(), {a[u], a[v], e[u], e[v]}); };
    const int* t = s.Triangles().Pointer();
    if (pc.HasDoublePoints()) {
        distances(pc.StoredDoublePoints().Pointer());
        cutTriangles(pc.StoredDoublePoints().Pointer(), t, s.NumberOfTriangles(), d, write);
    } else {
        distances(pc.StoredFloatPoints().Pointer());
        cutTriangles(pc.StoredFloatPoints().Pointer(), t, s.NumberOfTriangles(), d, write);
    }
    // Four numbers per segment, so a plane that misses the surface gives a 4 x 0 array.
    MutableDoubleArray segments(4, static_cast<long>(columns.size() / 4), 1);
    std::copy(columns.begin(), columns.end(), segments.Pointer());
    return Path2D(DoubleArray(segments));
}
