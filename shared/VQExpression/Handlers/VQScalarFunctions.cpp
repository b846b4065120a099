/*
 * Evaluates elementary functions on plain doubles, with no shared state, so calls are independent
 * and may come in any order. Trouble shows in the result: NaN for a negative whole factorial,
 * infinity for one too large. VQNumberFactorial alone can answer nothing, for a value that is not
 * whole. The AM and PM tests build on the hour.
 */
#include "shared/VQExpression/Handlers/VQScalarFunctions.h"

#include <cmath>
#include <limits>

// Solves w * exp(w) = x for w by at most ten correction steps; below -1/e there is no real
// solution, hence NaN.
double lambertW(double x) {
    if (x < -0.36787944117144233) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return 0;
    double w;
    if (x > 2) {
        // Large x is solved as ln w + w = ln x, which avoids exp.
        const double lx = std::log(x);
        w = 0.657072 * lx + 0.258448;
        for (int i = 0; i < 10; ++i) {
            const double c = (std::log(w) + w - lx) / (1 / w + 1);
            w -= c;
            if (std::fabs(c) < 1e-10) break;
        }
    } else {
        w = 0.381989 * x + 0.145388;
        for (int i = 0; i < 10; ++i) {
            // The divisor w + 1 equals the derivative 1 + x * exp(-w) only at the root, where x *
            // exp(-w) is w.
            const double c = (w - x * std::exp(-w)) / (w + 1);
            w -= c;
            if (std::fabs(c) < 1e-10) break;
        }
    }
    return w;
}

double isnanfcn(double x) { return std::isnan(x) ? 1.0 : 0.0; }
double isfinitefcn(double x) { return std::isfinite(x) ? 1.0 : 0.0; }
float isnanfcnf(float x) { return std::isnan(x) ? 1.0f : 0.0f; }
float isfinitefcnf(float x) { return std::isfinite(x) ? 1.0f : 0.0f; }
double heaviSideFunction(double x) { return x < 0 ? 0.0 : 1.0; }
double H(double x) { return x < 0 ? 0.0 : (x == 0 ? 0.5 : 1.0); }
double sgn(double x) { return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0); }
double sinc(double x) { return x == 0 ? 1.0 : std::sin(x) / x; }

double rect(double x) {
    if (x < -0.5) return 0;
    if (x == -0.5) return 0.5;
    if (x < 0.5) return 1;
    if (x == 0.5) return 0.5;
    return 0;  // above 0.5, and NaN
}

// NaN fails the range test and gives 0.
double tri(double x) { return (x >= -1 && x < 1) ? 1 - std::fabs(x) : 0.0; }

namespace {

template <class T>
T wholeFactorial(T x) {
    if (x < 0) return std::numeric_limits<T>::quiet_NaN();
    if (x <= 1) return 1;
    T product = 1;
    // Infinity passes the callers' whole-number test, so the cap is what ends the loop; 170! still
    // fits a double, 171! does not.
    const T last = x < 171 ? x : 171;
    for (T k = 2; k <= last; k += 1) product *= k;
    return x >= 171 ? std::numeric_limits<T>::infinity() : product;
}

}  // namespace

double factorial(double x) {
    if (std::isnan(x) || x != std::floor(x)) return std::numeric_limits<double>::quiet_NaN();
    return wholeFactorial<double>(x);
}

float factorialf(float x) {
    if (std::isnan(x) || x != std::floor(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x >= 171) return std::numeric_limits<float>::infinity();
    // The product is a float here, so it already overflows to infinity at 35!.
    return wholeFactorial<float>(x);
}

std::optional<double> VQNumberFactorial(double x) {
    if (std::isnan(x) || x != std::floor(x)) return std::nullopt;
    return wholeFactorial<double>(x);
}

// Flooring the day keeps negative times in range: -3600 gives -1 + 24 = 23.
double VQHourOfTime(double t) { return std::floor(t / 3600 - 24 * std::floor(t / 86400)); }
double VQMinuteOfTime(double t) { return std::floor(t / 60 - 60 * std::floor(t / 3600)); }
double VQSecondOfTime(double t) { return std::fmod(t, 60.0); }
double VQIsAMOfTime(double t) { return VQHourOfTime(t) < 12 ? 1.0 : 0.0; }
double VQIsPMOfTime(double t) { return VQHourOfTime(t) >= 12 ? 1.0 : 0.0; }
