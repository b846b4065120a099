#pragma once
// The strict weak order every sort of numbers uses: numbers ascending by <,
// and NaN after every number (all NaNs equivalent). Plain < alone is not a
// strict weak order once a NaN is present, which the standard sorts require.
// A function object over the base library's order, for the standard algorithms.
#include "core/Support/QXOrder.h"

struct VQLessNaNLast {
    template <class T>
    bool operator()(T a, T b) const {
        return QXNaNLastLess(a, b);
    }
};
