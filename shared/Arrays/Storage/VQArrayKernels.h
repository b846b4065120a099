#pragma once
// Element-wise loops of the arithmetic on arrays. The pointers never overlap
// (distinct storage records), which lets the compiler vectorise; the bodies
// are unrolled by four so that they vectorise at -O2 as well.
#include "shared/Arrays/Storage/VQArrayHandle.h"

namespace vqarray {

template <class T, class F>
inline void ElementWise(T* __restrict out, const T* __restrict x, const T* __restrict y, long n, F f) {
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        out[i] = f(x[i], y[i]);
        out[i + 1] = f(x[i + 1], y[i + 1]);
        out[i + 2] = f(x[i + 2], y[i + 2]);
        out[i + 3] = f(x[i + 3], y[i + 3]);
    }
    for (; i < n; ++i) out[i] = f(x[i], y[i]);
}

// x(i) = f(x(i), y(i)) in place.
template <class T, class F>
inline void InPlaceLeft(T* __restrict x, const T* __restrict y, long n, F f) {
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        x[i] = f(x[i], y[i]);
        x[i + 1] = f(x[i + 1], y[i + 1]);
        x[i + 2] = f(x[i + 2], y[i + 2]);
        x[i + 3] = f(x[i + 3], y[i + 3]);
    }
    for (; i < n; ++i) x[i] = f(x[i], y[i]);
}

// y(i) = f(x(i), y(i)) in place.
template <class T, class F>
inline void InPlaceRight(const T* __restrict x, T* __restrict y, long n, F f) {
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        y[i] = f(x[i], y[i]);
        y[i + 1] = f(x[i + 1], y[i + 1]);
        y[i + 2] = f(x[i + 2], y[i + 2]);
        y[i + 3] = f(x[i + 3], y[i + 3]);
    }
    for (; i < n; ++i) y[i] = f(x[i], y[i]);
}

// out(i) = f(x(i)); out may be x itself.
template <class T, class F>
inline void Map(T* out, const T* x, long n, F f) {
    long i = 0;
    for (; i + 4 <= n; i += 4) {
        T a = f(x[i]), b = f(x[i + 1]), c = f(x[i + 2]), d = f(x[i + 3]);
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    for (; i < n; ++i) out[i] = f(x[i]);
}

}  // namespace vqarray

// Write access to the storage of read-only handles, for the operators that
// reuse a temporary operand's storage and for the family's own functions.
struct VQArrayInternals {
    template <class T>
    static T* Writable(const VQArrayHandle<T>& h) {
        return h.WritablePointer();
    }
    template <class T>
    static void SetShape(const VQArrayHandle<T>& h, long m, long n, long o) {
        h.SetShape(m, n, o);
    }
};
