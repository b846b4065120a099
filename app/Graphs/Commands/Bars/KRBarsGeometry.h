#pragma once
// The geometry of the bars command, made from row arrays alone (no columns,
// no settings objects): which rows are drawn, the bar or stair edges along
// the location axis, the outline of all bars, the label anchors, the closed
// fill shapes of the chosen fill kind, the error bars, and the ranges the
// axes need. Every point is written as (location, value) and stored as
// (x, y) in the orientation of the bars; plots are Plot1D arrays (a header
// column (0, k) before the k points of each segment).
//
// The command reads its columns into a KRBarsRows and keeps what build()
// answers until a column, the mask, a setting or an axis kind changes.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Classes/VQBoundingRange.h"

// One column's numbers and include flags as read in place; rows at or past
// the length are not included.
struct KRBarsArray {
    const double* numbers = nullptr;
    const char* included = nullptr;
    int64_t length = 0;
    int64_t flagsLength = 0;
    double at(int64_t r) const { return r < length ? numbers[r] : std::numeric_limits<double>::quiet_NaN(); }
    bool includes(int64_t r) const { return r < flagsLength && included[r] != 0; }
};

enum class KRBarsFill { Plain, Scheme, Ramp, NegPos };

struct KRBarsRows {
    int64_t count = 0;  // the rows looked at (M)
    KRBarsArray location, value;
    // Start values from a column, else the constant for every row (all included).
    std::optional<KRBarsArray> start;
    double startConstant = 0;
    // Row r is kept when r < maskLength and mask[r] != 0; no mask keeps all.
    const char* mask = nullptr;
    int64_t maskLength = 0;

    bool alongX = true;
    bool stairs = false;
    bool locationLinear = true, valueLinear = true;
    bool includeBottom = false;
    // Bar widths: a column, else a finite non-negative value, else the spacing.
    std::optional<KRBarsArray> width;
    std::optional<double> widthValue;
    double spacedBarWidth = 0.9;  // not finite acts as 0.9
    double barOffset = 0;         // not finite counts as 0

    KRBarsFill fill = KRBarsFill::Plain;
    int64_t colorCount = 0;              // scheme: the plots to make
    std::vector<int32_t> colorNumbers;   // scheme: per row, -1 for none
    std::vector<double> rampValues;      // ramp: per row, NaN for none

    // Error amounts (absolute values are used); none without the column.
    bool errorBars = false;
    std::optional<KRBarsArray> lowError, highError;
};

struct KRBarsRamp {
    double value;
    DoubleArray plot;
};

struct KRBarsGeometry {
    std::vector<double> left, right;
    std::vector<int32_t> barRow;
    DoubleArray outline;
    std::vector<double> labelX, labelY;
    std::vector<int32_t> labelRow;
    DoubleArray plainFill;
    std::vector<DoubleArray> groupFills;  // per colour number, or negative and positive
    std::vector<KRBarsRamp> rampFills;
    // 4 x K: location, value, low end, high end; per bar 1 low only, 2 high only, 3 both.
    DoubleArray errorBars;
    std::vector<char> barTypes;
    bool errorBarsMade = false;
    VQBoundingRange locationRange = VQBoundingRangeCreateInvalid();
    VQBoundingRange valueRange = VQBoundingRangeCreateInvalid();
    VQBoundingRange barRange = VQBoundingRangeCreateInvalid();
    double spacing = 0;  // 0 when the locations give none

    int64_t numberOfBars() const { return static_cast<int64_t>(left.size()); }
    static KRBarsGeometry build(const KRBarsRows& rows);
};
