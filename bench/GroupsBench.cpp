// "Append subgroups" of a group holding two subgroups of 5 million rows each
// (a number, a text and a date column, held as packed text streams with
// their values read, as after opening a document): the combined group with
// its "Name" column is made and put in the table. The combined columns are removed
// again between runs (not timed). Each run also reports the memory it took
// in large blocks that stay with the combined columns (fresh_MB: the
// allocator's mapped blocks after the run less those before it) and its
// minor page faults.
//
//   bench_groups --write <folder>   writes the subgroups' cells as two CSV files and exits
//   bench_groups [benchmark flags]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "bench/BenchDocument.h"

namespace {

constexpr int64_t kRows = 5'000'000;

struct Cells {
    std::vector<std::string> numbers, texts, dates;
};

// The same cells on every run; `seed` tells the subgroups apart.
Cells cells(uint64_t seed) {
    Cells c;
    std::mt19937_64 rng(seed);
    char buffer[64];
    for (auto* v : {&c.numbers, &c.texts, &c.dates}) v->reserve(kRows);
    for (int64_t i = 0; i < kRows; ++i) {
        const uint64_t r = rng();
        std::snprintf(buffer, sizeof buffer, "%.3f", double(int64_t(r % 2000001) - 1000000) / 1000.0);
        c.numbers.emplace_back(buffer);
        std::snprintf(buffer, sizeof buffer, "category %u", unsigned((r >> 20) % 1000));
        c.texts.emplace_back(buffer);
        std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", unsigned(1990 + (r >> 30) % 30),
                      unsigned(1 + (r >> 40) % 12), unsigned(1 + (r >> 48) % 28));
        c.dates.emplace_back(buffer);
    }
    return c;
}

struct Fixture {
    BenchDocument doc;
    std::shared_ptr<KRDataColumnCollapserOpen> group;
    size_t columns = 0;

    Fixture() {
        DataDocumentTable& t = doc.dataTable;
        group = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        group->setName("G");
        t.addDataColumnAtLocation(group, t.numberOfColumns());
        for (uint64_t s : {1u, 2u}) {
            auto sub = KRDataColumnCollapserOpen::createEmptyFor(&doc);
            sub->setName("part " + std::to_string(s));
            t.addDataColumnAtLocation(sub, t.numberOfColumns());
            Cells c = cells(s);
            auto x = KRDataColumnSpecified::createFromListForDocument(c.numbers, &doc);
            x->setName("x");
            auto name = KRDataColumnString::createFromListForDocument(c.texts, &doc);
            name->setName("t");
            auto d = KRDataColumnDate::createFromListForDocument(c.dates, &doc);
            d->setName("d");
            for (const auto& col : std::vector<std::shared_ptr<AmbrelColumn>>{x, name, d}) {
                t.addDataColumnAtLocation(col, t.numberOfColumns());
                // The subgroups as a document opened from its file holds them: the
                // cells as packed text streams, their own values read.
                col->utf8Bytes();
                col->numberVersion();
            }
            t.addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), t.numberOfColumns());
        }
        t.addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), t.numberOfColumns());
        columns = size_t(t.numberOfColumns());
    }
};

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_AppendSubgroups(benchmark::State& state) {
    static Fixture f;
    DataDocumentTable& t = f.doc.dataTable;
    KRColumnGroupMenus menus(t, *f.group);
    for (auto _ : state) {
        const size_t mappedBefore = mallinfo2().hblkhd;
        const long faultsBefore = minorFaults();
        if (!menus.appendSubgroups()) state.SkipWithError("append refused");
        // The combined columns' values, as the grid and the graphs read them.
        for (int64_t p = int64_t(f.columns); p < t.numberOfColumns(); ++p)
            if (AmbrelColumn* c = t.columnNumber(p)) benchmark::DoNotOptimize(c->numberVersion());
        state.PauseTiming();
        state.counters["fresh_MB"] = (double(mallinfo2().hblkhd) - double(mappedBefore)) / 1e6;
        state.counters["minor_faults"] = double(minorFaults() - faultsBefore);
        while (t.numberOfColumns() > int64_t(f.columns)) t.removeColumnNumber(t.numberOfColumns() - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendSubgroups)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void writeCSV(const std::string& folder) {
    for (uint64_t s : {1u, 2u}) {
        Cells c = cells(s);
        std::ofstream out(folder + "/part" + std::to_string(s) + ".csv");
        out << "x,t,d\n";
        for (int64_t i = 0; i < kRows; ++i) out << c.numbers[i] << ',' << c.texts[i] << ',' << c.dates[i] << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        writeCSV(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
