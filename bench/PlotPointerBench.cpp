// What the pointer asks of a line plot of one million rows (x evenly from 0
// to 1000, a wave in y) drawn on 640 × 480 points: the hover answer at the
// middle of the view (radius 60, every row read from the columns, the box
// narrowing as closer rows turn up), the click hit test with the closest
// row, and the snap of a dragged position (a binary search on the one
// increasing segment). Making the table and the first drawing (the plot's
// cache) is outside the times.
//
//   bench_plot_pointer --once <case>           one pass in this process: "ms MB answer"
//   bench_plot_pointer [Google Benchmark flags] the warm repetitions
// Cases: hover, click, snap.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "bench/BenchDocument.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"

namespace {

constexpr long kRows = 1'000'000;
constexpr double kWidth = 640, kHeight = 480, kXMax = 1000;

double xAt(long i) { return kXMax * double(i) / double(kRows - 1); }
double yAt(long i) { return 3 * std::sin(xAt(i) * 0.05); }

std::shared_ptr<KRDataColumnSpecified> columnOf(BenchDocument& doc, double (*value)(long)) {
    return benchColumnOfFunction(doc, kRows, value);
}

std::shared_ptr<VQ1DAdezDrawingInfo> information() {
    return benchLinearInfo(kWidth, kHeight, Box2D{0, kXMax, -4.5, 4.5, 0}, false);
}

struct Scene {
    BenchDocument doc;
    std::shared_ptr<KRPlotCommand> command;
    std::shared_ptr<VQ1DAdezDrawingInfo> info = information();
    Scene() {
        doc.graph = DataDocumentDrawingGraph::createWithDocument(&doc);
        doc.dataTable.addDataColumnAtLocation(columnOf(doc, xAt), 1);
        doc.dataTable.addDataColumnAtLocation(columnOf(doc, yAt), 2);
        command = DataDrawingCommand::createNewFor<KRPlotCommand>(doc.graph.get());
        command->establishDependencyConnections();
        command->setXColumnYColumn(1, 2);
        command->updateDataXLinearYLinear(true, true);
        command->setLastInfo(info);
        command->computeDrawingObjectForScale(1, *info);
    }
    // The drawn position of the row at the middle of the view.
    _Point2D middle() const {
        const long i = kRows / 2;
        return {info->transformX(xAt(i)), info->transformY(yAt(i))};
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// One answer of the case; its size (text length, keys or 1 for a snap that moved).
size_t once(const std::string& which) {
    Scene& s = scene();
    const _Point2D m = s.middle();
    if (which == "hover") {
        platform::PropertyList h = s.command->hoverInfoForPoint({m.x + 1, m.y + 1}, 60, *s.info);
        return h.isDictionary() && h.get("Info") ? h.get("Info")->asString().size() : 0;
    }
    if (which == "click") {
        auto hit = s.command->performHitTestFindPointInfo({m.x + 1, m.y}, true);
        return hit ? hit->keys().size() : 0;
    }
    const _Point2D at{xAt(kRows / 2) + 0.001, yAt(kRows / 2)};
    _Point2D to = at;
    s.command->pointCloseBy(at, *s.info, to, platform::PropertyList());
    return to.x != at.x ? 1 : 0;
}

void run(benchmark::State& state, const char* which) {
    scene();
    for (auto _ : state) benchmark::DoNotOptimize(once(which));
}
void BM_Hover(benchmark::State& s) { run(s, "hover"); }
void BM_Click(benchmark::State& s) { run(s, "click"); }
void BM_Snap(benchmark::State& s) { run(s, "snap"); }
BENCHMARK(BM_Hover)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Click)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snap)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        scene();
        const auto start = std::chrono::steady_clock::now();
        const size_t answer = once(argv[2]);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.3f %.1f %zu\n", ms, usage.ru_maxrss / 1024.0, answer);
        return answer ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
