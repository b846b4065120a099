#pragma once
// Sums of Gaussian kernels on an even grid, the work behind every kernel
// density of the distribution commands. The kernel and its slope are
// tabulated once per grid at whole grid offsets and interpolated between
// them with cubic Hermite polynomials, so no exponential is evaluated per
// value; each value reaches only the grid points where its kernel is above
// 1e-6 of its peak.
//
// The interpolated kernel of a value is a fixed mix of four table columns,
// weighted by four coefficients of the value's place between two grid
// points. So the values are first binned: each adds its four coefficients
// to the bin of the grid interval it falls in, and the sums are then the
// bins run once past the tables. That costs a few operations per value and
// (grid points × kernel width) once, instead of the kernel width per value,
// and gives the per-value sum up to rounding.
//
// KRSmoothStructure is the work record of one worker thread: it bins the
// values [first, end) into its own bins. A copy shares the values (which
// outlive every worker) and owns its bins.
#include <cstdint>
#include <vector>

struct KRSmoothStructure {
    const double* values = nullptr;
    // The weight of each value; none: every value weighs 1.
    const double* weights = nullptr;
    // Four coefficients per grid interval R = floor((v − minX)/D), from
    // R = −halfWidth − 2 on (binOffset() intervals before the grid's first).
    std::vector<double> bins;
    int64_t first = 0, end = 0;
    int32_t gridCount = 0, halfWidth = 0;
    double minX = 0, inverseStep = 0;

    int64_t binOffset() const { return int64_t(halfWidth) + 2; }
    int64_t binCount() const { return int64_t(gridCount) + 2 * int64_t(halfWidth) + 4; }
    // Adds the coefficients of each value in [first, end) to bins (which
    // must hold 4 · binCount() entries).
    void Run(int worker);
};

// The kernel of a standard deviation tabulated for a grid step.
class KRKernelTables {
public:
    // ln 10⁶: beyond √(2σ²·this) from its centre the kernel is below 1e-6.
    static constexpr double kCutOff = 13.815510557964275;

    // σ and the step must be positive and finite. The cut-off is held to
    // gridCount + 1 steps: no grid point lies farther from a value inside
    // the grid, so a kernel wider than the grid needs no longer table.
    KRKernelTables(double sigma, double step, int32_t gridCount);
    int32_t halfWidth() const { return halfWidth_; }
    int32_t centre() const { return halfWidth_ + 2; }
    const std::vector<double>& kernel() const { return kernel_; }
    const std::vector<double>& slope() const { return slope_; }

private:
    int32_t halfWidth_ = 0;
    std::vector<double> kernel_, slope_;
};

// The sums Σ w·exp(-(x_j - v)² / (2σ²)) over the values v at the grid
// points x_j = minX + j·step, j < gridCount. With spreadOverWorkers the
// values are split over worker threads, one per 100,000 values up to the
// processors this process may use; the workers' bins are added in worker
// order, so the result differs from the single-thread sum only by rounding.
std::vector<double> KRSumKernels(const double* values, const double* weights, int64_t count, double sigma,
                                 double minX, double step, int32_t gridCount, bool spreadOverWorkers);

// The sums as the curve of a unit ("Units": 1 counts, 2 density, 3
// probability, 4 percent) and form ("CDF": 1 density, 2 cumulative, 3 one
// minus cumulative), for values of the given total weight: the density
// divided by σ·√(2π) (and by the weight for units 3 and 4), or the running
// sums normalised to end at the weight (units 1), 1 (2, 3) or 100 (4).
void KRScaleKernelSums(std::vector<double>& sums, double sigma, double weight, int32_t units, int32_t cdf);
