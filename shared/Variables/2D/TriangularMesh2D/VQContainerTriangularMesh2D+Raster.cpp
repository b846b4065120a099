// Rasterising a triangle mesh onto a uniform grid: one pass over the
// triangles writing the barycentric value at each node a triangle covers,
// then a fringe of one node round the covered area.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

namespace {

constexpr double kWeightTolerance = 1e-5;
constexpr double kFlatChange = 1e-6;
// Relative rounding room of a corner in grid units.
constexpr double kUnitSlack = 1e-12;

template <class T>
struct Raster {
    long m, n;
    std::vector<T> values;
    std::vector<char> covered;
    Raster(long M, long N)
        : m(M), n(N), values(static_cast<size_t>(M * N), T(0)), covered(static_cast<size_t>(M * N), 0) {}
};

// Narrows [lo, hi] to the columns c where a + b c > bound (above) or < bound (below).
void Narrow(double a, double b, double bound, bool above, long& lo, long& hi) {
    const double c = (bound - a) / b;
    if ((b > 0) == above)
        lo = std::max(lo, static_cast<long>(std::ceil(c)));
    else
        hi = std::min(hi, static_cast<long>(std::floor(c)));
}

template <class T>
void RasteriseTriangle(const double u[3], const double w[3], const double z[3], Raster<T>& r) {
    // The index range reaches nodes that the division into grid units put a
    // rounding error beyond a corner; the weights below decide whether they are in.
    const auto lower = [](double v) { return v - kUnitSlack * (1 + std::fabs(v)); };
    const auto upper = [](double v) { return v + kUnitSlack * (1 + std::fabs(v)); };
    const double umin = lower(std::min({u[0], u[1], u[2]})), umax = upper(std::max({u[0], u[1], u[2]}));
    const double wmin = lower(std::min({w[0], w[1], w[2]})), wmax = upper(std::max({w[0], w[1], w[2]}));
    if (!std::isfinite(umin) || !std::isfinite(umax) || !std::isfinite(wmin) || !std::isfinite(wmax)) return;
    if (umax < 0 || wmax < 0 || umin > double(r.m - 1) || wmin > double(r.n - 1)) return;
    // Clamped before the conversion, so far-away corners never overflow a long.
    const long c0 = static_cast<long>(std::ceil(std::max(umin, 0.0)));
    const long c1 = static_cast<long>(std::floor(std::min(umax, double(r.m - 1))));
    const long r0 = static_cast<long>(std::ceil(std::max(wmin, 0.0)));
    const long r1 = static_cast<long>(std::floor(std::min(wmax, double(r.n - 1))));
    if (c0 > c1 || r0 > r1) return;
    const double det = (w[2] - w[0]) * (u[1] - u[0]) - (w[1] - w[0]) * (u[2] - u[0]);
    if (std::fabs(det) < 1e-9) return;
    // Per column: l1 changes by b1, l2 by b2.
    const double b1 = (w[2] - w[0]) / det, b2 = -(w[1] - w[0]) / det;
    for (long row = r0; row <= r1; ++row) {
        const double dw = double(row) - w[0];
        const double a1 = (-u[0] * (w[2] - w[0]) - dw * (u[2] - u[0])) / det;
        const double a2 = (dw * (u[1] - u[0]) + u[0] * (w[1] - w[0])) / det;
        long lo = c0, hi = c1;
        if (std::fabs(b1) > kFlatChange && std::fabs(b2) > kFlatChange && std::fabs(b1 + b2) > kFlatChange) {
            Narrow(a1, b1, -kWeightTolerance, true, lo, hi);
            Narrow(a2, b2, -kWeightTolerance, true, lo, hi);
            Narrow(a1 + a2, b1 + b2, 1 + kWeightTolerance, false, lo, hi);
        }
        for (long c = lo; c <= hi; ++c) {
            const double l1 = a1 + b1 * double(c), l2 = a2 + b2 * double(c);
            // The solved range is checked again: a bound met exactly is outside.
            if (!(l1 > -kWeightTolerance && l2 > -kWeightTolerance && l1 + l2 < 1 + kWeightTolerance)) continue;
            const size_t k = static_cast<size_t>(c + row * r.m);
            r.values[k] = static_cast<T>(z[0] + l1 * (z[1] - z[0]) + l2 * (z[2] - z[0]));
            r.covered[k] = 1;
        }
    }
}

// Uncovered neighbours of covered inner nodes take their value.
template <class T>
void Fringe(Raster<T>& r) {
    if (r.m < 3 || r.n < 3) return;
    for (long row = 1; row + 1 < r.n; ++row)
        for (long c = 1; c + 1 < r.m; ++c) {
            const size_t k = static_cast<size_t>(c + row * r.m);
            if (!r.covered[k]) continue;
            for (long dr = -1; dr <= 1; ++dr)
                for (long dc = -1; dc <= 1; ++dc) {
                    const size_t q = static_cast<size_t>(c + dc + (row + dr) * r.m);
                    if (!r.covered[q]) r.values[q] = r.values[k];
                }
        }
}

template <class T>
void Rasterise(const VQTriangularMesh2D& mesh, double x0, double y0, double dx, double dy, Raster<T>& r) {
    const VQTriangularGrid2D& g = mesh.grid();
    const _Point2D* p = g.points().Pointer();
    const double* v = mesh.values().Pointer();
    for (long t = 0; t < g.NumberOfTriangles(); ++t) {
        double u[3], w[3], z[3];
        for (int k = 0; k < 3; ++k) {
            const int i = g.Corner(t, k);
            u[k] = (p[i].x - x0) / dx;
            w[k] = (p[i].y - y0) / dy;
            z[k] = v[i];
        }
        RasteriseTriangle(u, w, z, r);
    }
    Fringe(r);
}

}  // namespace

std::shared_ptr<VQContainerMesh2D> VQContainerTriangularMesh2D::interpolateOntoGrid(
    const std::shared_ptr<VQContainerMesh2DGrid>& q) const {
    if (!q) return nullptr;
    const VQMesh2DGrid grid = q->gridClass();
    const long M = static_cast<long>(q->m()), N = static_cast<long>(q->n());
    if (M < 1 || N < 1) return nullptr;
    try {
        Raster<double> r(M, N);
        Rasterise(*mesh_, grid.xzero(), grid.yzero(), grid.dx(), grid.dy(), r);
        MutableDoubleArray values(M, N, 1);
        std::copy(r.values.begin(), r.values.end(), values.Pointer());
        MutableCharacterArray mask(M, N, 1);
        std::copy(r.covered.begin(), r.covered.end(), mask.Pointer());
        return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(SetMask(ChangeSize(grid, M, N), mask), values));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<VQContainerMesh2D> VQContainerTriangularMesh2D::sampleAtGridOriginDxDyMN(_Point2D origin, double dx,
                                                                                         double dy, long M,
                                                                                         long N) const {
    if (M < 1 || N < 1) return VQContainerMesh2D::createEmpty();
    try {
        Raster<float> r(M, N);
        Rasterise(*mesh_, origin.x, origin.y, dx, dy, r);
        MutableFloatArray values(M, N, 1);
        std::copy(r.values.begin(), r.values.end(), values.Pointer());
        return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(VQMesh2DGrid(origin.x, origin.y, dx, dy), values));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
