// Reading a workbook into column lists, the way the table import does: the
// xlsx members streamed through the reader, every sheet's cells turned into
// per-column texts with their names and voted types.
//
//   AMBREL_XLSX_BENCH_FILE=<file.xlsx> bench_xlsx [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/Foundation/XLS/KRConvertXLSDocument.h"

namespace {

void BM_ReadXlsxIntoColumns(benchmark::State& state) {
    const char* path = std::getenv("AMBREL_XLSX_BENCH_FILE");
    if (!path) {
        state.SkipWithError("AMBREL_XLSX_BENCH_FILE names no workbook");
        return;
    }
    size_t columns = 0;
    for (auto _ : state) {
        std::string error;
        auto list = KRConvertXLSDocument(path, std::nullopt, &error);
        if (!list) {
            state.SkipWithError(error.c_str());
            return;
        }
        columns = list->get("Column List") ? list->get("Column List")->size() : 0;
        benchmark::DoNotOptimize(list);
    }
    state.counters["columns"] = double(columns);
}

// The workbook read into memory only: the members unpacked and parsed, no
// conversion into columns.
void BM_LoadXlsx(benchmark::State& state) {
    const char* path = std::getenv("AMBREL_XLSX_BENCH_FILE");
    if (!path) {
        state.SkipWithError("AMBREL_XLSX_BENCH_FILE names no workbook");
        return;
    }
    for (auto _ : state) {
        std::string error;
        auto book = platform::Spreadsheet::Book::loadXlsx(path, &error);
        if (!book) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(book);
    }
}

}  // namespace

BENCHMARK(BM_LoadXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ReadXlsxIntoColumns)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK_MAIN();
