// The files of the whole-process CSV benchmarks (bench/csv_vs_polars.sh,
// bench/batch_vs_pandas_matplotlib.sh):
//   bench_csv_batch --write-data <path> [rows]  the file x,y,z,label (10 million
//       rows by default, about 373 MB; its first rows whatever the count)
//   bench_csv_batch --write-template <path>  the template the batch job refills:
//       number columns x, y, z and a text column label, one graph: a scatter of y against x
//   bench_csv_batch --write-pairs <path> [rows]   a two-column file time,value
//       (10 million rows by default, about 190 MB)
//   bench_csv_batch --write-graphs-template <path>  a template with number
//       columns time and value and two flagged graphs of value against time:
//       "points" (a scatter) and "line" (a line plot)
//   bench_csv_batch --import <path> [rows]   one import into an empty table in
//       this process; prints the milliseconds and the rows, and fails unless
//       the table holds the expected rows (10 million by default)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/RunLoop/RunLoop.h"

namespace {

constexpr int64_t kRows = 10'000'000;

// x, y, z with 4 to 6 decimals, and a short label (about 353 MB in all).
int writeData(const char* path, int64_t rows) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return 1;
    std::fputs("x,y,z,label\n", f);
    static const char* labels[] = {"alpha", "beta", "gamma", "delta", "eps"};
    char line[128];
    uint64_t state = 88172645463325252ULL;
    for (int64_t i = 0; i < rows; ++i) {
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

// The Cartesian graph at a place of the document's graph list.
DataDocumentDrawingGraph* graphAt(AmbrelDocument& doc, int64_t index) {
    auto* entry = dynamic_cast<KRGraphEntry*>(doc.graphNumber(index));
    return entry ? dynamic_cast<DataDocumentDrawingGraph*>(entry->drawing()) : nullptr;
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
    DataDocumentDrawingGraph* graph = graphAt(*doc, 0);
    auto points = graph ? std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandWithType("points")) : nullptr;
    if (!points) {
        std::fprintf(stderr, "the scatter could not be made\n");
        return 1;
    }
    points->setXColumnYColumn(1, 2);  // x and y, after the row-number column
    std::string error;
    const bool ok = doc->writeToPath(path, &error);
    platform::RunLoop::main().drain();
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
}

// time as a row count and value a slow sine with six decimals.
int writePairs(const char* path, int64_t rows) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return 1;
    std::fputs("time,value\n", f);
    char line[64];
    for (int64_t i = 0; i < rows; ++i) {
        int n = std::snprintf(line, sizeof line, "%lld,%.6f\n", static_cast<long long>(i), 1000 * std::sin(i * 1e-3));
        std::fwrite(line, 1, size_t(n), f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

int writeGraphsTemplate(const char* path) {
    auto doc = AmbrelDocument::makeEmpty(false);
    for (const char* name : {"time", "value"}) {
        auto c = KRDataColumnSpecified::createFromListForDocument({"0"}, doc.get());
        c->setName(name);
        doc->dataTable().appendColumnRecordUndo(c, false);
    }
    const int64_t time = 1, value = 2;  // after the row-number column
    doc->addNewGraph();
    DataDocumentDrawingGraph* pointsGraph = graphAt(*doc, 0);
    DataDocumentDrawingGraph* lineGraph = graphAt(*doc, 1);
    if (!pointsGraph || !lineGraph) return 1;
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(pointsGraph->addCommandWithType("points"));
    auto line = std::dynamic_pointer_cast<KRPlotCommand>(lineGraph->addCommandWithType("plot"));
    if (!points || !line) {
        std::fprintf(stderr, "the scatter or the line plot could not be made\n");
        return 1;
    }
    points->setXColumnYColumn(time, value);
    line->setXColumnYColumn(time, value);
    // A line one point wide, as the other side of the comparison draws it
    // (and not left to the style sheet's pen width).
    platform::PropertyList lineStyle = platform::PropertyList::dictionary();
    lineStyle.set("Type", platform::PropertyList::integer(2));
    lineStyle.set("Width", platform::PropertyList::string("1"));
    line->lineStyle().setFromPropertyList(lineStyle);
    doc->setGraphName(0, "points");
    doc->setGraphName(1, "line");
    doc->setGraphFlagged(0, true);
    doc->setGraphFlagged(1, true);
    std::string error;
    const bool ok = doc->writeToPath(path, &error);
    platform::RunLoop::main().drain();
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
}

int importOnce(const char* path, int64_t expectedRows) {
    const auto start = std::chrono::steady_clock::now();
    DataDocumentTable table(nullptr);
    KRTableImporter importer(table);
    auto written = importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, std::nullopt, std::nullopt);
    int64_t rows = 0;
    if (written)
        for (int64_t p : *written) {
            AmbrelColumn* c = table.columnNumber(p);
            c->whichAreIncluded();
            rows = std::max(rows, c->howManyEntries());
        }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f %lld\n", ms, static_cast<long long>(rows));
    return rows == expectedRows ? 0 : 1;
}

// A row count argument; kRows when it is absent, -1 when it is no count.
int64_t rowsArgument(int argc, char** argv) {
    if (argc < 4) return kRows;
    char* end = nullptr;
    const long long rows = std::strtoll(argv[3], &end, 10);
    return end != argv[3] && *end == '\0' && rows >= 0 ? rows : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t rows = rowsArgument(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-template") == 0) return writeTemplate(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write-graphs-template") == 0) return writeGraphsTemplate(argv[2]);
    if ((argc == 3 || argc == 4) && rows >= 0) {
        if (std::strcmp(argv[1], "--write-data") == 0) return writeData(argv[2], rows);
        if (std::strcmp(argv[1], "--write-pairs") == 0) return writePairs(argv[2], rows);
        if (std::strcmp(argv[1], "--import") == 0) return importOnce(argv[2], rows);
    }
    std::fprintf(stderr,
                 "usage: bench_csv_batch --write-template|--write-graphs-template <path>\n"
                 "       bench_csv_batch --write-data|--write-pairs|--import <path> [rows]\n");
    return 2;
}
