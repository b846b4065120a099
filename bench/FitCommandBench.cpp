// The fit command on two columns of 10,000,000 rows, the measurements
// bench/fit_vs_numpy.sh sets beside numpy.polyfit: a straight line and a
// polynomial of degree 5, each with the refit without outliers (the
// default limit of 1.5 residual standard deviations). The columns hold the
// values bench/python/fit_numpy_run.py wrote to a folder, read and put into a
// data table outside the time. The time is the command's whole fit cycle:
// the point cache read from the columns, the fit, its residuals and
// statistics, the refit of the points within the limit with its residuals,
// and the curve sampled at 1001 points.
//   bench_fit --once line|poly5 <folder>   one run: its time in ms, the refit's intercept and
//                                          the number of outliers
// bench/peaks_vs_scipy.sh sets two nonlinear fits of 1,000,000 rows beside
// scipy's curve_fit, without the refit:
//   bench_fit --once gauss|peaks2 <folder> one run: its time in ms and the fitted centre(s)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "bench/BenchDocument.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_fit --once line|poly5|gauss|peaks2 <folder>\n");
        return 2;
    }
    const std::string what = argv[2], folder = argv[3];
    BenchDocument doc;
    doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/" + what + ".x.f64"), 1);
    doc.dataTable.addDataColumnAtLocation(benchColumnOfRawDoubles(doc, folder + "/" + what + ".y.f64"), 2);
    auto command = DataDrawingCommand::createNewFor<KRFitCommand>(doc.graph.get());
    command->xColumn().setSelectionRecordUndo(1, false);
    command->yColumn().setSelectionRecordUndo(2, false);
    const bool peaks = what == "gauss" || what == "peaks2";
    command->removeOutliers().setSelectionRecordUndo(!peaks, false);
    if (what == "gauss") {
        command->functionType().setTagRecordUndo(KRFitCommand::kGaussian, false);
        command->gaussianOffset().setSelectionRecordUndo(true, false);
    } else if (what == "peaks2") {
        command->functionType().setTagRecordUndo(KRFitCommand::kPeaks, false);
        command->numberOfPeaks().setNumberStringRecordUndo("2", false);
    }
    if (what == "poly5") {
        command->functionType().setTagRecordUndo(KRFitCommand::kPolynomial, false);
        command->polynomialOrder().setNumberStringRecordUndo("5", false);
    }
    const auto start = std::chrono::steady_clock::now();
    command->updateEverythingXLinearYLinear(true, true);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const KRFitResult* fit = command->resultInForce();
    if (peaks) {
        const double* c = fit && fit->peaks ? fit->peaks->centers->constDoublePointer() : nullptr;
        if (what == "gauss") std::printf("%.2f %.8g\n", ms, fit ? fit->number("Center").value_or(NAN) : NAN);
        else std::printf("%.2f %.8g %.8g\n", ms, c ? c[0] : NAN, c ? c[1] : NAN);
        return 0;
    }
    const double intercept = fit ? fit->number("Intercept").value_or(NAN) : NAN;
    const int64_t outliers = fit && fit->outliers ? fit->outliers->length() : 0;
    std::printf("%.2f %.8g %lld\n", ms, intercept, static_cast<long long>(outliers));
    return 0;
}
