// 100,000 bars with error bars and labels, exported by the graph exporter:
// three number columns of a data table (locations 1, 2, ..., values and
// error amounts read from the files bench/bars_vs_matplotlib.sh writes),
// a bars command with its error bars (caps of 6 units) and the values as
// labels past the bar ends, in a graph of 640 x 480 points written as a PNG
// (2 pixels per point) or a PDF.
//   bench_bars --once png|pdf <folder>
// reads <folder>/values.f64 and <folder>/errors.f64, writes <folder>/bars.<png|pdf>
// and prints the time of the export in ms (the command's cache, the graph's
// layout and drawing, the encoding and the file) and the peak resident
// memory in MB. Filling the table is not timed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "bench/BenchDocument.h"
#include "bench/BenchExport.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

std::shared_ptr<KRDataColumnSpecified> columnOf(BenchDocument& doc, const std::vector<double>& values) {
    const int64_t n = static_cast<int64_t>(values.size());
    auto numbers = VQDoubleArrayContainer::createArrayOfLength(n);
    std::copy(values.begin(), values.end(), numbers->mutableDoublePointer());
    auto included = VQCharacterArrayContainer::createArrayOfLength(n);
    auto decimals = VQCharacterArrayContainer::createArrayOfLength(n);
    std::memset(included->mutableCharPointer(), 1, static_cast<size_t>(n));
    std::memset(decimals->mutableCharPointer(), 2, static_cast<size_t>(n));
    auto column = KRDataColumnSpecified::createEmptyFor(&doc);
    column->replaceDataWithFixedDecimals(numbers, included, decimals);
    return column;
}

std::vector<double> readDoubles(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        // A missing file would be read as a size of -1.
        std::fprintf(stderr, "bench_bars: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    const auto bytes = static_cast<size_t>(in.tellg());
    std::vector<double> v(bytes / 8);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * 8));
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_bars --once png|pdf <folder>\n");
        return 2;
    }
    const std::string format = argv[2], folder = argv[3];
    const std::vector<double> values = readDoubles(folder + "/values.f64"), errors = readDoubles(folder + "/errors.f64");
    std::vector<double> locations(values.size());
    for (size_t i = 0; i < locations.size(); ++i) locations[i] = double(i + 1);
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(columnOf(doc, locations), 1);
    doc.dataTable.addDataColumnAtLocation(columnOf(doc, values), 2);
    doc.dataTable.addDataColumnAtLocation(columnOf(doc, errors), 3);
    auto command = DataDrawingCommand::createNewFor<KRBarsCommand>(doc.graph.get());
    doc.graph->appendCommand(command);
    command->establishDependencyConnections();
    command->position().setSelectionRecordUndo(1, false);
    command->values().setSelectionRecordUndo(2, false);
    command->positiveError().setSelectionRecordUndo(3, false);
    command->errorStyle().setTagRecordUndo(3, false);
    command->labels().setSelectionRecordUndo(2, false);

    return benchExportOnce(*doc.graph, format, folder, "bars");
}
