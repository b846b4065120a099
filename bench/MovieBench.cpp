// One movie of an animated line graph: 300 frames of a 1024 × 768 graph of
// 10,000 points, collected into a frames file and written as an H.264 movie
// (High profile, no B-frames, W·H·100 bits per second).
//
//   bench_movie --once <folder>   one run in this fresh process: prints the
//                                 seconds of "frames movie" (the frames file,
//                                 then the movie from it)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesSource.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

namespace {

constexpr long kPoints = 10'000;
constexpr int kFrames = 300;

// sin(x + phase) with a little noise, across the whole graph: the frame at
// parameter p shifts the phase by p/30.
class WaveGraph : public KRMovieFramesSource {
public:
    bool sizeDependsOnAnimationParameter() const override { return false; }
    KRSize drawingViewSize() const override { return {1024, 768}; }
    std::optional<VQDrawingGroup::Ptr> frameDrawing(KRSize size, const platform::PropertyList&) override {
        MutableDoubleArray array(2, kPoints + 1, 1);
        array(0, 0) = 0;
        array(1, 0) = kPoints;
        for (long i = 0; i < kPoints; ++i) {
            const double x = 10 * M_PI * i / kPoints;
            array(0, i + 1) = 40 + (size.width - 80) * i / (kPoints - 1);
            array(1, i + 1) = size.height / 2 + 300 * std::sin(x + p_ / 30) * std::cos(3.1 * x) +
                              10 * std::sin(97.0 * i);
        }
        auto path = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
        path->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0.12, 0.47, 0.71), 1.5));
        auto g = VQDrawingGroup::create();
        g->addObject(path);
        return g;
    }
    double animationDuration() const override { return 10; }  // 300 frames at 30 per second
    double animationStarts() const override { return 0; }
    double animationStops() const override { return kFrames - 1; }
    double animationStep() const override { return 1; }
    double currentAnimationTime() const override { return p_; }
    void setAnimationTime(double value) override { p_ = value; }

private:
    double p_ = 0;
};

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: bench_movie --once <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    const std::string frames = (dir / "bench_movie.dframes").string();
    const std::string movie = (dir / "bench_movie.mp4").string();
    std::filesystem::remove(movie);

    WaveGraph graph;
    KRMovieFramesController controller(&graph);
    const auto t0 = std::chrono::steady_clock::now();
    if (!controller.saveMovieIntoFile(frames)) return 1;
    const auto t1 = std::chrono::steady_clock::now();
    auto window = KRMovieFileGeneration::initWithFile(frames, true);
    if (!window || window->frameCount() != kFrames) return 1;
    if (!window->createMoveWithName(movie)) return 1;
    while (window->isWriting()) platform::RunLoop::main().runOnce(std::chrono::milliseconds(5));
    const auto t2 = std::chrono::steady_clock::now();
    if (!window->lastWriteResult() || !window->lastWriteResult()->empty()) return 1;
    std::printf("%.3f %.3f\n", seconds(t0, t1), seconds(t1, t2));
    return 0;
}
