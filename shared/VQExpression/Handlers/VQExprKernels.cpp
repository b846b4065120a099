#include "shared/VQExpression/Handlers/VQExprKernels.h"

#include <cmath>
#include <cstring>

#include "shared/VQExpression/Handlers/VQExprSineCosine.h"

// The loops below have a plain form and, on x86-64, a form for the AVX2 unit
// chosen at run time. The elementary operations give the same bits either
// way; sin and cos are the program's own (VQExprSineCosine.h, within 1 ulp,
// the same bits on every unit), exp and log the vector forms of the system's
// math library. Where the processor has AVX-512, exp takes the library's
// eight-lane form, which gives the bits of its four-lane form; its
// eight-lane log does not (it differs in the last bit for some entries) and
// stays on four lanes.

#if defined(__x86_64__) && defined(__GNUC__)
#define VQ_EXPR_AVX2 1
#include <immintrin.h>
#endif

namespace {

#ifdef VQ_EXPR_AVX2
bool haveAVX2() {
    static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return yes;
}
// With AVX512DQ too the library takes the eight-lane forms whose bits were
// compared with its four-lane ones (it has others for processors without).
bool haveAVX512() {
    static const bool yes = haveAVX2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    return yes;
}
#endif

template <class F>
inline void plain(double* out, const double* a, const double* b, int64_t n, F f) {
    for (int64_t i = 0; i < n; ++i) out[i] = f(a[i], b[i]);
}

}  // namespace

#ifdef VQ_EXPR_AVX2
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

extern "C" {
__m256d _ZGVdN4v_exp(__m256d);
__m256d _ZGVdN4v_log(__m256d);
}

namespace {

// out[i] = op(a[i], b[i]); out may be a itself.
template <class Op>
void binaryAVX2(double* out, const double* a, const double* b, int64_t n, Op op) {
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, op(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
    for (; i < n; ++i) {
        __m256d x = _mm256_set1_pd(a[i]), y = _mm256_set1_pd(b[i]);
        out[i] = _mm256_cvtsd_f64(op(x, y));
    }
}

template <class Op>
void scalarAVX2(double* out, const double* a, double b, int64_t n, Op op) {
    const __m256d y = _mm256_set1_pd(b);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, op(_mm256_loadu_pd(a + i), y));
    for (; i < n; ++i) out[i] = _mm256_cvtsd_f64(op(_mm256_set1_pd(a[i]), y));
}

template <class Op>
void unaryAVX2(double* out, const double* a, int64_t n, Op op) {
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, op(_mm256_loadu_pd(a + i)));
    if (i < n) {
        // The tail goes through the same vector function, so that every
        // entry of an array is computed alike.
        double in[4] = {0, 0, 0, 0}, result[4];
        std::memcpy(in, a + i, static_cast<size_t>(n - i) * sizeof(double));
        _mm256_storeu_pd(result, op(_mm256_loadu_pd(in)));
        std::memcpy(out + i, result, static_cast<size_t>(n - i) * sizeof(double));
    }
}

struct Add {
    __m256d operator()(__m256d x, __m256d y) const { return _mm256_add_pd(x, y); }
};
struct Subtract {
    __m256d operator()(__m256d x, __m256d y) const { return _mm256_sub_pd(x, y); }
};
struct Multiply {
    __m256d operator()(__m256d x, __m256d y) const { return _mm256_mul_pd(x, y); }
};
struct Divide {
    __m256d operator()(__m256d x, __m256d y) const { return _mm256_div_pd(x, y); }
};
struct Square {
    __m256d operator()(__m256d x) const { return _mm256_mul_pd(x, x); }
};
struct Sqrt {
    __m256d operator()(__m256d x) const { return _mm256_sqrt_pd(x); }
};
struct Exp {
    __m256d operator()(__m256d x) const { return _ZGVdN4v_exp(x); }
};
struct Log {
    __m256d operator()(__m256d x) const { return _ZGVdN4v_log(x); }
};

void addAVX2(double* o, const double* a, const double* b, int64_t n) { binaryAVX2(o, a, b, n, Add()); }
void subtractAVX2(double* o, const double* a, const double* b, int64_t n) { binaryAVX2(o, a, b, n, Subtract()); }
void multiplyAVX2(double* o, const double* a, const double* b, int64_t n) { binaryAVX2(o, a, b, n, Multiply()); }
void divideAVX2(double* o, const double* a, const double* b, int64_t n) { binaryAVX2(o, a, b, n, Divide()); }
void addScalarAVX2(double* o, const double* a, double b, int64_t n) { scalarAVX2(o, a, b, n, Add()); }
void multiplyScalarAVX2(double* o, const double* a, double b, int64_t n) { scalarAVX2(o, a, b, n, Multiply()); }
void divideScalarAVX2(double* o, const double* a, double b, int64_t n) { scalarAVX2(o, a, b, n, Divide()); }
void squareAVX2(double* o, const double* a, int64_t n) { unaryAVX2(o, a, n, Square()); }
void sqrtAVX2(double* o, const double* a, int64_t n) { unaryAVX2(o, a, n, Sqrt()); }
void mathAVX2(int which, double* o, const double* a, int64_t n) {
    switch (which) {
        case kVQKernelExp: unaryAVX2(o, a, n, Exp()); break;
        default: unaryAVX2(o, a, n, Log()); break;
    }
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

#ifdef VQ_EXPR_AVX2
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif

extern "C" {
__m512d _ZGVeN8v_exp(__m512d);
}

namespace {

template <class Op>
void unaryAVX512(double* out, const double* a, int64_t n, Op f) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) _mm512_storeu_pd(out + i, f(_mm512_loadu_pd(a + i)));
    if (i < n) {
        // The tail through the same function, the lanes past the end zero.
        const auto lanes = static_cast<__mmask8>((1u << (n - i)) - 1);
        _mm512_mask_storeu_pd(out + i, lanes, f(_mm512_maskz_loadu_pd(lanes, a + i)));
    }
}

// One of the library's eight-lane functions as an operation of unaryAVX512.
template <__m512d (*F)(__m512d)>
struct EightLanes {
    __m512d operator()(__m512d x) const { return F(x); }
};

bool mathAVX512(int which, double* o, const double* a, int64_t n) {
    switch (which) {
        case kVQKernelExp: unaryAVX512(o, a, n, EightLanes<_ZGVeN8v_exp>()); return true;
        default: return false;
    }
}

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

void VQKernelAddDD(double* out, const double* a, const double* b, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return addAVX2(out, a, b, n);
#endif
    plain(out, a, b, n, [](double x, double y) { return x + y; });
}

void VQKernelSubtractDD(double* out, const double* a, const double* b, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return subtractAVX2(out, a, b, n);
#endif
    plain(out, a, b, n, [](double x, double y) { return x - y; });
}

void VQKernelMultiplyDD(double* out, const double* a, const double* b, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return multiplyAVX2(out, a, b, n);
#endif
    plain(out, a, b, n, [](double x, double y) { return x * y; });
}

void VQKernelDivideDD(double* out, const double* a, const double* b, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return divideAVX2(out, a, b, n);
#endif
    plain(out, a, b, n, [](double x, double y) { return x / y; });
}

void VQKernelAddDS(double* out, const double* a, double b, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return addScalarAVX2(out, a, b, n);
#endif
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] + b;
}

void VQKernelMultiplyDS(double* out, const double* a, double b, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return multiplyScalarAVX2(out, a, b, n);
#endif
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] * b;
}

void VQKernelDivideDS(double* out, const double* a, double b, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return divideScalarAVX2(out, a, b, n);
#endif
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] / b;
}

void VQKernelSquareD(double* out, const double* a, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return squareAVX2(out, a, n);
#endif
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] * a[i];
}

void VQKernelSqrtD(double* out, const double* a, int64_t n) {
#ifdef VQ_EXPR_AVX2
    if (haveAVX2()) return sqrtAVX2(out, a, n);
#endif
    for (int64_t i = 0; i < n; ++i) out[i] = std::sqrt(a[i]);
}

bool VQKernelMathD(int which, double* out, const double* a, int64_t n) {
    if (which == kVQKernelSin || which == kVQKernelCos) {
        VQSineCosineD(which == kVQKernelCos, out, a, n);
        return true;
    }
    return VQKernelMathDWithLanes(which, 8, out, a, n) || VQKernelMathDWithLanes(which, 4, out, a, n);
}

bool VQKernelMathDWithLanes(int which, int lanes, double* out, const double* a, int64_t n) {
    if (which == kVQKernelSin || which == kVQKernelCos) {
        const bool cosine = which == kVQKernelCos;
        return lanes == 8 ? VQSineCosineAVX512(cosine, out, a, n) : lanes == 4 && VQSineCosineAVX2(cosine, out, a, n);
    }
#ifdef VQ_EXPR_AVX2
    if (lanes == 8 && haveAVX512()) return mathAVX512(which, out, a, n);
    if (lanes == 4 && haveAVX2() && (which == kVQKernelExp || which == kVQKernelLog)) {
        mathAVX2(which, out, a, n);
        return true;
    }
#endif
    (void)which, (void)lanes, (void)out, (void)a, (void)n;
    return false;
}
