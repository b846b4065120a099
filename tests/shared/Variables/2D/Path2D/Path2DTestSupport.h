#pragma once
// Building paths from lists of loops and reading them back, for the path tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "shared/Variables/2D/Path2D/Path2D.h"

namespace path_test {

using Loop = std::vector<_Point2D>;

// A loop-form array of the loops (a loop whose last point equals its first is closed).
inline DoubleArray loopForm(const std::vector<Loop>& loops) {
    long columns = 0;
    for (const Loop& l : loops) columns += static_cast<long>(l.size()) + 1;
    MutableDoubleArray a(2, columns, 1);
    long j = 0;
    for (const Loop& l : loops) {
        a(0, j) = 0;
        a(1, j++) = static_cast<double>(l.size());
        for (const _Point2D& p : l) {
            a(0, j) = p.x;
            a(1, j++) = p.y;
        }
    }
    return a;
}

inline Path2D makePath(const std::vector<Loop>& loops) { return Path2D(loopForm(loops)); }

// A segment-form array of the segments (x1, y1, x2, y2).
inline DoubleArray segmentForm(const std::vector<std::vector<double>>& segments) {
    MutableDoubleArray a(4, static_cast<long>(segments.size()), 1);
    for (size_t k = 0; k < segments.size(); ++k)
        for (long r = 0; r < 4; ++r) a(r, static_cast<long>(k)) = segments[k][static_cast<size_t>(r)];
    return a;
}

// The loops of a path as lists of points, in table order.
inline std::vector<Loop> loopsOf(const Path2D& path) {
    std::vector<Loop> out;
    const int* c = path.Connections().Pointer();
    for (long h = 0; h < path.ConnectionsLength(); h += c[h] + 1) {
        Loop l;
        for (long i = h + 1; i <= h + c[h]; ++i) l.push_back(path.Points()(c[i]));
        out.push_back(l);
    }
    return out;
}

inline std::vector<int> tableOf(const Path2D& path) {
    const int* c = path.Connections().Pointer();
    return std::vector<int>(c, c + path.ConnectionsLength());
}

inline std::vector<double> values(const DoubleArray& a) {
    return std::vector<double>(a.Pointer(), a.Pointer() + a.Length());
}

}  // namespace path_test

inline bool operator==(const _Point2D& a, const _Point2D& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& os, const _Point2D& p) { return os << "(" << p.x << ", " << p.y << ")"; }
