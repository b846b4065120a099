// Ten stacked bar series of 10,000 categories each, exported by the graph
// exporter: ten number columns of a data table (the values read from the
// files bench/simplebars_vs_matplotlib.sh writes, one per series), a
// simple bars command of type "X Stacked" with one bar row per column and
// solid fills, in a graph of 640 x 480 points written as a PNG (2 pixels per
// point) or a PDF.
//   bench_simplebars --once png|pdf <folder>
// reads <folder>/shape.txt ("series categories") and <folder>/series-<s>.f64
// (raw doubles), writes <folder>/bars.<png|pdf> and
// prints the time of the export in ms (the value cache, the geometry, the
// graph's layout and drawing, the encoding and the file) and the peak
// resident memory in MB. Filling the table is not timed.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "bench/BenchDocument.h"
#include "bench/BenchExport.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_simplebars --once png|pdf <folder>\n");
        return 2;
    }
    const std::string format = argv[2], folder = argv[3];
    int64_t series = 0, categories = 0;
    std::ifstream(folder + "/shape.txt") >> series >> categories;
    if (series <= 0 || categories <= 0) {
        std::fprintf(stderr, "no shape in %s\n", folder.c_str());
        return 1;
    }
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    std::vector<KRColumnLink*> columns;
    for (int64_t s = 0; s < series; ++s) {
        auto column = benchColumnOfRawDoubles(doc, folder + "/series-" + std::to_string(s) + ".f64");
        doc.dataTable.addDataColumnAtLocation(column, s + 1);
        columns.push_back(column.get());
    }
    auto command = DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(doc.graph.get());
    doc.graph->appendCommand(command);
    command->establishDependencyConnections();
    command->barTypeSetting().setTagRecordUndo(2, false);
    command->addDroppedColumns(columns);

    return benchExportOnce(*doc.graph, format, folder, "bars");
}
