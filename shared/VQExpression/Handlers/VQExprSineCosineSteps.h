#pragma once
// The steps of sin and cos over the lanes of a vector, written once for every
// vector unit: `K` gives the lane type and its operations (VQExprSineCosine*.cpp
// compile it for plain doubles, AVX2 and AVX-512). Every step is one IEEE
// operation on each lane, fused multiply-adds included, so a value has the
// same bits in whichever unit, lane or block it was computed.
//
// The argument is reduced by pi/2 in three parts (Cody-Waite): x - n*P1 is
// exact, n*P2 is exact for |n| < 2^20 (P2 has 33 bits), and the rounding of
// the second step is carried as the tail of the reduced argument, so the
// reduced argument holds about 100 bits wherever x lies in the range. The
// reduced argument (|r| <= pi/4) goes through the classic minimax
// polynomials of sine and cosine on that interval, with the tail taken into
// account; the quadrant chooses which and the sign. Lanes outside the range
// (|x| > 2^20, infinities and NaN) are left to the caller.
#include <cstdint>

namespace vq_sine_cosine {

// |x| up to this is computed here; beyond it the math library's scalar form.
inline constexpr double kLargest = 0x1p20;

inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
inline constexpr double kShifter = 0x1.8p52;  // x + kShifter rounds x to an integer in the low bits
inline constexpr double kPiOver2Part1 = 0x1.921fb54442d18p+0;
inline constexpr double kPiOver2Part2 = 0x1.1a62633100000p-54;
inline constexpr double kPiOver2Part3 = 0x1.1701b839a2520p-88;

inline constexpr double kS1 = -1.66666666666666324348e-01;
inline constexpr double kS2 = 8.33333333332248946124e-03;
inline constexpr double kS3 = -1.98412698298579493134e-04;
inline constexpr double kS4 = 2.75573137070700676789e-06;
inline constexpr double kS5 = -2.50507602534068634195e-08;
inline constexpr double kS6 = 1.58969099521155010221e-10;

inline constexpr double kC1 = 4.16666666666666019037e-02;
inline constexpr double kC2 = -1.38888888888741095749e-03;
inline constexpr double kC3 = 2.48015872894767294178e-05;
inline constexpr double kC4 = -2.75573143513906633035e-07;
inline constexpr double kC5 = 2.08757232129817482790e-09;
inline constexpr double kC6 = -1.13596475577881948265e-11;

// sin(x) (Quarter 0) or cos(x) (Quarter 1) of each lane with |x| <= kLargest.
// A lane whose reduced argument lies in an odd quarter takes the cosine's
// polynomial, the others the sine's; both are written as h + m P(z) + l and
// evaluated once, with each lane's own coefficients:
//   sin(r + tail) = r + r^3 S(r^2) + tail (1 - r^2/2)
//   cos(r + tail) = w + r^4 C(r^2) + ((1 - w) - r^2/2) - r tail, w = 1 - r^2/2
// (the rounding of w carried in the last term).
template <class K, int Quarter>
inline typename K::V sineCosineLanes(typename K::V x) {
    using V = typename K::V;
    const V k = K::fma(x, K::set(kTwoOverPi), K::set(kShifter));
    const V n = K::sub(k, K::set(kShifter));
    const V r1 = K::fnma(n, K::set(kPiOver2Part1), x);
    const V r = K::fnma(n, K::set(kPiOver2Part2), r1);
    const V tail = K::fnma(n, K::set(kPiOver2Part3), K::fnma(n, K::set(kPiOver2Part2), K::sub(r1, r)));
    const auto odd = K::template oddQuarter<Quarter>(k);
    auto pick = [&odd](V ifOdd, V ifEven) { return K::select(odd, ifOdd, ifEven); };
    // The polynomial is taken negated, h - (-m P(z) - l), which has the bits of
    // h + (m P(z) + l) and keeps the sign of sin(-0).
    auto coefficient = [&pick](double c, double s) { return pick(K::set(-c), K::set(-s)); };

    const V z = K::mul(r, r);
    const V halfZ = K::mul(K::set(0.5), z);
    const V w = K::sub(K::set(1.0), halfZ);
    const V wRounding = K::sub(K::sub(K::set(1.0), w), halfZ);

    V p = K::fma(z, coefficient(kC6, kS6), coefficient(kC5, kS5));
    p = K::fma(z, p, coefficient(kC4, kS4));
    p = K::fma(z, p, coefficient(kC3, kS3));
    p = K::fma(z, p, coefficient(kC2, kS2));
    p = K::fma(z, p, coefficient(kC1, kS1));
    const V m = K::mul(z, pick(z, r));
    const V l = K::fms(pick(r, halfZ), tail, pick(wRounding, tail));
    return K::template signOfQuarter<Quarter>(k, K::sub(pick(w, r), K::fma(m, p, l)));
}

}  // namespace vq_sine_cosine
