// A line plot of one million rows filled against a second column and drawn
// with its line, the figures of bench/plot_fill_vs_matplotlib.sh: three
// number columns of a data table (x, y and the column filled against, and
// for the labelled case a fourth whose numbers label every point), the line
// plot command's cache, fill and drawing for 640 × 480 points, and that
// drawing written to a PNG file (2 pixels per point) and to a PDF file
// through the graphics context. The loupe case draws a one-hundredth slice
// of the unlabelled plot magnified from the drawing already made.
//
//   bench_plot_fill --write-data <file>     the rows as doubles x, y, b (for the other tools)
//   bench_plot_fill --once <case>           one pass in this process: "ms MB bytes cpu faults" (the
//                                           processor time of the pass in ms and its page faults)
//   bench_plot_fill --pairs png|pdf <n>     the unlabelled and the labelled case taking turns in
//                                           this process, n warm runs of each: "plain labelled ratio
//                                           lowest highest" (the medians in ms; the pairs' ratios, labelled
//                                           over unlabelled: their median, the lowest and the highest)
//   bench_plot_fill [Google Benchmark flags] the warm repetitions
// Cases: png, pdf, png-labels, pdf-labels, loupe.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "bench/BenchDocument.h"
#include "bench/BenchProfile.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace {

constexpr long kRows = 1'000'000;
constexpr double kWidth = 640, kHeight = 480;
constexpr double kXMax = 1000;

// The rows: x evenly from 0 to 1000, a wave and a slower wave to fill against.
double xAt(long i) { return kXMax * double(i) / double(kRows - 1); }
double yAt(long i) {
    const double x = xAt(i);
    return 3 * std::sin(x * 0.05) + 0.5 * std::sin(x * 1.3) + 0.1 * std::sin(x * 17);
}
double bAt(long i) { return 0.8 * std::cos(xAt(i) * 0.07); }


std::shared_ptr<KRDataColumnSpecified> columnOf(BenchDocument& doc, double (*value)(long)) {
    return benchColumnOfFunction(doc, kRows, value);
}

struct Scene {
    BenchDocument doc;
    std::shared_ptr<KRPlotCommand> command;
    explicit Scene(bool labels) {
        doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
        doc.dataTable.addDataColumnAtLocation(columnOf(doc, xAt), 1);
        doc.dataTable.addDataColumnAtLocation(columnOf(doc, yAt), 2);
        doc.dataTable.addDataColumnAtLocation(columnOf(doc, bAt), 3);
        command = DataDrawingCommand::createNewFor<KRPlotCommand>(doc.graph.get());
        command->establishDependencyConnections();
        command->setXColumnYColumn(1, 2);
        command->betweenY().setSelectionRecordUndo(3, false);
        command->fillType().fillStyle().setTagRecordUndo(2, false);
        command->lineStyle().lineWidthController()->setNumberStringRecordUndo("0.5", false);
        if (labels) command->labels().setSelectionRecordUndo(2, false);
    }
};

Scene& scene(bool labels) {
    if (labels) {
        static Scene labelled(true);
        return labelled;
    }
    static Scene plain(false);
    return plain;
}

std::shared_ptr<VQ1DAdezDrawingInfo> information(bool pdf) {
    return benchLinearInfo(kWidth, kHeight, Box2D{0, kXMax, -4.5, 4.5, 0}, pdf);
}

KRPlotCommand::GroupPtr drawing(Scene& s, bool pdf) {
    s.command->updateDataXLinearYLinear(true, true);
    return s.command->computeDrawingObjectForScale(1, *information(pdf));
}

std::vector<uint8_t> render(const VQDrawingGroup::Ptr& sheet, bool pdf) {
    sheet->setGroupFrame(VQRect{0, 0, kWidth, kHeight});
    if (pdf) {
        auto context = platform::GraphicsContext::createPDF(kWidth, kHeight);
        sheet->drawIntoGraphicsContext(*context, 0, true);
        return context->finishDocument();
    }
    auto context = platform::GraphicsContext::createBitmap(2 * kWidth, 2 * kHeight, kWidth, kHeight);
    sheet->drawIntoGraphicsContext(*context, 0, true);
    if (auto image = context->bitmapImage())
        if (auto png = platform::ImageIO::encodePNG(*image)) return *png;
    return {};
}

// The command's drawing (its cache and fill built on the first pass), drawn and written; the file size.
size_t exportOnce(bool labels, bool pdf, const std::string& path) {
    Scene& s = scene(labels);
    const std::vector<uint8_t> bytes = render(drawing(s, pdf), pdf);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return bytes.size();
}

// A loupe over the whole view at 100 times around x: the drawing magnified
// (redrawn from the data by its redraw objects) and drawn into the view's
// bitmap context, as the view draws it on the screen.
size_t loupeOnce(const VQDrawingGroup::Ptr& screen, platform::GraphicsContext& view, double x) {
    const _Point2D at{x, kHeight / 2};
    auto magnified = screen->scaleBy(100, at, at, VQRect{0, 0, kWidth, kHeight});
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(magnified);
    if (!group) group = VQDrawingGroup::createWithDrawingObject(magnified);
    group->drawIntoGraphicsContext(view, 0, true);
    return group->count();
}

std::unique_ptr<platform::GraphicsContext> viewContext() {
    return platform::GraphicsContext::createBitmap(2 * kWidth, 2 * kHeight, kWidth, kHeight);
}

void runExport(benchmark::State& state, bool labels, bool pdf) {
    scene(labels);
    const std::string path = std::string("/tmp/ambrel-plot-fill-bench.") + (pdf ? "pdf" : "png");
    for (auto _ : state) benchmark::DoNotOptimize(exportOnce(labels, pdf, path));
    std::remove(path.c_str());
}

void BM_FillPNG(benchmark::State& s) { runExport(s, false, false); }
void BM_FillPDF(benchmark::State& s) { runExport(s, false, true); }
void BM_FillLabelsPNG(benchmark::State& s) { runExport(s, true, false); }
void BM_FillLabelsPDF(benchmark::State& s) { runExport(s, true, true); }
void BM_Loupe(benchmark::State& state) {
    auto screen = drawing(scene(false), false);
    auto view = viewContext();
    int k = 0;
    // Each repetition looks at another slice, far from the one before.
    for (auto _ : state) benchmark::DoNotOptimize(loupeOnce(screen, *view, 64 + 128 * (k++ % 4)));
}

BENCHMARK(BM_FillPNG)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPDF)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillLabelsPNG)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillLabelsPDF)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loupe)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

double msOf(bool labels, bool pdf, const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(exportOnce(labels, pdf, path));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The labelled case against the unlabelled one in the same process, run by
// run: a machine whose speed drifts from one second to the next (and from one
// process to the next) then slows both alike. The cases swap places in every
// pair, so neither always finds the caches the other left.
int comparePairs(bool pdf, int n) {
    platform::loadFontSystem();
    const std::string path = std::string("/tmp/ambrel-plot-fill-pairs.") + (pdf ? "pdf" : "png");
    // The caches and the labels made, outside the figures.
    msOf(false, pdf, path);
    msOf(true, pdf, path);
    std::vector<double> plain, labelled, ratios;
    for (int i = 0; i < n; ++i) {
        const bool labelledFirst = i % 2;
        const double a = msOf(labelledFirst, pdf, path), b = msOf(!labelledFirst, pdf, path);
        plain.push_back(labelledFirst ? b : a);
        labelled.push_back(labelledFirst ? a : b);
        ratios.push_back(labelled.back() / plain.back());
    }
    std::remove(path.c_str());
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%.1f %.1f %.2f %.2f %.2f\n", medianOf(plain), medianOf(labelled), medianOf(ratios), *lo, *hi);
    return 0;
}

void writeData(const char* path) {
    std::vector<double> v;
    v.reserve(3 * kRows);
    for (long i = 0; i < kRows; ++i) v.insert(v.end(), {xAt(i), yAt(i), bAt(i)});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), long(v.size() * sizeof(double)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-data") == 0) {
        writeData(argv[2]);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--pairs") == 0) {
        const std::string format = argv[2];
        const int n = std::atoi(argv[3]);
        if ((format != "png" && format != "pdf") || n < 1) {
            std::fprintf(stderr,
                         "bench_plot_fill --pairs png|pdf <n>: the format is png or pdf, n a count of runs (at least 1)\n");
            return 2;
        }
        return comparePairs(format == "pdf", n);
    }
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const std::string which = argv[2];
        const bool pdf = which.find("pdf") != std::string::npos, labels = which.find("labels") != std::string::npos;
        const bool loupe = which == "loupe";
        // Making the table is outside the time, as reading the data is in the other tools' runs; so is
        // the drawing a loupe magnifies. The application reads the fonts' configuration when it
        // starts (matplotlib's font list is read at its import, outside its time too).
        platform::loadFontSystem();
        scene(labels);
        VQDrawingGroup::Ptr screen = loupe ? drawing(scene(false), false) : nullptr;
        auto view = viewContext();
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        size_t size = 0;
        {
            BenchProfileWindow profiled;
            size = loupe ? loupeOnce(screen, *view, kWidth / 2)
                         : exportOnce(labels, pdf, "/tmp/ambrel-plot-fill-once." + std::string(pdf ? "pdf" : "png"));
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        auto millis = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
        const double cpu =
            millis(usage.ru_utime) + millis(usage.ru_stime) - millis(before.ru_utime) - millis(before.ru_stime);
        std::printf("%.1f %.1f %zu %.1f %ld\n", ms, usage.ru_maxrss / 1024.0, size, cpu,
                    usage.ru_minflt - before.ru_minflt);
        return size ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
