/*
 * Makes tick sets, either from given positions with labels or by choosing a round step for a
 * linear range. Labels that do not fit are dropped with a message, and a range that cannot be used
 * gives an empty set.
 */
#include "app/Utilities/KRAxisTicks.h"

#include <algorithm>
#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"

KRAxisTicks::KRAxisTicks(Ticks major, std::vector<std::string> labels, Ticks minor)
    : major_(std::move(major)), minor_(std::move(minor)) {
    // Compare with major_, since the parameter has already been moved from.
    if (labels.size() == major_.size()) labels_ = std::move(labels);
    else VQMessageCenter::seriousErrorMessage("Length mismatch for labels");
}

std::shared_ptr<KRAxisTicks> KRAxisTicks::linearAxis(double min, double max, double intervalLength,
                                                     double minDistance) {
    // The negated comparisons also catch NaN.
    if (!(min < max) || !std::isfinite(min) || !std::isfinite(max) || !(intervalLength > 0))
        return std::make_shared<KRAxisTicks>();
    double scale = intervalLength / (max - min);
    // The smallest 1, 2, 5 × 10^k step wider than minDistance on screen.
    double step = std::pow(10.0, std::floor(std::log10(std::max(minDistance, 1e-300) / scale)));
    // For 0 to 100 on 500 points with a minimum distance of 40, scale is 5 and step is 1. The
    // factors give 5, 10, 25 and 50 points, so 10 is chosen.
    static const double kFactors[] = {1, 2, 5, 10};
    double chosen = step * 10;
    for (double f : kFactors) {
        if (f * step * scale > minDistance) {
            chosen = f * step;
            break;
        }
    }
    Ticks major;
    // Ends that are multiples of the step up to rounding count as ticks.
    double first = std::ceil(min / chosen - 1e-9), last = std::floor(max / chosen + 1e-9);
    if (last - first > 1e6) return std::make_shared<KRAxisTicks>();
    // Multiplying keeps rounding errors from adding up along the axis.
    for (double k = first; k <= last; ++k) major.push_back(k * chosen);
    return std::make_shared<KRAxisTicks>(std::move(major), Ticks());
}
