/*
 * Evaluates the continued fraction term by term, keeping two running ratios c and d whose product
 * corrects the result f until it hardly changes. For positive a and b, an x on the slow side is
 * mirrored once through 1 - I(b, a, 1 - x).
 */
#include "core/Numerics/QXIncompleteBeta.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kTiny = 1e-30;

// Term i of the fraction; term 0 is 1.
double term(int i, double a, double b, double x) {
    if (i == 0) return 1;
    const int m = i / 2;
    if (i % 2 == 1) return -((a + m) * (a + b + m) * x) / ((a + 2.0 * m) * (a + 2.0 * m + 1));
    return (m * (b - m) * x) / ((a + 2.0 * m - 1) * (a + 2.0 * m));
}

}  // namespace

double QXIncompleteBeta(double a, double b, double x, const QXContinuedFractionRule& rule) {
    if (std::isnan(a) || std::isnan(b) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
    if (x < 0 || x > 1) return std::numeric_limits<double>::infinity();
    // The fraction converges fast below the mean; above it use the symmetry.
    if (x > (a + 1) / (a + b + 2)) return 1 - QXIncompleteBeta(b, a, 1 - x, rule);
    // Built from logarithms, because the gamma functions themselves would overflow for large a and
    // b.
    const double front =
        std::exp(std::log(1 - x) * b + std::log(x) * a - (std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b))) / a;
    double f = 1, c = 1, d = 0;
    for (int i = 0; i <= rule.maximumTerm; ++i) {
        const double t = term(i, a, b, x);
        d = 1 + t * d;
        // Keeps the division that follows from dividing by zero.
        if (std::fabs(d) < kTiny) d = kTiny;
        d = 1 / d;
        c = 1 + t / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        f *= c * d;
        // f starts at 1 and term 0 adds the fraction to it, so the 1 is taken off again.
        if (std::fabs(1 - c * d) < rule.stop) return front * (f - 1);
    }
    return std::numeric_limits<double>::infinity();
}
