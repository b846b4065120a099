#pragma once
// What the simple bars command keeps per bar row between updates: the
// column's numbers per table row (+inf where a row is unusable: not a finite
// number, excluded by the column or cut by the mask; trailing unusable rows
// cut off), the span of usable rows, their extremes and, while the row has
// error columns, the error sizes per row (NaN where a row has none) with
// their extents. The "raw" part is what the bar row read; the drawn part is
// the same or, for the percentage bar types, the share of each table row's
// total in percent.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

struct KRSimpleBarsErrorExtents {
    std::vector<double> sizes;
    // Largest value + error and the largest positive one (upward), or
    // smallest value - error and the smallest positive one (downward).
    double extreme = 0, positiveExtreme = 0;

    // No end seen yet: -inf upward, +inf downward.
    void startExtents(bool upward) {
        extreme = positiveExtreme = upward ? -std::numeric_limits<double>::infinity()
                                           : std::numeric_limits<double>::infinity();
    }
    // The end of one error bar (value + or - its size); NaN is skipped.
    void include(double end, bool upward) {
        if (end != end) return;
        if (upward) {
            extreme = std::max(extreme, end);
            if (end > 0) positiveExtreme = std::max(positiveExtreme, end);
        } else {
            extreme = std::min(extreme, end);
            if (end > 0) positiveExtreme = std::min(positiveExtreme, end);
        }
    }
};

struct KRSimpleBarsValues {
    static constexpr double kUnusable = std::numeric_limits<double>::infinity();

    // ---- made by the bar row ----
    int64_t serialNumber = -1;  // the column's change serial
    int64_t maskNumber = -1;    // the mask's change serial, -1 without a mask
    int64_t minIndex = 0, maxIndex = 0;
    std::vector<double> rawNumbers;
    // Present only when the bar has a usable value; the log minimum is the
    // smallest positive value (+inf when none).
    std::optional<double> rawMinValue, rawMaxValue, rawMinValueLog;
    std::optional<KRSimpleBarsErrorExtents> rawPosError, rawNegError;
    // What the error entries were made from.
    int32_t errorType = 0;
    int64_t posErrorSerial = -1, negErrorSerial = -1;

    // ---- the values drawn ----
    std::optional<std::vector<double>> numbers;
    std::optional<double> minValue, maxValue, minValueLog;
    std::optional<KRSimpleBarsErrorExtents> posError, negError;

    bool hasRows() const { return numbers && minIndex < maxIndex; }
    // Entry j of a drawn error list, NaN beyond it or without one.
    static double sizeAt(const std::optional<KRSimpleBarsErrorExtents>& e, int64_t j) {
        if (!e || j < 0 || j >= static_cast<int64_t>(e->sizes.size())) return std::numeric_limits<double>::quiet_NaN();
        return e->sizes[static_cast<size_t>(j)];
    }
};
