#include "shared/Variables/2D/Mesh2D/Mesh2DInterpolation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int64_t kItemsPerChunk = int64_t(1) << 15;

// std::floor without the library call for the values grid coordinates take;
// huge, infinite and NaN values go to the library.
inline double gridFloor(double w) {
    if (std::fabs(w) < 4503599627370496.0) {
        const double t = static_cast<double>(static_cast<int64_t>(w));
        return t > w ? t - 1 : t;
    }
    return std::floor(w);
}

// floor(w) held in [lo, hi], for a w that is not NaN.
int64_t clampedFloor(double w, int64_t lo, int64_t hi) {
    const double f = gridFloor(w);
    if (f < static_cast<double>(lo)) return lo;
    if (f > static_cast<double>(hi)) return hi;
    return static_cast<int64_t>(f);
}

bool namesLine(double w, int64_t count) { return w >= 0 && w <= static_cast<double>(count - 1) && w == gridFloor(w); }

// Where a target line of a resampling falls on one source axis: outside, on
// a source line (node), or in the cell starting at `cell` at fraction `frac`.
struct AxisPlace {
    bool outside, onLine;
    int64_t node, cell;
    double frac;
};

AxisPlace placeOn(double w, int64_t count) {
    AxisPlace p{};
    p.outside = !(w >= 0 && w <= static_cast<double>(count - 1));
    if (p.outside) return p;
    p.onLine = namesLine(w, count);
    p.node = static_cast<int64_t>(w);
    p.cell = clampedFloor(w, 0, count - 2);
    p.frac = w - static_cast<double>(p.cell);
    return p;
}

// One target row of a bilinear resampling, by the line and node rule.
void bilinearRow(const double* f, int64_t m, const std::vector<AxisPlace>& columns, const AxisPlace& row, double* out) {
    const double t = row.frac;
    for (size_t i = 0; i < columns.size(); ++i) {
        const AxisPlace& c = columns[i];
        if (c.outside || row.outside) {
            out[i] = kNaN;
        } else if (c.onLine && row.onLine) {
            out[i] = f[c.node + row.node * m];
        } else if (c.onLine) {
            out[i] = (1 - t) * f[c.node + row.cell * m] + t * f[c.node + (row.cell + 1) * m];
        } else if (row.onLine) {
            out[i] = (1 - c.frac) * f[c.cell + row.node * m] + c.frac * f[c.cell + 1 + row.node * m];
        } else {
            const double s = c.frac;
            const double* a = f + c.cell + row.cell * m;
            out[i] = (1 - s) * (1 - t) * a[0] + s * (1 - t) * a[1] + (1 - s) * t * a[m] + s * t * a[m + 1];
        }
    }
}

// Whether an M x N target can be made: positive sizes and flat indices in 32 bits.
bool targetFits(int64_t M, int64_t N) { return M > 0 && N > 0 && M <= std::numeric_limits<int32_t>::max() / N; }

// The aligned sub-block of the source that an aligned target names, if any.
std::optional<Mesh2D> alignedCut(const Mesh2D& source, int64_t M, int64_t N, double x0, double y0, double dx,
                                 double dy) {
    const VQMesh2DGrid& g = source.grid();
    if (!(dx == g.dx() && dy == g.dy())) return std::nullopt;
    const double r = (x0 - g.xzero()) / dx, q = (y0 - g.yzero()) / dy;
    const double p = std::floor(r + 0.5), pq = std::floor(q + 0.5);
    if (!(std::fabs(r - p) <= 1e-5 && std::fabs(q - pq) <= 1e-5 && p >= 0 && pq >= 0)) return std::nullopt;
    if (!(p + static_cast<double>(M) <= static_cast<double>(source.m()) &&
          pq + static_cast<double>(N) <= static_cast<double>(source.n())))
        return std::nullopt;
    return Region(source, x0 - 0.001 * dx, x0 + (static_cast<double>(M) - 0.999) * dx, y0 - 0.001 * dy,
                  y0 + (static_cast<double>(N) - 0.999) * dy);
}

}  // namespace

double VQGridSampler::Bilinear(double u, double v) const {
    if (std::isnan(u) || std::isnan(v)) return kNaN;
    const int64_t i = clampedFloor(u, 0, m_ - 2), j = clampedFloor(v, 0, n_ - 2);
    const double s = u - static_cast<double>(i), t = v - static_cast<double>(j);
    return (1 - s) * (1 - t) * at(i, j) + s * (1 - t) * at(i + 1, j) + (1 - s) * t * at(i, j + 1) +
           s * t * at(i + 1, j + 1);
}

double VQGridSampler::Bicubic(double u, double v) const {
    if (m_ < 4 || n_ < 4) return Bilinear(u, v);
    if (std::isnan(u) || std::isnan(v)) return kNaN;
    const int64_t i = clampedFloor(u, 1, m_ - 3), j = clampedFloor(v, 1, n_ - 3);
    const double s = u - static_cast<double>(i), t = v - static_cast<double>(j);
    double rows[4];
    for (int r = 0; r < 4; ++r) {
        const int64_t row = j - 1 + r;
        rows[r] = FourPointCubic(at(i - 1, row), at(i, row), at(i + 1, row), at(i + 2, row), s);
    }
    return FourPointCubic(rows[0], rows[1], rows[2], rows[3], t);
}

double VQGridSampler::alongColumn(int64_t i, double v, bool cubic) const {
    if (cubic && n_ >= 4) {
        const int64_t j = clampedFloor(v, 1, n_ - 3);
        return FourPointCubic(at(i, j - 1), at(i, j), at(i, j + 1), at(i, j + 2), v - static_cast<double>(j));
    }
    const int64_t j = clampedFloor(v, 0, n_ - 2);
    const double t = v - static_cast<double>(j);
    return (1 - t) * at(i, j) + t * at(i, j + 1);
}

double VQGridSampler::alongRow(int64_t j, double u, bool cubic) const {
    if (cubic && m_ >= 4) {
        const int64_t i = clampedFloor(u, 1, m_ - 3);
        return FourPointCubic(at(i - 1, j), at(i, j), at(i + 1, j), at(i + 2, j), u - static_cast<double>(i));
    }
    const int64_t i = clampedFloor(u, 0, m_ - 2);
    const double s = u - static_cast<double>(i);
    return (1 - s) * at(i, j) + s * at(i + 1, j);
}

double VQGridSampler::WithNodeRule(double u, double v, int type) const {
    // Checked first: a point on a grid line with the other coordinate NaN
    // would otherwise reach the floor of NaN along that line.
    if (std::isnan(u) || std::isnan(v)) return kNaN;
    const bool onColumn = namesLine(u, m_), onRow = namesLine(v, n_);
    const bool cubic = type != 0 && m_ >= 4 && n_ >= 4;
    if (onColumn && onRow) return at(static_cast<int64_t>(u), static_cast<int64_t>(v));
    if (onColumn) return alongColumn(static_cast<int64_t>(u), v, cubic);
    if (onRow) return alongRow(static_cast<int64_t>(v), u, cubic);
    return cubic ? Bicubic(u, v) : Bilinear(u, v);
}

double SnapToGridLine(double u, double tolerance) {
    // floor(u - tolerance) differs from floor(u + tolerance) exactly when a
    // whole number lies in (u - tolerance, u + tolerance]: one floor suffices.
    const double up = gridFloor(u + tolerance);
    return up > u - tolerance ? up : u;
}

std::optional<Mesh2D> ResampleMesh(const Mesh2D& source, int64_t M, int64_t N, int type, double x0, double y0,
                                   double dx, double dy) {
    if (auto cut = alignedCut(source, M, N, x0, y0, dx, dy)) return cut;
    const int64_t m = source.m(), n = source.n();
    if (m < 2 || n < 2 || !targetFits(M, N)) return std::nullopt;
    if (type == 1 && (m < 4 || n < 4)) type = 0;
    MutableDoubleArray out(M, N, 1);
    if (out.IsEmpty()) return std::nullopt;
    const DoubleArray values = source.GetDoubleArray();
    const VQGridSampler sampler(values.Pointer(), m, n);
    const VQMesh2DGrid& g = source.grid();
    std::vector<double> us(static_cast<size_t>(M));
    std::vector<AxisPlace> columns(static_cast<size_t>(M));
    for (int64_t i = 0; i < M; ++i) {
        us[static_cast<size_t>(i)] = SnapToGridLine((x0 + static_cast<double>(i) * dx - g.xzero()) / g.dx(), 1e-10);
        columns[static_cast<size_t>(i)] = placeOn(us[static_cast<size_t>(i)], m);
    }
    double* target = out.Pointer();
    QXRunChunks(N, QXChunkCountFor(M * N, kItemsPerChunk) > 1 ? QXChunkCountFor(N, 1) : 1,
                [&](int64_t first, int64_t end, int) {
                    for (int64_t j = first; j < end; ++j) {
                        const double v = SnapToGridLine((y0 + static_cast<double>(j) * dy - g.yzero()) / g.dy(), 1e-10);
                        double* row = target + j * M;
                        if (type == 0) {
                            bilinearRow(values.Pointer(), m, columns, placeOn(v, n), row);
                            continue;
                        }
                        const bool rowOutside = !(v >= 0 && v <= static_cast<double>(n - 1));
                        for (int64_t i = 0; i < M; ++i)
                            row[i] = columns[static_cast<size_t>(i)].outside || rowOutside
                                         ? kNaN
                                         : sampler.WithNodeRule(us[static_cast<size_t>(i)], v, type);
                    }
                });
    Mesh2D result(out);
    result.SetGrid(x0, y0, dx, dy);
    return result;
}

FloatArray InterpolateAtPoints(const Mesh2D& mesh, const FloatArray& x, const FloatArray& y, int type) {
    const int64_t m = mesh.m(), n = mesh.n();
    // One node in a direction gives a period of 0 for the repeated field.
    if (x.Length() != y.Length() || m < 2 || n < 2) return FloatArray();
    MutableFloatArray out(x.m(), x.n(), x.o());
    const DoubleArray values = ConvertToDoubleArray(mesh.GetFloatArray());
    const VQGridSampler sampler(values.Pointer(), m, n);
    const VQMesh2DGrid& g = mesh.grid();
    const double periodU = static_cast<double>(m - 1), periodV = static_cast<double>(n - 1);
    for (long k = 0; k < x.Length(); ++k) {
        const double u = (static_cast<double>(x(k)) - g.xzero()) / g.dx();
        const double v = (static_cast<double>(y(k)) - g.yzero()) / g.dy();
        double value;
        if (!std::isfinite(u) || !std::isfinite(v)) {
            value = kNaN;
        } else if (type != 0) {
            value = sampler.Bicubic(u, v);
        } else {
            double i = std::fmod(gridFloor(u), periodU), j = std::fmod(gridFloor(v), periodV);
            if (i < 0) i += periodU;
            if (j < 0) j += periodV;
            value = sampler.Bilinear(i + (u - gridFloor(u)), j + (v - gridFloor(v)));
        }
        out(k) = static_cast<float>(value);
    }
    return out;
}

namespace {

// Values at points by the line and node rule of the type, for any type.
void valuesAtPointsByRule(const VQGridSampler& sampler, const VQMesh2DGrid& g, const _Point2D* p, int64_t first,
                          int64_t end, int type, double* target) {
    // The middle rows of the window a point further on reads are fetched
    // while this one is computed.
    const double* f = sampler.values();
    const int64_t m = sampler.m(), lastRow = sampler.n() - 2;
    const double invDx = 1 / g.dx(), invDy = 1 / g.dy();
    constexpr int64_t kAhead = 64;
    for (int64_t k = first; k < end; ++k) {
        if (k + kAhead < end) {
            const _Point2D& q = p[k + kAhead];
            const double ui = (q.x - g.xzero()) * invDx, vj = (q.y - g.yzero()) * invDy;
            if (ui >= 0 && vj >= 0 && ui < static_cast<double>(m) && vj <= static_cast<double>(lastRow)) {
                const double* row = f + static_cast<int64_t>(ui) + static_cast<int64_t>(vj) * m;
                __builtin_prefetch(row);
                __builtin_prefetch(row + m);
            }
        }
        const double u = SnapToGridLine((p[k].x - g.xzero()) / g.dx(), 1e-4);
        const double v = SnapToGridLine((p[k].y - g.yzero()) / g.dy(), 1e-4);
        target[k] = sampler.WithNodeRule(u, v, type);
    }
}

// Where a point of ValuesAtPoints falls, worked out ahead of its value so
// that its cell can be fetched meanwhile: the offset of the cell's first
// node and the fractions within it, or offset -1 when the point is on a grid
// line, outside the grid or NaN (the general rule then answers it).
struct PointPlace {
    int64_t offset;
    double s, t;
    double u, v;
};

// The fraction of w within its cell when 0 <= w < last and w is no whole
// number (the cell is then floor(w), as Bilinear would clamp it); -1 else.
inline double interiorFraction(double w, double last, double& cell) {
    if (!(w >= 0 && w < last)) return -1;
    cell = gridFloor(w);
    return w == cell ? -1 : w - cell;
}

// Bilinear values at points, in the order Bilinear combines the four nodes,
// so that the result is the same to the bit.
void bilinearValuesAtPoints(const VQGridSampler& sampler, const VQMesh2DGrid& g, const _Point2D* p, int64_t first,
                            int64_t end, double* target) {
    // Points in no order miss the cache on almost every read: each point is
    // placed kAhead points before its value is computed, and its cell's two
    // rows are fetched in between.
    constexpr int64_t kAhead = 32;
    PointPlace ring[kAhead];
    const double* f = sampler.values();
    const int64_t m = sampler.m();
    const double lastU = static_cast<double>(m - 1), lastV = static_cast<double>(sampler.n() - 1);
    const auto place = [&](const _Point2D& q, PointPlace& r) {
        r.u = SnapToGridLine((q.x - g.xzero()) / g.dx(), 1e-4);
        r.v = SnapToGridLine((q.y - g.yzero()) / g.dy(), 1e-4);
        double i = 0, j = 0;
        r.s = interiorFraction(r.u, lastU, i);
        r.t = interiorFraction(r.v, lastV, j);
        r.offset = r.s < 0 || r.t < 0 ? -1 : static_cast<int64_t>(i) + static_cast<int64_t>(j) * m;
        if (r.offset >= 0) {
            __builtin_prefetch(f + r.offset);
            __builtin_prefetch(f + r.offset + 1);
            __builtin_prefetch(f + r.offset + m);
            __builtin_prefetch(f + r.offset + m + 1);
        }
    };
    for (int64_t k = first; k < end && k < first + kAhead; ++k) place(p[k], ring[k - first]);
    for (int64_t k = first; k < end; ++k) {
        const PointPlace r = ring[(k - first) % kAhead];
        if (k + kAhead < end) place(p[k + kAhead], ring[(k - first) % kAhead]);
        if (r.offset < 0) {
            target[k] = sampler.WithNodeRule(r.u, r.v, 0);
            continue;
        }
        const double* a = f + r.offset;
        const double s = r.s, t = r.t;
        target[k] = (1 - s) * (1 - t) * a[0] + s * (1 - t) * a[1] + (1 - s) * t * a[m] + s * t * a[m + 1];
    }
}

}  // namespace

DoubleArray ValuesAtPoints(const Mesh2D& mesh, const ArrayOf<_Point2D>& points, int type) {
    const int64_t least = type == 0 ? 3 : 5;
    if (mesh.m() < least || mesh.n() < least) return DoubleArray();
    MutableDoubleArray out(points.Length(), 1, 1);
    if (out.IsEmpty()) return out;
    const DoubleArray values = mesh.GetDoubleArray();
    const VQGridSampler sampler(values.Pointer(), mesh.m(), mesh.n());
    const VQMesh2DGrid& g = mesh.grid();
    const _Point2D* p = points.Pointer();
    double* target = out.Pointer();
    const int64_t count = points.Length();
    QXRunChunks(count, QXChunkCountFor(count, kItemsPerChunk), [&](int64_t first, int64_t end, int) {
        if (type == 0)
            bilinearValuesAtPoints(sampler, g, p, first, end, target);
        else
            valuesAtPointsByRule(sampler, g, p, first, end, type, target);
    });
    return out;
}
