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
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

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

struct Totals {
    long points = 0;
    double checksum = 0;
};

Totals contours(const StructuredMesh2D& mesh) {
    Totals t;
    for (int k = 0; k < kLevels; ++k) {
        const Path2D path = Contour(mesh, level(k), 0);
        t.points += path.NumberOfPoints();
        const _Point2D* p = path.Points().Pointer();
        for (long q = 0; q < path.NumberOfPoints(); ++q) t.checksum += p[q].x + p[q].y;
    }
    return t;
}

void BM_StructuredContours(benchmark::State& state) {
    static const StructuredMesh2D mesh = field();
    for (auto _ : state) benchmark::DoNotOptimize(contours(mesh));
}
BENCHMARK(BM_StructuredContours)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--once") == 0) {
        const StructuredMesh2D mesh = field();
        const auto start = std::chrono::steady_clock::now();
        const Totals t = contours(mesh);
        const auto end = std::chrono::steady_clock::now();
        std::printf("%.1f %ld %.3f\n", std::chrono::duration<double, std::milli>(end - start).count(), t.points,
                    t.checksum);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
