// Resampling a structured mesh onto uniform grids. Both forms walk the
// source cells and visit only the target points inside each cell's index
// window; a covered point takes the value of the nearest cell corner.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "shared/Classes/MeshDomain.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"

namespace {

// What a target point no cell reached keeps (bit pattern 71859CCD).
constexpr float kUnreached = 1.3232341e30f;

struct Target {
    long M, N;
    MutableFloatArray values;
    MutableCharacterArray covered;
    Target(long m, long n) : M(m), N(n), values(m, n, 1), covered(m, n, 1) {
        values.Fill(kUnreached);
        covered.Fill(0);
    }
    float& value(long k, long l) { return values.Pointer()[k + l * M]; }
    char& cover(long k, long l) { return covered.Pointer()[k + l * M]; }
};

struct Corner {
    float u, v, value;
};

bool CellInUse(const StructuredGrid2D& g, long i, long j) {
    return g.InUse(i, j) && g.InUse(i + 1, j) && g.InUse(i, j + 1) && g.InUse(i + 1, j + 1);
}

// The inclusive index window [lo, hi] of target points between a and b; false when empty.
bool Window(float a, float b, long count, long& lo, long& hi) {
    const double mn = std::fmin(a, b), mx = std::fmax(a, b);
    if (!std::isfinite(mn) || !std::isfinite(mx) || mx < 0 || mn > double(count - 1)) return false;
    lo = std::max(0L, static_cast<long>(std::ceil(mn)));
    hi = std::min(static_cast<long>(std::floor(mx)), count - 1);
    return lo <= hi;
}

// Same side of edge a -> b as the reference corner p (on the edge counts).
bool Beside(float k, float l, const Corner& a, const Corner& b, const Corner& p) {
    const float e = (k - a.u) * (b.v - a.v) - (l - a.v) * (b.u - a.u);
    const float s = (p.u - a.u) * (b.v - a.v) - (p.v - a.v) * (b.u - a.u);
    return e * s >= 0;
}

// One source cell, corners P0 (i, j), P1 (i+1, j), P3 (i+1, j+1), P2 (i, j+1).
void FillCell(const Corner& P0, const Corner& P1, const Corner& P3, const Corner& P2, Target& t) {
    long k0, k1, l0, l1;
    const float umin = std::fmin(std::fmin(P0.u, P1.u), std::fmin(P2.u, P3.u));
    const float umax = std::fmax(std::fmax(P0.u, P1.u), std::fmax(P2.u, P3.u));
    const float vmin = std::fmin(std::fmin(P0.v, P1.v), std::fmin(P2.v, P3.v));
    const float vmax = std::fmax(std::fmax(P0.v, P1.v), std::fmax(P2.v, P3.v));
    if (!Window(umin, umax, t.M, k0, k1) || !Window(vmin, vmax, t.N, l0, l1)) return;
    const Corner* order[4] = {&P0, &P1, &P3, &P2};
    for (long l = l0; l <= l1; ++l)
        for (long k = k0; k <= k1; ++k) {
            const float kf = static_cast<float>(k), lf = static_cast<float>(l);
            // The walk P2 -> P3 -> P1 -> P0 -> P2, each edge against the corner before it.
            if (!Beside(kf, lf, P2, P3, P0) || !Beside(kf, lf, P3, P1, P2) || !Beside(kf, lf, P1, P0, P3) ||
                !Beside(kf, lf, P0, P2, P1))
                continue;
            const Corner* best = order[0];
            float bestD = (kf - best->u) * (kf - best->u) + (lf - best->v) * (lf - best->v);
            for (int c = 1; c < 4; ++c) {
                const float d = (kf - order[c]->u) * (kf - order[c]->u) + (lf - order[c]->v) * (lf - order[c]->v);
                if (d < bestD) best = order[c], bestD = d;
            }
            t.value(k, l) = best->value;
            t.cover(k, l) = 1;
        }
}

// Every usable cell of the mesh, its corners taken to target units by toUV.
template <class ToUV>
void FillCells(const StructuredMesh2D& mesh, const ToUV& toUV, Target& t) {
    const StructuredGrid2D& g = mesh.grid();
    const float* v = mesh.values().Pointer();
    const long m = g.m(), n = g.n();
    auto corner = [&](long i, long j) {
        const _Point2D uv = toUV(g.x(i, j), g.y(i, j));
        return Corner{static_cast<float>(uv.x), static_cast<float>(uv.y), v[i + j * m]};
    };
    for (long j = 0; j + 1 < n; ++j)
        for (long i = 0; i + 1 < m; ++i) {
            if (g.HasDomain() && !CellInUse(g, i, j)) continue;
            FillCell(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1), t);
        }
}

// Rows or columns from lo to hi, split at the nearest integer to the middle.
long Split(float a, float b, long count) {
    const long r = std::lround((double(a) + double(b)) / 2);
    return std::clamp(r, 0L, count - 1);
}

// A rectilinear mesh: each cell's window split into four quadrants, each
// taking the value of the corner it lies next to.
void FillRectilinear(const StructuredMesh2D& mesh, float x0, float y0, float rx, float ry, Target& t) {
    const StructuredGrid2D& g = mesh.grid();
    const float* v = mesh.values().Pointer();
    const long m = g.m(), n = g.n();
    if (m < 2) return;
    for (long j = 0; j + 1 < n; ++j) {
        const float vj = (g.Y()(j) - y0) * ry, vj1 = (g.Y()(j + 1) - y0) * ry;
        long l0, l1;
        if (!std::isfinite(vj + vj1) || !Window(vj, vj1, t.N, l0, l1)) continue;
        const long r = Split(vj, vj1, t.N);
        const long lowRow = vj1 > vj ? j : j + 1, highRow = lowRow == j ? j + 1 : j;
        for (long i = 0; i + 1 < m; ++i) {
            if (g.HasDomain() && !CellInUse(g, i, j)) continue;
            const float ui = (g.X()(i) - x0) * rx, ui1 = (g.X()(i + 1) - x0) * rx;
            long k0, k1;
            if (!std::isfinite(ui) || !std::isfinite(ui1) || !Window(ui, ui1, t.M, k0, k1)) continue;
            const long c = Split(ui, ui1, t.M);
            const long lowCol = ui < ui1 ? i : i + 1, highCol = lowCol == i ? i + 1 : i;
            for (long l = l0; l <= l1; ++l) {
                const long row = l < r ? lowRow : highRow;
                for (long k = k0; k <= k1; ++k) {
                    t.value(k, l) = v[(k < c ? lowCol : highCol) + row * m];
                    t.cover(k, l) = 1;
                }
            }
        }
    }
}

// Offsets of the eight neighbours (dk, dl).
struct Step {
    int dk, dl;
};

// Covered interior points push their value into uncovered neighbours.
void PushBorder(Target& t) {
    static constexpr Step kOrder[8] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    for (long l = 1; l + 1 < t.N; ++l)
        for (long k = 1; k + 1 < t.M; ++k) {
            if (!t.cover(k, l)) continue;
            const float value = t.value(k, l);
            for (const Step& s : kOrder)
                if (!t.cover(k + s.dk, l + s.dl)) t.value(k + s.dk, l + s.dl) = value;
        }
}

// Uncovered interior points pull the value of their first covered neighbour.
void PullBorder(Target& t) {
    static constexpr Step kOrder[8] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (long l = 1; l + 1 < t.N; ++l)
        for (long k = 1; k + 1 < t.M; ++k) {
            if (t.cover(k, l)) continue;
            for (const Step& s : kOrder)
                if (t.cover(k + s.dk, l + s.dl)) {
                    t.value(k, l) = t.value(k + s.dk, l + s.dl);
                    break;
                }
        }
}

bool SizeUsable(long M, long N) {
    return M >= 1 && N >= 1 && M <= std::numeric_limits<int32_t>::max() && N <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::shared_ptr<VQContainerMesh2D> VQContainerStructuredMesh2D::interpolateOntoGridWithInterpolationType(
    const VQContainerMesh2DGrid& q, int) const {
    const long M = static_cast<long>(q.m()), N = static_cast<long>(q.n());
    if (!SizeUsable(M, N)) return nullptr;
    try {
        // Cells with a non-finite corner coordinate cannot be placed: out of the domain first.
        const StructuredMesh2D source = MaskOutNanAndInfPoints(*mesh_);
        Target t(M, N);
        const double x0 = q.xzero(), y0 = q.yzero(), dx = q.dx(), dy = q.dy();
        FillCells(source, [&](float x, float y) { return _Point2D{(x - x0) / dx, (y - y0) / dy}; }, t);
        if (q.domainIsDefined()) {
            const CharacterArray domain = Mask(q.domain());
            if (domain.Length() >= M * N)
                for (long k = 0; k < M * N; ++k) t.covered.Pointer()[k] &= domain(k) != 0 ? 1 : 0;
        }
        PushBorder(t);
        VQMesh2DGrid grid = q.gridClass();
        long count = 0;
        for (long k = 0; k < M * N; ++k) count += t.covered.Pointer()[k] != 0;
        if (count != M * N) grid = SetMask(grid, t.covered);
        return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(grid, t.values));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<VQContainerMesh2D> VQContainerStructuredMesh2D::sampleAtGridOriginDxDyMN(_Point2D origin, double dx,
                                                                                         double dy, long M,
                                                                                         long N) const {
    if (!SizeUsable(M, N)) return nullptr;
    try {
        const StructuredMesh2D source = MaskOutNanAndInfPoints(*mesh_);
        Target t(M, N);
        const float x0 = static_cast<float>(origin.x), y0 = static_cast<float>(origin.y);
        const float rx = static_cast<float>(1 / dx), ry = static_cast<float>(1 / dy);
        const StructuredGrid2D& g = source.grid();
        if (g.XIsColumn() && g.YIsRow())
            FillRectilinear(source, x0, y0, rx, ry, t);
        else
            FillCells(source, [&](float x, float y) { return _Point2D{(x - x0) * rx, (y - y0) * ry}; }, t);
        PullBorder(t);
        const VQMesh2DGrid grid(static_cast<double>(x0), static_cast<double>(y0), dx, dy);
        return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(grid, t.values));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
