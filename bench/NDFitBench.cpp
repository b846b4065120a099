// The multidimensional fit (a constant and five inputs) over 1,000,000 rows,
// the measurement bench/ndfit_vs_numpy.sh sets beside numpy.linalg.lstsq.
// The columns hold the values bench/python/ndfit_numpy_run.py wrote to a
// folder, read and put into a data table outside the time. The time is the
// command's whole fit: the rows gathered from the columns, the linear
// least-squares solve, the model values, the statistics and the standard
// errors.
//   bench_ndfit --once <folder>   one run: its time in ms and the fitted constant
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "bench/BenchDocument.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_ndfit --once <folder>\n");
        return 2;
    }
    const std::string folder = argv[2];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/y.f64"), 1);
    for (int k = 0; k < 5; ++k)
        doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/x" + std::to_string(k) + ".f64"),
                                              2 + k);
    auto command = KRMultidimensionalFitCommand::createNewFor(doc.graph.get());
    command->yColumn().setSelectionRecordUndo(1, false);
    for (int k = 0; k < 5; ++k) {
        if (k > 0) command->addLineAfter(command->rows().back().get());
        command->rows()[k]->text().setStringValueRecordUndo("x" + std::to_string(k + 1), false);
        command->rows()[k]->columnSelector().setSelectionRecordUndo(2 + k, false);
    }
    const auto start = std::chrono::steady_clock::now();
    command->updateEverythingXLinearYLinear(true, true);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto& fit = command->fitResult();
    const double constant = fit && fit->parameters.count("Constant") ? fit->parameters.at("Constant") : NAN;
    std::printf("%.2f %.8g\n", ms, constant);
    return 0;
}
