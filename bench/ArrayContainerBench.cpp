// The array container's text form (10 million doubles written and read back)
// and its axis permutations of a 1000 x 1000 x 50 16-bit array, compared
// against numpy by bench/arraycontainer_vs_numpy.sh.
//   bench_arraycontainer --once <folder>   one run of each, in this process, as "name ms" lines
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"

namespace {

constexpr long kValues = 10'000'000;
// Every text file goes here. main may replace it, and does so before anything is written.
std::string folder = "/tmp";

// The fixed seed makes each run write and read the same 10 million numbers, 80 MB in memory.
VQContainerArray::Ptr randomDoubles() {
    auto a = VQDoubleArrayContainer::createArrayOfLength(kValues);
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    double* p = a->mutableDoublePointer();
    for (long i = 0; i < kValues; ++i) p[i] = uniform(random);
    return VQContainerArray::createWithArray(a);
}

VQContainerArray::Ptr volume() {
    auto a = VQUShortArrayContainer::createArrayOfSizeMNO(1000, 1000, 50);
    unsigned short* p = a->mutableUShortPointer();
    // The product is shifted first and then cut to its low 16 bits: i = 1 gives 40503, and i = 2
    // gives 81006 - 65536 = 15470. Neighbouring elements therefore differ widely, and the content
    // is the same in every run.
    for (long i = 0; i < a->length(); ++i) p[i] = static_cast<unsigned short>(i * 2654435761u >> 16);
    return VQContainerArray::createWithArray(a);
}

std::string textPath() { return folder + "/arraycontainer-bench.txt"; }

// Opening with "w" empties the file, so repeated calls rewrite it rather than lengthen it. Closing
// is part of the call, so flushing the stream's buffer is timed too. A failure aborts, leaving no
// time for a write that did not happen.
void writeText(const VQContainerArray& c) {
    FILE* f = std::fopen(textPath().c_str(), "w");
    if (!f || !c.appendAsText(f)) std::abort();
    std::fclose(f);
}

VQContainerArray::Ptr readText() {
    FILE* f = std::fopen(textPath().c_str(), "r");
    if (!f) std::abort();
    auto c = VQContainerArray::createFromTextFile(f);
    std::fclose(f);
    // A short result would be timed as if it were the full work, so it ends the run.
    if (!c || c->length() != kValues) std::abort();
    return c;
}

void BM_TextWrite(benchmark::State& state) {
    auto c = randomDoubles();
    for (auto _ : state) writeText(*c);
}
BENCHMARK(BM_TextWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextRead(benchmark::State& state) {
    // Written outside the timed loop, so that this benchmark also works when it is the only one
    // selected.
    writeText(*randomDoubles());
    for (auto _ : state) benchmark::DoNotOptimize(readText());
}
BENCHMARK(BM_TextRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PermuteIKJ(benchmark::State& state) {
    auto c = volume();
    // The volume is built once before the loop; each pass times making the permuted result and
    // releasing it.
    for (auto _ : state) benchmark::DoNotOptimize(c->permuteIKJ());
}
BENCHMARK(BM_PermuteIKJ)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PermuteReflectJKI(benchmark::State& state) {
    auto c = volume();
    for (auto _ : state) benchmark::DoNotOptimize(c->permuteReflectJKI());
}
BENCHMARK(BM_PermuteReflectJKI)->Unit(benchmark::kMillisecond)->UseRealTime();

template <class F>
double millisecondsOf(F f) {
    // The steady clock cannot jump when the system time is adjusted.
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--once") == 0) {
        if (argc >= 3) folder = argv[2];
        auto doubles = randomDoubles();
        auto cube = volume();
        // The write has to come before the read, which uses the file it leaves behind.
        std::printf("text_write %.2f\n", millisecondsOf([&] { writeText(*doubles); }));
        std::printf("text_read %.2f\n", millisecondsOf([&] { readText(); }));
        std::printf("permute_ikj %.2f\n", millisecondsOf([&] { benchmark::DoNotOptimize(cube->permuteIKJ()); }));
        std::printf("permute_reflect_jki %.2f\n",
                    millisecondsOf([&] { benchmark::DoNotOptimize(cube->permuteReflectJKI()); }));
        std::remove(textPath().c_str());
        return 0;
    }
    // Read in this mode only; with --once the folder comes from the arguments.
    if (const char* dir = std::getenv("ARRAYCONTAINER_BENCH_DIR")) folder = dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::remove(textPath().c_str());
    return 0;
}
