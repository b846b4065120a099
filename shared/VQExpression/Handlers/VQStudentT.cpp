#include "shared/VQExpression/Handlers/VQStudentT.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = 1e-30;
constexpr double kStop = 1e-8;

}  // namespace

double VQ_incbeta(double a, double b, double x) {
    if (x < 0 || x > 1) return kInfinity;
    // The fraction converges fast below the mean; above it use the symmetry.
    if (x > (a + 1) / (a + b + 2)) return 1 - VQ_incbeta(b, a, 1 - x);
    const double front =
        std::exp(std::log(1 - x) * b + std::log(x) * a - (std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b))) / a;
    double f = 1, c = 1, d = 0;
    for (int i = 0; i <= 200; ++i) {
        const int m = i / 2;
        double numerator;
        if (i == 0) {
            numerator = 1;
        } else if (i % 2 == 1) {
            numerator = -((a + m) * (a + b + m) * x) / ((a + 2.0 * m) * (a + 2.0 * m + 1));
        } else {
            numerator = (m * (b - m) * x) / ((a + 2.0 * m - 1) * (a + 2.0 * m));
        }
        d = 1 + numerator * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        d = 1 / d;
        c = 1 + numerator / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        f *= c * d;
        if (std::fabs(1 - c * d) < kStop) return front * (f - 1);
    }
    return kInfinity;
}

double VQ_tcdf(double t, double nu) {
    const double s = std::sqrt(t * t + nu);
    return VQ_incbeta(nu / 2, nu / 2, (t + s) / (2 * s));
}

double VQ_tpdf(double t, double nu) {
    constexpr double kPi = 3.141592653589793;
    return std::exp(std::lgamma((nu + 1) / 2) - std::lgamma(nu / 2)) /
           (std::pow(t * t / nu + 1, (nu + 1) / 2) * std::sqrt(kPi * nu));
}

// The secant method has no bracket: outside (0, 1) there is no root, and a
// run that has not settled after 100 steps is no answer either.
double VQ_tinv(double p, double nu) {
    if (!(p > 0 && p < 1)) return kNaN;
    auto g = [p, nu](double t) { return VQ_tcdf(t, nu) - p; };
    double t0 = 0, t1 = 1, g0 = g(t0), g1 = g(t1);
    for (int step = 0; step < 100; ++step) {
        const double t2 = (t0 * g1 - g0 * t1) / (g1 - g0);
        const double g2 = g(t2);
        const double change = std::fabs(t1 - t2);
        if (std::isnan(change)) return kNaN;
        if (change <= 1e-10) return (t1 + t2) / 2;
        t0 = t1, g0 = g1, t1 = t2, g1 = g2;
    }
    return kNaN;
}
