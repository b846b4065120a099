#pragma once
// The one ordering the base library sorts with: a strict weak order that puts
// NaN after every number (all NaN compare equal among themselves).
#include <cmath>
#include <type_traits>

template <class T>
inline bool QXNaNLastLess(T a, T b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a)) return false;
        if (std::isnan(b)) return true;
    }
    return a < b;
}
