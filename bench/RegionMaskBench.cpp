// The mask columns of a region over a points command of 10,000,000 rows, the
// measurements bench/region_mask_vs_numpy_matplotlib.sh sets beside numpy and
// matplotlib: a rectangle over x 20..70, y 10..60 and an ellipse inscribed in
// the same box. The columns hold the values bench/python/region_mask_run.py
// wrote to a folder; reading them into a data table and the points command's
// point cache (taken once before the clock starts) are outside the time. The
// time is the derived column asked by name: the test of every point and the
// "Values" and "Mask" arrays made from it.
//   bench_region_mask --once rectangle|ellipse <folder>   one run: its time in ms and the
//                                                         number of points inside
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand_SingleMask.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "bench/BenchDocument.h"
#include "bench/BenchProfile.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_region_mask --once rectangle|ellipse <folder>\n");
        return 2;
    }
    const std::string what = argv[2], folder = argv[3];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/x.f64"), 1);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/y.f64"), 2);
    auto points = DataDrawingCommand::createNewFor<KRPointsCommand>(doc.graph.get());
    points->xSelector().setSelectionRecordUndo(1, false);
    points->ySelector().setSelectionRecordUndo(2, false);
    doc.graph->appendCommand(points);
    auto region = DataDrawingCommand::createNewFor<KRRegionCommand>(doc.graph.get());
    doc.graph->appendCommand(region);
    region->xRange().setRangeStringRecordUndo("20,70", false);
    region->yRange().setRangeStringRecordUndo("10,60", false);
    region->regionType().setTagRecordUndo(what == "rectangle" ? kRegionRectangle : kRegionEllipse, false);
    region->masks()[0]->maskPointsCommand().selectThisCommandRecordUndo(points.get(), false);
    points->pointList();

    const auto start = std::chrono::steady_clock::now();
    std::optional<KRDerivedColumn> column;
    {
        BenchProfileWindow profiled;
        column = region->derivedColumnWithName("Mask");
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int64_t inside = 0;
    if (column && column->values) {
        const double* v = column->values->constDoublePointer();
        for (int64_t i = 0; i < column->values->length(); ++i) inside += v[i] != 0;
    }
    std::printf("%.2f %lld\n", ms, static_cast<long long>(inside));
    return 0;
}
