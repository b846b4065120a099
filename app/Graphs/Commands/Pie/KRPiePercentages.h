#pragma once
// The percentages of a pie's slices, rounded to units of 1/K percent so
// that the units add up to exactly 100 K whenever that is possible without
// splitting ties (largest remainder first; tied remainders get a unit all
// together or not at all).
#include <cstdint>
#include <vector>

// One record of the rounding: the part lost by flooring, and its row.
struct KRPercentRemainder {
    double remainder = 0;
    int32_t index = 0;
};

namespace KRPiePercentages {

// `values` their share of `sum`, in row order. When a quotient is not
// finite (a sum of 0) or too large to count units exactly, the quotients
// are returned unrounded and no unit is handed out.
std::vector<double> compute(const std::vector<double>& values, double sum, double scale);

}  // namespace KRPiePercentages
