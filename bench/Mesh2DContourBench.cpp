// Contours of a 4000 x 4000 mesh at 10 levels, the measurement that
// bench/contour_vs_contourpy_skimage.sh sets beside contourpy and
// scikit-image's find_contours on the same array.
// Field f(i, j) = sin(0.004 i) cos(0.005 j) + 0.3 sin(0.011 (i + j)) on
// origin (0, 0) and steps 1; levels -1.0 + 0.2 k for k = 1 .. 10 (-0.8 to
// 1.0). Making the field is outside the time; the time covers the
// segments, their joining into loops and the crop box of every level.
//   bench_mesh2d_contour --once     one run, its time in ms, the number of
//                                   points of all paths, and a checksum
//   bench_mesh2d_contour            Google Benchmark, warm
#include <cmath>

#include "bench/ContourBench.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContour.h"

namespace {

constexpr long kSide = 4000;
constexpr int kLevels = 10;

Mesh2D field() {
    MutableDoubleArray v(kSide, kSide, 1);
    for (long j = 0; j < kSide; ++j)
        for (long i = 0; i < kSide; ++i) {
            const double x = static_cast<double>(i), y = static_cast<double>(j);
            v(i, j) = std::sin(0.004 * x) * std::cos(0.005 * y) + 0.3 * std::sin(0.011 * (x + y));
        }
    return Mesh2D(v);
}

double level(int k) { return -1.0 + 0.2 * k; }

ContourTotals contours(const Mesh2D& mesh) {
    ContourTotals t;
    for (int k = 1; k <= kLevels; ++k) {
        t.add(Contour(mesh, level(k), 0));
    }
    return t;
}

void BM_Contours(benchmark::State& state) {
    static const Mesh2D mesh = field();
    for (auto _ : state) benchmark::DoNotOptimize(contours(mesh));
}
BENCHMARK(BM_Contours)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return contourBenchMain(argc, argv, field, contours); }
