// Importing a delimited text file into the data table: the file is read
// forward, split and handed to new columns, and the number columns' values
// and masks are computed (as a graph of them would need).
//   bench_tableimport --write <path>   writes the 10-million-row, two-column CSV file
//   bench_tableimport --once <path>    one import in this fresh process, prints ms
//   bench_tableimport <path> [google benchmark flags]   repeated imports
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"

namespace {

std::string gPath;

void writeFile(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fputs("time,value\n", f);
    char line[64];
    for (int64_t i = 0; i < 10'000'000; ++i) {
        int n = std::snprintf(line, sizeof line, "%lld,%.6f\n", static_cast<long long>(i), 1000 * std::sin(i * 1e-3));
        std::fwrite(line, 1, size_t(n), f);
    }
    std::fclose(f);
}

// One import into an empty table; the rows of the first column.
int64_t importOnce() {
    DataDocumentTable table(nullptr);
    KRTableImporter importer(table);
    auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(gPath, std::nullopt, std::nullopt);
    if (!written || written->size() != 2) return -1;
    int64_t rows = 0;
    for (int64_t p : *written) {
        AmbrelColumn* c = table.columnNumber(p);
        c->whichAreIncluded();
        rows = c->howManyEntries();
    }
    return rows;
}

void BM_ImportCSV(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(importOnce());
}
BENCHMARK(BM_ImportCSV)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        writeFile(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        gPath = argv[2];
        auto start = std::chrono::steady_clock::now();
        int64_t rows = importOnce();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.1f %lld\n", ms, static_cast<long long>(rows));
        return rows == 10'000'000 ? 0 : 1;
    }
    if (argc < 2) return 2;
    gPath = argv[1];
    int rest = argc - 1;
    argv[1] = argv[0];
    benchmark::Initialize(&rest, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
