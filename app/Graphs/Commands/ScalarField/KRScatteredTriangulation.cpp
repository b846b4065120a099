// Delaunay triangulation by insertion (Bowyer-Watson) with the points taken
// in order of x: a triangle whose circumcircle lies wholly left of the point
// being inserted can take no later point and leaves the working list, so each
// insertion tests only the triangles along the sweep front.
#include "app/Graphs/Commands/ScalarField/KRScatteredTriangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

struct Triangle {
    int32_t a, b, c;
    double cx, cy, r2;
};

// The triangle with its circumcircle; none for three points on a line.
bool circumscribed(int32_t a, int32_t b, int32_t c, const std::vector<double>& x, const std::vector<double>& y,
                   Triangle& t) {
    const double ax = x[size_t(a)], ay = y[size_t(a)];
    const double bx = x[size_t(b)] - ax, by = y[size_t(b)] - ay, cx = x[size_t(c)] - ax, cy = y[size_t(c)] - ay;
    const double d = 2 * (bx * cy - by * cx);
    if (d == 0 || !std::isfinite(d)) return false;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    t = {a, b, c, ax + ux, ay + uy, ux * ux + uy * uy};
    return std::isfinite(t.r2);
}

}  // namespace

KRScatteredTriangulation KRScatteredTriangulation::of(const double* xs, const double* ys, int64_t n) {
    KRScatteredTriangulation t;
    std::vector<int64_t> order;
    for (int64_t r = 0; r < n; ++r)
        if (std::isfinite(xs[r]) && std::isfinite(ys[r])) order.push_back(r);
    // By x, then y, then row: of equal points the last one is the later row.
    std::stable_sort(order.begin(), order.end(), [&](int64_t p, int64_t q) {
        return xs[p] < xs[q] || (xs[p] == xs[q] && ys[p] < ys[q]);
    });
    for (size_t k = 0; k < order.size(); ++k) {
        const int64_t r = order[k];
        if (k + 1 < order.size() && xs[order[k + 1]] == xs[r] && ys[order[k + 1]] == ys[r]) continue;
        t.x.push_back(xs[r]);
        t.y.push_back(ys[r]);
        t.rows.push_back(r);
    }
    const int32_t m = int32_t(t.x.size());
    if (m < 3) return t;
    const auto [xlo, xhi] = std::minmax_element(t.x.begin(), t.x.end());
    const auto [ylo, yhi] = std::minmax_element(t.y.begin(), t.y.end());
    const double mx = (*xlo + *xhi) / 2, my = (*ylo + *yhi) / 2;
    const double d = std::max({*xhi - *xlo, *yhi - *ylo, std::numeric_limits<double>::min()});
    // A triangle around every point, its corners removed at the end.
    std::vector<double> X = t.x, Y = t.y;
    X.insert(X.end(), {mx - 40 * d, mx, mx + 40 * d});
    Y.insert(Y.end(), {my - 20 * d, my + 40 * d, my - 20 * d});
    std::vector<Triangle> open(1), done;
    if (!circumscribed(m, m + 1, m + 2, X, Y, open[0])) return t;
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t p = 0; p < m; ++p) {
        const double px = X[size_t(p)], py = Y[size_t(p)];
        edges.clear();
        for (size_t j = open.size(); j-- > 0;) {
            const Triangle& tri = open[j];
            const double dx = px - tri.cx, dy = py - tri.cy;
            const bool passed = dx > 0 && dx * dx > tri.r2;
            const bool inside = dx * dx + dy * dy < tri.r2;
            if (!passed && !inside) continue;
            if (passed) done.push_back(tri);
            else
                for (auto [u, v] : {std::pair{tri.a, tri.b}, {tri.b, tri.c}, {tri.c, tri.a}})
                    edges.emplace_back(std::min(u, v), std::max(u, v));
            open[j] = open.back();
            open.pop_back();
        }
        // The cavity's boundary: the edges of one removed triangle only.
        std::sort(edges.begin(), edges.end());
        for (size_t k = 0; k < edges.size();) {
            size_t same = k + 1;
            while (same < edges.size() && edges[same] == edges[k]) ++same;
            Triangle made;
            if (same == k + 1 && circumscribed(edges[k].first, edges[k].second, p, X, Y, made)) open.push_back(made);
            k = same;
        }
    }
    done.insert(done.end(), open.begin(), open.end());
    for (const Triangle& tri : done)
        if (tri.a < m && tri.b < m && tri.c < m) t.triangles.push_back({tri.a, tri.b, tri.c});
    return t;
}

KRScatteredGrid KRScatteredGrid::over(const KRScatteredTriangulation& t) {
    KRScatteredGrid g;
    if (t.triangles.empty()) return g;
    const auto [xlo, xhi] = std::minmax_element(t.x.begin(), t.x.end());
    const auto [ylo, yhi] = std::minmax_element(t.y.begin(), t.y.end());
    if (!(*xhi > *xlo) || !(*yhi > *ylo)) return g;
    // About two nodes per point along each side, within 30 and 300.
    const int64_t side = std::clamp<int64_t>(int64_t(std::lround(2 * std::sqrt(double(t.x.size())))), 30, 300);
    g.nx = g.ny = side;
    g.x0 = *xlo, g.y0 = *ylo;
    g.dx = (*xhi - *xlo) / double(side - 1), g.dy = (*yhi - *ylo) / double(side - 1);
    return g;
}

std::vector<double> KRScatteredGrid::sample(const KRScatteredTriangulation& t, const std::vector<double>& values) const {
    std::vector<double> field(size_t(nx * ny), std::numeric_limits<double>::quiet_NaN());
    auto node = [](double v, double origin, double step) { return (v - origin) / step; };
    for (const auto& [a, b, c] : t.triangles) {
        const double va = values[size_t(a)], vb = values[size_t(b)], vc = values[size_t(c)];
        if (!std::isfinite(va) || !std::isfinite(vb) || !std::isfinite(vc)) continue;
        const double ax = t.x[size_t(a)], ay = t.y[size_t(a)];
        const double ux = t.x[size_t(b)] - ax, uy = t.y[size_t(b)] - ay, wx = t.x[size_t(c)] - ax, wy = t.y[size_t(c)] - ay;
        const double det = ux * wy - uy * wx;
        if (det == 0) continue;
        const double lox = std::min({ax, ax + ux, ax + wx}), hix = std::max({ax, ax + ux, ax + wx});
        const double loy = std::min({ay, ay + uy, ay + wy}), hiy = std::max({ay, ay + uy, ay + wy});
        const int64_t i0 = std::max<int64_t>(0, int64_t(std::ceil(node(lox, x0, dx) - 1e-9)));
        const int64_t i1 = std::min<int64_t>(nx - 1, int64_t(std::floor(node(hix, x0, dx) + 1e-9)));
        const int64_t j0 = std::max<int64_t>(0, int64_t(std::ceil(node(loy, y0, dy) - 1e-9)));
        const int64_t j1 = std::min<int64_t>(ny - 1, int64_t(std::floor(node(hiy, y0, dy) + 1e-9)));
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t i = i0; i <= i1; ++i) {
                const double px = x0 + double(i) * dx - ax, py = y0 + double(j) * dy - ay;
                // The node's share of the corners b and c; inside with a margin for rounding.
                const double s = (px * wy - py * wx) / det, q = (ux * py - uy * px) / det;
                constexpr double e = -1e-9;
                if (s < e || q < e || s + q > 1 - e) continue;
                field[size_t(i + nx * j)] = va + s * (vb - va) + q * (vc - va);
            }
    }
    return field;
}
