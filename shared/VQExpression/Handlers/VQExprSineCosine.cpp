/*
 * Computes sin and cos of a run of doubles with the widest form the processor has: eight lanes,
 * then four, then plain doubles. The vector forms report whether they ran, and a refusal leaves
 * the output for the next one. Single values take the same path as a run of length 1, which keeps
 * their bits equal to those of a block.
 */
#include "shared/VQExpression/Handlers/VQExprSineCosine.h"

#include <cmath>
#include <cstring>

#include "shared/VQExpression/Handlers/VQExprSineCosineSteps.h"

namespace {

// Plain doubles, for processors without AVX2 and FMA: std::fma rounds once
// as the instruction does, so the bits are those of the vector forms.
struct PlainLane {
    using V = double;
    static V set(double v) { return v; }
    static V add(V a, V b) { return a + b; }
    static V sub(V a, V b) { return a - b; }
    static V mul(V a, V b) { return a * b; }
    static V fma(V a, V b, V c) { return std::fma(a, b, c); }
    // Negating a factor is exact, so the fused operation still rounds only once.
    static V fnma(V a, V b, V c) { return std::fma(-a, b, c); }
    static V fms(V a, V b, V c) { return std::fma(a, b, -c); }
    static uint64_t quarterOf(V k, int add) {
        uint64_t bits;
        std::memcpy(&bits, &k, sizeof bits);
        return bits + static_cast<uint64_t>(add);
    }
    template <int Quarter>
    static bool oddQuarter(V k) { return quarterOf(k, Quarter) & 1; }
    static V select(bool odd, V ifOdd, V ifEven) { return odd ? ifOdd : ifEven; }
    template <int Quarter>
    static V signOfQuarter(V k, V v) { return (quarterOf(k, Quarter) & 2) ? -v : v; }
};

double plainOne(bool cosine, double x) {
    // Written as a negated "less or equal" so that NaN also goes to the library.
    if (!(std::fabs(x) <= vq_sine_cosine::kLargest)) return cosine ? std::cos(x) : std::sin(x);
    return cosine ? vq_sine_cosine::sineCosineLanes<PlainLane, 1>(x) : vq_sine_cosine::sineCosineLanes<PlainLane, 0>(x);
}

}  // namespace

void VQSineCosineD(bool cosine, double* out, const double* in, int64_t n) {
    // The order matters: the plain form runs only after both vector forms have returned false.
    if (!VQSineCosineAVX512(cosine, out, in, n) && !VQSineCosineAVX2(cosine, out, in, n))
        VQSineCosinePlain(cosine, out, in, n);
}

void VQSineCosinePlain(bool cosine, double* out, const double* in, int64_t n) {
    for (int64_t i = 0; i < n; ++i) out[i] = plainOne(cosine, in[i]);
}

double VQSine(double x) {
    double r;
    VQSineCosineD(false, &r, &x, 1);
    return r;
}

double VQCosine(double x) {
    double r;
    VQSineCosineD(true, &r, &x, 1);
    return r;
}
