// Rasterising a mesh of 1,000,000 triangles onto a 2000 x 2000 grid, the
// measurement that bench/trimesh_raster_vs_matplotlib.sh sets beside
// matplotlib's LinearTriInterpolator on the same triangles and nodes.
// Points: a 626 x 801 lattice (i, j), the inner points moved by
// (0.2 sin(1.3 i + 0.7 j), 0.2 cos(0.9 i - 1.1 j)); each lattice cell split
// into two triangles along its (i, j)-(i+1, j+1) diagonal. Values
// z = sin(0.01 x) cos(0.013 y) + 0.2 sin(0.05 (x - y)). Grid: 2000 x 2000
// nodes from (0, 0) with steps 625/1999 and 800/1999, covering the lattice.
// Making the mesh is outside the time; the time covers
// interpolateOntoGrid (every triangle's nodes, the fringe, the masked mesh).
//   bench_trimesh2d_raster --once   one run, its time in ms, the number of
//                                   covered nodes and the sum of their values
//   bench_trimesh2d_raster          Google Benchmark, warm
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

namespace {

constexpr long kPointsX = 626, kPointsY = 801, kNodes = 2000;

VQContainerTriangularMesh2D::Ptr mesh() {
    ArrayOf<_Point2D> points(kPointsX * kPointsY);
    MutableDoubleArray z(kPointsX * kPointsY, 1, 1);
    for (long j = 0; j < kPointsY; ++j)
        for (long i = 0; i < kPointsX; ++i) {
            const double a = static_cast<double>(i), b = static_cast<double>(j);
            const bool inner = i > 0 && j > 0 && i + 1 < kPointsX && j + 1 < kPointsY;
            const double x = a + (inner ? 0.2 * std::sin(1.3 * a + 0.7 * b) : 0);
            const double y = b + (inner ? 0.2 * std::cos(0.9 * a - 1.1 * b) : 0);
            points.Pointer()[i + j * kPointsX] = _Point2D{x, y};
            z(i + j * kPointsX) = std::sin(0.01 * x) * std::cos(0.013 * y) + 0.2 * std::sin(0.05 * (x - y));
        }
    const long cells = (kPointsX - 1) * (kPointsY - 1);
    MutableIntArray corners(3, 2 * cells, 1);
    int* c = corners.Pointer();
    for (long j = 0; j + 1 < kPointsY; ++j)
        for (long i = 0; i + 1 < kPointsX; ++i) {
            const int p = static_cast<int>(i + j * kPointsX), q = p + 1, r = p + static_cast<int>(kPointsX), s = r + 1;
            const int t[6] = {p, q, s, p, s, r};
            c = std::copy(t, t + 6, c);
        }
    return VQContainerTriangularMesh2D::createWithObject(VQTriangularMesh2D(VQTriangularGrid2D(points, corners), z));
}

std::shared_ptr<VQContainerMesh2DGrid> nodes() {
    return VQContainerMesh2DGrid::createWithOriginStepXStepYMN(
        _Point2D{0, 0}, double(kPointsX - 1) / double(kNodes - 1), double(kPointsY - 1) / double(kNodes - 1), kNodes,
        kNodes);
}

struct Totals {
    long covered = 0;
    double sum = 0;
};

// The covered nodes (the mask) and the sum of their values.
Totals totals(const std::shared_ptr<VQContainerMesh2D>& out) {
    Totals t;
    if (!out) return t;
    const Mesh2D r = out->mesh2D();
    const DoubleArray values = r.GetDoubleArray();
    const char* mask = r.grid().mask().Pointer();
    const double* v = values.Pointer();
    for (long k = 0; k < values.Length(); ++k)
        if (mask[k]) ++t.covered, t.sum += v[k];
    return t;
}

void BM_Rasterise(benchmark::State& state) {
    static const auto m = mesh();
    static const auto grid = nodes();
    for (auto _ : state) benchmark::DoNotOptimize(m->interpolateOntoGrid(grid));
}
BENCHMARK(BM_Rasterise)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--once") == 0) {
        const auto m = mesh();
        const auto grid = nodes();
        const auto start = std::chrono::steady_clock::now();
        const auto out = m->interpolateOntoGrid(grid);
        const auto end = std::chrono::steady_clock::now();
        const Totals t = totals(out);
        std::printf("%.1f %ld %.6f\n", std::chrono::duration<double, std::milli>(end - start).count(), t.covered, t.sum);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
