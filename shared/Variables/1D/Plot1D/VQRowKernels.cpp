/*
 * Provides the inner loops over rows that the minimiser uses: dot products, checked sums of
 * squares, and elementwise updates, divisions and differences. Each public function picks an AVX2
 * version when the build and the processor offer it and otherwise runs a plain loop. Both versions
 * of a sum spread the terms over four running totals and join them in the same order, so a change
 * to one has to be made in the other too.
 */
#include "shared/Variables/1D/Plot1D/VQRowKernels.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#define VQ_ROWS_AVX2 1
#include <immintrin.h>
#endif

namespace {

// The order of these additions is part of the result, as floating-point sums depend on it. For n =
// 10 the totals take elements 0 and 4, 1 and 5, 2 and 6, 3 and 7, and tail takes 8 and 9.
double lanes(const double t[4], double tail) { return ((t[0] + t[1]) + (t[2] + t[3])) + tail; }

// Zero passes, the bounds themselves do not, and a NaN fails because its comparisons are false.
// The bitwise operators avoid branches in the loop.
bool inRange(double x, double low, double high) {
    const double a = std::fabs(x);
    return (a == 0) | ((a > low) & (a < high));
}

double dotPlain(const double* x, const double* y, int64_t n) {
    double t[4] = {0, 0, 0, 0}, tail = 0;
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) t[k] += x[i + k] * y[i + k];
    for (; i < n; ++i) tail += x[i] * y[i];
    return lanes(t, tail);
}

// Does not stop at a value out of range: *sum is written either way, and the result tells whether
// every element passed.
bool squaresPlain(const double* x, int64_t n, double low, double high, double* sum) {
    double t[4] = {0, 0, 0, 0}, tail = 0;
    bool plain = true;
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) {
            plain &= inRange(x[i + k], low, high);
            t[k] += x[i + k] * x[i + k];
        }
    for (; i < n; ++i) {
        plain &= inRange(x[i], low, high);
        tail += x[i] * x[i];
    }
    *sum = lanes(t, tail);
    return plain;
}

#ifdef VQ_ROWS_AVX2
bool haveAVX2() {
    // The processor is asked once; later calls reuse the answer.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// Without FMA, so that products and sums round as in the plain loops.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

double laneSum(__m256d t, double tail) {
    double l[4];
    _mm256_storeu_pd(l, t);
    return lanes(l, tail);
}

double dotAVX2(const double* x, const double* y, int64_t n) {
    __m256d t = _mm256_setzero_pd();
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) t = _mm256_add_pd(t, _mm256_mul_pd(_mm256_loadu_pd(x + i), _mm256_loadu_pd(y + i)));
    double tail = 0;
    for (; i < n; ++i) tail += x[i] * y[i];
    return laneSum(t, tail);
}

bool squaresAVX2(const double* x, int64_t n, double low, double high, double* sum) {
    // -0.0 has only the sign bit set, so the andnot below yields absolute values.
    const __m256d sign = _mm256_set1_pd(-0.0), lo = _mm256_set1_pd(low), hi = _mm256_set1_pd(high),
                  zero = _mm256_setzero_pd();
    // ok starts with all bits set and loses a lane for good once an element there fails.
    __m256d t = zero, ok = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d v = _mm256_loadu_pd(x + i), a = _mm256_andnot_pd(sign, v);
        const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(a, lo, _CMP_GT_OQ), _mm256_cmp_pd(a, hi, _CMP_LT_OQ));
        ok = _mm256_and_pd(ok, _mm256_or_pd(_mm256_cmp_pd(a, zero, _CMP_EQ_OQ), inside));
        t = _mm256_add_pd(t, _mm256_mul_pd(v, v));
    }
    bool plain = _mm256_movemask_pd(ok) == 0xF;
    double tail = 0;
    for (; i < n; ++i) {
        plain &= inRange(x[i], low, high);
        tail += x[i] * x[i];
    }
    *sum = laneSum(t, tail);
    return plain;
}

// Each group of four is loaded before it is stored, so out may be the same array as y or h, but
// must not overlap them at an offset.
void subtractMultipleAVX2(double* out, const double* y, double factor, const double* h, int64_t n) {
    const __m256d f = _mm256_set1_pd(factor);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, _mm256_sub_pd(_mm256_loadu_pd(y + i), _mm256_mul_pd(f, _mm256_loadu_pd(h + i))));
    for (; i < n; ++i) out[i] = y[i] - factor * h[i];
}

// Divides instead of multiplying by 1 / d, which could round differently from the plain loop.
void divideAVX2(double* out, const double* a, double d, int64_t n) {
    const __m256d v = _mm256_set1_pd(d);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, _mm256_div_pd(_mm256_loadu_pd(a + i), v));
    for (; i < n; ++i) out[i] = a[i] / d;
}

void differenceAVX2(double* column, const double* f, double step, int64_t n) {
    const __m256d s = _mm256_set1_pd(step);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(column + i,
                         _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(column + i), _mm256_loadu_pd(f + i)), s));
    for (; i < n; ++i) column[i] = (column[i] - f[i]) / step;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

}  // namespace

double VQRowsDot(const double* x, const double* y, int64_t n) {
#ifdef VQ_ROWS_AVX2
    if (haveAVX2()) return dotAVX2(x, y, n);
#endif
    return dotPlain(x, y, n);
}

bool VQRowsSquares(const double* x, int64_t n, double low, double high, double* sum) {
#ifdef VQ_ROWS_AVX2
    if (haveAVX2()) return squaresAVX2(x, n, low, high, sum);
#endif
    return squaresPlain(x, n, low, high, sum);
}

void VQRowsSubtractMultiple(double* out, const double* y, double factor, const double* h, int64_t n) {
#ifdef VQ_ROWS_AVX2
    if (haveAVX2()) return subtractMultipleAVX2(out, y, factor, h, n);
#endif
    for (int64_t i = 0; i < n; ++i) out[i] = y[i] - factor * h[i];
}

void VQRowsDivide(double* out, const double* a, double d, int64_t n) {
#ifdef VQ_ROWS_AVX2
    if (haveAVX2()) return divideAVX2(out, a, d, n);
#endif
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] / d;
}

// Overwrites the column in place, so each row may be passed only once per filling: a second pass
// would subtract f from the quotient. step must not be 0.
void VQRowsDifference(double* column, const double* f, double step, int64_t n) {
#ifdef VQ_ROWS_AVX2
    if (haveAVX2()) return differenceAVX2(column, f, step, n);
#endif
    for (int64_t i = 0; i < n; ++i) column[i] = (column[i] - f[i]) / step;
}
