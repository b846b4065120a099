#pragma once
// One timed export of a graph for the graph benchmarks: the graph exporter
// writes <folder>/<stem>.<png|pdf> (640 x 480 points, a PNG at 2 pixels per
// point), and the time from the exporter's start to the written file in ms
// and the peak resident memory in MB are printed. 1 (and a message) when no
// file could be made.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "bench/BenchProfile.h"

inline int benchExportOnce(DataDocumentDrawingGraph& graph, const std::string& format, const std::string& folder,
                           const std::string& stem) {
    std::optional<BenchProfileWindow> profiled;
    profiled.emplace();
    const auto start = std::chrono::steady_clock::now();
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(&graph, KRSize{640, 480}, false));
    const auto bytes = format == "png" ? exporter.pngData(2, false, false, false) : exporter.pdfData();
    if (!bytes) {
        std::fprintf(stderr, "no %s\n", format.c_str());
        return 1;
    }
    std::ofstream(folder + "/" + stem + "." + format, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    profiled.reset();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %.1f\n", ms, usage.ru_maxrss / 1024.0);
    return 0;
}
