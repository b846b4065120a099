#pragma once
// The statistics of one group of a box plot: count, moments, Tukey hinges,
// whisker ends and the normal and extreme outliers with their table rows.
// Everything the box command draws, reads out or tabulates about a group
// comes from this record; its key names are also the names shown to the user.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"

struct KRBoxGroupStatistics {
    // The group's values, ascending, and the table row each came from.
    DoubleArray values;
    std::vector<int32_t> rows;
    int64_t count = 0;
    // The rest is only meaningful for count > 0 (NaN where a formula gives none).
    double minimum = NAN, maximum = NAN, range = NAN, mean = NAN;
    double sigma = NAN, s = NAN, skewness = NAN, kurtosis = NAN;
    double firstQuartile = NAN, thirdQuartile = NAN, iqr = NAN, median = NAN;
    double smallestNonOutlier = NAN, largestNonOutlier = NAN;
    std::vector<double> normalOutliers, extremeOutliers;
    std::vector<int32_t> normalOutlierRows, extremeOutlierRows;
    // Percentiles asked for by their labels ("5%"), added on first use.
    std::map<std::string, double> percentiles;

    // The number under a statistics key ("#", "Minimum", "σ", "1st Quartile",
    // "IQR", ...); none for a key the group does not hold (all but "#" when
    // the group is empty, and every unknown key).
    std::optional<double> numberFor(const std::string& key) const;
};

// The statistics of values sorted ascending (finite, not checked) with their
// rows (same length). The upper whisker scan starts at ⌈n/2⌉ + ⌊(n − ⌈n/2⌉)/2⌋
// and takes that value untested, so with n mod 4 = 1 the largest value can be
// the whisker end where another convention would call it an outlier.
KRBoxGroupStatistics KRComputeBoxStatistics(const DoubleArray& sorted, std::vector<int32_t> rows);
