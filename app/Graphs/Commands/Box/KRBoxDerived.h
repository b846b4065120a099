#pragma once
// What the box plot's display types need beyond the group statistics: a
// histogram per group, a kernel density with its near-data mask, and an
// interval by one of four methods. Each is cached in its group entry under
// the parameter it was computed for and recomputed only when that differs.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/Graphs/Commands/Box/KRBoxGroups.h"

// At most this many bins per group histogram (the step is widened tenfold until they fit).
inline constexpr int64_t kKRBoxMaximumHistogramBins = 1001;

// Values sorted ascending (not empty), step > 0. Bin indices are 64-bit,
// and a step whose quotients do not fit in them is widened as for too many
// bins, so values far from zero never wrap the bin count.
KRBoxHistogram KRBoxHistogramOf(const DoubleArray& sorted, double step);

// The extents over all groups of the histograms refreshed for the step.
struct KRBoxHistogramRanges {
    VQBoundingRange range = VQBoundingRangeCreateInvalid();
    VQBoundingRange aboveZero = VQBoundingRangeCreateInvalid();
};
// step: the "Bin Size" number (its absolute value; 1 when missing, 0 or not finite).
KRBoxHistogramRanges KRBoxUpdateHistograms(std::vector<KRBoxGroupEntry>& entries, std::optional<double> step);

// sigma: the "Kernel Width" number (kernels are off unless positive and
// finite). counts: densities in counts (area = n) rather than probability.
// Answers the largest density over the groups (0 without kernels) and the
// window in use through `window`.
double KRBoxUpdateKernels(std::vector<KRBoxGroupEntry>& entries, std::optional<double> sigma, bool counts,
                          double& window);

// What the interval refresh leaves for the axis ranges; a pair stays as it
// was when no group was recomputed.
struct KRBoxIntervalExtents {
    std::optional<double> intervalMin, intervalMax, meanMin, meanMax, medianMin, medianMax;
};
// method: 1 percentiles, 2 mean ± t·s, 3 mean ± t·s/√n, 4 minimum to maximum;
// percent: the coverage (a value outside 0 to 1, or not finite, counts as 0).
void KRBoxUpdateIntervals(std::vector<KRBoxGroupEntry>& entries, int32_t method, std::optional<double> percent,
                          KRBoxIntervalExtents& extents);
// Above this many values the normal quantile stands in for Student's t.
inline constexpr int64_t kKRBoxNormalQuantileAbove = 699'999;
