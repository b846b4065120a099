/*
 * Sums a Gaussian kernel around many values on an even grid without an exponential per value.
 * KRKernelTables holds the kernel and its slope at whole grid steps, Run turns each value into
 * four interpolation weights in the bin of its grid interval, and sumsFromBins combines bins and
 * tables. KRSumKernels drives these steps, over several workers for long lists. Its sums are
 * unscaled; KRScaleKernelSums gives them their units afterwards.
 */
#include "app/Foundation/Calculations/KRSmoothStructure.h"

#include <algorithm>
#include <cmath>

#include "core/Support/QXParallelChunks.h"

namespace {
// Each worker bins at least this many values (binning is a few operations a
// value, so fewer would not pay for the thread).
constexpr int64_t kValuesPerWorker = 100'000;
// 1 / √(2π)
constexpr double kInverseRootTwoPi = 1 / 2.5066282746310002;
}  // namespace

KRKernelTables::KRKernelTables(double sigma, double step, int32_t gridCount) {
    // The distance, in steps, at which the kernel has fallen to exp(-kCutOff). It is clamped
    // before the cast, so a tiny step can neither overflow the integer nor build a table much
    // wider than the grid.
    const double reach = std::ceil(std::sqrt(2 * sigma * sigma * kCutOff) / step);
    halfWidth_ = static_cast<int32_t>(std::clamp(reach, 1.0, static_cast<double>(gridCount) + 1));
    const int32_t c = centre();
    kernel_.assign(static_cast<size_t>(2 * c + 1), 0.0);
    slope_.assign(kernel_.size(), 0.0);
    for (int32_t i = -c; i <= c; ++i) {
        const double offset = i * step;
        const double k = std::exp(-offset * offset / (2 * sigma * sigma));
        kernel_[static_cast<size_t>(c + i)] = k;
        // The slope is per grid step, not per unit of x, because the interpolation runs from 0 to
        // 1 across one step.
        slope_[static_cast<size_t>(c + i)] = -(i * step * step / (sigma * sigma)) * k;
    }
}

void KRSmoothStructure::Run(int) {
    const int64_t K = halfWidth, E = gridCount, offset = binOffset();
    double* bin = bins.data();
    for (int64_t i = first; i < end; ++i) {
        const double p = (values[i] - minX) * inverseStep;
        // Values whose kernel reaches no grid point add nothing (and their
        // offsets need not fit an integer).
        if (!(p > -static_cast<double>(K) - 1 && p < static_cast<double>(E + K) + 1)) continue;
        const double w = weights ? weights[i] : 1.0;
        const int64_t R = static_cast<int64_t>(std::floor(p));
        const double t = 1 - (p - static_cast<double>(R));
        double* b = bin + 4 * (R + offset);
        // Cubic Hermite weights for the two table entries around the value's distance to a grid
        // point. For p = 3.25, R = 3 and t = 0.75: the kernel weights are 0.15625 and 0.84375,
        // which add up to 1.
        b[0] += w * ((1 - t) * (1 - t) * (1 + 2 * t));
        b[1] += w * (t * t * (3 - 2 * t));
        b[2] += w * (t * (1 - t) * (1 - t));
        b[3] += w * (t * t * (t - 1));
    }
}

namespace {

// The grid sums from the bins: grid point j takes the intervals R with
// R − K ≤ j < R + K, each with the table entries at centre + j − R − 1 and
// centre + j − R.
std::vector<double> sumsFromBins(const std::vector<double>& bins, const KRKernelTables& tables,
                                 const KRSmoothStructure& work) {
    const int64_t K = work.halfWidth, E = work.gridCount, offset = work.binOffset(), centre = tables.centre();
    const double* kernel = tables.kernel().data();
    const double* slope = tables.slope().data();
    std::vector<double> sums(static_cast<size_t>(E), 0.0);
    for (int64_t j = 0; j < E; ++j) {
        double sum = 0;
        // At m = -K the index c - 1 is centre - K - 1, so the tables must reach at least K + 1
        // entries to each side.
        for (int64_t m = -K; m < K; ++m) {  // m = j − R
            const double* b = bins.data() + 4 * (j - m + offset);
            const int64_t c = centre + m;
            sum += b[0] * kernel[c - 1] + b[1] * kernel[c] + b[2] * slope[c - 1] + b[3] * slope[c];
        }
        sums[static_cast<size_t>(j)] = sum;
    }
    return sums;
}

}  // namespace

std::vector<double> KRSumKernels(const double* values, const double* weights, int64_t count, double sigma,
                                 double minX, double step, int32_t gridCount, bool spreadOverWorkers) {
    // Unusable input gives a zero for each grid point, so the result still has the grid's length.
    if (count <= 0 || gridCount <= 0 || !(sigma > 0) || !(step > 0))
        return std::vector<double>(static_cast<size_t>(std::max(gridCount, 0)), 0.0);
    const KRKernelTables tables(sigma, step, gridCount);
    KRSmoothStructure work;
    work.values = values;
    work.weights = weights;
    work.gridCount = gridCount;
    work.halfWidth = tables.halfWidth();
    work.minX = minX;
    work.inverseStep = 1 / step;
    const size_t binSize = static_cast<size_t>(4 * work.binCount());

    // The division rounds down: 250,000 values make two workers if there are as many processors,
    // and fewer than 200,000 stay on the calling thread.
    const int workers =
        spreadOverWorkers ? static_cast<int>(std::clamp<int64_t>(count / kValuesPerWorker, 1, QXProcessorsAvailable()))
                          : 1;
    if (workers == 1) {
        work.bins.assign(binSize, 0.0);
        work.first = 0;
        work.end = count;
        work.Run(0);
        return sumsFromBins(work.bins, tables, work);
    }
    std::vector<std::vector<double>> binsOf(static_cast<size_t>(workers));
    QXRunChunks(count, workers, [&](int64_t first, int64_t end, int chunk) {
        // Each chunk fills bins of its own, so no locking is needed; bins are plain sums and can
        // be added up afterwards.
        KRSmoothStructure mine = work;
        mine.bins.assign(binSize, 0.0);
        mine.first = first;
        mine.end = end;
        mine.Run(chunk);
        binsOf[static_cast<size_t>(chunk)] = std::move(mine.bins);
    });
    std::vector<double> total(binSize, 0.0);
    for (const std::vector<double>& bins : binsOf)
        for (size_t k = 0; k < bins.size(); ++k) total[k] += bins[k];
    return sumsFromBins(total, tables, work);
}

void KRScaleKernelSums(std::vector<double>& sums, double sigma, double weight, int32_t units, int32_t cdf) {
    if (cdf == 1) {
        // The table's kernel peaks at 1, so the normal curve's factor 1 / (σ√(2π)) comes in here.
        double scale = kInverseRootTwoPi / sigma;
        if (units == 3 || units == 4) scale /= weight;
        for (double& v : sums) v *= scale;
        return;
    }
    double running = 0;
    // Sums 1, 3, 4 become 1, 4, 8; with cdf 3 they turn into 7, 4, 0, and in units 4 into 87.5,
    // 50, 0.
    for (double& v : sums) v = running += v;
    const double total = running;
    if (cdf == 3)
        for (double& v : sums) v = total - v;
    // With no value in reach the total is 0; the zeros stay, as dividing would give NaN.
    if (!(total > 0)) return;
    double scale = 1;
    if (units == 1) scale = weight / total;
    if (units == 2 || units == 3) scale = 1 / total;
    if (units == 4) scale = 100 / total;
    for (double& v : sums) v *= scale;
}
