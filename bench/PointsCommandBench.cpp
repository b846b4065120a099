// A scatter of one million rows drawn by the points command: two number
// columns of a data table, the command's point cache, its drawing for a
// drawing information of 640 × 480 points, and that drawing written to a
// PNG file (2 pixels per point) and to a PDF file through the graphics
// context. The same figures as bench/markers_vs_matplotlib.sh, one level
// up: the time includes reading the columns, admitting the rows and mapping
// them. `--once <raster|vector>-<png|pdf>` runs one pass and prints its
// time in ms and the peak resident memory in MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "bench/BenchDocument.h"

namespace {

constexpr long kRows = 1'000'000;
constexpr double kWidth = 640, kHeight = 480;

// A column of normally distributed numbers about the centre of the data window.
std::shared_ptr<KRDataColumnSpecified> normalColumn(BenchDocument& doc, double mean, double sd, uint64_t seed) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> value(mean, sd);
    std::vector<std::string> texts;
    texts.reserve(kRows);
    for (long i = 0; i < kRows; ++i) {
        char b[32];
        std::snprintf(b, sizeof b, "%.6g", value(random));
        texts.emplace_back(b);
    }
    return KRDataColumnSpecified::createWithUTF8OffsetsForDocument(AmbrelColumn::utf8BytesFromStringList(texts),
                                                                    nullptr, &doc);
}

struct Scene {
    BenchDocument doc;
    std::shared_ptr<KRPointsCommand> command;
    Scene() {
        doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
        doc.dataTable.addDataColumnAtLocation(normalColumn(doc, 320, 640 / 7.0, 11), 1);
        doc.dataTable.addDataColumnAtLocation(normalColumn(doc, 240, 480 / 7.0, 12), 2);
        command = DataDrawingCommand::createNewFor<KRPointsCommand>(doc.graph.get());
        command->xSelector().setSelectionRecordUndo(1, false);
        command->ySelector().setSelectionRecordUndo(2, false);
        dynamic_cast<KRNumberInputController*>(command->objectWithName("Point Size"))->setNumberStringRecordUndo("4", false);
        dynamic_cast<KRNumberInputController*>(command->objectWithName("Point Line Width"))
            ->setNumberStringRecordUndo("0.5", false);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

const VQ1DAdezDrawingInfo& information() {
    static const std::shared_ptr<VQ1DAdezDrawingInfo> info = [] {
        auto i = std::make_shared<VQ1DAdezDrawingInfo>();
        i->setBoundingBox(Box2D{0, kWidth, 0, kHeight, 0});
        i->setGraphRegion(VQRect{0, 0, kWidth, kHeight});
        i->setDrawRegion(VQRect{0, 0, kWidth, kHeight});
        i->setPrepareForScale(1);
        return i;
    }();
    return *info;
}

// The command's drawing (the point cache is built on the first pass), drawn and written; answers the file size.
size_t drawOnce(bool vector, bool pdf, const std::string& path) {
    KRPointsMarkers::setMaximumPointNumber(vector ? 10'000'000 : 200'000);
    Scene& s = scene();
    auto drawing = s.command->drawingForInformation(information());
    std::vector<uint8_t> bytes;
    if (pdf) {
        auto context = platform::GraphicsContext::createPDF(kWidth, kHeight);
        drawing->drawIntoGraphicsContext(*context, 0, true);
        bytes = context->finishDocument();
    } else {
        auto context = platform::GraphicsContext::createBitmap(2 * kWidth, 2 * kHeight, kWidth, kHeight);
        drawing->drawIntoGraphicsContext(*context, 0, true);
        if (auto image = context->bitmapImage())
            if (auto png = platform::ImageIO::encodePNG(*image)) bytes = *png;
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return bytes.size();
}

void run(benchmark::State& state, bool vector, bool pdf) {
    scene();
    const std::string path = std::string("/tmp/ambrel-points-bench.") + (pdf ? "pdf" : "png");
    for (auto _ : state) benchmark::DoNotOptimize(drawOnce(vector, pdf, path));
    std::remove(path.c_str());
}

void BM_PointsRasterPNG(benchmark::State& s) { run(s, false, false); }
void BM_PointsRasterPDF(benchmark::State& s) { run(s, false, true); }
void BM_PointsVectorPNG(benchmark::State& s) { run(s, true, false); }
void BM_PointsVectorPDF(benchmark::State& s) { run(s, true, true); }

BENCHMARK(BM_PointsRasterPNG)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointsRasterPDF)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointsVectorPNG)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointsVectorPDF)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const std::string which = argv[2];
        const bool vector = which.rfind("vector", 0) == 0, pdf = which.find("pdf") != std::string::npos;
        scene();  // making the table is outside the time, as reading the data is in the other tools' runs
        const auto start = std::chrono::steady_clock::now();
        const size_t size = drawOnce(vector, pdf, "/tmp/ambrel-points-once." + std::string(pdf ? "pdf" : "png"));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.1f %.1f %zu\n", ms, usage.ru_maxrss / 1024.0, size);
        return size ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
