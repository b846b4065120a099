// The numerics of the fit, histogram and box commands on large inputs, the
// three measurements bench/statistics_vs_scipy.sh sets beside scipy, numpy
// and statsmodels:
//   fit        a three-parameter exponential fitted to 1,000,000 points
//   quantiles  the nine quantile types at 0.1, 0.5 and 0.9 of 10,000,000
//              unsorted values, the sorted copy included
//   loess      local linear regression at 10,000 points over 1,000,000
//              (radius 0.05 on x in [0, 10]: about 10,000 points a window)
// The data (the same formulas as the script's) are made outside the time.
//   bench_statistics --once fit|quantiles|loess   one run, its time in ms
//   bench_statistics                              Google Benchmark, warm
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "app/Foundation/Calculations/CalculateLOESS.h"
#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

constexpr long kFitPoints = 1'000'000;
constexpr long kQuantileValues = 10'000'000;
constexpr long kLoessPoints = 1'000'000;
constexpr long kLoessAt = 10'000;

// y = 2.5 exp(-0.7 x) + 0.3 + noise on x evenly over [0, 10].
struct FitData {
    VQContainerPlot1D::Ptr plot;
    // The names a, b and c here must match the keys set in the guess below; x stands for the
    // plot's domain.
    VQExpression::Ptr model = VQExpression::createFromString("c+a*exp(b*x)");
    std::shared_ptr<VQDictionary> guess = VQDictionary::create();
    // The fixed seed gives every run of the same build the same noise, so times and results can be
    // compared between runs.
    FitData() {
        MutableDoubleArray x(kFitPoints, 1, 1), y(kFitPoints, 1, 1);
        std::mt19937_64 random(7);
        std::normal_distribution<double> noise(0, 0.01);
        for (long i = 0; i < kFitPoints; ++i) {
            // The step is 10 / kFitPoints, so the last x is 9.99999 and 10 itself is not reached.
            x(i) = 10.0 * static_cast<double>(i) / kFitPoints;
            y(i) = 2.5 * std::exp(-0.7 * x(i)) + 0.3 + noise(random);
        }
        plot = VQContainerPlot1D::createWithDomainAndValues(VQDoubleArrayContainer::createArrayWithConstObject(x),
                                                            VQDoubleArrayContainer::createArrayWithConstObject(y));
        // The start lies away from the values behind the data (a 1 against 2.5, b -1 against -0.7,
        // c 1 against 0.3), so the fit has real work to do.
        guess->set("a", VQNumber::real(1));
        guess->set("b", VQNumber::real(-1));
        guess->set("c", VQNumber::real(1));
    }
    // Returns only the fitted a, which should come out near 2.5, or NAN when there is no fit or it
    // holds no "a". A failed fit therefore shows as nan in the printed result.
    double run() const {
        auto fit = plot->nonlinearFitInitialGuess(model, guess);
        return fit && fit->find("a") ? VQDoubleValueOf(*fit->find("a")) : NAN;
    }
};

// Both callers pass the same count and seed, so the single run and the warm benchmark sort the
// same values.
DoubleArray uniformValues(long n, unsigned seed) {
    MutableDoubleArray a(n, 1, 1);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (long i = 0; i < n; ++i) a(i) = uniform(random);
    return a;
}

// The sort works in place, so it is given a copy: each repetition then starts from unsorted
// values, and the copying counts in the time. Summing the 9 x 3 = 27 percentiles uses every
// result; for uniform values each is close to p, so the sum is near 9 x 1.5 = 13.5.
double runQuantiles(const DoubleArray& values) {
    MutableDoubleArray sorted = values.Copy();
    sorted.SortEntries();
    double sum = 0;
    for (int type = 1; type <= 9; ++type)
        for (double p : {0.1, 0.5, 0.9}) sum += MBComputePercentile(sorted, p, type);
    return sum;
}

struct LoessData {
    // One column a point: row 0 holds x, row 1 holds y. The x are drawn at random and stay
    // unsorted.
    MutableDoubleArray points{2, kLoessPoints, 1};
    MutableDoubleArray at{kLoessAt, 1, 1};
    LoessData() {
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> uniform(0, 10);
        std::normal_distribution<double> noise(0, 0.1);
        for (long i = 0; i < kLoessPoints; ++i) {
            points(0, i) = uniform(random);
            points(1, i) = std::sin(points(0, i)) + noise(random);
        }
        // Dividing by kLoessAt - 1 puts the last position exactly on 10. Windows at both ends
        // reach outside the data on one side and hold about half as many points.
        for (long k = 0; k < kLoessAt; ++k) at(k) = 10.0 * static_cast<double>(k) / (kLoessAt - 1);
    }
    // The whole curve is computed, but one value from its middle is returned as the check: index
    // 5000 is x = 5.0005, where the sine is about -0.96.
    double run() const { return CalculateLOESS(points, at, 0.05, false)(kLoessAt / 2); }
};

// The caller must build its data before calling, since whatever work does is timed. Printing the
// result after the time also keeps the computation from being dropped as unused.
template <class F>
int timeOnce(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    const double result = work();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.2f %.6g\n", ms, result);
    return 0;
}

void BM_ExponentialFit(benchmark::State& state) {
    // Built before the loop, so it is not timed, but it is made again each time the library calls
    // this function.
    const FitData data;
    for (auto _ : state) benchmark::DoNotOptimize(data.run());
}
// Real time counts the wall clock, so work done on other threads would be included, as it is in
// timeOnce.
BENCHMARK(BM_ExponentialFit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NineQuantileTypes(benchmark::State& state) {
    const DoubleArray values = uniformValues(kQuantileValues, 3);
    for (auto _ : state) benchmark::DoNotOptimize(runQuantiles(values));
}
BENCHMARK(BM_NineQuantileTypes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LOESS(benchmark::State& state) {
    const LoessData data;
    for (auto _ : state) benchmark::DoNotOptimize(data.run());
}
BENCHMARK(BM_LOESS)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] and argv[2] exist when read. Any other command line
    // goes on to Google Benchmark.
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const std::string what = argv[2];
        if (what == "fit") {
            const FitData data;
            return timeOnce([&] { return data.run(); });
        }
        if (what == "quantiles") {
            const DoubleArray values = uniformValues(kQuantileValues, 3);
            return timeOnce([&] { return runQuantiles(values); });
        }
        if (what == "loess") {
            const LoessData data;
            return timeOnce([&] { return data.run(); });
        }
        std::fprintf(stderr, "unknown measurement %s\n", argv[2]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
