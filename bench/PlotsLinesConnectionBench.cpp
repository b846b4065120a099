// Three graphs exported by the graph exporter, the figures of
// bench/plots_lines_connection_vs_matplotlib_gnuplot.sh: a multi-column plot
// ("Plots") of many rows against one shared column, a "Lines" command of
// vertical lines at the numbers of a column, and a "Connection" command of
// one arrow per data row, each in a graph of 640 x 480 points written as a
// PNG (2 pixels per point) or a PDF.
//   bench_plots_lines_connection --once plots|lines|connection png|pdf <folder>
// reads the raw doubles the script writes into <folder>:
//   plots       x.f64 and y-<k>.f64 for k = 0 .. (count in plots.txt) - 1
//   lines       lines.f64 (the positions)
//   connection  x1.f64, y1.f64, x2.f64, y2.f64
// writes <folder>/<command>.<png|pdf> and prints the time of the export in ms
// (the command's cache, the graph's ranges, layout and drawing, the encoding
// and the file) and the peak resident memory in MB. Filling the table is not
// timed, as reading the data is outside the other tools' times.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "bench/BenchDocument.h"
#include "bench/BenchExport.h"

namespace {

// Adds the file's doubles as the next column of the table (the row numbers
// are column 0); its number.
int64_t addColumn(BenchDocument& doc, const std::string& path) {
    static int64_t next = 1;
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, path), next);
    return next++;
}

template <class Command>
std::shared_ptr<Command> added(BenchDocument& doc) {
    auto command = DataDrawingCommand::createNewFor<Command>(doc.graph.get());
    doc.graph->appendCommand(command);
    command->establishDependencyConnections();
    return command;
}

bool setUpPlots(BenchDocument& doc, const std::string& folder) {
    int64_t rows = 0;
    std::ifstream(folder + "/plots.txt") >> rows;
    if (rows <= 0) return false;
    std::vector<int64_t> columns{addColumn(doc, folder + "/x.f64")};
    for (int64_t k = 0; k < rows; ++k) columns.push_back(addColumn(doc, folder + "/y-" + std::to_string(k) + ".f64"));
    auto plots = added<KRPlotsCommand>(doc);
    plots->setColumnSelection(columns);
    plots->lineStyle().lineWidthController()->setNumberStringRecordUndo("0.5", false);
    return plots->numberOfRows() == rows;
}

void setUpLines(BenchDocument& doc, const std::string& folder) {
    const int64_t positions = addColumn(doc, folder + "/lines.f64");
    auto lines = added<KRLinesCommand>(doc);
    lines->setValueColumnSelection(positions);
    lines->lineStyle().lineWidthController()->setNumberStringRecordUndo("0.5", false);
}

void setUpConnection(BenchDocument& doc, const std::string& folder) {
    const char* names[4] = {"x1", "y1", "x2", "y2"};
    int64_t columns[4];
    for (int i = 0; i < 4; ++i) columns[i] = addColumn(doc, folder + "/" + names[i] + ".f64");
    auto connection = added<KRConnectionCommand>(doc);
    for (int i = 0; i < 4; ++i) connection->coordinate(i).setStartingSelection(columns[i]);
    connection->endCaps().setTagRecordUndo(3, false);  // an arrow head at the end
    connection->lineStyle().lineWidthController()->setNumberStringRecordUndo("0.5", false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_plots_lines_connection --once plots|lines|connection png|pdf <folder>\n");
        return 2;
    }
    const std::string which = argv[2], format = argv[3], folder = argv[4];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    if (which == "plots") {
        if (!setUpPlots(doc, folder)) {
            std::fprintf(stderr, "no plot rows in %s\n", folder.c_str());
            return 1;
        }
    } else if (which == "lines") {
        setUpLines(doc, folder);
    } else if (which == "connection") {
        setUpConnection(doc, folder);
    } else {
        std::fprintf(stderr, "unknown command %s\n", which.c_str());
        return 2;
    }
    return benchExportOnce(*doc.graph, format, folder, which);
}
