#pragma once
// Sums of Gaussian kernels on an even grid, the work behind every kernel
// density of the distribution commands. The kernel and its slope are
// tabulated once per grid at whole grid offsets and interpolated between
// them with cubic Hermite polynomials, so no exponential is evaluated per
// value; each value reaches only the grid points where its kernel is above
// 1e-6 of its peak.
//
// KRSmoothStructure is the work record of one worker thread: it adds the
// kernels of the values [first, end) into its own sums. A copy shares the
// tables and the values (which outlive every worker) and owns its sums.
#include <cstdint>
#include <vector>

struct KRSmoothStructure {
    const double* kernelTable = nullptr;  // entry centre + i: exp(-(i·D)² / (2σ²))
    const double* slopeTable = nullptr;   // entry centre + i: -(i·D²/σ²)·exp(-(i·D)² / (2σ²))
    const double* values = nullptr;
    // The weight of each value; none: every value weighs 1.
    const double* weights = nullptr;
    std::vector<double> sums;  // gridCount entries
    int64_t first = 0, end = 0;
    int32_t gridCount = 0, halfWidth = 0, centre = 0;
    double minX = 0, inverseStep = 0;

    // Adds the interpolated kernel of each value in [first, end) to sums.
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
// points x_j = minX + j·step, j < gridCount. With spreadOverWorkers and
// more than 1,000 values the values are split over one worker thread per
// processor this process may use (at least one); the workers' sums are added
// in worker order, so the result differs from the single-thread sum only
// by rounding.
std::vector<double> KRSumKernels(const double* values, const double* weights, int64_t count, double sigma,
                                 double minX, double step, int32_t gridCount, bool spreadOverWorkers);

// The sums as the curve of a unit ("Units": 1 counts, 2 density, 3
// probability, 4 percent) and form ("CDF": 1 density, 2 cumulative, 3 one
// minus cumulative), for values of the given total weight: the density
// divided by σ·√(2π) (and by the weight for units 3 and 4), or the running
// sums normalised to end at the weight (units 1), 1 (2, 3) or 100 (4).
void KRScaleKernelSums(std::vector<double>& sums, double sigma, double weight, int32_t units, int32_t cdf);
