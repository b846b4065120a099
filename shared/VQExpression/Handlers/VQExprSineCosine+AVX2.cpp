// The four-lane form of sin and cos (AVX2 with FMA), chosen at run time.
#include "shared/VQExpression/Handlers/VQExprSineCosine.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <cmath>
#include <cstring>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "shared/VQExpression/Handlers/VQExprSineCosineSteps.h"

namespace {

// The lane type and operations that sineCosineLanes takes as K, four doubles at a time. Each
// arithmetic member has to stay a single IEEE operation, or the bits stop matching those of the
// other forms.
struct FourLanes {
    using V = __m256d;
    static V set(double v) { return _mm256_set1_pd(v); }
    static V add(V a, V b) { return _mm256_add_pd(a, b); }
    static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static V fnma(V a, V b, V c) { return _mm256_fnmadd_pd(a, b, c); }
    static V fms(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }
    // Adding kShifter left the integer n in the low bits of k, so the lowest two bits hold n
    // modulo 4, for negative n as well. Cosine adds 1, since cos(x) = sin(x + pi/2).
    template <int Quarter>
    static __m256i quarterOf(V k) {
        const __m256i q = _mm256_castpd_si256(k);
        return Quarter ? _mm256_add_epi64(q, _mm256_set1_epi64x(Quarter)) : q;
    }
    template <int Quarter>
    static V oddQuarter(V k) {
        const __m256i one = _mm256_set1_epi64x(1);
        return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(quarterOf<Quarter>(k), one), one));
    }
    // blendv takes its second operand where the mask's sign bit is set, hence ifEven before ifOdd.
    static V select(V odd, V ifOdd, V ifEven) { return _mm256_blendv_pd(ifEven, ifOdd, odd); }
    template <int Quarter>
    static V signOfQuarter(V k, V v) {
        // Quarters 2 and 3 have bit 1 set, and the shift by 62 puts it on the sign bit. For
        // sin(3), n is 2 and r about -0.1416; the sine polynomial gives -0.1411 and the flip
        // 0.1411.
        const __m256i sign = _mm256_slli_epi64(_mm256_and_si256(quarterOf<Quarter>(k), _mm256_set1_epi64x(2)), 62);
        return _mm256_xor_pd(v, _mm256_castsi256_pd(sign));
    }
};

// The lanes the steps leave to the math library: beyond the range, NaN, infinities.
inline int outside(__m256d x) {
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
    // The unordered "not less or equal" is also true for NaN, which an ordinary "greater than"
    // would let through.
    return _mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(vq_sine_cosine::kLargest), _CMP_NLE_UQ));
}

[[gnu::noinline]] void byTheLibrary(bool cosine, double* out, __m256d x, int lanes) {
    double xs[4];  // out may be the argument itself
    _mm256_storeu_pd(xs, x);
    for (int j = 0; j < 4; ++j)
        if (lanes & (1 << j)) out[j] = cosine ? std::cos(xs[j]) : std::sin(xs[j]);
}

template <int Quarter>
[[gnu::always_inline]] inline void fourAt(double* out, const double* in) {
    // The argument is loaded before the store and reused for the range test, because the store may
    // overwrite it when out is in.
    const __m256d x = _mm256_loadu_pd(in);
    _mm256_storeu_pd(out, vq_sine_cosine::sineCosineLanes<FourLanes, Quarter>(x));
    if (const int lanes = outside(x)) [[unlikely]]
        byTheLibrary(Quarter == 1, out, x, lanes);
}

template <int Quarter>
void fourLanes(double* out, const double* in, int64_t n) {
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) fourAt<Quarter>(out + i, in + i);
    // The last one to three values go through padded buffers, so nothing past n is read or
    // written. The zero padding lies within the range and never calls the library.
    if (i < n) {
        double x[4] = {0, 0, 0, 0}, r[4];
        std::memcpy(x, in + i, static_cast<size_t>(n - i) * sizeof(double));
        fourAt<Quarter>(r, x);
        std::memcpy(out + i, r, static_cast<size_t>(n - i) * sizeof(double));
    }
}

}  // namespace

bool VQSineCosineAVX2(bool cosine, double* out, const double* in, int64_t n) {
    static const bool have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    // Returning before out is touched lets the caller try another form on the same buffers.
    if (!have) return false;
    if (cosine)
        fourLanes<1>(out, in, n);
    else
        fourLanes<0>(out, in, n);
    return true;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
bool VQSineCosineAVX2(bool, double*, const double*, int64_t) { return false; }
#endif
