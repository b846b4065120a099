#pragma once
// The groups of a box plot and what each carries: the rows of a value
// column split by no location (one group), by the categories of a text
// column (natural order, or the order and names of a label column) or by the
// positions of a number column (optionally binned), each group with its
// statistics and, by display type, its histogram, kernel density or interval.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Box/KRBoxStatistics.h"
#include "shared/Classes/VQBoundingRange.h"

class VQContainerPlot1D;

// A group's histogram: bins centred on multiples of `stride`.
struct KRBoxHistogram {
    double stepAsked = 0;  // the step it was computed for
    std::vector<int64_t> bins;
    int64_t maximumBinValue = 0;
    double start = NAN, stride = NAN, minValue = NAN, maxValue = NAN;
    double minValueOverZero = HUGE_VAL, maxValueOverZero = -HUGE_VAL;
    std::optional<double> location;
};

// A group's kernel density on an even grid, with the grid points that lie
// within one kernel width of a value.
struct KRBoxKernel {
    double window = 0;
    std::shared_ptr<VQContainerPlot1D> plot;
    double maxPlotValue = 0;
    std::vector<char> mask;
};

struct KRBoxInterval {
    int32_t type = 0;
    double percent = NAN;
    double start = NAN, end = NAN, middle = NAN, mean = NAN, median = NAN;
};

struct KRBoxGroupEntry {
    KRBoxGroupStatistics computed;
    std::optional<double> location;  // none: at the "Location" setting
    std::optional<std::string> category;
    bool locationFromVariable = false;
    std::optional<KRBoxHistogram> histogram;
    std::optional<KRBoxKernel> kernel;
    std::optional<KRBoxInterval> interval;
};

// The rows that may take part: the value column's numbers and validity
// flags and the row mask (none for every row), all at least n long.
struct KRBoxRows {
    const double* values = nullptr;
    const char* valid = nullptr;
    const char* mask = nullptr;
    int64_t n = 0;
    bool takesPart(int64_t row) const {
        return (!mask || mask[row]) && valid[row] && std::isfinite(values[row]);
    }
};

struct KRBoxGroups {
    std::vector<KRBoxGroupEntry> entries;
    // Set for category groups: the names along the axis.
    std::optional<std::vector<std::string>> categoryNames;
    VQBoundingRange valueRange = VQBoundingRangeCreateInvalid();
    VQBoundingRange valueRangeAboveZero = VQBoundingRangeCreateInvalid();
    VQBoundingRange locationRange = VQBoundingRangeCreateInvalid();
    VQBoundingRange locationRangeAboveZero = VQBoundingRangeCreateInvalid();
    int64_t howManyValues = 0;
    // The explanation shown on the command's row (too many groups).
    std::optional<std::string> errorExplanation;
};

// At most this many groups by number location.
inline constexpr int64_t kKRBoxMaximumGroups = 10'001;

KRBoxGroups KRBoxGroupsWithoutLocation(const KRBoxRows& rows);

// A label column's distinct texts in order of first appearance and the names shown for them.
struct KRBoxLabels {
    std::vector<std::string> labels, displayStrings;
};
// texts: the location column's distinct texts; textIndex[row]: the row's
// text among them (negative for none), for the first n rows.
KRBoxGroups KRBoxGroupsByCategory(const KRBoxRows& rows, const std::vector<std::string>& texts,
                                  const int32_t* textIndex, const KRBoxLabels* labels);

// binWidth: none for locations as they are; else bins of that width aligned at its multiples.
KRBoxGroups KRBoxGroupsByLocation(const KRBoxRows& rows, const double* locations, const char* locationValid,
                                  std::optional<double> binWidth);
