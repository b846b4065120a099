/*
 * Adds up Gaussian kernels on an even grid and turns the sums into density or cumulative curves.
 * KRSumKernels builds the tables once and fills a work record, which it either runs on the calling
 * thread or copies to one worker per processor. The copies read the same tables and values through
 * plain pointers but write only to their own sums, so no locking is needed; those sums are added
 * up after the workers have finished. KRScaleKernelSums is a separate second step that rewrites
 * finished sums in place.
 */
#include "app/DrawCenters/Graph/Commands/KRSmoothStructure.h"

#include <algorithm>
#include <cmath>

#include "core/Arrays/QXList.h"
#include "core/Support/QXParallelChunks.h"
#include "core/Support/QXThread.h"

namespace {
// Above this many values the sums are spread over the workers.
constexpr int64_t kValuesOnCallingThread = 1000;
// 1 / √(2π)
constexpr double kInverseRootTwoPi = 1 / 2.5066282746310002;
}  // namespace

KRKernelTables::KRKernelTables(double sigma, double step, int32_t gridCount) {
    // With sigma 1 and step 0.5 the reach is 5.26 / 0.5, rounded up to 11 steps; the centre is
    // then 13 and the table has 27 entries.
    const double reach = std::ceil(std::sqrt(2 * sigma * sigma * kCutOff) / step);
    // Clamped while still a double, so a very wide kernel cannot overflow the integer. The grid
    // count must not be negative, or the bounds would cross.
    halfWidth_ = static_cast<int32_t>(std::clamp(reach, 1.0, static_cast<double>(gridCount) + 1));
    const int32_t c = centre();
    kernel_.assign(static_cast<size_t>(2 * c + 1), 0.0);
    slope_.assign(kernel_.size(), 0.0);
    for (int32_t i = -c; i <= c; ++i) {
        const double offset = i * step;
        const double k = std::exp(-offset * offset / (2 * sigma * sigma));
        kernel_[static_cast<size_t>(c + i)] = k;
        // The slope is per grid step, not per unit of x, which is why Run can interpolate without
        // another factor of the step.
        slope_[static_cast<size_t>(c + i)] = -(i * step * step / (sigma * sigma)) * k;
    }
}

void KRSmoothStructure::Run(int) {
    const int64_t K = halfWidth, E = gridCount;
    for (int64_t i = first; i < end; ++i) {
        // The position in grid steps. A NaN fails both comparisons of the test below and is
        // skipped with the values that lie too far away.
        const double p = (values[i] - minX) * inverseStep;
        // Values whose kernel reaches no grid point add nothing (and their
        // offsets need not fit an integer).
        if (!(p > -static_cast<double>(K) - 1 && p < static_cast<double>(E + K) + 1)) continue;
        const double w = weights ? weights[i] : 1.0;
        const int64_t R = static_cast<int64_t>(std::floor(p));
        // Grid point j lies between table offsets j - R - 1 and j - R, at fraction t. For p = 4.25
        // and j = 6 the distance is 1.75, so t = 0.75 between offsets 1 and 2.
        const double t = 1 - (p - static_cast<double>(R));
        const double a = (1 - t) * (1 - t) * (1 + 2 * t), b = t * t * (3 - 2 * t);
        const double ca = t * (1 - t) * (1 - t), cb = t * t * (t - 1);
        // Clipped to the grid. Since the centre is halfWidth + 2, both c - 1 and c stay inside the
        // tables over this whole span.
        const int64_t j0 = std::max<int64_t>(R - K, 0), j1 = std::min<int64_t>(R + K, E);
        for (int64_t j = j0; j < j1; ++j) {
            const int64_t c = centre + j - R;
            sums[static_cast<size_t>(j)] +=
                w * (kernelTable[c - 1] * a + kernelTable[c] * b + slopeTable[c - 1] * ca + slopeTable[c] * cb);
        }
    }
}

std::vector<double> KRSumKernels(const double* values, const double* weights, int64_t count, double sigma,
                                 double minX, double step, int32_t gridCount, bool spreadOverWorkers) {
    std::vector<double> total(static_cast<size_t>(std::max(gridCount, 0)), 0.0);
    // Unusable input, NaN included, gives a curve of zeros; a negative grid count gives an empty
    // one.
    if (count <= 0 || gridCount <= 0 || !(sigma > 0) || !(step > 0)) return total;
    const KRKernelTables tables(sigma, step, gridCount);
    KRSmoothStructure work;
    work.kernelTable = tables.kernel().data();
    work.slopeTable = tables.slope().data();
    work.values = values;
    work.weights = weights;
    work.gridCount = gridCount;
    work.halfWidth = tables.halfWidth();
    work.centre = tables.centre();
    work.minX = minX;
    work.inverseStep = 1 / step;

    if (!spreadOverWorkers || count <= kValuesOnCallingThread) {
        work.sums = std::move(total);
        work.first = 0;
        work.end = count;
        work.Run(0);
        return std::move(work.sums);
    }
    const int P = std::max(QXProcessorsAvailable(), 1);
    const int64_t share = count / P;
    QXMutableList<QXThread<KRSmoothStructure>> threads(P);
    for (int l = 0; l < P; ++l) {
        // Cleared before the record is copied, so each worker starts from its own zeros.
        work.sums.assign(total.size(), 0.0);
        work.first = l * share;
        // The last worker also takes the remainder: 1003 values on 4 workers give shares of 250,
        // 250, 250 and 253.
        work.end = l == P - 1 ? count : (l + 1) * share;
        threads(l) = QXThread<KRSmoothStructure>(work);
    }
    // All are started before the first wait; waiting inside this loop would make them run one
    // after another.
    for (int l = 0; l < P; ++l) threads(l)->Run(l);
    for (int l = 0; l < P; ++l) threads(l)->Wait();
    for (int l = 0; l < P; ++l) {
        const std::vector<double>& sums = threads(l)->work.sums;
        for (size_t j = 0; j < total.size(); ++j) total[j] += sums[j];
    }
    return total;
}

void KRScaleKernelSums(std::vector<double>& sums, double sigma, double weight, int32_t units, int32_t cdf) {
    if (cdf == 1) {
        double scale = kInverseRootTwoPi / sigma;
        if (units == 3 || units == 4) scale /= weight;
        for (double& v : sums) v *= scale;
        return;
    }
    double running = 0;
    // Sums of 1, 2, 1 become 1, 3, 4. In percent that is 25, 75, 100, or 75, 25, 0 for one minus
    // cumulative.
    for (double& v : sums) v = running += v;
    const double total = running;
    if (cdf == 3)
        for (double& v : sums) v = total - v;
    // With nothing summed the curve stays as it is, as there is no total to divide by.
    if (!(total > 0)) return;
    double scale = 1;
    if (units == 1) scale = weight / total;
    if (units == 2 || units == 3) scale = 1 / total;
    if (units == 4) scale = 100 / total;
    for (double& v : sums) v *= scale;
}
