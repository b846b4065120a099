// Ten stacked bar series of 10,000 categories each, exported by the graph
// exporter: ten number columns of a data table (the values read from the
// file bench/simplebars_vs_matplotlib.sh writes, series after series), a
// simple bars command of type "X Stacked" with one bar row per column and
// solid fills, in a graph of 640 x 480 points written as a PNG (2 pixels per
// point) or a PDF.
//   bench_simplebars --once png|pdf <folder>
// reads <folder>/values.f64 (series x categories doubles) and
// <folder>/shape.txt ("series categories"), writes <folder>/bars.<png|pdf> and
// prints the time of the export in ms (the value cache, the geometry, the
// graph's layout and drawing, the encoding and the file) and the peak
// resident memory in MB. Filling the table is not timed.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/DataTable/Columns/KRDataColumnSpecified.h"
#include "app/DrawCenters/Graph/Commands/KRSimpleBarsCommand.h"
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/Views/KRGraphExporter.h"
#include "bench/BenchDocument.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

std::shared_ptr<KRDataColumnSpecified> columnOf(BenchDocument& doc, const double* values, int64_t n) {
    auto numbers = VQDoubleArrayContainer::createArrayOfLength(n);
    std::copy(values, values + n, numbers->mutableDoublePointer());
    auto included = VQCharacterArrayContainer::createArrayOfLength(n);
    auto decimals = VQCharacterArrayContainer::createArrayOfLength(n);
    std::memset(included->mutableCharPointer(), 1, static_cast<size_t>(n));
    std::memset(decimals->mutableCharPointer(), 2, static_cast<size_t>(n));
    auto column = KRDataColumnSpecified::createEmptyFor(&doc);
    column->replaceDataWithFixedDecimals(numbers, included, decimals);
    return column;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_simplebars --once png|pdf <folder>\n");
        return 2;
    }
    const std::string format = argv[2], folder = argv[3];
    int64_t series = 0, categories = 0;
    std::ifstream(folder + "/shape.txt") >> series >> categories;
    std::vector<double> values(static_cast<size_t>(series * categories));
    std::ifstream in(folder + "/values.f64", std::ios::binary);
    in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * 8));
    if (series <= 0 || categories <= 0 || !in) {
        std::fprintf(stderr, "no values in %s\n", folder.c_str());
        return 1;
    }
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    std::vector<KRColumnLink*> columns;
    for (int64_t s = 0; s < series; ++s) {
        auto column = columnOf(doc, values.data() + s * categories, categories);
        doc.dataTable.addDataColumnAtLocation(column, s + 1);
        columns.push_back(column.get());
    }
    auto command = DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(doc.graph.get());
    doc.graph->appendCommand(command);
    command->establishDependencyConnections();
    command->barTypeSetting().setTagRecordUndo(2, false);
    command->addDroppedColumns(columns);

    const auto start = std::chrono::steady_clock::now();
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(doc.graph.get(), KRSize{640, 480}, false));
    const auto bytes = format == "png" ? exporter.pngData(2, false, false, false) : exporter.pdfData();
    if (!bytes) {
        std::fprintf(stderr, "no %s\n", format.c_str());
        return 1;
    }
    std::ofstream(folder + "/bars." + format, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.1f\n", ms, usage.ru_maxrss / 1024.0);
    return 0;
}
