// A 1,000 x 1,000 scalar field (read from the file
// bench/scalar_field_vs_matplotlib_gnuplot.sh writes) drawn by the scalar
// field command as its colour image with twenty labelled contour levels, in
// a graph of 640 x 480 points, exported by the graph exporter to a PNG (2
// pixels per point) or a PDF.
//   bench_scalar_field --once <folder> png|pdf
// reads <folder>/field.f64 (x fastest), writes <folder>/field.png or .pdf and
// prints the time in ms from the filled table to the written file (grid and
// mesh, colour image, contours and labels, layout, drawing, encoding, file)
// and the peak resident memory in MB. Reading the file and filling the table
// are not timed.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "bench/BenchDocument.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0 ||
        (std::strcmp(argv[3], "png") != 0 && std::strcmp(argv[3], "pdf") != 0)) {
        std::fprintf(stderr, "usage: bench_scalar_field --once <folder> png|pdf\n");
        return 2;
    }
    const std::string folder = argv[2], format = argv[3];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/field.f64"), 1);
    auto command = DataDrawingCommand::createNewFor<KRScalarFieldCommand>(doc.graph.get());
    doc.graph->appendCommand(command);
    command->establishDependencyConnections();
    command->layout().setTagRecordUndo(KRScalarFieldCommand::kLayoutUniform, false);
    command->uniformSize().setPointStringRecordUndo("1000,1000", false);
    command->uniformStep().setStringValueRecordUndo("0.001", false);
    command->value().setSelectionRecordUndo(1, false);
    command->predefinedRamp().setTagRecordUndo(20, false);
    command->includeContouring().setSelectionRecordUndo(true, false);
    // Twenty levels, -0.95 to 0.95.
    command->contourValueOption().setTagRecordUndo(2, false);
    std::string levels;
    // Hundredths written by hand: the text must not depend on the locale.
    for (int k = 0; k < 20; ++k) {
        const int hundredths = -95 + 10 * k;
        levels += std::string(k ? "," : "") + (hundredths < 0 ? "-" : "") + "0." +
                  std::to_string(std::abs(hundredths) / 10) + std::to_string(std::abs(hundredths) % 10);
    }
    command->contourValuesList().setStringValueRecordUndo(levels, false);
    command->contourDrawValuesTextOption().setTagRecordUndo(2, false);
    KRColumnLink* c = doc.dataTable.columnNumber(1);
    c->numbersView(0);
    c->includedView(0);

    const auto start = std::chrono::steady_clock::now();
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(doc.graph.get(), KRSize{640, 480}, false));
    const auto bytes = format == "png" ? exporter.pngData(2, false, false, false) : exporter.pdfData();
    if (!bytes) {
        std::fprintf(stderr, "no %s\n", format.c_str());
        return 1;
    }
    std::ofstream(folder + "/field." + format, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.1f %zu contours\n", ms, usage.ru_maxrss / 1024.0, command->cache().contours.contours.size());
    return 0;
}
