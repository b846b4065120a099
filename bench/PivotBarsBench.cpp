// A pivot of 2,000 categories by 20 series drawn as grouped bars and
// exported by the graph exporter: a table of 40,000 rows (the category and
// series texts as codes into their labels, and a value per row, read from
// the files bench/pivot_bars_vs_matplotlib.sh writes), a pivot command with
// rows by category, columns by series and the sum of the values, in a graph
// of 640 x 480 points written as a PNG (2 pixels per point) or a PDF.
//   bench_pivot_bars --once png|pdf <folder>
// reads <folder>/categories.txt, <folder>/series.txt (one label a line),
// <folder>/category.i32, <folder>/series.i32 (codes) and <folder>/value.f64,
// writes <folder>/pivot.<png|pdf> and prints the time of the export in ms
// (the grouping, the sums, the data to draw, the bar geometry, the graph's
// layout and drawing, the encoding and the file) and the peak resident
// memory in MB. Reading the files and filling the table are not timed.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "bench/BenchDocument.h"
#include "bench/BenchExport.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

std::shared_ptr<KRDataColumnString> textColumn(BenchDocument& doc, const std::string& labels, const std::string& codes) {
    std::vector<std::string> texts;
    std::ifstream in(labels);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) texts.push_back(line);
    std::ifstream data(codes, std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<int64_t>(data.tellg());
    data.seekg(0);
    auto references = VQIntArrayContainer::createArrayOfLength(static_cast<uint64_t>(bytes / 4));
    data.read(reinterpret_cast<char*>(references->mutableIntPointer()), bytes);
    return KRDataColumnString::createFromListReferencesForDocument(texts, references, &doc);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_pivot_bars --once png|pdf <folder>\n");
        return 2;
    }
    const std::string format = argv[2], folder = argv[3];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(textColumn(doc, folder + "/categories.txt", folder + "/category.i32"), 1);
    doc.dataTable.addDataColumnAtLocation(textColumn(doc, folder + "/series.txt", folder + "/series.i32"), 2);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/value.f64"), 3);
    auto command = DataDrawingCommand::createNewFor<KRPivotCommand>(doc.graph.get());
    doc.graph->appendCommand(command);
    command->establishDependencyConnections();
    command->rowsColumn().setSelectionRecordUndo(1, false);
    command->columnsColumn().setSelectionRecordUndo(2, false);
    command->valuesColumn().setSelectionRecordUndo(3, false);
    command->valueType().setTagRecordUndo(1, false);
    for (int64_t position : {1, 2, 3}) {
        KRColumnLink* c = doc.dataTable.columnNumber(position);
        c->numbersView(0);
        c->uniqueTextsView();
    }
    return benchExportOnce(*doc.graph, format, folder, "pivot");
}
