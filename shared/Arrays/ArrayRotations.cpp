/*
 * Mirrors and turns arrays by copying each element to its new place in a freshly made result,
 * leaving the source unchanged. One template does the work for the four element types, and the
 * macro at the end defines the public functions that call it.
 */
#include "shared/Arrays/ArrayRotations.h"

#include <cstring>

namespace {

// FlipX reverses the first index and FlipY the second; Half reverses both.
enum class Turn { FlipX, FlipY, CW, Half, CCW };

template <class Mut, class Read>
Mut turn(const Read& A, Turn t) {
    long m = A.m(), n = A.n(), o = A.o();
    bool quarter = t == Turn::CW || t == Turn::CCW;
    // A quarter turn swaps width and height: 2 x 3 becomes 3 x 2.
    Mut r(quarter ? n : m, quarter ? m : n, o);
    if (r.IsEmpty()) return r;
    const auto* in = A.Pointer();
    auto* out = r.Pointer();
    // Swapped or not, a slice holds m * n elements, so one offset serves source and result.
    long mn = m * n;
    for (long k = 0; k < o; ++k) {
        const auto* s = in + k * mn;
        auto* d = out + k * mn;
        switch (t) {
            case Turn::FlipY:  // whole columns, last first
                // The first index runs fastest, so a column is contiguous and can be copied whole.
                for (long b = 0; b < n; ++b) std::memcpy(d + b * m, s + (n - 1 - b) * m, m * sizeof(*s));
                break;
            case Turn::FlipX:
                for (long b = 0; b < n; ++b)
                    for (long a = 0; a < m; ++a) d[a + b * m] = s[(m - 1 - a) + b * m];
                break;
            case Turn::Half:
                for (long b = 0; b < n; ++b)
                    for (long a = 0; a < m; ++a) d[a + b * m] = s[(m - 1 - a) + (n - 1 - b) * m];
                break;
            // With m = 2 and n = 3, (0, 0) comes from s[1] and (2, 1) from s[4].
            case Turn::CW:  // result n x m: (a, b) from (m-1-b, a)
                for (long b = 0; b < m; ++b)
                    for (long a = 0; a < n; ++a) d[a + b * n] = s[(m - 1 - b) + a * m];
                break;
            // With the same sizes, (0, 0) comes from (0, 2), which is s[4].
            case Turn::CCW:  // result n x m: (a, b) from (b, n-1-a)
                for (long b = 0; b < m; ++b)
                    for (long a = 0; a < n; ++a) d[a + b * n] = s[b + (n - 1 - a) * m];
                break;
        }
    }
    return r;
}

}  // namespace

// R is the read-only array type and M its mutable partner, which must convert to R on return.
#define VQ_ROTATIONS(R, M)                                             \
    R FlipX(const R& A) { return turn<M>(A, Turn::FlipX); }            \
    R FlipY(const R& A) { return turn<M>(A, Turn::FlipY); }            \
    R RotateCW(const R& A) { return turn<M>(A, Turn::CW); }            \
    R Rotate(const R& A) { return turn<M>(A, Turn::Half); }            \
    R RotateCCW(const R& A) { return turn<M>(A, Turn::CCW); }
VQ_ROTATIONS(UCharArray, MutableUCharArray)
VQ_ROTATIONS(VQUShortArray, VQMutableUShortArray)
VQ_ROTATIONS(FloatArray, MutableFloatArray)
VQ_ROTATIONS(DoubleArray, MutableDoubleArray)
