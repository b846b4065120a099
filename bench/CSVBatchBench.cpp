// The files of the whole-process CSV benchmark (bench/csv_vs_polars.sh):
//   bench_csv_batch --write-data <path>      the 10-million-row file x,y,z,label
//   bench_csv_batch --write-template <path>  the template the batch job refills:
//       number columns x, y, z and a text column label, one graph
//   bench_csv_batch --import <path>          one import into an empty table in
//       this process; prints the milliseconds and the rows
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/DataTable/Columns/KRDataColumnSpecified.h"
#include "app/DataTable/Columns/KRDataColumnString.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "platform/RunLoop/RunLoop.h"

namespace {

constexpr int64_t kRows = 10'000'000;

// x, y, z with 4 to 6 decimals, and a short label (about 353 MB in all).
int writeData(const char* path) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return 1;
    std::fputs("x,y,z,label\n", f);
    static const char* labels[] = {"alpha", "beta", "gamma", "delta", "eps"};
    char line[128];
    uint64_t state = 88172645463325252ULL;
    for (int64_t i = 0; i < kRows; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double x = double(i) * 1e-3;
        const double y = 100 * std::sin(x) + double(state % 1000) * 1e-3;
        const double z = double(state >> 20 & 0xFFFFF) * 1e-4;
        int n = std::snprintf(line, sizeof line, "%.4f,%.6f,%.5f,%s%d\n", x, y, z, labels[state % 5],
                              int(state >> 40 & 0xFF));
        std::fwrite(line, 1, size_t(n), f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

int writeTemplate(const char* path) {
    auto doc = AmbrelDocument::makeEmpty(false);
    for (const char* name : {"x", "y", "z"}) {
        auto c = KRDataColumnSpecified::createFromListForDocument({"0"}, doc.get());
        c->setName(name);
        doc->dataTable().appendColumnRecordUndo(c, false);
    }
    auto label = KRDataColumnString::createFromListForDocument({"a"}, doc.get());
    label->setName("label");
    doc->dataTable().appendColumnRecordUndo(label, false);
    doc->setGraphName(0, "y against x");
    std::string error;
    const bool ok = doc->writeToPath(path, &error);
    platform::RunLoop::main().drain();
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
}

int importOnce(const char* path) {
    const auto start = std::chrono::steady_clock::now();
    DataDocumentTable table(nullptr);
    auto written = table.overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::nullopt);
    int64_t rows = 0;
    if (written)
        for (int64_t p : *written) {
            AmbrelColumn* c = table.columnNumber(p);
            c->whichAreIncluded();
            rows = std::max(rows, c->howManyEntries());
        }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f %lld\n", ms, static_cast<long long>(rows));
    return rows == kRows ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-data") == 0) return writeData(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write-template") == 0) return writeTemplate(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--import") == 0) return importOnce(argv[2]);
    std::fprintf(stderr, "usage: bench_csv_batch --write-data|--write-template|--import <path>\n");
    return 2;
}
