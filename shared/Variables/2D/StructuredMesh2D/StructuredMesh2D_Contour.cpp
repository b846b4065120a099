/*
 * Traces level curves and fixed-coordinate profiles of a mesh as paths. A segment pass, linear or
 * cubic, yields four doubles per segment in index space; Place then sends both ends through a pair
 * of EdgeMap readers and builds the path from what survives. The two contour functions mask out
 * points with non-finite coordinates first and map to (x, y). SliceFixedCoord contours a
 * coordinate array instead of the values and maps to the other coordinate and the value. Running
 * out of memory during these passes gives an empty path, which a caller cannot tell from no
 * crossing.
 */
#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D_Contour.h"

#include <cmath>
#include <new>
#include <vector>

#include "shared/Variables/2D/Mesh2D/Mesh2DContour.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContourCells.h"

using namespace mesh2d_contour;

namespace {

// Reads a field at grid point (i, j).
template <class F>
struct EdgeMap {
    long m, n;
    F at;
    // The field at index-space point (a, b), interpolated along the edge it lies on.
    float operator()(double a, double b) const {
        // With a = 2.25 and b = 3 this gives i0 = 2 and w = 0.25, so the result is 0.75 of point
        // (2, 3) plus 0.25 of point (3, 3).
        long i0 = static_cast<long>(std::floor(a)), j0 = static_cast<long>(std::floor(b));
        if (i0 >= m) i0 = m - 1;
        if (j0 >= n) j0 = n - 1;
        // The point must lie on a grid edge, so at most one of a and b has a fraction; if both
        // had, that of b would be ignored. A whole a = m - 1 skips this branch, and column m is
        // not read.
        if (a != static_cast<double>(i0)) {
            const float w = static_cast<float>(a - static_cast<double>(i0));
            return at(i0, j0) * (1.0f - w) + at(i0 + 1, j0) * w;
        }
        if (b != static_cast<double>(j0)) {
            const float w = static_cast<float>(b - static_cast<double>(j0));
            return at(i0, j0) * (1.0f - w) + at(i0, j0 + 1) * w;
        }
        return at(i0, j0);
    }
};

// Lets the compiler deduce F, since the type of a lambda cannot be written out.
template <class F>
EdgeMap<F> MakeMap(long m, long n, F f) {
    return EdgeMap<F>{m, n, f};
}

bool Finite4(const double* s) {
    return std::isfinite(s[0]) && std::isfinite(s[1]) && std::isfinite(s[2]) && std::isfinite(s[3]);
}

// Carries every index-space segment to (first(a, b), second(a, b)), drops
// those with a non-finite number or equal ends, and joins the rest.
template <class A, class B>
Path2D Place(const DoubleArray& form, const A& first, const B& second) {
    const long count = form.IsEmpty() ? 0 : form.n();
    if (count == 0) return Path2D();
    std::vector<double> out;
    out.reserve(static_cast<size_t>(4 * count));
    const double* s = form.Pointer();
    for (long k = 0; k < count; ++k, s += 4) {
        // Must precede the mapping: EdgeMap converts the floor of each number to long, which is
        // undefined for NaN and infinities.
        if (!Finite4(s)) continue;
        const double p[4] = {first(s[0], s[1]), second(s[0], s[1]), first(s[2], s[3]), second(s[2], s[3])};
        // Checked again after mapping, because the field read may be non-finite and both ends may
        // coincide. That happens when a corner equals the level and its neighbours are above it:
        // both crossings then sit on the corner.
        if (!Finite4(p) || (p[0] == p[2] && p[1] == p[3])) continue;
        out.insert(out.end(), p, p + 4);
    }
    if (out.empty()) return Path2D();
    MutableDoubleArray segments(4, static_cast<long>(out.size() / 4), 1);
    std::copy(out.begin(), out.end(), segments.Pointer());
    return Path2D(segments);
}

// An empty array stands for a grid without a domain, where every point is in use.
CharacterArray ContourMask(const StructuredMesh2D& mesh) {
    return mesh.grid().HasDomain() ? mesh.grid().mask() : CharacterArray();
}

Path2D PlaneContour(const StructuredMesh2D& mesh, const DoubleArray& form) {
    const StructuredGrid2D& g = mesh.grid();
    const auto x = MakeMap(g.m(), g.n(), [&](long i, long j) { return g.x(i, j); });
    const auto y = MakeMap(g.m(), g.n(), [&](long i, long j) { return g.y(i, j); });
    return Place(form, [&](double a, double b) { return double(x(a, b)); },
                 [&](double a, double b) { return double(y(a, b)); });
}

// The root of the cubic through (-1, a), (0, b), (1, c), (2, d) as the offset
// from the lower end of the interval searched: [0, 1] for side 0, [1, 2] for
// side < 0, [-1, 0] for side > 0. Newton from the straight-line crossing,
// back to it when the search fails.
double CubicPosition(float a, float b, float c, float d, int side) {
    // Divided differences of the four samples; the cubic is a + (t + 1)(d1 + t(s + (t - 1)cc)).
    // Samples -1, -1, 1, 5 give d1 = 0, s = 1, cc = 0, that is t * t + t - 1.
    const double d1 = double(b - a), d2 = double(c - b), d3 = double(d - c);
    const double s = (d2 - d1) / 2, cc = ((d3 - d2) / 2 - s) / 3;
    double lower, upper, guess;
    if (side == 0) {
        // The two samples at the ends of the interval must lie on different sides of zero, or the
        // division can fail. For b = -1 and c = 1 the guess is 0.5; with the samples above, Newton
        // moves on to 0.625 and then to about 0.618.
        lower = 0, upper = 1, guess = double(b / (b - c));
    } else if (side < 0) {
        lower = 1, upper = 2, guess = double(c / (c - d) + 1.0f);
    } else {
        lower = -1, upper = 0, guess = double(a / (a - b) - 1.0f);
    }
    double t = guess;
    for (int step = 0; step < 12; ++step) {
        const double C = (t - 1) * cc + s, D = d1 + t * C;
        // dp is the product-rule derivative of p, reusing C and D from the line before.
        const double p = double(a) + (t + 1) * D, dp = (t * cc + C) * (t + 1) + D;
        const double delta = -p / dp;
        double next = t + delta;
        // Tested ahead of the bounds, since NaN would pass both comparisons and spoil every later
        // step. It arises as 0 / 0 when value and slope vanish together.
        if (std::isnan(next)) return guess - lower;
        if (next < lower) next = 1;
        if (next > upper) next = 0;
        if (std::fabs(delta) < 1e-14) return next - lower;
        t = next;
    }
    return guess - lower;
}

// The cubic crossing offset on edge k .. k+1 of a line of count samples
// (at least 4), read through at(p), each less the level.
template <class At>
double LineOffset(const At& at, long count, long k, float level) {
    auto s = [&](long p) { return at(p) - level; };
    // The first edge has no sample before it, so samples 0 to 3 take positions -1 to 2 and the
    // edge becomes [-1, 0].
    if (k == 0) return CubicPosition(s(0), s(1), s(2), s(3), 1);
    // The last edge has no sample after it. With count 5 and k = 3, samples 1 to 4 are used and
    // the edge is [1, 2].
    if (k == count - 2) return CubicPosition(s(k - 2), s(k - 1), s(k), s(k + 1), -1);
    return CubicPosition(s(k - 1), s(k), s(k + 1), s(k + 2), 0);
}

DoubleArray CubicSegmentForm(const StructuredMesh2D& mesh, float level) {
    const long m = mesh.m(), n = mesh.n();
    const float* v = mesh.values().Pointer();
    const CharacterArray maskArray = ContourMask(mesh);
    const char* mk = maskArray.NotEmpty() ? maskArray.Pointer() : nullptr;
    auto flagOf = [&](long i, long j) {
        const long k = i + j * m;
        const int flag = CellFlag<float>(v[k], v[k + 1], v[k + m + 1], v[k + m], level);
        // One masked corner drops the whole cell, by returning the flag of a cell without a
        // crossing.
        if (flag != 0 && mk && !(mk[k] && mk[k + 1] && mk[k + m] && mk[k + m + 1])) return 0;
        return flag;
    };
    SegmentList out;
    for (long j = 0; j + 1 < n; ++j)
        for (long i = 0; i + 1 < m; ++i) {
            const int flag = flagOf(i, j);
            if (flag == 0 || flag == 15) continue;
            const double x = double(i), y = double(j);
            // The inner lambda captures by value because it outlives the call that receives row.
            auto alongRow = [&](long row) { return [=](long p) { return v[p + row * m]; }; };
            auto alongColumn = [&](long col) { return [=](long p) { return v[col + p * m]; }; };
            // The top edge of cell (i, j) and the bottom edge of (i, j + 1) both read row j + 1 at
            // k = i, so they get the same offset and the segments join.
            auto cross = [&](Edge e) -> CrossingPoint {
                switch (e) {
                    case kBottom: return {x + LineOffset(alongRow(j), m, i, level), y};
                    case kRight: return {x + 1, y + LineOffset(alongColumn(i + 1), n, j, level)};
                    case kTop: return {x + LineOffset(alongRow(j + 1), m, i, level), y + 1};
                    default: return {x, y + LineOffset(alongColumn(i), n, j, level)};
                }
            };
            AddCellSegments(flag, cross, out);
        }
    return out.form();
}

}  // namespace

Path2D Contour(const StructuredMesh2D& mesh, float level, int edgeType) {
    const StructuredMesh2D use = MaskOutNanAndInfPoints(mesh);
    if (use.m() < 2 || use.n() < 2) return Path2D();
    try {
        // No crossing, no boundary stretch either.
        const DoubleArray cells = LinearSegmentForm(use.values(), ContourMask(use), level, 0);
        if (cells.IsEmpty() || cells.n() == 0) return Path2D();
        // For edge type 0 the segments already found are reused; otherwise they served only as the
        // test for a crossing, and the pass runs again with the boundary stretches.
        return PlaneContour(use, edgeType == 0 ? cells : LinearSegmentForm(use.values(), ContourMask(use), level,
                                                                           edgeType));
    } catch (const std::bad_alloc&) {
        return Path2D();
    }
}

Path2D CubicContour(const StructuredMesh2D& mesh, float level) {
    const StructuredMesh2D use = MaskOutNanAndInfPoints(mesh);
    // Each cubic needs four samples along its line, and edges run in both directions, so both
    // extents must reach 4.
    if (use.m() <= 3 || use.n() <= 3) return Contour(use, level, 0);
    try {
        return PlaneContour(use, CubicSegmentForm(use, level));
    } catch (const std::bad_alloc&) {
        return Path2D();
    }
}

Path2D SliceFixedCoord(const StructuredMesh2D& mesh, float c, int code) {
    const StructuredGrid2D& g = mesh.grid();
    if (g.m() < 2 || g.n() < 2) return Path2D();
    try {
        const FloatArray field = code == 0 ? g.FullXArray() : g.FullYArray();
        // The coordinate is contoured at level c. If c lies halfway between two columns, the
        // profile point gets the mean of their values; a non-finite value makes Place drop the
        // segment and leaves a gap.
        const DoubleArray form = LinearSegmentForm(field, ContourMask(mesh), c, 0);
        const float* v = mesh.values().Pointer();
        const long m = g.m();
        const auto other = MakeMap(g.m(), g.n(), [&](long i, long j) { return code == 0 ? g.y(i, j) : g.x(i, j); });
        const auto value = MakeMap(g.m(), g.n(), [&](long i, long j) { return v[i + j * m]; });
        return Place(form, [&](double a, double b) { return double(other(a, b)); },
                     [&](double a, double b) { return double(value(a, b)); });
    } catch (const std::bad_alloc&) {
        return Path2D();
    }
}

// c is rounded to float like the samples it is compared with, so c = 0.1 equals a coordinate
// stored as the float nearest 0.1.
Path2D SliceFixedX(const StructuredMesh2D& mesh, double c) { return SliceFixedCoord(mesh, static_cast<float>(c), 0); }
Path2D SliceFixedY(const StructuredMesh2D& mesh, double c) { return SliceFixedCoord(mesh, static_cast<float>(c), 1); }
