// A scatter of markers drawn to a PNG file and to a PDF file, the figures
// of bench/markers_vs_matplotlib.sh. Three cases:
//   raster-*   one million points, above the maximum point count of
//              200,000, so the markers become one dot per point in one
//              bitmap (no circle is drawn)
//   vector-*   one million points with the maximum raised to ten million:
//              one circle collection
//   circles-*  150,000 points, below the maximum: one circle per point, as
//              the other tools draw them
// Each repetition is one pass; `--once <case>-<png|pdf>` runs one pass in
// this process and prints its time in ms and the peak resident memory in
// MB, for first runs in fresh processes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

constexpr long kPoints = 1'000'000;
constexpr long kCirclePoints = 150'000;  // below the maximum point count
constexpr double kWidth = 640, kHeight = 480;  // points; the PNG is drawn at 2 pixels per point

// Normally distributed points about the centre of the drawing rectangle.
KRPointsMarkers::Points scatter(long count) {
    ArrayOf<_Point2D> a(count);
    std::mt19937_64 random(11);
    std::normal_distribution<double> x(kWidth / 2, kWidth / 7), y(kHeight / 2, kHeight / 7);
    for (long i = 0; i < count; ++i) a.Pointer()[i] = {x(random), y(random)};
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(a));
}

const KRPointsMarkers::Points& points(bool circles) {
    static const KRPointsMarkers::Points many = scatter(kPoints);
    static const KRPointsMarkers::Points few = scatter(kCirclePoints);
    return circles ? few : many;
}

// Builds the markers, draws them and writes the file; answers its size.
size_t drawOnce(bool vector, bool circles, bool pdf, const std::string& path) {
    KRPointsMarkers::setMaximumPointNumber(vector ? 10'000'000 : 200'000);
    const VQRect frame{0, 0, kWidth, kHeight};
    auto markers = KRPointsMarkers::createPoints(points(circles), 2, 4, nullptr, 1, true, false,
                                                 VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0.8), 0.5),
                                                 nullptr, frame, 1, nullptr);
    auto sheet = VQDrawingGroup::createWithDrawingObject(markers);
    sheet->setGroupFrame(frame);
    std::vector<uint8_t> bytes;
    if (pdf) {
        auto context = platform::GraphicsContext::createPDF(kWidth, kHeight);
        sheet->drawIntoGraphicsContext(*context, 0, true);
        bytes = context->finishDocument();
    } else {
        auto context = platform::GraphicsContext::createBitmap(2 * kWidth, 2 * kHeight, kWidth, kHeight);
        sheet->drawIntoGraphicsContext(*context, 0, true);
        auto image = context->bitmapImage();
        if (image)
            if (auto png = platform::ImageIO::encodePNG(*image)) bytes = *png;
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return bytes.size();
}

void run(benchmark::State& state, bool vector, bool pdf, bool circles = false) {
    points(circles);
    const std::string path = std::string("/tmp/ambrel-markers-bench.") + (pdf ? "pdf" : "png");
    for (auto _ : state) benchmark::DoNotOptimize(drawOnce(vector, circles, pdf, path));
    std::remove(path.c_str());
}

void BM_RasterPNG(benchmark::State& s) { run(s, false, false); }
void BM_RasterPDF(benchmark::State& s) { run(s, false, true); }
void BM_VectorPNG(benchmark::State& s) { run(s, true, false); }
void BM_VectorPDF(benchmark::State& s) { run(s, true, true); }
void BM_CirclesPNG(benchmark::State& s) { run(s, false, false, true); }
void BM_CirclesPDF(benchmark::State& s) { run(s, false, true, true); }

BENCHMARK(BM_RasterPNG)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterPDF)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorPNG)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorPDF)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclesPNG)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclesPDF)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const std::string which = argv[2];
        const bool vector = which.rfind("vector", 0) == 0, pdf = which.find("pdf") != std::string::npos;
        const bool circles = which.rfind("circles", 0) == 0;
        points(circles);  // making the data is outside the time, as in the other tools' runs
        const auto start = std::chrono::steady_clock::now();
        const size_t size = drawOnce(vector, circles, pdf, "/tmp/ambrel-markers-once." + std::string(pdf ? "pdf" : "png"));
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
