// Cutting and thinning a 10-million-point path, the figures of
// bench/path_crop.sh. Each repetition is one pass, so the first repetition
// of a fresh process is the first run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/Path2D/Path2DCrop.h"
#include "shared/Variables/2D/Path2D/Path2DSimplify.h"

namespace {

constexpr long kPoints = 10'000'000;

// One open loop: a noisy curve that winds in and out of the unit box about
// every 200 points, so the cut makes about 50,000 pieces and a third of the
// points lie outside.
const Path2D& curve() {
    static const Path2D path = [] {
        MutableDoubleArray a(2, kPoints + 1, 1);
        double* v = a.Pointer();
        v[0] = 0;
        v[1] = static_cast<double>(kPoints);
        std::mt19937_64 random(7);
        std::normal_distribution<double> noise(0.0, 0.002);
        for (long i = 0; i < kPoints; ++i) {
            double t = static_cast<double>(i) * 2e-5;
            v[2 * (i + 1)] = 0.5 + 0.7 * std::sin(3.1 * t) * std::cos(0.37 * t) + noise(random);
            v[2 * (i + 1) + 1] = 0.5 + 0.7 * std::cos(2.3 * t) + noise(random);
        }
        return Path2D(a);
    }();
    return path;
}

const Box2D kBox = CreateBox2D(0, 1, 0, 1);

void perPoint(benchmark::State& state) {
    state.counters["ns/point"] = benchmark::Counter(static_cast<double>(kPoints) * 1e-9,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_Crop(benchmark::State& state) {
    const Path2D& path = curve();
    for (auto _ : state) {
        Path2D cut = Crop(path, kBox);
        benchmark::DoNotOptimize(cut.NumberOfPoints());
    }
    perPoint(state);
}

void BM_SimplifyOutside(benchmark::State& state) {
    const Path2D& path = curve();
    for (auto _ : state) {
        Path2D thin = SimplifyOutside(path, kBox, true, false);
        benchmark::DoNotOptimize(thin.NumberOfPoints());
    }
    perPoint(state);
}

// Tolerance of a tenth of a pixel on a 1000-pixel-wide drawing of the box.
void BM_SimplifyAllowingMovement(benchmark::State& state) {
    const Path2D& path = curve();
    for (auto _ : state) {
        Path2D thin = SimplifyPathAllowingMovement(path, 1e-4);
        benchmark::DoNotOptimize(thin.NumberOfPoints());
    }
    perPoint(state);
}

// What a drawing command does with a large curve: cut it to the drawing
// area, then drop what cannot be seen.
void BM_CropThenSimplify(benchmark::State& state) {
    const Path2D& path = curve();
    for (auto _ : state) {
        Path2D thin = SimplifyPathAllowingMovement(Crop(path, kBox), 1e-4);
        benchmark::DoNotOptimize(thin.NumberOfPoints());
    }
    perPoint(state);
}

}  // namespace

BENCHMARK(BM_Crop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SimplifyOutside)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SimplifyAllowingMovement)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CropThenSimplify)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
