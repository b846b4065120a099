// One table export in this process, for bench/export_vs_pandas_xlsxwriter.sh:
//   bench_table_export csv <path> [rows]    CSV of two number columns (10 million rows by default)
//   bench_table_export xlsx <path> [rows]   an xlsx workbook of the same (one million by default)
// The columns (x = i / 1000 and y = sin(x), as binary number columns) are
// made before the clock starts; the time runs from the start of the export
// to the file being in place. Prints "milliseconds bytes".
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

std::shared_ptr<KRDataColumnBinary> column(const char* name, int64_t rows, bool sine) {
    auto values = VQDoubleArrayContainer::createArrayOfLength(uint64_t(rows));
    auto mask = VQCharacterArrayContainer::createArrayOfLength(rows);
    double* v = values->mutableDoublePointer();
    for (int64_t i = 0; i < rows; ++i) v[i] = sine ? std::sin(double(i) * 1e-3) : double(i) * 1e-3;
    std::memset(mask->mutableCharPointer(), 1, size_t(rows));
    auto c = KRDataColumnBinary::createWithNumbersMaskLength(values, mask, rows, nullptr);
    c->setName(name);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_table_export csv|xlsx <path> [rows]\n");
        return 2;
    }
    const std::string kind = argv[1];
    const std::string path = argv[2];
    const int64_t rows = argc > 3 ? std::atoll(argv[3]) : kind == "csv" ? 10'000'000 : 1'000'000;
    DataDocumentTable table(nullptr);
    auto x = column("x", rows, false);
    auto y = column("y", rows, true);
    const auto start = std::chrono::steady_clock::now();
    if (!table.exportColumns({x.get(), y.get()}, std::nullopt, path)) return 1;
    table.exporter().waitUntilFinished();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!table.exporter().lastFailure().empty()) {
        std::fprintf(stderr, "%s\n", table.exporter().lastFailure().c_str());
        return 1;
    }
    std::printf("%.1f %llu\n", ms, static_cast<unsigned long long>(std::filesystem::file_size(path)));
    return 0;
}
