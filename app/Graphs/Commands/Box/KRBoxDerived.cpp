/*
 * Refreshes the histograms, kernel densities and intervals cached in the group entries of a box
 * plot. Each of the three update functions turns its optional setting into a usable number, walks
 * the entries, recomputes what does not match that number and folds the results into extents or a
 * maximum for the caller. Histograms and intervals are computed in turn, while stale kernels are
 * first collected and then shared out over the processors. The results rest on the group
 * statistics, whose values must already be sorted.
 */
#include "app/Graphs/Commands/Box/KRBoxDerived.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/Calculations/KRKernelDensity.h"
#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// Quotients beyond this do not make a 64-bit bin index.
constexpr double kIndexLimit = 4.0e18;

// round(x / h), halves away from zero; none when it leaves the 64-bit range.
std::optional<int64_t> binIndex(double x, double inverseStep) {
    const double q = std::round(x * inverseStep);
    // Written as a negated comparison so that a NaN quotient is refused too. Two accepted indices
    // differ by less than 8e18, so subtracting them cannot overflow.
    if (!(std::fabs(q) < kIndexLimit)) return std::nullopt;
    return int64_t(q);
}

}  // namespace

KRBoxHistogram KRBoxHistogramOf(const DoubleArray& sorted, double h) {
    const long n = sorted.Length();
    const double* x = sorted.Pointer();
    int64_t iF = 0, iL = 0;
    // Widens the step until both end indices exist and the bins fit. Values from 0 to 5000 with
    // step 1 would need 5001 bins, so the step becomes 10 and the indices run from 0 to 500. The
    // values must be finite, since no step gives an infinite one an index.
    for (;;) {
        const std::optional<int64_t> first = binIndex(x[0], 1 / h), last = binIndex(x[n - 1], 1 / h);
        if (first && last && *last - *first <= kKRBoxMaximumHistogramBins - 1) {
            iF = *first;
            iL = *last;
            break;
        }
        h *= 10;
    }
    KRBoxHistogram histogram;
    histogram.bins.assign(size_t(iL - iF + 1), 0);
    // Rounding keeps the sorted order, so each index lies between iF and iL and has a value; the
    // step must be the one the loop settled on.
    for (long i = 0; i < n; ++i) ++histogram.bins[size_t(*binIndex(x[i], 1 / h) - iF)];
    histogram.maximumBinValue = *std::max_element(histogram.bins.begin(), histogram.bins.end());
    histogram.start = double(iF) * h;
    histogram.stride = h;
    // Bins are centred on multiples of the step, so the outer edges lie half a step beyond the end
    // centres: iF = 2 with h = 0.5 starts at 1 and has its edge at 0.75.
    histogram.minValue = (double(iF) - 0.5) * h;
    histogram.maxValue = (double(iL) + 0.5) * h;
    // The lowest positive bin edge, for ranges that must stay above zero. With h = 2 and indices
    // −3 to 4 it is 1, the lower edge of bin 1; with no bin above index 0 it stays infinite.
    histogram.minValueOverZero = double(iF) - 0.5 > 0 ? histogram.minValue : iL > 0 ? 0.5 * h : HUGE_VAL;
    histogram.maxValueOverZero = histogram.maxValue > 0 ? histogram.maxValue : -HUGE_VAL;
    return histogram;
}

KRBoxHistogramRanges KRBoxUpdateHistograms(std::vector<KRBoxGroupEntry>& entries, std::optional<double> step) {
    const double h = step && std::isfinite(*step) && *step != 0 ? std::fabs(*step) : 1;
    double lo = HUGE_VAL, hi = -HUGE_VAL, loPositive = HUGE_VAL, hiPositive = -HUGE_VAL;
    for (KRBoxGroupEntry& entry : entries) {
        if (entry.computed.count == 0) continue;
        // Compared with the step asked for, not the stride, because a widened histogram would
        // otherwise look stale at each call.
        if (!entry.histogram || entry.histogram->stepAsked != h) {
            entry.histogram = KRBoxHistogramOf(entry.computed.values, h);
            entry.histogram->stepAsked = h;
            entry.histogram->location = entry.location;
        }
        const KRBoxHistogram& g = *entry.histogram;
        // Cached histograms are folded in as well as fresh ones, so the ranges cover all groups
        // that have values.
        lo = std::min(lo, g.minValue);
        hi = std::max(hi, g.maxValue);
        loPositive = std::min(loPositive, g.minValueOverZero);
        hiPositive = std::max(hiPositive, g.maxValueOverZero);
    }
    KRBoxHistogramRanges ranges;
    if (std::isfinite(lo)) ranges.range = VQBoundingRangeCreate(lo, hi);
    // The lower end decides: a group whose last bin is 0 has a positive upper edge but no lower
    // one.
    if (std::isfinite(loPositive)) ranges.aboveZero = VQBoundingRangeCreate(loPositive, hiPositive);
    return ranges;
}

namespace {

// 1 for every grid point within sigma of a value: the union of the windows.
// The values are sorted, so each grid point is visited once.
std::vector<char> nearDataMask(const DoubleArray& sorted, const VQContainerPlot1D& plot, double sigma) {
    const std::shared_ptr<VQDoubleArrayContainer> grid = plot.xValues();
    const long points = grid ? long(grid->length()) : 0;
    std::vector<char> mask(size_t(points), 0);
    if (points == 0) return mask;
    const double* x = grid->constDoublePointer();
    // The cursor only moves forward, which needs an ascending grid. With grid 0, 1, 2, 3, 4,
    // values 1 and 4 and sigma 0.5, it skips 0, marks 1, skips 2 and 3, and marks 4.
    long cursor = 0;
    for (long i = 0; i < sorted.Length() && cursor < points; ++i) {
        const double v = sorted(i);
        while (cursor < points && x[cursor] < v - sigma) ++cursor;
        // Points up to the cursor before the window are marked or out of reach.
        for (; cursor < points && x[cursor] <= v + sigma; ++cursor) mask[size_t(cursor)] = 1;
    }
    return mask;
}

KRBoxKernel kernelOf(const KRBoxGroupStatistics& st, double sigma, bool counts) {
    KRBoxKernel kernel;
    // The grid runs four widths past the data so that the tails are included: values from 10 to 20
    // with sigma 2 give 2 to 28.
    kernel.plot = KRKernelDensity::kernelDensityValuesSigmaMinXMaxXUnitTagCdfChoice(
        VQDoubleArrayContainer::createArrayWithConstObject(st.values), sigma, st.minimum - 4 * sigma,
        st.maximum + 4 * sigma, counts ? 1 : 3, 1);
    // Must come before the range and the mask, which both dereference the plot.
    if (!kernel.plot) kernel.plot = VQContainerPlot1D::createEmpty();
    const VQBoundingRange range = kernel.plot->valueRange();
    kernel.maxPlotValue = range.couldBeFound ? range.maxR : 0;
    kernel.window = sigma;
    kernel.mask = nearDataMask(st.values, *kernel.plot, sigma);
    return kernel;
}

}  // namespace

double KRBoxUpdateKernels(std::vector<KRBoxGroupEntry>& entries, std::optional<double> width, bool counts,
                          double& window) {
    const double sigma = width && std::isfinite(*width) && *width > 0 ? *width : 0;
    // The groups whose density is missing or of another width; each is its
    // own work, so they are shared out over the processors.
    std::vector<KRBoxGroupEntry*> stale;
    int64_t staleValues = 0;
    for (KRBoxGroupEntry& entry : entries) {
        if (sigma == 0 || entry.computed.count == 0) {
            // Dropping the kernel keeps an earlier density from counting towards the maximum
            // below.
            entry.kernel.reset();
        } else if (!entry.kernel || entry.kernel->window != sigma) {
            // The pointers stay valid because the entries are not resized here, and each chunk
            // writes only to its own groups, so no lock is needed.
            stale.push_back(&entry);
            staleValues += entry.computed.count;
        }
    }
    // Work is measured in values, not groups, but there are no more chunks than stale groups; with
    // none stale the count is raised to 1 below.
    const int chunks = std::min<int64_t>(QXChunkCountFor(staleValues, 50'000), int64_t(stale.size()));
    QXRunChunks(int64_t(stale.size()), std::max(chunks, 1), [&](int64_t first, int64_t last, int) {
        for (int64_t g = first; g < last; ++g) stale[size_t(g)]->kernel = kernelOf(stale[size_t(g)]->computed, sigma, counts);
    });
    double largest = 0;
    for (const KRBoxGroupEntry& entry : entries)
        if (entry.kernel) largest = std::max(largest, entry.kernel->maxPlotValue);
    window = sigma;
    return largest;
}

namespace {

// Running minimum and maximum that write to the caller only when something finite was added.
struct Fold {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    void add(double low, double high) {
        if (low < lo) lo = low;  // a NaN replaces nothing
        if (high > hi) hi = high;
    }
    void into(std::optional<double>& min, std::optional<double>& max) const {
        // An untouched fold adds +∞ and −∞, which gives NaN, so the caller's pair is left alone.
        if (!std::isfinite(lo + hi)) return;
        min = lo;
        max = hi;
    }
};

void computeInterval(const KRBoxGroupStatistics& st, int32_t method, double pL, double pH, KRBoxInterval& iv) {
    const double n = double(st.count);
    // A function, so that only methods 2 and 3 pay for the quantile.
    auto tQuantile = [&] { return st.count > kKRBoxNormalQuantileAbove ? MB_inv(pL) : MB_tinv(pL, n - 1); };
    switch (method) {
        case 1:
            iv.start = MBComputePercentile(st.values, int(st.count), pL, 7);
            iv.end = MBComputePercentile(st.values, int(st.count), pH, 7);
            iv.middle = st.median;
            break;
        case 2:
        case 3: {
            const double spread = method == 2 ? st.s : st.s / std::sqrt(n);
            const double t = tQuantile();
            // pL is at most 0.5, so t is not positive and adding it gives the lower end. With mean
            // 10, s = 4, n = 16 and t = −2, method 2 gives 2 to 18 and method 3 gives 8 to 12.
            iv.start = st.mean + t * spread;
            iv.end = st.mean - t * spread;
            iv.middle = st.mean;
            break;
        }
        case 4:
            iv.start = st.minimum;
            iv.end = st.maximum;
            iv.middle = NAN;
            break;
        default:
            // A method the menu does not offer computes no ends.
            iv.start = iv.end = iv.middle = NAN;
    }
    iv.mean = st.mean;
    iv.median = st.median;
}

}  // namespace

void KRBoxUpdateIntervals(std::vector<KRBoxGroupEntry>& entries, int32_t method, std::optional<double> percent,
                          KRBoxIntervalExtents& extents) {
    const double p = percent && std::isfinite(*percent) && *percent >= 0 && *percent <= 1 ? *percent : 0;
    // Splits the rest evenly between the tails: 0.95 gives 0.025 and 0.975, while 0 gives 0.5
    // twice and so closes methods 1 to 3 to a point.
    const double pL = (1 - p) * 0.5, pH = (1 + p) * 0.5;
    Fold ends, means, medians;
    for (KRBoxGroupEntry& entry : entries) {
        if (!entry.interval) entry.interval = KRBoxInterval();
        KRBoxInterval& iv = *entry.interval;
        // Skipped groups do not reach the folds, so when all are skipped the extents passed in
        // must still hold the earlier results.
        if (iv.percent == p && iv.type == method) continue;
        if (entry.computed.count > 0) {
            computeInterval(entry.computed, method, pL, pH, iv);
            ends.add(iv.start, iv.end);
            means.add(iv.mean, iv.mean);
            medians.add(iv.median, iv.median);
        } else {
            iv.start = iv.end = iv.middle = iv.mean = iv.median = NAN;
        }
        // Recorded for empty groups too, so their NaN interval also counts as up to date.
        iv.percent = p;
        iv.type = method;
    }
    ends.into(extents.intervalMin, extents.intervalMax);
    means.into(extents.meanMin, extents.meanMax);
    medians.into(extents.medianMin, extents.medianMax);
}
