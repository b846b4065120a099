// Contours of a 2000 x 2000 structured (curvilinear) mesh at 20 levels, the
// measurement that bench/structuredmesh_contour_vs_contourpy.sh sets beside
// contourpy on the same grid and values.
// Grid x(i, j) = i + 0.3 sin(0.013 j), y(i, j) = j + 0.3 sin(0.017 i); field
// f(i, j) = sin(0.004 i) cos(0.005 j) + 0.3 sin(0.011 (i + j)) in single
// precision; levels -0.95 + 0.1 k for k = 0 .. 19. Making the grid and field
// is outside the time; the time covers every level's contour (masking check,
// cell pass, carrying onto the curved edges, joining into loops).
//   bench_structuredmesh2d_contour --once   one run, its time in ms, the number
//                                           of points of all paths, a checksum
//   bench_structuredmesh2d_contour          Google Benchmark, warm
#include <cmath>

#include "bench/ContourBench.h"
#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D_Contour.h"

namespace {

constexpr long kSide = 2000;
constexpr int kLevels = 20;

StructuredMesh2D field() {
    MutableFloatArray x(kSide, kSide, 1), y(kSide, kSide, 1), v(kSide, kSide, 1);
    for (long j = 0; j < kSide; ++j)
        for (long i = 0; i < kSide; ++i) {
            const double a = static_cast<double>(i), b = static_cast<double>(j);
            x(i, j) = static_cast<float>(a + 0.3 * std::sin(0.013 * b));
            y(i, j) = static_cast<float>(b + 0.3 * std::sin(0.017 * a));
            v(i, j) = static_cast<float>(std::sin(0.004 * a) * std::cos(0.005 * b) + 0.3 * std::sin(0.011 * (a + b)));
        }
    return StructuredMesh2D(StructuredGrid2D(x, y), v);
}

float level(int k) { return static_cast<float>(-0.95 + 0.1 * k); }

ContourTotals contours(const StructuredMesh2D& mesh) {
    ContourTotals t;
    for (int k = 0; k < kLevels; ++k) {
        t.add(Contour(mesh, level(k), 0));
    }
    return t;
}

void BM_StructuredContours(benchmark::State& state) {
    static const StructuredMesh2D mesh = field();
    for (auto _ : state) benchmark::DoNotOptimize(contours(mesh));
}
BENCHMARK(BM_StructuredContours)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return contourBenchMain(argc, argv, field, contours); }
