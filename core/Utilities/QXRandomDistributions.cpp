// Gamma, beta, binomial, Poisson, Pareto and Weibull draws, all built on the
// uniform draws of one generator so that a seed fixes every sequence.
#include <cmath>
#include <limits>
#include <numbers>

#include "core/Support/QXError.h"
#include "core/Utilities/QXRandom.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kE = 2.718281828459045;
}  // namespace

// G(n): the sum of n unit exponentials, as -ln of a product for small n.
double QXRandom::integerShapeGamma(double n) {
    if (n >= 12) return largeShapeGamma(n);
    double product = 1.0;
    for (int i = 0; i < static_cast<int>(n); ++i) product *= UniformOpen();
    return n < 1 ? 0.0 : -std::log(product);
}

// L(a): rejection from a Cauchy-like envelope, for shapes of 12 and more.
double QXRandom::largeShapeGamma(double a) {
    const double s = std::sqrt(2.0 * a - 1.0);
    for (;;) {
        const double y = std::tan(std::numbers::pi * UniformOpen());
        const double x = s * y + a - 1.0;
        if (x <= 0) continue;
        const double v = UniformOpen();
        if (v <= (1.0 + y * y) * std::exp((a - 1.0) * std::log(x / (a - 1.0)) - s * y)) return x;
    }
}

// F(a): rejection for shapes strictly between 0 and 1.
double QXRandom::fractionalShapeGamma(double a) {
    for (;;) {
        const double u = UniformOpen();
        const double v = UniformOpen();
        double x;
        double q;
        if (kE / (a + kE) > u) {
            x = std::exp(std::log(v) / a);
            q = std::exp(-x);
        } else {
            x = 1.0 - std::log(v);
            q = std::pow(x, a - 1.0);
        }
        if (q > UniformOpen()) return x;
    }
}

double QXRandom::Gamma(double shape, double scale) {
    // A negative or non-finite shape has no law to draw from (and no integer part).
    if (!(shape >= 0) || std::isinf(shape)) return kNaN;
    const double n = std::floor(shape);
    if (shape == n) return integerShapeGamma(n) * scale;
    if (n == 0) return fractionalShapeGamma(shape) * scale;
    const double whole = integerShapeGamma(n);
    return (whole + fractionalShapeGamma(shape - n)) * scale;
}

double QXRandom::Beta(double a, double b) {
    const double x = Gamma(a, 1.0);
    const double y = Gamma(b, 1.0);
    return x / (x + y);
}

int64_t QXRandom::Binomial(double p, int64_t n) {
    int64_t k = 0;
    // Split the trials at the order statistic of a beta draw until few remain.
    while (n > 10) {
        const int64_t a = 1 + n / 2;
        const int64_t b = n - a + 1;  // n + 1 could overflow
        const double ga = Gamma(static_cast<double>(a), 1.0);
        const double gb = Gamma(static_cast<double>(b), 1.0);
        const double x = ga / (ga + gb);
        if (p <= x) {
            n = a - 1;
            p = p / x;
        } else {
            k += a;
            n = b - 1;
            p = (p - x) / (1.0 - x);
        }
    }
    for (int64_t i = 0; i < n; ++i)
        if (UniformClosed() < p) ++k;
    return k;
}

int64_t QXRandom::Poisson(double mean) {
    // Counts must fit a signed 64-bit integer; 2^62 leaves room for the splits.
    if (std::isnan(mean) || mean > 4611686018427387904.0) {
        QXErrorMessage("QXRandom::Poisson", "Invalid mean " + QXFloat2StringShort(mean));
        return 0;
    }
    int64_t k = 0;
    while (mean > 10) {
        const double m = std::floor(0.875 * mean);
        const double x = integerShapeGamma(m);
        if (x >= mean) return k + Binomial(mean / x, static_cast<int64_t>(m) - 1);
        k += static_cast<int64_t>(m);
        mean -= x;
    }
    const double limit = std::exp(-mean);
    double product = 1.0;
    do {
        product *= UniformClosed();
        ++k;
    } while (product > limit);
    return k - 1;
}

double QXRandom::Pareto(double shape, double scale) {
    return scale * std::pow(UniformOpen(), -1.0 / shape);
}

double QXRandom::Weibull(double scale, double shape) {
    return scale * std::pow(-std::log(UniformOpen()), 1.0 / shape);
}

// ---- densities ----

double QXPDF_Beta(double x, double a, double b) {
    if (x < 0 || x > 1) return 0;
    return std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b)) * std::pow(x, a - 1) *
           std::pow(1 - x, b - 1);
}

double QXPDF_Gamma(double x, double shape, double scale) {
    if (shape == 1) {
        // The exponential law: its density at 0 is 1 / scale, and 0 left of it.
        if (x < 0) return 0;
        return x == 0 ? 1 / scale : std::exp(-x / scale) / scale;
    }
    if (x <= 0) return 0;
    return std::exp((shape - 1) * std::log(x / scale) - x / scale - std::lgamma(shape)) / scale;
}

double QXPDF_Pareto(double x, double shape, double scale) {
    if (x < scale) return 0;
    return (shape / scale) / std::pow(x / scale, shape + 1);
}

double QXPDF_Weibull(double x, double scale, double shape) {
    if (shape == 1) {
        if (x < 0) return 0;
        return x == 0 ? 1 / scale : std::exp(-x / scale) / scale;
    }
    if (x <= 0) return 0;
    return (shape / scale) * std::exp((shape - 1) * std::log(x / scale) - std::pow(x / scale, shape));
}
