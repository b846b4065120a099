#pragma once
// Building plots from lists of segments and reading them back, for the
// tests of the one-dimensional plots.
#include <cmath>
#include <utility>
#include <vector>

#include "shared/Variables/1D/Plot1D/Plot1D.h"
#include "tests/shared/Variables/PlaneTestSupport.h"

namespace plot_test {

using Point = std::pair<double, double>;
using Segments = std::vector<std::vector<Point>>;

// The plot array of the segments (headers (0, count)).
inline DoubleArray ArrayOf(const Segments& segments) {
    long n = 0;
    for (const auto& s : segments) n += static_cast<long>(s.size()) + 1;
    if (n == 0) return DoubleArray();
    MutableDoubleArray a(2, n, 1);
    long c = 0;
    for (const auto& s : segments) {
        a(0, c) = 0;
        a(1, c++) = static_cast<double>(s.size());
        for (const auto& [x, f] : s) {
            a(0, c) = x;
            a(1, c++) = f;
        }
    }
    return a;
}

inline Plot1D PlotOf(const Segments& segments) { return Plot1D(ArrayOf(segments)); }

// One segment of x = 0, 1, 2, ... with the given values.
inline Plot1D PlotOfValues(const std::vector<double>& f) {
    std::vector<Point> s;
    for (size_t i = 0; i < f.size(); ++i) s.emplace_back(static_cast<double>(i), f[i]);
    return PlotOf({s});
}

inline Segments SegmentsOf(const Plot1D& p) {
    Segments out;
    const DoubleArray& a = p.data();
    for (long h = 0; h < p.NumberOfColumns();) {
        const long k = static_cast<long>(a(1, h));
        std::vector<Point> s;
        for (long c = h + 1; c <= h + k; ++c) s.emplace_back(a(0, c), a(1, c));
        out.push_back(s);
        h += k + 1;
    }
    return out;
}

// Equality that lets NaN equal NaN.
inline bool SameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

inline bool SameSegments(const Segments& a, const Segments& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (size_t j = 0; j < a[i].size(); ++j)
            if (!SameValue(a[i][j].first, b[i][j].first) || !SameValue(a[i][j].second, b[i][j].second)) return false;
    }
    return true;
}

}  // namespace plot_test
