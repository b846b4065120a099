/*
 * Measures a triangle surface through two shared helpers. One collects the sides under a key
 * packed from their corner indices and sorts them, so that sides of one edge become neighbours;
 * the other sums a term over the triangles from their cross products. The wireframe functions keep
 * each distinct edge once, while the boundary and neighbour functions pair up sides with equal
 * keys. Area and volume work on the stored double points when there are such points and on the
 * float points otherwise.
 */
#include "shared/Variables/3D/Surface3D/Surface3DMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"

namespace {

// An edge as (lower, upper) packed into one key, so sorting is one integer sort.
uint64_t edgeKey(int a, int b) {
    // Corner indices must not be negative, since the cast to unsigned keeps their order only then.
    // Corners 7 and 3 give lower 3 and upper 7, whichever way the side runs.
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

std::vector<uint64_t> distinctEdges(const VQSurface3D& s) {
    const int* t = s.Triangles().Pointer();
    const long T = s.NumberOfTriangles();
    // Three entries per triangle, shared edges included. Sorting brings equal keys together, which
    // std::unique needs. Triangles (0, 1, 2) and (2, 1, 3) give six sides but five distinct edges.
    std::vector<uint64_t> edges(static_cast<size_t>(3 * T));
    for (long k = 0; k < T; ++k)
        for (int side = 0; side < 3; ++side) edges[static_cast<size_t>(3 * k + side)] = edgeKey(t[3 * k + side], t[3 * k + (side + 1) % 3]);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// The sides with their edges, sorted so that sides of one edge lie together:
// by (larger, smaller) corner index or by (smaller, larger), then side number.
std::vector<std::pair<uint64_t, long>> sortedSides(const VQSurface3D& s, bool largerFirst) {
    const int* t = s.Triangles().Pointer();
    const long T = s.NumberOfTriangles();
    std::vector<std::pair<uint64_t, long>> sides(static_cast<size_t>(3 * T));
    for (long k = 0; k < T; ++k)
        for (int side = 0; side < 3; ++side) {
            const uint32_t a = static_cast<uint32_t>(t[3 * k + side]), b = static_cast<uint32_t>(t[3 * k + (side + 1) % 3]);
            const uint64_t first = largerFirst ? std::max(a, b) : std::min(a, b);
            const uint64_t second = largerFirst ? std::min(a, b) : std::max(a, b);
            // The side number goes along with the key: divided by 3 it gives the triangle, and the
            // remainder gives the corner where the side starts. It also breaks ties, so the order
            // within one edge is fixed.
            sides[static_cast<size_t>(3 * k + side)] = {(first << 32) | second, 3 * k + side};
        }
    std::sort(sides.begin(), sides.end());
    return sides;
}

// Sums term(a, b, c, cross) over the triangles, the edge differences and
// the cross product (b − a) × (c − a) formed in the points' own precision.
template <class P, class Term>
double sumOverTriangles(const P* p, const int* t, long T, Term term) {
    double sum = 0;
    for (long k = 0; k < T; ++k) {
        const P &a = p[t[3 * k]], &b = p[t[3 * k + 1]], &c = p[t[3 * k + 2]];
        using R = decltype(a.x);
        // R is the coordinate type of the points, float or double; only the sum is always double.
        const R u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        const R cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        sum += term(a, b, c, cross);
    }
    return sum;
}

template <class P>
double areaOf(const P* p, const int* t, long T) {
    // Half the length of the cross product. Components are widened before they are squared, so
    // large float values do not overflow here. A triangle with no extent adds 0.
    return sumOverTriangles(p, t, T, [](const P&, const P&, const P&, const auto* x) {
        return 0.5 * std::sqrt(static_cast<double>(x[0]) * x[0] + static_cast<double>(x[1]) * x[1] +
                               static_cast<double>(x[2]) * x[2]);
    });
}

template <class P>
double volumeOf(const P* p, const int* t, long T) {
    return sumOverTriangles(p, t, T, [](const P& a, const P& b, const P& c, const auto* x) {
        using R = decltype(a.x);
        // The corner sum is three times the centroid, and centroid · cross / 6 is the signed
        // volume of the tetrahedron to the origin, hence 1/18. Corners (1,0,0), (0,1,0), (0,0,1)
        // give cross (1,1,1), dot product 3 and volume 1/6.
        const R sx = a.x + b.x + c.x, sy = a.y + b.y + c.y, sz = a.z + b.z + c.z;
        return (static_cast<double>(sx) * x[0] + static_cast<double>(sy) * x[1] + static_cast<double>(sz) * x[2]) *
               (1.0 / 18);
    });
}

}  // namespace

Path3D Wireframe(const VQSurface3D& s) {
    if (s.IsEmpty()) return Path3D();
    const std::vector<uint64_t> edges = distinctEdges(s);
    ArrayOf<int> connections(static_cast<long>(3 * edges.size()));
    for (size_t i = 0; i < edges.size(); ++i) {
        // A loop is stored as its length, 2, followed by its two point indices.
        connections.Pointer()[3 * i] = 2;
        connections.Pointer()[3 * i + 1] = static_cast<int>(edges[i] >> 32);
        connections.Pointer()[3 * i + 2] = static_cast<int>(edges[i] & 0xffffffffu);
    }
    return Path3D(s.PointsDontComplain(), connections);
}

FloatArray WireFrameSegments(const VQSurface3D& s) {
    if (s.IsEmpty()) return FloatArray();
    const std::vector<uint64_t> edges = distinctEdges(s);
    const ArrayOf<_Point3D> p = s.PointsDontComplain();
    MutableFloatArray out(6, static_cast<long>(edges.size()), 1);
    for (size_t i = 0; i < edges.size(); ++i) {
        const _Point3D &a = p.Pointer()[edges[i] >> 32], &b = p.Pointer()[edges[i] & 0xffffffffu];
        float* col = out.Pointer() + 6 * i;
        col[0] = a.x, col[1] = a.y, col[2] = a.z, col[3] = b.x, col[4] = b.y, col[5] = b.z;
    }
    return out;
}

Path3D SurfaceEdge(const VQSurface3D& s) {
    const auto sides = sortedSides(s, true);
    std::vector<long> boundary;
    for (size_t i = 0; i < sides.size();) {
        // Two neighbours with one key are an inner edge, whatever their directions. With three
        // sides on an edge the first two pair up and the third counts as boundary.
        if (i + 1 < sides.size() && sides[i].first == sides[i + 1].first) {
            i += 2;
        } else {
            boundary.push_back(sides[i].second);
            ++i;
        }
    }
    if (boundary.empty()) return Path3D();
    const int* t = s.Triangles().Pointer();
    const PointCollection3D& pc = s.PointCollection();
    MutableDoubleArray segments(6, static_cast<long>(boundary.size()), 1);
    for (size_t i = 0; i < boundary.size(); ++i) {
        // Side 7 is triangle 2, corner 1, and runs to corner 2; the remainder below leads the last
        // side back to corner 0.
        const long side = boundary[i], k = side / 3, corner = side % 3;
        const int a = t[3 * k + corner], b = t[3 * k + (corner + 1) % 3];
        double* col = segments.Pointer() + 6 * i;
        auto put = [&](const auto& list) {
            const auto &A = list.Pointer()[a], &B = list.Pointer()[b];
            col[0] = A.x, col[1] = A.y, col[2] = A.z, col[3] = B.x, col[4] = B.y, col[5] = B.z;
        };
        if (pc.HasDoublePoints())
            put(pc.StoredDoublePoints());
        else
            put(pc.StoredFloatPoints());
    }
    return Path3D(DoubleArray(segments));
}

IntArray NextTriangleInformation(const VQSurface3D& s) {
    const long T = s.NumberOfTriangles();
    MutableIntArray next(3, T, 1);
    next.Fill(-1);
    const auto sides = sortedSides(s, false);
    for (size_t i = 0; i + 1 < sides.size();) {
        if (sides[i].first == sides[i + 1].first) {
            // For triangles (0, 1, 2) and (2, 1, 3), sides 1 and 3 share edge 1-2, so next[1] = 3
            // and next[3] = 1 while the other four stay −1.
            const long e = sides[i].second, f = sides[i + 1].second;
            next.Pointer()[e] = static_cast<int>(f);
            next.Pointer()[f] = static_cast<int>(e);
            i += 2;
        } else {
            ++i;
        }
    }
    return next;
}

double Area(const VQSurface3D& s) {
    const PointCollection3D& pc = s.PointCollection();
    if (pc.HasDoublePoints()) return areaOf(pc.StoredDoublePoints().Pointer(), s.Triangles().Pointer(), s.NumberOfTriangles());
    return areaOf(pc.StoredFloatPoints().Pointer(), s.Triangles().Pointer(), s.NumberOfTriangles());
}

double Volume(const VQSurface3D& s) {
    const PointCollection3D& pc = s.PointCollection();
    if (pc.HasDoublePoints())
        return std::fabs(volumeOf(pc.StoredDoublePoints().Pointer(), s.Triangles().Pointer(), s.NumberOfTriangles()));
    // The sum is negative when the triangles face inwards, so the sign is dropped only after
    // everything is added up. For an open surface the value depends on where the origin lies.
    return std::fabs(volumeOf(pc.StoredFloatPoints().Pointer(), s.Triangles().Pointer(), s.NumberOfTriangles()));
}
