// Violins of 1,000,000 values in 10 groups exported to a PNG by the graph
// exporter: a value column and a location column 1 to 10 (read from the
// files bench/violins_vs_matplotlib.sh writes), a box command drawing violins
// with a kernel width of 0.5, in a graph of 640 x 480 points written at 2
// pixels per point.
//   bench_violins --once <folder>
// reads <folder>/values.f64 and <folder>/groups.f64, writes <folder>/violins.png
// and prints the time in ms from the filled table to the written file (the
// grouping and statistics, the kernel sums, the layout, the drawing, the
// encoding and the file) and the peak resident memory in MB. Reading the
// files and filling the table are not timed.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "bench/BenchBoxCommand.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_violins --once <folder>\n");
        return 2;
    }
    const std::string folder = argv[2];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/groups.f64"), 1);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/values.f64"), 2);
    const auto command = benchAddBoxOverFirstColumns(doc, true);

    const auto start = std::chrono::steady_clock::now();
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(doc.graph.get(), KRSize{640, 480}, false));
    const auto bytes = exporter.pngData(2, false, false, false);
    if (!bytes) {
        std::fprintf(stderr, "no png\n");
        return 1;
    }
    std::ofstream(folder + "/violins.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.1f %zu groups\n", ms, usage.ru_maxrss / 1024.0, command->cachedInformationPerBins().size());
    return 0;
}
