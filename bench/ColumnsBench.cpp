// Filling columns with 10 million rows, the way an import does: the cells
// arrive as one packed UTF-8 stream and the column reads its values from it.
//   BM_NumberColumn  a number column made from the stream, its numbers and mask read
//   BM_TextColumn    a text column made from the stream, its unique texts and per-row indexes built
//   BM_DateColumn    a date column ("M/d/yy") made from the stream, its seconds read (parallel parse)
//
//   bench_columns --write <kind> <file>   writes the same texts, one a line, and exits
//   bench_columns [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"

namespace {

constexpr int64_t kRows = 10'000'000;

// The same texts on every run.
std::vector<std::string> texts(const std::string& kind) {
    std::vector<std::string> out;
    out.reserve(kRows);
    std::mt19937_64 rng(2024);
    char buffer[64];
    for (int64_t i = 0; i < kRows; ++i) {
        uint64_t r = rng();
        if (kind == "number")
            std::snprintf(buffer, sizeof buffer, "%.6f", double(int64_t(r % 2000000001) - 1000000000) / 1000.0);
        else if (kind == "text")
            std::snprintf(buffer, sizeof buffer, "category %u", unsigned(r % 1000));
        else
            std::snprintf(buffer, sizeof buffer, "%u/%u/%02u", unsigned(1 + r % 12), unsigned(1 + (r >> 8) % 28),
                          unsigned((r >> 16) % 100));
        out.emplace_back(buffer);
    }
    return out;
}

const AmbrelColumn::Bytes& stream(const std::string& kind) {
    static std::map<std::string, AmbrelColumn::Bytes> made;
    auto& s = made[kind];
    if (!s) s = AmbrelColumn::utf8BytesFromStringList(texts(kind));
    return s;
}

void BM_NumberColumn(benchmark::State& state) {
    const auto& bytes = stream("number");
    for (auto _ : state) {
        auto c = KRDataColumnSpecified::createWithUTF8OffsetsForDocument(bytes, nullptr, nullptr);
        auto v = c->numberVersion();
        auto m = c->whichAreIncluded();
        if (c->howManyEntries() != kRows || m->valueAtIndex(kRows - 1) != 1) state.SkipWithError("wrong column");
        benchmark::DoNotOptimize(v->constDoublePointer());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_TextColumn(benchmark::State& state) {
    const auto& bytes = stream("text");
    for (auto _ : state) {
        auto c = KRDataColumnString::createWithUTF8OffsetsForDocument(bytes, nullptr, nullptr);
        auto unique = c->uniqueStringValues();
        auto index = c->numberOfStringInUniqueList();
        if (unique.size() != 1000 || index->length() != kRows) state.SkipWithError("wrong column");
        benchmark::DoNotOptimize(index->constIntPointer());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DateColumn(benchmark::State& state) {
    const auto& bytes = stream("date");
    for (auto _ : state) {
        auto c = KRDataColumnDate::createWithUTF8OffsetsForDocument(bytes, nullptr, nullptr);
        auto v = c->numberVersion();
        auto m = c->whichAreIncluded();
        if (m->valueAtIndex(0) != 1) state.SkipWithError("a date did not read");
        benchmark::DoNotOptimize(v->constDoublePointer());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_NumberColumn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_TextColumn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_DateColumn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream out(argv[3]);
        for (const auto& t : texts(argv[2])) out << t << '\n';
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
