// The histogram's two heavy computations on large inputs, the measurements
// bench/histogram_vs_numpy_scipy.sh sets beside numpy and scipy:
//   bins     10,000,000 values in [0, 1) counted into 200 equal bins (given
//            step 0.005, bins starting at multiples of it), as the command
//            counts a column of that many rows
//   density  the smooth curve of 100,000 values on the 1,001-point grid of
//            the histogram (kernel width 0.1, probability units), on one
//            worker per processor
// The data (the same formulas as the script's) are made outside the time.
//   bench_histogram --once bins|density   one run: its time in ms and a value of the result
//   bench_histogram --agreement           the density threaded and on one thread, side by side
//   bench_histogram --curve <folder>      the density's values (values.f64, raw doubles) and its
//                                         curve (curve.txt, "x f" a line) for a check against the
//                                         exact sum of kernels
//   bench_histogram                       Google Benchmark, warm
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Histogram/KRHistogramBins.h"
#include "app/Graphs/Commands/Histogram/KRHistogramShapes.h"
#include "app/Foundation/Calculations/KRSmoothStructure.h"

namespace {

constexpr long kBinValues = 10'000'000;
constexpr long kDensityValues = 100'000;
constexpr double kSigma = 0.1;

template <class Distribution>
std::vector<double> drawn(long n, unsigned seed, Distribution distribution) {
    std::mt19937_64 random(seed);
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v) x = distribution(random);
    return v;
}
// Uniform in [0, 1): the largest value stays below the last edge.
std::vector<double> uniformValues(long n, unsigned seed) {
    return drawn(n, seed, std::uniform_real_distribution<double>(0, 1));
}
std::vector<double> normalValues(long n, unsigned seed) { return drawn(n, seed, std::normal_distribution<double>(0, 1)); }

// The request the command makes of values in [0, 1) of a column of 10
// million rows (their range is known from collecting them, outside the
// time; a column that long keeps no map from values to rows, so no bins of
// values either).
KRHistogramBinRequest binRequest(const std::vector<double>& v) {
    KRHistogramBinRequest r;
    r.values = v.data();
    r.count = static_cast<int64_t>(v.size());
    r.lo = 0;
    r.hi = *std::max_element(v.begin(), v.end());
    r.smallestValue = 0;
    r.spacing = 3;
    r.stepSize = 0.005;
    r.recordBins = false;
    return r;
}

double runBins(const KRHistogramBinRequest& r) {
    const KRHistogramBins bins = KRHistogramBinning::bin(r);
    return bins.counts && bins.counts->size() == 200 ? (*bins.counts)[100] : NAN;
}

struct Extent {
    double lo, hi;
};
Extent extentOf(const std::vector<double>& v) {
    return {*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

double runDensity(const std::vector<double>& v) {
    const Extent e = extentOf(v);
    const auto curve = KRHistogramGeometry::smoothCurve(v.data(), nullptr, static_cast<int64_t>(v.size()), 0, kSigma,
                                                        e.lo, e.hi, 3, 1);
    return curve.f(500);
}

template <class F>
int timeOnce(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    const double result = work();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.2f %.9g\n", ms, result);
    return 0;
}

// The largest difference between the threaded and the single-thread sums,
// relative to the largest sum.
int agreement(const std::vector<double>& v) {
    const Extent e = extentOf(v);
    const double g0 = e.lo - 4 * kSigma, h = (e.hi - e.lo + 8 * kSigma) / 1000;
    const int64_t n = static_cast<int64_t>(v.size());
    const std::vector<double> threaded = KRSumKernels(v.data(), nullptr, n, kSigma, g0, h, 1001, true);
    const std::vector<double> single = KRSumKernels(v.data(), nullptr, n, kSigma, g0, h, 1001, false);
    double worst = 0, largest = 0;
    for (size_t j = 0; j < single.size(); ++j) {
        worst = std::max(worst, std::fabs(threaded[j] - single[j]));
        largest = std::max(largest, single[j]);
    }
    std::printf("%.3g\n", worst / largest);
    return 0;
}

// The curve the density measurement times, and the values it smooths, for
// bench/python/histogram_reference_run.py's check.
int writeCurve(const std::string& folder) {
    const std::vector<double> v = normalValues(kDensityValues, 9);
    const Extent e = extentOf(v);
    const auto curve = KRHistogramGeometry::smoothCurve(v.data(), nullptr, static_cast<int64_t>(v.size()), 0, kSigma,
                                                        e.lo, e.hi, 3, 1);
    std::FILE* values = std::fopen((folder + "/values.f64").c_str(), "wb");
    std::FILE* text = std::fopen((folder + "/curve.txt").c_str(), "w");
    if (!values || !text) return 1;
    std::fwrite(v.data(), sizeof(double), v.size(), values);
    for (long k = 0; k < curve.x.Length(); ++k) std::fprintf(text, "%.17g %.17g\n", curve.x(k), curve.f(k));
    return (std::fclose(values) | std::fclose(text)) == 0 ? 0 : 1;
}

void BM_Bins(benchmark::State& state) {
    const std::vector<double> v = uniformValues(kBinValues, 5);
    const KRHistogramBinRequest r = binRequest(v);
    for (auto _ : state) benchmark::DoNotOptimize(runBins(r));
}
BENCHMARK(BM_Bins)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Density(benchmark::State& state) {
    const std::vector<double> v = normalValues(kDensityValues, 9);
    for (auto _ : state) benchmark::DoNotOptimize(runDensity(v));
}
BENCHMARK(BM_Density)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--agreement") == 0) return agreement(normalValues(kDensityValues, 9));
    if (argc == 3 && std::strcmp(argv[1], "--curve") == 0) return writeCurve(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const std::string what = argv[2];
        if (what == "bins") {
            const std::vector<double> v = uniformValues(kBinValues, 5);
            const KRHistogramBinRequest r = binRequest(v);
            return timeOnce([&] { return runBins(r); });
        }
        if (what == "density") {
            const std::vector<double> v = normalValues(kDensityValues, 9);
            return timeOnce([&] { return runDensity(v); });
        }
        std::fprintf(stderr, "unknown measurement %s\n", argv[2]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
