// Area, volume, box crop and plane cut of a 2-million-triangle sphere (the
// UV sphere of 1000 divisions: 999,002 points, 1,998,000 triangles, radius 1
// around the origin), for the side-by-side script
// bench/surface3d_vs_numpy_vtk.sh. Making the sphere is outside the time.
//   bench_surface3d --once area|volume|crop|cut   one run, its time in ms and a checksum
//   bench_surface3d                               Google Benchmark, warm
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "shared/Variables/3D/Surface3D/Surface3DConstruction.h"
#include "shared/Variables/3D/Surface3D/Surface3DMeasures.h"
#include "shared/Variables/3D/Surface3D/Surface3DPlaneCuts.h"

namespace {

constexpr int kDivisions = 1000;

// The sphere tessellation of CreateSphere without its 500-division cap.
VQSurface3D sphere() {
    const int D = kDivisions;
    // D - 1 rings of D points and one point for each pole. Point 0 is the south pole, ring l
    // starts at 1 + (l - 1) * D, and N - 1 is the north pole; with D = 4 that makes 14 points.
    const long N = static_cast<long>(D) * (D - 1) + 2;
    ArrayOf<_Point3D> p(N);
    p.Pointer()[0] = {0, 0, -1};
    for (int l = 1; l < D; ++l) {
        // Latitude, with l = D / 2 on the equator. The poles are left out of the loop because a
        // ring there would be D copies of one point.
        const double theta = l * std::numbers::pi / D - std::numbers::pi / 2;
        for (int i = 0; i < D; ++i) {
            const double phi = i * 2 * std::numbers::pi / D;
            p.Pointer()[1 + (l - 1) * D + i] = {static_cast<float>(std::cos(phi) * std::cos(theta)),
                                                static_cast<float>(std::sin(phi) * std::cos(theta)),
                                                static_cast<float>(std::sin(theta))};
        }
    }
    p.Pointer()[N - 1] = {0, 0, 1};
    // D triangles around each pole and 2 D in each of the D - 2 bands add up to 2 D (D - 1). The
    // loops below must emit exactly that many, since add writes through a bare pointer without a
    // bounds check.
    MutableIntArray t(3, 2L * D * (D - 1), 1);
    int* o = t.Pointer();
    auto add = [&o](int a, int b, int c) { o[0] = a, o[1] = b, o[2] = c, o += 3; };
    // The last triangle wraps back to point 1. Corners run counterclockwise seen from outside,
    // here and in the loops below, so all faces point outwards.
    for (int i = 0; i < D; ++i) add(1 + i, 0, i + 1 < D ? 2 + i : 1);
    for (int b = 0; b <= D - 3; ++b)
        for (int j = 0; j < D; ++j) {
            // Each quad between ring b and the next is split in two, and the last one closes on
            // the start of both rings. With D = 4, b = 0, j = 3: a = 4, giving (8, 4, 5) and (1,
            // 5, 4).
            const int a = 1 + b * D + j;
            add(a + D, a, j + 1 < D ? a + D + 1 : 1 + (b + 1) * D);
            add(j + 1 < D ? a + 1 : 1 + b * D, j + 1 < D ? a + D + 1 : 1 + (b + 1) * D, a);
        }
    const int n = static_cast<int>(N - 1), ring = (D - 2) * D + 1;
    for (int k = 0; k < D; ++k) add(n, ring + k, k + 1 < D ? ring + k + 1 : ring);
    ArrayOf<_Vector3D> normals(N);
    // A point's position is its unit normal only because the radius is 1 and the centre is the
    // origin.
    for (long i = 0; i < N; ++i) normals.Pointer()[i] = {p.Pointer()[i].x, p.Pointer()[i].y, p.Pointer()[i].z};
    return VQSurface3D(t, p, normals, true);
}

const Box3D kBox = CreateBox3D(-0.5, 0.7, -0.6, 0.8, -0.3, 0.9);

// Reduces each measurement to one number that can be checked: the area should be just under 4 pi =
// 12.566 and the volume just under 4 pi / 3 = 4.189, as the flat triangles lie inside the sphere.
// NAN marks an unknown name, which once() turns into the usage message.
double run(const VQSurface3D& s, const std::string& what) {
    if (what == "area") return Area(s);
    if (what == "volume") return Volume(s);
    if (what == "crop") return static_cast<double>(Crop(s, kBox).NumberOfTriangles());
    if (what == "cut") return PlaneIntersection(s, _Point3D{0.1f, 0.2f, 0.3f}, _Vector3D{0.3f, -0.4f, 0.866f}).Length();
    return NAN;
}

int once(const std::string& what) {
    const VQSurface3D s = sphere();
    const auto start = std::chrono::steady_clock::now();
    const double checksum = run(s, what);
    const auto end = std::chrono::steady_clock::now();
    if (std::isnan(checksum)) {
        std::fprintf(stderr, "usage: bench_surface3d --once area|volume|crop|cut\n");
        return 2;
    }
    std::printf("%.1f %.6f\n", std::chrono::duration<double, std::milli>(end - start).count(), checksum);
    return 0;
}

void BM_Surface(benchmark::State& state, const char* what) {
    // Static, so the four benchmarks share one sphere, built at the first call and before the
    // timed loop.
    static const VQSurface3D s = sphere();
    for (auto _ : state) benchmark::DoNotOptimize(run(s, what));
}
BENCHMARK_CAPTURE(BM_Surface, area, "area")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Surface, volume, "volume")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Surface, crop, "crop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Surface, cut, "cut")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A lone --once without a measurement does not match and falls through to Google Benchmark.
    if (argc == 3 && std::string(argv[1]) == "--once") return once(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
