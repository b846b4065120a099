/*
 * Turns a target distance between ticks into round steps and tick values. ChooseStep picks the
 * step, FirstTick aligns the start to it, CountTicks counts and may enlarge the step through its
 * reference, and MajorValues writes the list. The order matters: the values must be made with the
 * step as CountTicks left it.
 */
#include "shared/Drawing/Support/VQAxisTickRules.h"

#include <cmath>

namespace vqaxis {

double PowerOfTenByExp(int k) { return std::exp(k * 2.302585092994046); }

Step ChooseStep(double target, double min, double max, StepKind kind) {
    int k = static_cast<int>(std::floor(std::log10(target)));
    double r = target / PowerOfTenByExp(k);
    int m;
    if (kind == StepKind::Integer ? r <= 1.095 : r < 1.095)
        m = 1;
    else if (r <= 2.094)
        m = 2;
    else if (r <= 5.095)
        m = 5;
    else {
        ++k;
        m = 1;
    }
    // Climbs through 1, 2, 5, 10 until at most 17 intervals remain: target 3.2 on 0 to 100 gives
    // 5, but 20 intervals are too many, so the step becomes 10.
    while (k < 320 && (max - min) / (m * PowerOfTenByExp(k)) > 17) {
        if (m == 1)
            m = 2;
        else if (m == 2)
            m = 5;
        else {
            m = 1;
            ++k;
        }
    }
    double step = m * PowerOfTenByExp(k);
    if (!std::isfinite(step) || (kind == StepKind::Integer && step < 0)) step = 1;
    if (kind != StepKind::Linear && step / (std::fabs(min) + std::fabs(max)) < 0.00005) {
        // Both cases reach the next power of ten, so the mantissa becomes 1.
        if (m == 2) step *= 5;
        if (m == 5) step *= 2;
        m = 1;
    }
    return Step{step, m};
}

double FirstTick(double min, double step) {
    if (min > 0) {
        double up = std::ceil(min / step);
        double lower = (up - 1) * step;
        if (std::fabs(min - lower) < 0.01 * step) return lower;
        return up * step;
    }
    // The 0.01 admits a tick just below min: -5.99 with step 2 starts at -6.
    if (min < 0) return -std::floor(0.01 - min / step) * step;
    return 0;
}

long CountTicks(double first, double& step, double max, Thinning thinning) {
    double q = std::floor((max - first) / step);
    if (thinning != Thinning::None)
        while ((thinning == Thinning::Above1000 ? q > 1000 : q >= 1000) && std::isfinite((max - first) / step)) {
            step *= 10;
            q = std::floor((max - first) / step);
        }
    // Stops before the cast to long could overflow.
    if (!std::isfinite(q) || q > 1e15) return -1;
    long N = static_cast<long>(q) + 1;
    if (std::fabs((q + 1) * step + first - max) < 0.01 * step) ++N;
    return N;
}

std::vector<double> MajorValues(double first, double step, long count, long cap, bool snapIntegers) {
    std::vector<double> out;
    if (count <= 0) return out;
    long n = count < cap ? count : cap;
    out.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        double v = first + static_cast<double>(i) * step;
        // Clears rounding residue, as when -0.3 + 3 · 0.1 misses zero.
        if (std::fabs(v) / step < 0.001) {
            v = 0;
        } else if (snapIntegers) {
            double r = std::round(v);
            if (std::fabs(v - r) < 0.001 * step) v = r;
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace vqaxis
