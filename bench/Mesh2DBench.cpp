// Bilinear values of a 2000 x 2000 mesh, the two measurements that
// bench/mesh2d_vs_scipy.sh sets beside scipy's RegularGridInterpolator:
//   points    values at 10,000,000 points spread over the grid
//   resample  the mesh resampled onto a 4000 x 4000 grid over the same area
// Field f(i, j) = sin(0.01 i) + cos(0.013 j) on origin (0, 0) and steps 1.
// The points are the Weyl sequence x_k = 1999 frac(k φ), y_k = 1999 frac(k √2)
// (k from 1), which the script makes the same way. Making the field and the
// points is outside the time.
//   bench_mesh2d --once points|resample   one run, its time in ms and a checksum
//   bench_mesh2d                          Google Benchmark, warm
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "shared/Variables/2D/Mesh2D/Mesh2DInterpolation.h"

namespace {

constexpr long kSide = 2000;
constexpr long kPoints = 10'000'000;
constexpr long kTarget = 4000;

Mesh2D field() {
    MutableDoubleArray v(kSide, kSide, 1);
    for (long j = 0; j < kSide; ++j)
        for (long i = 0; i < kSide; ++i)
            v(i, j) = std::sin(0.01 * static_cast<double>(i)) + std::cos(0.013 * static_cast<double>(j));
    return Mesh2D(v);
}

ArrayOf<_Point2D> points() {
    ArrayOf<_Point2D> p(kPoints);
    const double phi = (1 + std::sqrt(5.0)) / 2, root2 = std::sqrt(2.0);
    for (long k = 0; k < kPoints; ++k) {
        const double n = static_cast<double>(k + 1);
        p.Pointer()[k] = {1999.0 * (n * phi - std::floor(n * phi)), 1999.0 * (n * root2 - std::floor(n * root2))};
    }
    return p;
}

double sumOf(const DoubleArray& a) {
    double s = 0;
    for (long k = 0; k < a.Length(); ++k) s += a.Pointer()[k];
    return s;
}

double resample(const Mesh2D& mesh) {
    const double step = 1999.0 / (kTarget - 1);
    const auto out = ResampleMesh(mesh, kTarget, kTarget, 0, 0, 0, step, step);
    return out ? sumOf(out->GetDoubleArray()) : NAN;
}

int once(const std::string& what) {
    const Mesh2D mesh = field();
    double checksum = 0;
    std::chrono::steady_clock::time_point start;
    if (what == "points") {
        const ArrayOf<_Point2D> p = points();
        start = std::chrono::steady_clock::now();
        const DoubleArray values = ValuesAtPoints(mesh, p, 0);
        const auto end = std::chrono::steady_clock::now();
        checksum = sumOf(values);
        std::printf("%.1f %.6f\n", std::chrono::duration<double, std::milli>(end - start).count(), checksum);
        return 0;
    }
    if (what == "resample") {
        start = std::chrono::steady_clock::now();
        const double step = 1999.0 / (kTarget - 1);
        const auto out = ResampleMesh(mesh, kTarget, kTarget, 0, 0, 0, step, step);
        const auto end = std::chrono::steady_clock::now();
        checksum = out ? sumOf(out->GetDoubleArray()) : NAN;
        std::printf("%.1f %.6f\n", std::chrono::duration<double, std::milli>(end - start).count(), checksum);
        return 0;
    }
    std::fprintf(stderr, "usage: bench_mesh2d --once points|resample\n");
    return 2;
}

void BM_Points(benchmark::State& state) {
    static const Mesh2D mesh = field();
    static const ArrayOf<_Point2D> p = points();
    for (auto _ : state) benchmark::DoNotOptimize(ValuesAtPoints(mesh, p, 0));
}
BENCHMARK(BM_Points)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Resample(benchmark::State& state) {
    static const Mesh2D mesh = field();
    for (auto _ : state) benchmark::DoNotOptimize(resample(mesh));
}
BENCHMARK(BM_Resample)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) return once(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
