// The eight-lane form of sin and cos (AVX-512), chosen at run time.
#include "shared/VQExpression/Handlers/VQExprSineCosine.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <cmath>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq,avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx2,fma")
#endif

#include "shared/VQExpression/Handlers/VQExprSineCosineSteps.h"

namespace {

// The same set of operations as FourLanes, but the odd quarters travel as one mask bit per lane
// instead of a vector. sineCosineLanes holds them as auto and only hands them back to select, so
// both kinds fit.
struct EightLanes {
    using V = __m512d;
    static V set(double v) { return _mm512_set1_pd(v); }
    static V add(V a, V b) { return _mm512_add_pd(a, b); }
    static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
    static V fnma(V a, V b, V c) { return _mm512_fnmadd_pd(a, b, c); }
    static V fms(V a, V b, V c) { return _mm512_fmsub_pd(a, b, c); }
    template <int Quarter>
    static __m512i quarterOf(V k) {
        // The bits of k are read as integers, not converted: k is the shifted value, and only its
        // low bits carry the quarter.
        const __m512i q = _mm512_castpd_si512(k);
        return Quarter ? _mm512_add_epi64(q, _mm512_set1_epi64(Quarter)) : q;
    }
    template <int Quarter>
    static __mmask8 oddQuarter(V k) { return _mm512_test_epi64_mask(quarterOf<Quarter>(k), _mm512_set1_epi64(1)); }
    // mask_blend takes its last operand where the bit is set, so ifOdd comes last.
    static V select(__mmask8 odd, V ifOdd, V ifEven) { return _mm512_mask_blend_pd(odd, ifEven, ifOdd); }
    template <int Quarter>
    static V signOfQuarter(V k, V v) {
        // Only bit 1 of the quarter survives the mask, and shifted by 62 it becomes the sign bit
        // that the xor flips.
        const __m512i sign = _mm512_slli_epi64(_mm512_and_si512(quarterOf<Quarter>(k), _mm512_set1_epi64(2)), 62);
        return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(v), sign));
    }
};

// The lanes, among those in `lanes`, the steps leave to the math library.
inline __mmask8 outside(__mmask8 lanes, __m512d x) {
    // Lanes not in the mask compare as zero bits, so a partial block never sends an unused lane to
    // the library, which would write past the end of out.
    return _mm512_mask_cmp_pd_mask(lanes, _mm512_abs_pd(x), _mm512_set1_pd(vq_sine_cosine::kLargest), _CMP_NLE_UQ);
}

[[gnu::noinline]] void byTheLibrary(bool cosine, double* out, __m512d x, unsigned lanes) {
    double xs[8];  // out may be the argument itself
    _mm512_storeu_pd(xs, x);
    for (int j = 0; j < 8; ++j)
        if (lanes & (1u << j)) out[j] = cosine ? std::cos(xs[j]) : std::sin(xs[j]);
}

template <int Quarter>
[[gnu::always_inline]] inline void eightAt(double* out, const double* in, __mmask8 lanes) {
    // Masked loads and stores do not touch memory in lanes that are off, so the last block needs
    // no padded copy. Those lanes read as zero.
    const __m512d x = _mm512_maskz_loadu_pd(lanes, in);
    _mm512_mask_storeu_pd(out, lanes, vq_sine_cosine::sineCosineLanes<EightLanes, Quarter>(x));
    if (const unsigned fix = outside(lanes, x)) [[unlikely]]
        byTheLibrary(Quarter == 1, out, x, fix);
}

template <int Quarter>
void eightLanes(double* out, const double* in, int64_t n) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) eightAt<Quarter>(out + i, in + i, 0xff);
    // Here n - i is 1 to 7; with 3 values left the mask is (1 << 3) - 1 = 7, lanes 0 to 2.
    if (i < n) eightAt<Quarter>(out + i, in + i, static_cast<__mmask8>((1u << (n - i)) - 1));
}

}  // namespace

bool VQSineCosineAVX512(bool cosine, double* out, const double* in, int64_t n) {
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                             __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (!have) return false;
    if (cosine)
        eightLanes<1>(out, in, n);
    else
        eightLanes<0>(out, in, n);
    return true;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
bool VQSineCosineAVX512(bool, double*, const double*, int64_t) { return false; }
#endif
