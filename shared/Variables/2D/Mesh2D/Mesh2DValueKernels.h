#pragma once
// Element loops that the whole mesh and the band share.
#include <cstdint>

// A copy of the values with every value above high set to high and
// otherwise every value below low set to low, compared in double; NaN stays.
template <class Array, class Mutable>
Mutable TruncatedCopy(const Array& values, double low, double high) {
    using T = typename Array::ElementType;
    Mutable out = values.Copy();
    T* p = out.Pointer();
    for (long k = 0; k < out.Length(); ++k) {
        const double v = p[k];
        if (v > high)
            p[k] = static_cast<T>(high);
        else if (v < low)
            p[k] = static_cast<T>(low);
    }
    return out;
}
