#pragma once
// Checks and merges of single bounds, shared by the two- and three-axis
// bounding boxes.
#include <cmath>
#include <initializer_list>

namespace vqbounds {

inline bool anyNonFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return true;
    return false;
}

inline bool anyNaN(std::initializer_list<double> values) {
    for (double v : values)
        if (std::isnan(v)) return true;
    return false;
}

// Per bound of a union: a non-finite bound gives way to the other box's.
inline double unionBound(double a, double b, bool lower) {
    if (!std::isfinite(a)) return b;
    if (!std::isfinite(b)) return a;
    return lower ? (a < b ? a : b) : (a < b ? b : a);
}

}  // namespace vqbounds
