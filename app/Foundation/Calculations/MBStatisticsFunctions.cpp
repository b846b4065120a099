/*
 * Reads order statistics off arrays that are already sorted and evaluates the Student t and normal
 * distributions. The unweighted functions turn a count into one or two positions and average or
 * mix the values there, while the weighted ones find their place by bisection over the running
 * weights and interpolate. The t distribution is expressed through the incomplete beta function,
 * and both quantiles invert their distribution function with one shared secant search.
 */
#include "app/Foundation/Calculations/MBStatisticsFunctions.h"

#include <cmath>
#include <limits>

#include "core/Numerics/QXIncompleteBeta.h"
#include "core/Numerics/QXSecantRoot.h"
#include "core/Support/QXCheckedConversion.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Longer and tighter than the expression language's rule: confidence bands
// and t-tests want the extra digits.
constexpr QXContinuedFractionRule kFraction{600, 1e-11};
// An unsettled run still answers the mean of its last two iterates.
constexpr QXSecantRule kSecant{1e-10, 100, false};

double medianOf(const DoubleArray& v, long n) {
    if (n <= 0) return kNaN;
    if (n % 2 == 1) return v(n / 2);
    return 0.5 * (v(n / 2 - 1) + v(n / 2));
}

// A quantile of a distribution function: the secant root inside a bracket.
double quantile(double p, const std::function<double(double)>& cdf) {
    if (std::isnan(p) || p < 0 || p > 1) return kNaN;
    // Holds only for distributions symmetric about 0, as both that are passed in here are.
    if (p == 0.5) return 0;
    if (p == 0) return -kInfinity;
    if (p == 1) return kInfinity;
    return QXSecantRoot([&](double t) { return cdf(t) - p; }, kSecant);
}

// Bisection over the running weights for a level inside them: cum[lo] <= L < cum[hi].
void bracketLevel(const DoubleArray& cum, double level, long& lo, long& hi) {
    // The caller must have ruled out a level below cum(0). hi starts one past the end, an index
    // that is never read. With cum {1, 3, 6} and level 3 the search tests index 1, then 2, and
    // ends at lo 1, hi 2.
    lo = 0, hi = cum.Length();
    while (lo + 1 < hi) {
        const long mid = (lo + hi) / 2;
        if (level < cum(mid)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
}

double interpolateAtLevel(const DoubleArray& v, const DoubleArray& cum, double level, long lo, long hi) {
    if (hi == cum.Length()) return v(cum.Length() - 1);
    // The divisor is above 0 because cum(lo) <= level < cum(hi). For v {10, 20, 40}, cum {1, 3, 6}
    // and level 4 this gives 20 + 1/3 · 20 = 26.67.
    return v(lo) + (level - cum(lo)) / (cum(hi) - cum(lo)) * (v(hi) - v(lo));
}

}  // namespace

double MBComputeMedian(const DoubleArray& sorted) { return medianOf(sorted, sorted.Length()); }

double MBComputeMedian(const DoubleArray& sorted, int count) { return medianOf(sorted, count); }

double SumOfValues(const double* values, int count) {
    // Splits until at most 99 values remain, then adds them in a plain loop: 250 become 125 + 125,
    // and each 125 becomes 62 + 63.
    if (count > 99) {
        const int half = count / 2;
        return SumOfValues(values, half) + SumOfValues(values + half, count - half);
    }
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += values[i];
    return sum;
}

double MBSumOfValues(const DoubleArray& values) {
    // Counts beyond 32 bits are summed in pieces that each fit.
    constexpr long kPiece = 1L << 30;
    double sum = 0;
    for (long start = 0; start < values.Length(); start += kPiece) {
        const long n = std::min(kPiece, values.Length() - start);
        sum += SumOfValues(values.Pointer() + start, static_cast<int>(n));
    }
    return sum;
}

double MBComputeFirstQuartile(const DoubleArray& v) {
    // For n = 7 the lower half is v(0)..v(3), whose median is the mean of v(1) and v(2); for n = 5
    // it is v(0)..v(2), whose median is v(1).
    const long n = v.Length(), k = n / 4;
    switch (n % 4) {
        case 0: return n == 0 ? kNaN : 0.5 * (v(k - 1) + v(k));
        case 1:
        case 2: return v(k);
        default: return 0.5 * (v(k) + v(k + 1));
    }
}

double MBComputeThirdQuartile(const DoubleArray& v) {
    // For n = 7, c is 3 and the upper half v(3)..v(6) has the mean of v(4) and v(5) as its median.
    const long n = v.Length(), c = 3 * (n / 4);
    switch (n % 4) {
        case 0: return n == 0 ? kNaN : 0.5 * (v(c - 1) + v(c));
        case 1: return v(c);
        case 2: return v(c + 1);
        default: return 0.5 * (v(c + 1) + v(c + 2));
    }
}

double MBComputePercentile(const DoubleArray& v, int count, double p, int type) {
    if (count <= 0 || std::isnan(p)) return kNaN;
    // fmin and fmax drop a NaN, so without the test above a NaN p would be answered as p = 0.
    p = std::fmin(1.0, std::fmax(0.0, p));
    double m = 0;
    switch (type) {
        case 3: m = -0.5; break;
        case 5: m = 0.5; break;
        case 6: m = p; break;
        case 7: m = 1 - p; break;
        case 8: m = (1 + p) / 3; break;
        case 9: m = 0.25 * p + 0.375; break;
        default: break;
    }
    // A rank counted from 1: its whole part j picks v(j - 1) and v(j), its fraction mixes them.
    // Type 7 with 5 values and p = 0.3 gives 1.5 + 0.7 = 2.2, so 0.8 · v(1) + 0.2 · v(2).
    const double position = count * p + m;
    const int j = QXClampToInt32(std::floor(position));
    const double g = std::fmod(position, 1.0);
    // These two exits keep both reads below inside the array, and a negative position (type 3 at p
    // = 0) leaves here before its negative fraction is used.
    if (j < 1) return v(0);
    if (j >= count) return v(count - 1);
    double gamma = g;
    if (type == 1) {
        gamma = g > 0 ? 1 : 0;
    } else if (type == 2) {
        gamma = g > 0 ? 1 : 0.5;
    } else if (type == 3) {
        // An exact tie goes to the even rank: at p = 0.5 both 3 values (j = 1) and 5 values (j =
        // 2) answer v(1), the second value.
        gamma = (g == 0 && j % 2 == 0) ? 0 : 1;
    }
    return (1 - gamma) * v(j - 1) + gamma * v(j);
}

double MBComputePercentile(const DoubleArray& v, double p, int type) {
    return MBComputePercentile(v, QXClampToInt32(static_cast<double>(v.Length())), p, type);
}

double MBComputePercentile(const DoubleArray& v, const DoubleArray& cum, double level) {
    const long n = cum.Length();
    if (!std::isfinite(level) || n == 0) return kNaN;
    // Together with the next test this sets up what bracketLevel needs, a level from cum(0) up to
    // but not including the last sum.
    if (level >= cum(n - 1)) return v(n - 1);
    if (level < cum(0)) return v(0);
    long lo, hi;
    bracketLevel(cum, level, lo, hi);
    return interpolateAtLevel(v, cum, level, lo, hi);
}

double MBComputeWeightedMedian(const DoubleArray& v, const DoubleArray& cum) {
    const long n = cum.Length();
    if (n == 0) return kNaN;
    if (n == 1) return v(0);
    // With v {10, 20, 30} and cum {1, 2, 4} the half is 2, exactly the sum up to 20, so the answer
    // is 25, where interpolation would give 20.
    const double half = 0.5 * cum(n - 1);
    if (!std::isfinite(half)) return kNaN;
    if (half >= cum(n - 1)) return v(n - 1);
    if (half < cum(0)) return v(0);
    long lo, hi;
    bracketLevel(cum, half, lo, hi);
    // The half-way weight on the boundary between two values: their mean.
    if (hi < n && std::fabs(half - cum(lo)) < 1e-10 * half) return 0.5 * (v(lo) + v(hi));
    return interpolateAtLevel(v, cum, half, lo, hi);
}

double MB_incbeta(double a, double b, double x) { return QXIncompleteBeta(a, b, x, kFraction); }

double MB_tcdf(double t, double nu) {
    // For nu above 0, s is larger than |t|, which puts the beta argument between 0 and 1; t = 0
    // gives 1/2.
    const double s = std::sqrt(t * t + nu);
    return MB_incbeta(nu / 2, nu / 2, (t + s) / (2 * s));
}

double MB_tpdf(double t, double nu) {
    // The log gammas are subtracted before exp because the gamma function itself overflows a
    // double for arguments above about 171.
    return std::exp(std::lgamma((nu + 1) / 2) - std::lgamma(nu / 2)) /
           (std::pow(t * t / nu + 1, (nu + 1) / 2) * std::sqrt(M_PI * nu));
}

double MB_tinv(double p, double nu) {
    return quantile(p, [nu](double t) { return MB_tcdf(t, nu); });
}

// (erf(x/√2) + 1)/2, written with erfc so that the lower tail keeps its digits.
double MB_cdf(double x) { return std::erfc(-x / std::sqrt(2.0)) / 2; }

double MB_inv(double p) { return quantile(p, MB_cdf); }
