// Two special drawing leaves written to PNG files:
//   stamps: a marker cloud of 1,000,000 stamps (one repeated-stamp leaf: a
//           hollow circle of 4 points, line 0.5, placed at each point) drawn
//           into 640 × 480 points at 2 pixels per point;
//   noise:  a two-colour noise fill of 2000 × 2000 units at one pixel per
//           unit, the noise computed in the timed pass.
// Each pass draws into a new bitmap context, encodes the PNG and writes the
// file. `--once <stamps|noise>` runs one pass and prints its time in ms,
// the peak resident memory in MB and the file size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

namespace {

constexpr long kStamps = 1'000'000;
constexpr double kWidth = 640, kHeight = 480, kNoiseSide = 2000;

// The points, normal about the centre (made outside the time, as the other tools read theirs).
const VQDrawingRepeated::OffsetsPtr& offsets() {
    static const VQDrawingRepeated::OffsetsPtr points = [] {
        std::mt19937_64 random(11);
        std::normal_distribution<double> x(320, 640 / 7.0), y(240, 480 / 7.0);
        MutableFloatArray a(2, kStamps, 1);
        for (long i = 0; i < kStamps; ++i) a(0, i) = float(x(random)), a(1, i) = float(y(random));
        return VQFloatArrayContainer::createArrayWithMutableObject(a);
    }();
    return points;
}

size_t writePNG(platform::GraphicsContext& context, const std::string& path) {
    auto image = context.bitmapImage();
    if (!image) return 0;
    auto png = platform::ImageIO::encodePNG(*image);
    if (!png) return 0;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    return png->size();
}

size_t stampsOnce(const std::string& path) {
    auto circle = VQDrawingPathCircle::createWithCenter({2.5, 2.5}, 2);
    circle->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0.8), 0.5));
    auto stamp = VQDrawingGroup::createWithDrawingObject(circle);
    auto cloud = VQDrawingRepeated::drawing(stamp, {5, 5}, {2.5, 2.5}, offsets());
    auto context = platform::GraphicsContext::createBitmap(int(2 * kWidth), int(2 * kHeight), kWidth, kHeight);
    auto drawing = VQDrawingContext::createWithContext(context.get());
    cloud->drawToCurrentContext(*drawing);
    return writePNG(*context, path);
}

size_t noiseOnce(const std::string& path) {
    auto noise = VQDrawingTwoColorNoise::createInsideRectangle({0, 0, kNoiseSide, kNoiseSide}, VQColor::rgb(0.1, 0.2, 0.6),
                                                               VQColor::rgb(1, 1, 0.9), 1, 8, 1, {0, 0});
    auto context = platform::GraphicsContext::createBitmap(int(kNoiseSide), int(kNoiseSide), kNoiseSide, kNoiseSide);
    auto drawing = VQDrawingContext::createWithContext(context.get());
    noise->drawToCurrentContext(*drawing);
    return writePNG(*context, path);
}

size_t once(const std::string& which, const std::string& path) {
    return which == "stamps" ? stampsOnce(path) : noiseOnce(path);
}

void BM_Stamps(benchmark::State& state) {
    offsets();
    for (auto _ : state) benchmark::DoNotOptimize(stampsOnce("/tmp/ambrel-leaves-bench.png"));
    std::remove("/tmp/ambrel-leaves-bench.png");
}

void BM_Noise(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(noiseOnce("/tmp/ambrel-leaves-bench.png"));
    std::remove("/tmp/ambrel-leaves-bench.png");
}

BENCHMARK(BM_Stamps)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Noise)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const std::string which = argv[2];
        if (which == "stamps") offsets();
        const auto start = std::chrono::steady_clock::now();
        const size_t size = once(which, "/tmp/ambrel-leaves-once.png");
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
