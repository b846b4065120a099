#pragma once
// What the contour benchmarks share: the point count and checksum of the
// paths of all levels, and a main that either times one run in a fresh
// process (--once: "ms points checksum") or hands over to Google Benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "shared/Variables/2D/Path2D/Path2D.h"

struct ContourTotals {
    long points = 0;
    double checksum = 0;  // the sum of x + y over every point
    void add(const Path2D& path) {
        points += path.NumberOfPoints();
        const _Point2D* p = path.Points().Pointer();
        for (long q = 0; q < path.NumberOfPoints(); ++q) checksum += p[q].x + p[q].y;
    }
};

// Making the field (field()) is outside the time of --once; contours(field) is timed.
template <class Field, class Contours>
int contourBenchMain(int argc, char** argv, Field field, Contours contours) {
    if (argc == 2 && std::strcmp(argv[1], "--once") == 0) {
        const auto mesh = field();
        const auto start = std::chrono::steady_clock::now();
        const ContourTotals t = contours(mesh);
        const auto end = std::chrono::steady_clock::now();
        std::printf("%.1f %ld %.3f\n", std::chrono::duration<double, std::milli>(end - start).count(), t.points,
                    t.checksum);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
