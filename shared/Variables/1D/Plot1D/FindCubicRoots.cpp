/*
 * Converts the end values and end second derivatives of a piece to power coefficients, then solves
 * a cubic, quadratic or linear equation, depending on how the leading coefficients compare with
 * the rest. Roots near an end are snapped before the range test, so rounding can't push an end
 * root out. The outputs start as NaN and are filled from the lowest slot.
 */
#include "shared/Variables/1D/Plot1D/FindCubicRoots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Snap(double t) {
    if (std::fabs(t) < 1e-9) t = 0;
    if (std::fabs(t - 1) < 1e-9) t = 1;
    return t;
}

// A NaN root compares neither way and stays.
bool Outside(double t) { return t < 0 || t > 1; }

// Keeps the roots in [0, 1] (NaN included), sorted ascending, in r[0..].
int Collect(double* roots, int count, double* r) {
    for (int i = 0; i < count; ++i) roots[i] = Snap(roots[i]);
    // NaN last, so the order stays a strict weak order.
    std::sort(roots, roots + count,
              [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!Outside(roots[i])) r[kept++] = roots[i];
    for (int i = kept; i < 3; ++i) r[i] = kNaN;
    return kept;
}

int Cubic(double A, double B, double C, double D, double p0, double p1, double* r) {
    const double a2 = C / D, a1 = B / D, a0 = A / D;
    const double Q = (3 * a1 - a2 * a2) / 9;
    const double R = (9 * a2 * a1 - 27 * a0 - 2 * a2 * a2 * a2) / 54;
    // The sign decides the case: positive means one real root, zero a repeated root, negative
    // three distinct real roots.
    const double disc = Q * Q * Q + R * R;
    if (disc > 0) {
        const double s = std::sqrt(disc);
        const double t = Snap(std::cbrt(R + s) + std::cbrt(R - s) - a2 / 3);
        r[0] = r[1] = r[2] = kNaN;
        // If both end values are non-zero with the same sign, a root snapped onto an end isn't a
        // crossing there and is dropped.
        if (Outside(t) || (p0 * p1 > 0 && (t == 0 || t == 1))) return 0;
        r[0] = t;
        return 1;
    }
    double roots[3];
    if (disc == 0) {
        const double c = std::cbrt(R);
        roots[0] = 2 * c - a2 / 3;
        roots[1] = roots[2] = -a2 / 3 - c;
    } else {
        // A negative disc implies Q < 0 and R² < -Q³, so the square root is real and the acos
        // argument stays within [-1, 1].
        const double theta = std::acos(R / std::sqrt(-Q * Q * Q));
        const double m = 2 * std::sqrt(std::fabs(Q));
        roots[0] = m * std::cos(theta / 3) - a2 / 3;
        roots[1] = m * std::cos((theta + 4 * std::numbers::pi) / 3) - a2 / 3;
        roots[2] = m * std::cos((theta + 2 * std::numbers::pi) / 3) - a2 / 3;
    }
    return Collect(roots, 3, r);
}

}  // namespace

int FindCubicRoots(double p0, double p1, double s0, double s1, double& r1, double& r2, double& r3) {
    // Follows from p''(t) = 2C + 6D t and p(1) = A + B + C + D. For p0 = 0, p1 = 1, s0 = 0, s1 = 6
    // this gives D = 1 and A = B = C = 0, the curve t³.
    const double D = (s1 - s0) / 6, C = s0 / 2, B = p1 - p0 - C - D, A = p0;
    double r[3] = {kNaN, kNaN, kNaN};
    int count;
    if (A == 0 && B == 0 && C == 0 && D == 0) {
        // Zero everywhere: no crossing to report (the quadratic branch would
        // divide by zero and answer two NaN roots).
        count = 0;
    } else if (std::fabs(D) > 1e-5 * (std::fabs(C) + std::fabs(B) + std::fabs(A))) {
        count = Cubic(A, B, C, D, p0, p1, r);
    } else if (std::fabs(C) >= 1e-5 * (std::fabs(B) + std::fabs(A))) {
        const double disc = B * B - 4 * C * A;
        // Written as a negation so that a NaN discriminant also ends with no roots.
        if (!(disc >= 0)) {
            count = 0;
        } else {
            double roots[2] = {(-B - std::sqrt(disc)) / (2 * C), (-B + std::sqrt(disc)) / (2 * C)};
            count = Collect(roots, 2, r);
        }
    } else {
        // A non-zero constant has B = 0, so t is infinite and falls outside. NaN input fails both
        // size tests above, ends here and counts as one NaN root.
        const double t = Snap(-A / B);
        count = Outside(t) ? 0 : 1;
        if (count) r[0] = t;
    }
    r1 = r[0];
    r2 = r[1];
    r3 = r[2];
    return count;
}
