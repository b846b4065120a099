// Reading 10 million "yyyy-MM-dd HH:mm:ss" cells into seconds since 1970,
// the way a date column does: the pattern compiled once, the cells packed
// one after another with a NUL behind each, the results into one array; and
// a million of them through the system formatter of the same pattern.
//
//   bench_dates --write <file>   writes the same texts, one a line, and exits
//   bench_dates [benchmark flags]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"

namespace {

constexpr int64_t kCells = 10'000'000;

struct Cells {
    std::vector<char> bytes;        // the texts, each followed by a NUL
    std::vector<uint64_t> offsets;  // where each text starts
};

// Random times from 1970 to 2037, to the second; the same on every run.
const Cells& cells() {
    static const Cells c = [] {
        Cells c;
        c.bytes.reserve(static_cast<size_t>(kCells) * 20);
        c.offsets.reserve(kCells);
        std::mt19937_64 rng(1970);
        std::uniform_int_distribution<int64_t> seconds(0, 2145916799);
        for (int64_t i = 0; i < kCells; ++i) {
            int64_t t = seconds(rng);
            int64_t days = t / 86400, s = t % 86400;
            // Civil date of a day count (days from 1970-01-01).
            int64_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
            int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
            int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
            int64_t d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
            char text[32];
            std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                          static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(s / 3600),
                          static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
            c.offsets.push_back(c.bytes.size());
            c.bytes.insert(c.bytes.end(), text, text + std::strlen(text) + 1);
        }
        return c;
    }();
    return c;
}

void convertRange(const KRDateStringToNumber& converter, const Cells& c, double* out, int64_t from, int64_t to) {
    const char* base = c.bytes.data();
    for (int64_t i = from; i < to; ++i) out[i] = converter.convertFromPointer(base + c.offsets[i]);
}

void checkResults(benchmark::State& state, const std::vector<double>& out) {
    for (double v : out)
        if (std::isnan(v)) {
            state.SkipWithError("a cell did not read");
            return;
        }
}

// One thread, as pandas reads.
void BM_DateColumn(benchmark::State& state) {
    const Cells& c = cells();
    auto converter = KRDateStringToNumber::createWithFormatStringLocalizationShift("yyyy-MM-dd HH:mm:ss", 1, 0);
    std::vector<double> out(kCells);
    for (auto _ : state) {
        convertRange(*converter, c, out.data(), 0, kCells);
        benchmark::DoNotOptimize(out.data());
    }
    checkResults(state, out);
    state.SetItemsProcessed(state.iterations() * kCells);
}

// One slice per processor, as a date column parses a large column.
void BM_DateColumnThreads(benchmark::State& state) {
    const Cells& c = cells();
    auto converter = KRDateStringToNumber::createWithFormatStringLocalizationShift("yyyy-MM-dd HH:mm:ss", 1, 0);
    std::vector<double> out(kCells);
    int64_t workers = std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int64_t w = 0; w < workers; ++w)
            threads.emplace_back([&, w] {
                auto mine = converter->copyIfFallback();
                convertRange(*mine, c, out.data(), kCells * w / workers, kCells * (w + 1) / workers);
            });
        for (auto& t : threads) t.join();
        benchmark::DoNotOptimize(out.data());
    }
    checkResults(state, out);
    state.SetLabel(std::to_string(workers) + " threads");
    state.SetItemsProcessed(state.iterations() * kCells);
}

// The first million of the same texts through the system formatter, as a
// date column of an ICU pattern ("Full Format ICU") reads them.
void BM_DateColumnICUPattern(benchmark::State& state) {
    constexpr int64_t kRead = 1'000'000;
    const Cells& c = cells();
    auto converter = KRDateStringToNumberFallback::createForFormatterAppend(
        KRMakeDateFormatter("yyyy-MM-dd HH:mm:ss", 0), std::nullopt);
    std::vector<double> out(kRead);
    for (auto _ : state) {
        convertRange(*converter, c, out.data(), 0, kRead);
        benchmark::DoNotOptimize(out.data());
    }
    checkResults(state, out);
    state.SetItemsProcessed(state.iterations() * kRead);
}

}  // namespace

BENCHMARK(BM_DateColumn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_DateColumnThreads)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->UseRealTime();
BENCHMARK(BM_DateColumnICUPattern)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        const Cells& c = cells();
        std::ofstream file(argv[2], std::ios::binary);
        for (uint64_t offset : c.offsets) file << (c.bytes.data() + offset) << '\n';
        return file ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
