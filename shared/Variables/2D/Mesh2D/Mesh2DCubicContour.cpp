// The contour whose crossings lie on the cubic through four samples along
// each edge's grid line instead of on the straight line between two.
#include <cmath>
#include <new>

#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContour.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContourCells.h"

using namespace mesh2d_contour;

namespace {

// The root of the cubic through (-1, a), (0, b), (1, c), (2, d) by Newton's
// method, as the offset from the lower end of the searched interval: [0, 1]
// in mode 0, [-1, 0] otherwise. Starts at the straight-line crossing and
// returns to it when the search fails.
double CubicPosition(double a, double b, double c, double d, unsigned long mode) {
    const double D2 = ((c - b) - (b - a)) * 0.5;
    const double D3 = (((d - c) - (c - b)) * 0.5 - D2) / 3;
    double x0, lower, upper;
    if (mode == 0) {
        x0 = b / (b - c);
        lower = 0;
        upper = 1;
    } else {
        x0 = a / (a - b) + (-1);
        lower = -1;
        upper = 0;
    }
    double x = x0;
    for (int step = 0; step < 12; ++step) {
        const double s = (x + (-1)) * D3 + D2;
        const double q = s * x + (b - a);
        const double dq = x * D3 + s;
        const double p = (x + 1) * q + a;
        const double dp = dq * (x + 1) + q;
        const double delta = -p / dp;
        const double y = x + delta;
        double z = y < lower ? 1 : y;
        if (z > upper) z = 0;
        if (std::isnan(y)) return x0 - lower;
        if (std::fabs(delta) < 1e-14) return z - lower;
        x = z;
    }
    return x0 - lower;
}

// The crossing offset on the edge k .. k+1 of a line of count samples, read
// with stride from first, each less the level.
double LineOffset(const double* first, long stride, long count, long k, double level) {
    auto s = [&](long p) { return first[p * stride] - level; };
    if (k == 0) return CubicPosition(s(0), s(1), s(2), s(3), 1);
    if (k < count - 2) return CubicPosition(s(k - 1), s(k), s(k + 1), s(k + 2), 0);
    return 1 - CubicPosition(s(count - 1), s(count - 2), s(count - 3), s(count - 4), 1);
}

Path2D CubicContourOf(const Mesh2D& mesh, double level, int edgeType) {
    const DoubleArray values = mesh.GetDoubleArray();  // a float mesh converted
    const long m = values.m(), n = values.n();
    if (m < 4 || n < 4) return Contour(mesh, level, edgeType);
    const VQMesh2DGrid& grid = mesh.grid();
    const CharacterArray mask = grid.domainIsDefined() ? Mask(mesh.GetDomain()) : CharacterArray();
    const bool masked = mask.NotEmpty() && mask.Length() >= m * n;
    const double* v = values.Pointer();
    const char* mk = masked ? mask.Pointer() : nullptr;
    auto flagOf = [&](long i, long j) {
        const long k = i + j * m;
        const int flag = CellFlag<double>(v[k], v[k + 1], v[k + m + 1], v[k + m], level);
        if (flag != 0 && mk && !(mk[k] && mk[k + 1] && mk[k + m] && mk[k + m + 1])) return 0;
        return flag;
    };
    size_t total = 0;
    for (long j = 0; j + 1 < n; ++j)
        for (long i = 0; i + 1 < m; ++i) total += static_cast<size_t>(SegmentCountForFlag[flagOf(i, j)]);
    if (total == 0) return Path2D();
    SegmentList out;
    out.reserve(total);
    for (long j = 0; j + 1 < n; ++j)
        for (long i = 0; i + 1 < m; ++i) {
            const int flag = flagOf(i, j);
            if (flag == 0 || flag == 15) continue;
            const double x = static_cast<double>(i), y = static_cast<double>(j);
            auto cross = [&](Edge e) -> CrossingPoint {
                switch (e) {
                    case kBottom: return {x + LineOffset(v + j * m, 1, m, i, level), y};
                    case kRight: return {x + 1, y + LineOffset(v + i + 1, m, n, j, level)};
                    case kTop: return {x + LineOffset(v + (j + 1) * m, 1, m, i, level), y + 1};
                    default: return {x, y + LineOffset(v + i, m, n, j, level)};
                }
            };
            AddCellSegments(flag, cross, out);
        }
    return FinishContour(out, m, n, grid.xzero(), grid.yzero(), grid.dx(), grid.dy(), true);
}

}  // namespace

Path2D CubicContour(const Mesh2D& mesh, double level, int edgeType) {
    try {
        return CubicContourOf(mesh, level, edgeType);
    } catch (const std::bad_alloc&) {
        return Path2D();  // a segment list without storage: no contour
    }
}

Path2D CubicContour(const Mesh2D& mesh, double level, int edgeType, VQProgressCPP&) {
    return CubicContour(mesh, level, edgeType);
}
