#pragma once
// Small builders for the mesh tests: arrays from lists, masks from lists of
// set or cleared nodes, and values read back as lists.
#include <algorithm>
#include <vector>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

namespace mesh_test {

inline MutableFloatArray floats(long m, long n, const std::vector<float>& v) {
    MutableFloatArray a(m, n, 1);
    for (long k = 0; k < a.Length(); ++k) a(k) = v[static_cast<size_t>(k)];
    return a;
}

inline MutableDoubleArray doubles(long m, long n, const std::vector<double>& v) {
    MutableDoubleArray a(m, n, 1);
    for (long k = 0; k < a.Length(); ++k) a(k) = v[static_cast<size_t>(k)];
    return a;
}

// An m x n array whose value at (i, j) is f(i, j).
template <class F>
MutableDoubleArray field(long m, long n, F f) {
    MutableDoubleArray a(m, n, 1);
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i) a(i, j) = f(static_cast<double>(i), static_cast<double>(j));
    return a;
}

// 1 everywhere except at the listed flat indices.
inline MutableCharacterArray maskWithout(long m, long n, const std::vector<long>& cleared) {
    MutableCharacterArray mask(m, n, 1);
    mask = 1;
    for (long k : cleared) mask(k) = 0;
    return mask;
}

// 0 everywhere except at the listed flat indices.
inline MutableCharacterArray maskWith(long m, long n, const std::vector<long>& set) {
    MutableCharacterArray mask(m, n, 1);
    mask = 0;
    for (long k : set) mask(k) = 1;
    return mask;
}

inline MutableIntArray intervals(const std::vector<int>& pairs) {
    MutableIntArray a(2, static_cast<long>(pairs.size() / 2), 1);
    for (size_t k = 0; k < pairs.size(); ++k) a(static_cast<long>(k)) = pairs[k];
    return a;
}

template <class Array>
std::vector<double> valuesOf(const Array& a) {
    std::vector<double> out;
    for (long k = 0; k < a.Length(); ++k) out.push_back(static_cast<double>(a(k)));
    return out;
}

// Directed segments (x1, y1, x2, y2) of a 4 x N segment form, in its order.
using Segment = std::vector<double>;
inline std::vector<Segment> segmentsOf(const DoubleArray& form) {
    std::vector<Segment> out;
    for (long k = 0; k < form.n(); ++k) out.push_back({form(0, k), form(1, k), form(2, k), form(3, k)});
    return out;
}

inline std::vector<Segment> sorted(std::vector<Segment> s) {
    std::sort(s.begin(), s.end());
    return s;
}

// The directed segments of a path in a fixed order (joining may reorder them).
inline std::vector<Segment> sortedSegments(const Path2D& path) { return sorted(segmentsOf(path.Segments())); }

// The signed area the directed segments sweep (positive counterclockwise).
inline double signedArea(const Path2D& path) {
    const DoubleArray s = path.Segments();
    double a = 0;
    for (long k = 0; k < s.n(); ++k) a += s(0, k) * s(3, k) - s(2, k) * s(1, k);
    return a / 2;
}

}  // namespace mesh_test
