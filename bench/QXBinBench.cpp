// Writes a binary data file holding one entry of 100 million doubles (800 MB),
// closes it (which syncs it to the disk and renames it into place) and reads
// the entry back, on the disk of $QXBIN_BENCH_DIR (default: the current
// folder). bench/qxbin_vs_dd.sh compares the time with dd writing (with
// conv=fsync) and reading back the same number of bytes.
//
//   bench_qxbin [Google Benchmark options]   repetitions in one process, each timed
//                                            as the sum of its three phases
//   bench_qxbin --once                       one run in this fresh process,
//                                            printed as "total write close read" in ms
//                                            and "cached": the share of the file the
//                                            file cache held after the close (-1 on a
//                                            memory-backed file system, which holds all;
//                                            -2 when it could not be told)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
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

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The share of the file's pages the file cache holds, -1 on a memory-backed
// file system (which holds them all whatever is asked), -2 when it cannot be
// told. A save drops a long run from the cache once it is on the disk; what
// is left depends on the machine's memory as much as on the save, so it is
// a figure to read beside the times, not a result.
double cachedShare(const std::string& path) {
    struct statfs where {};
    if (::statfs(path.c_str(), &where) != 0) return -2;
    if (where.f_type == TMPFS_MAGIC || where.f_type == RAMFS_MAGIC) return -1;
    std::error_code ec;
    const size_t length = size_t(std::filesystem::file_size(path, ec)), page = size_t(::sysconf(_SC_PAGESIZE));
    if (ec || length == 0) return -2;
    const int fd = ::open(path.c_str(), O_RDONLY);
    void* map = fd < 0 ? MAP_FAILED : ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (fd >= 0) ::close(fd);
    if (map == MAP_FAILED) return -2;
    std::vector<unsigned char> resident((length + page - 1) / page);
    const int got = ::mincore(map, length, resident.data());
    ::munmap(map, length);
    if (got != 0) return -2;
    size_t held = 0;
    for (unsigned char r : resident) held += r & 1;
    return double(held) / double(resident.size());
}

struct Phases {
    double write = 0, close = 0, read = 0;
    double cached = -2;  // the share of the file in the cache after the close (cachedShare)
    bool ok = false;
    std::shared_ptr<VQDoubleArrayContainer> back;  // the values read, freed by the caller outside the times
};

// One save and read-back: the save with its sync, and the read into memory
// of its own. Their memory's return to the system comes after, outside the
// times, as does the removal of the file: dd's times hold neither.
Phases writeCloseReadBack(const VQDoubleArrayContainer& data, const std::string& path) {
    Phases p;
    auto start = Clock::now();
    auto out = VQDataFileBinary::initNewFileWithName(path);
    if (!out || !out->writeDoubleArray(data, "values")) return p;
    out->addIndexBlock();
    p.write = msSince(start);
    start = Clock::now();
    out->closeFile();
    p.close = msSince(start);
    if (out->writeHasFailed()) return p;
    p.cached = cachedShare(path);  // outside the times
    start = Clock::now();
    auto in = VQDataFile::openFileName(path);
    p.back = in ? in->readDoubleArray("values") : nullptr;
    p.read = msSince(start);
    p.ok = p.back && p.back->length() == kCount && p.back->valueAtIndex(kCount - 1) == data.valueAtIndex(kCount - 1);
    benchmark::DoNotOptimize(p.back ? p.back->constDoublePointer() : nullptr);
    return p;
}

void BM_WriteAndReadBack(benchmark::State& state) {
    auto data = values();
    const std::string path = benchFile();
    Phases sum;
    for (auto _ : state) {
        std::filesystem::remove(path);
        const Phases p = writeCloseReadBack(*data, path);
        if (!p.ok) {
            state.SkipWithError("write or read back failed");
            break;
        }
        state.SetIterationTime((p.write + p.close + p.read) / 1000);
        sum.write += p.write, sum.close += p.close, sum.read += p.read;
    }
    // The phases in ms, as --once prints them (a repetition's medians in the aggregates).
    const double runs = double(std::max<int64_t>(1, int64_t(state.iterations())));
    state.counters["write_ms"] = sum.write / runs;
    state.counters["close_ms"] = sum.close / runs;
    state.counters["read_ms"] = sum.read / runs;
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * kCount * 8 * 2);
}
BENCHMARK(BM_WriteAndReadBack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int runOnce() {
    auto data = values();
    const std::string path = benchFile();
    std::filesystem::remove(path);
    Phases p = writeCloseReadBack(*data, path);
    std::filesystem::remove(path);
    if (!p.ok) {
        std::fprintf(stderr, "write or read back failed\n");
        return 1;
    }
    std::printf("%.1f %.1f %.1f %.1f %.3f\n", p.write + p.close + p.read, p.write, p.close, p.read, p.cached);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--once") == 0) return runOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
