#pragma once
// The positions of non-finite entries of a floating-point array, as index
// lists: written once for the double and float arrays.
#include <cmath>

#include "shared/Arrays/IntArray/IntArray.h"

namespace vqarray {

// Maximal runs of finite entries as a 2 x K IntArray (first and last index).
template <class Read>
IntArray NonNanAndInfTemplate(const Read& A) {
    const auto* p = A.Pointer();
    long L = A.Length(), runs = 0;
    for (long i = 0; i < L; ++i)
        if (std::isfinite(p[i]) && (i == 0 || !std::isfinite(p[i - 1]))) ++runs;
    if (runs == 0) return IntArray();
    MutableIntArray r(2, runs, 1);
    if (r.IsEmpty()) return r;
    long k = 0;
    for (long i = 0; i < L; ++i) {
        if (!std::isfinite(p[i])) continue;
        if (i == 0 || !std::isfinite(p[i - 1])) r(0, k) = static_cast<int>(i);
        if (i == L - 1 || !std::isfinite(p[i + 1])) r(1, k++) = static_cast<int>(i);
    }
    return r;
}

template <class Read>
IntArray NaNAndInfNumbersTemplate(const Read& A) {
    const auto* p = A.Pointer();
    long L = A.Length(), count = 0;
    for (long i = 0; i < L; ++i) count += !std::isfinite(p[i]);
    if (count == 0) return IntArray();
    MutableIntArray r(count, 1, 1);
    if (r.IsEmpty()) return r;
    long k = 0;
    for (long i = 0; i < L; ++i)
        if (!std::isfinite(p[i])) r(k++) = static_cast<int>(i);
    return r;
}

}  // namespace vqarray
