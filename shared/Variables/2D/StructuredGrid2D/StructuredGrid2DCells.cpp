/*
 * Finds the cell that holds a point, turns the point into offsets (s, t) within a cell, and cuts a
 * segment at the border of the grid. Corner coordinates come from CornersOf, which handles both
 * the reduced and the full storage forms. The cell indices delivered by FindIndexOfCell or
 * FindCellInNbhd are the ones FindGridOffset takes; it forms the edge vectors and hands them to
 * SolveSTOffsetEquation. Cells run from 0 to m - 2 and from 0 to n - 2, one fewer than the points
 * each way.
 */
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DCells.h"

#include <algorithm>
#include <cmath>

#include "shared/Support/Errors/VQErrorEntry.h"

namespace {

// The first digit is the step in i and the second the step in j, so x10 belongs to point (i + 1,
// j).
struct Corners {
    float x00, x10, x01, x11;
    float y00, y10, y01, y11;
};

// Points i + 1 and j + 1 are read too, so callers must pass a cell index, not the index of the
// last point.
Corners CornersOf(const FloatArray& X, const FloatArray& Y, long i, long j) {
    Corners c;
    if (X.n() == 1) {
        c.x00 = c.x01 = X(i);
        c.x10 = c.x11 = X(i + 1);
    } else {
        c.x00 = X(i, j);
        c.x10 = X(i + 1, j);
        c.x01 = X(i, j + 1);
        c.x11 = X(i + 1, j + 1);
    }
    if (Y.m() == 1) {
        c.y00 = c.y10 = Y(j);
        c.y01 = c.y11 = Y(j + 1);
    } else {
        c.y00 = Y(i, j);
        c.y10 = Y(i + 1, j);
        c.y01 = Y(i, j + 1);
        c.y11 = Y(i + 1, j + 1);
    }
    return c;
}

// Whether (x, y) lies on the same side of the line S -> E as R (or on it).
bool SameSide(float sx, float sy, float ex, float ey, float rx, float ry, float x, float y) {
    const float ux = ex - sx, uy = ey - sy;
    // Each factor is a cross product whose sign tells the side of the line. For S = (0, 0), E =
    // (0, 1) and R = (1, 0), the point (0.5, 0.3) gives 0.5 * 1 and passes, while (-0.5, 0.3)
    // gives -0.5 and fails.
    const float product = (uy * (x - sx) - ux * (y - sy)) * (uy * (rx - sx) - ux * (ry - sy));
    return product >= 0;  // NaN fails
}

// Each edge is tested with a corner that is not on it as the reference for the inner side, so the
// corners may run in either direction.
bool InCell(const Corners& c, float x, float y) {
    return SameSide(c.x00, c.y00, c.x01, c.y01, c.x10, c.y10, x, y) &&
           SameSide(c.x10, c.y10, c.x00, c.y00, c.x11, c.y11, x, y) &&
           SameSide(c.x11, c.y11, c.x10, c.y10, c.x01, c.y01, x, y) &&
           SameSide(c.x01, c.y01, c.x11, c.y11, c.x00, c.y00, x, y);
}

// The bounding-range test in front of the in-cell test.
bool InCellRange(const Corners& c, float x, float y) {
    const float xl = std::min({c.x00, c.x10, c.x01, c.x11}), xh = std::max({c.x00, c.x10, c.x01, c.x11});
    const float yl = std::min({c.y00, c.y10, c.y01, c.y11}), yh = std::max({c.y00, c.y10, c.y01, c.y11});
    return xl <= x && x <= xh && yl <= y && y <= yh;
}

// The first k in 1 .. L-1 with v between V(k-1) and V(k); 0 when none.
long IntervalSearch(const FloatArray& V, float v) {
    for (long k = 1; k < V.Length(); ++k) {
        const float a = V(k - 1), b = V(k);
        if ((a <= v && v <= b) || (b <= v && v <= a)) return k;
    }
    return 0;
}

double Cross(const _Point2D& u, const _Point2D& v) { return u.x * v.y - u.y * v.x; }

// Pulls a value just outside 0..1 onto the limit, so that rounding does not make InUnit reject a
// root at a cell edge. Here -0.0005 becomes 0, whereas SnapNarrow leaves it alone; both turn
// 1.0005 into 1.
double SnapWide(double v) {
    if (v > -0.001 && v < 0) return 0;
    if (v > 1 && v < 1.001) return 1;
    return v;
}

double SnapNarrow(double v) {
    if (v > -0.00001 && v < 0) return 0;
    if (v > 1 && v < 1.001) return 1;
    return v;
}

bool InUnit(double v) { return v >= 0 && v <= 1; }

const _Point2D kNoCell{-1, -1};

}  // namespace

bool FindIfInThisCell(const FloatArray& X, const FloatArray& Y, int i, int j, float x, float y) {
    return InCell(CornersOf(X, Y, i, j), x, y);
}

_Point2D StructuredGrid2D::FindIndexOfCell(_Point2D p) const {
    // The point is rounded to the precision of the stored coordinates, so one that coincides with
    // a grid point compares equal to it.
    const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    const long M = m(), N = n();
    if (M < 2 || N < 2) return kNoCell;
    auto test = [&](long c, long b) {
        const Corners k = CornersOf(X_, Y_, c - 1, b - 1);
        return InCellRange(k, x, y) && InCell(k, x, y);
    };
    // The cells are axis-parallel rectangles here, so two interval searches replace the corner
    // tests.
    if (XIsColumn() && YIsRow()) {
        const long c = IntervalSearch(X_, x), b = IntervalSearch(Y_, y);
        if (c == 0 || b == 0) return kNoCell;
        return _Point2D{static_cast<double>(c - 1), static_cast<double>(b - 1)};
    }
    if (XIsColumn()) {
        // x alone fixes the column of cells, and only that strip has to be tested along j.
        const long c = IntervalSearch(X_, x);
        if (c == 0) return kNoCell;
        for (long b = 1; b < N; ++b)
            if (test(c, b)) return _Point2D{static_cast<double>(c - 1), static_cast<double>(b - 1)};
        return kNoCell;
    }
    if (YIsRow()) {
        const long b = IntervalSearch(Y_, y);
        if (b == 0) return kNoCell;
        for (long c = 1; c < M; ++c)
            if (test(c, b)) return _Point2D{static_cast<double>(c - 1), static_cast<double>(b - 1)};
        return kNoCell;
    }
    for (long b = 1; b < N; ++b)
        for (long c = 1; c < M; ++c)
            if (test(c, b)) return _Point2D{static_cast<double>(c - 1), static_cast<double>(b - 1)};
    return kNoCell;
}

bool FindCellInNbhd(const StructuredGrid2D& grid, int i, int j, float x, float y, int& iOut, int& jOut) {
    const long M = grid.m(), N = grid.n();
    // These flags keep the neighbours inside the cell range: with M = 5 the cells are 0 to 3, so a
    // right neighbour exists only for i < 3. Cell (i, j) itself is not checked and must be valid.
    const bool left = i > 0, right = i < M - 2, below = j > 0, above = j < N - 2;
    const struct {
        bool allowed;
        int di, dj;
    } order[] = {{true, 0, 0},           {left, -1, 0},          {left && above, -1, 1},
                 {above, 0, 1},          {right && above, 1, 1}, {right, 1, 0},
                 {right && below, 1, -1}, {below, 0, -1},        {left && below, -1, -1}};
    // Edges count as inside, so the order decides ties: a point on a shared edge stays in the
    // current cell.
    for (const auto& o : order) {
        if (!o.allowed) continue;
        if (FindIfInThisCell(grid.X(), grid.Y(), i + o.di, j + o.dj, x, y)) {
            iOut = i + o.di;
            jOut = j + o.dj;
            return true;
        }
    }
    return false;
}

_Point2D FindGridOffset(const StructuredGrid2D& grid, float x, float y, int i, int j) {
    if (i < 0 || j < 0 || i >= grid.m() - 1 || j >= grid.n() - 1) {
        VQPutErrorMessage("FindGridOffset(StructuredGrid2D,x,y,i,j): Index out of bounds");
        return kNoCell;
    }
    const Corners k = CornersOf(grid.X(), grid.Y(), i, j);
    const _Point2D p00{k.x00, k.y00};
    // The corners are widened before subtracting, so small differences between large coordinates
    // are not rounded to float again.
    const _Point2D b{static_cast<double>(k.x10) - k.x00, static_cast<double>(k.y10) - k.y00};
    const _Point2D a{static_cast<double>(k.x01) - k.x00, static_cast<double>(k.y01) - k.y00};
    const _Point2D c{static_cast<double>(k.x11) - k.x10 - k.x01 + k.x00,
                     static_cast<double>(k.y11) - k.y10 - k.y01 + k.y00};
    const _Point2D d{x - p00.x, y - p00.y};
    return SolveSTOffsetEquation(d, a, b, c);
}

_Point2D SolveSTOffsetEquation(const _Point2D& d, const _Point2D& a, const _Point2D& b, const _Point2D& c) {
    // A cell whose two edges are parallel (or vanish) has no bilinear
    // coordinates: answered like the other degenerate cells, never divided by.
    const double det = Cross(a, b);
    if (det == 0 || !std::isfinite(det)) return kNoCell;
    // Crossing d = s b + t a + s t c with a and with b gives s + beta s t = s0 and t + alpha s t =
    // t0. For a = (0, 1), b = (1, 0), c = 0 and d = (0.25, 0.75), det is -1, s0 is 0.25 and t0 is
    // 0.75.
    const double s0 = Cross(a, d) / det, t0 = Cross(d, b) / det;
    const double alpha = Cross(c, b) / det, beta = Cross(a, c) / det;
    // Below 0.5 the Jacobian determinant 1 + beta t + alpha s stays above 0.5 for s and t in 0..1,
    // so Newton's method can start from the linear solution.
    if (std::fabs(alpha) + std::fabs(beta) < 0.5) {
        double s = s0, t = t0;
        for (int step = 0; step < 4; ++step) {
            const double F1 = s + beta * s * t - s0, F2 = t + alpha * s * t - t0;
            const double J = 1 / (1 + beta * t + alpha * s);
            const double ds = J * ((1 + alpha * s) * F1 - beta * s * F2);
            const double dt = J * ((1 + beta * t) * F2 - alpha * t * F1);
            s -= ds;
            t -= dt;
            if (std::fabs(ds) < 1e-6 && std::fabs(dt) < 1e-6) break;
        }
        return _Point2D{s, t};
    }
    if (std::fabs(c.x) <= 1e-6 * (std::fabs(b.x) + std::fabs(a.x)) &&
        std::fabs(c.y) <= 1e-6 * (std::fabs(b.y) + std::fabs(a.y)))
        return _Point2D{s0, t0};
    // Crossing the equation with c removes the s t term and leaves dc = s bc + t ac. One unknown
    // is expressed through the other and put into one component of the equation, which gives a
    // quadratic.
    const double dc = Cross(d, c), ac = Cross(a, c), bc = Cross(b, c);
    // The larger component of c is used, so that A does not vanish merely because c lies along an
    // axis.
    const bool useX = std::fabs(c.y) <= std::fabs(c.x);
    const double ak = useX ? a.x : a.y, bk = useX ? b.x : b.y, ck = useX ? c.x : c.y, dk = useX ? d.x : d.y;
    // The division goes by the larger of ac and bc, which keeps the back substitution well
    // conditioned.
    if (std::fabs(ac) >= std::fabs(bc)) {
        const double A = -ck * bc, B = -ak * bc + bk * ac + ck * dc, C = ak * dc - dk * ac;
        // A = 0 (c parallel to b): the equation is linear in s.
        if (A == 0) {
            if (B == 0) return kNoCell;
            const double s = SnapWide(-C / B);
            return _Point2D{s, SnapNarrow((dc - s * bc) / ac)};
        }
        const double D = std::sqrt(B * B - 4 * A * C);
        double s = SnapWide((-B - D) / (2 * A));
        double t = SnapNarrow((dc - s * bc) / ac);
        // The first root is taken only if both offsets lie in the cell. The second is returned
        // without that test, so a result can lie outside 0..1.
        if (InUnit(s) && InUnit(t)) return _Point2D{s, t};
        s = SnapWide((D - B) / (2 * A));
        t = SnapNarrow((dc - s * bc) / ac);
        return _Point2D{s, t};
    }
    // The same elimination with the roles exchanged: solve for t, then s = (dc - t ac) / bc.
    const double A = -ck * ac, B = -bk * ac + ak * bc + ck * dc, C = bk * dc - dk * bc;
    if (A == 0) {  // c parallel to a: linear in t
        if (B == 0) return kNoCell;
        const double t = SnapWide(-C / B);
        return _Point2D{SnapNarrow((dc - t * ac) / bc), t};
    }
    const double D = std::sqrt(B * B - 4 * A * C);
    double t = SnapWide((D - B) / (2 * A));
    if (InUnit(t)) {
        const double s = SnapNarrow((dc - t * ac) / bc);
        if (InUnit(s)) return _Point2D{s, t};
    }
    t = SnapWide((-B - D) / (2 * A));
    return _Point2D{SnapNarrow((dc - t * ac) / bc), t};
}

bool FindExitPoint(const StructuredGrid2D& grid, int i, int j, float x0, float y0, float& x1, float& y1) {
    const long M = grid.m(), N = grid.n();
    if (i != 0 && j != 0 && i != M - 2 && j != N - 2) return false;
    const Corners k = CornersOf(grid.X(), grid.Y(), i, j);
    bool moved = false;
    auto cut = [&](float sx, float sy, float vx, float vy) {
        // (vx, vy) is perpendicular to the edge, so h0 and h1 have opposite signs when the segment
        // crosses its line. For the edge x = 0, a segment from x = 1 to x = -1 gives lambda = 0.5
        // and ends at x = 0.
        const float h0 = vx * (x0 - sx) + vy * (y0 - sy);
        const float h1 = vx * (x1 - sx) + vy * (y1 - sy);
        if (!(h0 * h1 <= 0)) return;
        const float lambda = (vx * (sx - x0) + vy * (sy - y0)) / (vx * (x1 - x0) + vy * (y1 - y0));
        x1 = x0 + lambda * (x1 - x0);
        y1 = y0 + lambda * (y1 - y0);
        moved = true;
    };
    // Each cut works on the end point left by the one before, so in a corner cell the segment ends
    // at the nearest crossing.
    if (i == 0) cut(k.x00, k.y00, k.y01 - k.y00, k.x00 - k.x01);
    if (j == 0) cut(k.x00, k.y00, k.y10 - k.y00, k.x00 - k.x10);
    if (i == M - 2) cut(k.x10, k.y10, k.y11 - k.y10, k.x10 - k.x11);
    if (j == N - 2) cut(k.x11, k.y11, k.y01 - k.y11, k.x11 - k.x01);
    return moved;
}
