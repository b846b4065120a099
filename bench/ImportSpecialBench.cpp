// Import Special's background import, for bench/importspecial_vs_pandas.sh.
//   bench_importspecial --write-files <folder> <records>   eight files of four
//       comma-separated number fields, <records> in all
//   bench_importspecial --import <folder> <records>   one import of every
//       file of the folder through a converter of four number fields into
//       an empty table, in the background on the import queue, until the
//       columns are in the table; prints the milliseconds and the rows
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportBackground.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "bench/BenchDocument.h"
#include "platform/RunLoop/RunLoop.h"

namespace {

using PL = platform::PropertyList;
// Shared by writing and importing, so both modes name the same files, part0.csv to part7.csv.
constexpr int kFiles = 8;

std::string fileName(const std::filesystem::path& folder, int i) {
    return (folder / ("part" + std::to_string(i) + ".csv")).string();
}

int writeFiles(const char* folder, int64_t records) {
    std::filesystem::create_directories(folder);
    for (int f = 0; f < kFiles; ++f) {
        std::ofstream out(fileName(folder, f));
        out << "a,b,c,d\n";
        // Splits the records without gap or overlap, as each file's end is the next one's start
        // and the last ends at `records`. With 10 records, file 2 gets row 2 alone and file 3 gets
        // rows 3 and 4; with fewer than 8, some files hold only their heading.
        const int64_t from = records * f / kFiles, to = records * (f + 1) / kFiles;
        char line[128];
        for (int64_t r = from; r < to; ++r) {
            // Row 7 becomes "7,1.7500,7,1". The returned length leaves out the terminating zero,
            // so exactly the text is written.
            const int n = std::snprintf(line, sizeof line, "%lld,%.4f,%lld,%.6g\n", static_cast<long long>(r),
                                        double(r % 1000) * 0.25, static_cast<long long>(r % 97), double(r) / 7.0);
            out.write(line, n);
        }
        if (!out) return 1;
    }
    return 0;
}

PL item(const std::string& type, PL::Dictionary settings = {}) {
    settings.emplace_back("Type", PL::string(type));
    return PL::dictionary(std::move(settings));
}

int importOnce(const char* folder, int64_t records) {
    BenchDocument doc;
    auto& controller = DataDocumentTable_Import::importSpecialControllerOf(doc.dataTable);
    std::vector<std::string> files;
    for (int f = 0; f < kFiles; ++f) files.push_back(fileName(folder, f));
    // The one skipped line matches the single heading line that writeFiles puts at the top of each
    // file.
    PL::Array entries{item("Header UI"), item("Header Skip", {{"Lines", PL::real(1)}}), item("Terminate UI"),
                      item("Sub Header UI"), item("Record UI")};
    // One number item per comma-separated field, in the order of the fields in the file.
    for (const char* name : {"a", "b", "c", "d"})
        entries.push_back(item("Number", {{"Name", PL::string(name)}, {"Choice", PL::integer(1)}}));
    entries.push_back(item("Mask UI"));
    // File names and entries are ready by now; the time covers setting up the controller, the
    // import and the reading of the columns below.
    const auto start = std::chrono::steady_clock::now();
    controller.popTheQuestionWithFiles(files);
    controller.controllerForEntries() = DataDocumentTable_ImportItemRegistry::shared().itemsFromEntries(PL::array(entries));
    auto& background = DataDocumentTable_ImportBackground::of(doc.dataTable);
    // A refused start ends the run with status 1 and no time printed. Otherwise the main run loop
    // is turned in steps of up to 2 ms until the import is done, since this thread is the one that
    // has to serve it.
    if (!background.importInTheBackground()) return 1;
    while (background.isRunning()) platform::RunLoop::main().runOnce(std::chrono::milliseconds(2));
    int64_t rows = 0;
    // Takes the longest column as the row count, asking each for its mask first, so that work is
    // inside the time too.
    for (int64_t p = 1; p < doc.dataTable.numberOfColumns(); ++p)
        if (AmbrelColumn* c = doc.dataTable.columnNumber(p)) {
            c->whichAreIncluded();
            rows = std::max(rows, c->howManyEntries());
        }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f %lld\n", ms, static_cast<long long>(rows));
    // The time is printed either way, but the status is 0 only if the row count equals the number
    // given, which must therefore be the one the files were written with.
    return rows == records ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4) {
        char* end = nullptr;
        const long long records = std::strtoll(argv[3], &end, 10);
        // Accepts only a whole, non-negative number: "12x" stops at the x and an empty argument
        // moves `end` nowhere, so both fall through to the usage text and status 2, as an unknown
        // mode does.
        if (end != argv[3] && *end == '\0' && records >= 0) {
            if (std::strcmp(argv[1], "--write-files") == 0) return writeFiles(argv[2], records);
            if (std::strcmp(argv[1], "--import") == 0) return importOnce(argv[2], records);
        }
    }
    std::fprintf(stderr, "usage: bench_importspecial --write-files|--import <folder> <records>\n");
    return 2;
}
