// Element-wise arithmetic and sorting on large double arrays, the two
// operations compared against numpy by bench/arrays_vs_numpy.sh.
#include <benchmark/benchmark.h>

#include <random>

#include "shared/Arrays/DoubleArray/DoubleArray.h"

namespace {

constexpr long kLength = 10'000'000;

MutableDoubleArray randomArray(long length, unsigned seed) {
    MutableDoubleArray a(length, 1, 1);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (long i = 0; i < length; ++i) a.Pointer()[i] = uniform(random);
    return a;
}

// a*b+c: one new array, two passes.
void BM_MultiplyAdd(benchmark::State& state) {
    DoubleArray a = randomArray(kLength, 1), b = randomArray(kLength, 2), c = randomArray(kLength, 3);
    for (auto _ : state) {
        DoubleArray r = a * b + c;
        benchmark::DoNotOptimize(r.Pointer());
    }
    state.SetBytesProcessed(state.iterations() * kLength * 4 * static_cast<long>(sizeof(double)));
}
BENCHMARK(BM_MultiplyAdd)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sorted copy, as numpy.sort answers one.
void BM_SortCopy(benchmark::State& state) {
    DoubleArray a = randomArray(kLength, 4);
    for (auto _ : state) {
        MutableDoubleArray s = a.Copy();
        s.SortEntries();
        benchmark::DoNotOptimize(s.Pointer());
    }
}
BENCHMARK(BM_SortCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
