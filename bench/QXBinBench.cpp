// Writes a binary data file holding one entry of 100 million doubles and
// reads the entry back, on the disk of $QXBIN_BENCH_DIR (default: the
// current folder). bench/qxbin_vs_dd.sh compares the time with dd copying a
// file of the same size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shared/Arrays/DoubleArray/VQDoubleArrayContainer.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"

namespace {

constexpr int64_t kCount = 100000000;

std::string benchFile() {
    const char* dir = std::getenv("QXBIN_BENCH_DIR");
    return (std::filesystem::path(dir ? dir : ".") / "bench_qxbin.qxbin").string();
}

VQDoubleArrayContainer::Ptr values() {
    static auto c = [] {
        auto v = VQDoubleArrayContainer::createArrayOfLength(kCount);
        double* p = v->mutableDoublePointer();
        for (int64_t i = 0; i < kCount; ++i) p[i] = double(i) * 0.25;
        return v;
    }();
    return c;
}

void BM_WriteAndReadBack(benchmark::State& state) {
    auto data = values();
    const std::string path = benchFile();
    for (auto _ : state) {
        // As for dd, the file of the run before is removed outside the timed part.
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        auto out = VQDataFileBinary::initNewFileWithName(path);
        if (!out || !out->writeDoubleArray(*data, "values")) {
            state.SkipWithError("write failed");
            break;
        }
        out->addIndexBlock();
        out->closeFile();
        auto in = VQDataFile::openFileName(path);
        auto back = in ? in->readDoubleArray("values") : nullptr;
        if (!back || back->length() != kCount || back->valueAtIndex(kCount - 1) != data->valueAtIndex(kCount - 1)) {
            state.SkipWithError("read back failed");
            break;
        }
        benchmark::DoNotOptimize(back->constDoublePointer());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * kCount * 8 * 2);
}
BENCHMARK(BM_WriteAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
