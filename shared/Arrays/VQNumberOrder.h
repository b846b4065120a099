#pragma once
// The strict weak order every sort of numbers uses: numbers ascending by <,
// and NaN after every number (all NaNs equivalent). Plain < alone is not a
// strict weak order once a NaN is present, which the standard sorts require.
#include <cmath>
#include <type_traits>

struct VQLessNaNLast {
    template <class T>
    bool operator()(T a, T b) const {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a)) return false;
            if (std::isnan(b)) return true;
        }
        return a < b;
    }
};
