#pragma once
// Scattered (x, y) points as a field: their Delaunay triangulation, and the
// values at the points interpolated linearly within each triangle onto the
// nodes of a uniform grid over the points' bounding box. Nodes outside the
// triangulation (beyond the points' convex hull) get no value.
#include <array>
#include <cstdint>
#include <vector>

struct KRScatteredTriangulation {
    // The points, distinct; the rows they came from.
    std::vector<double> x, y;
    std::vector<int64_t> rows;
    // Corners of each triangle, as places in the point lists.
    std::vector<std::array<int32_t, 3>> triangles;

    // The triangulation of the finite points of the lists (the first n of
    // each). Of two points at one place the later row's stays. No triangle
    // when fewer than three points do not lie on one line.
    static KRScatteredTriangulation of(const double* x, const double* y, int64_t n);
};

// The grid the field is sampled on: nx by ny nodes from (x0, y0) at steps dx, dy.
struct KRScatteredGrid {
    double x0 = 0, y0 = 0, dx = 1, dy = 1;
    int64_t nx = 0, ny = 0;
    // The grid over the points' bounding box; none (nx = 0) when it has no area.
    static KRScatteredGrid over(const KRScatteredTriangulation& t);
    // The value of each node (node (i, j) at i + nx * j); not a number where
    // no triangle whose three corners have values covers the node.
    // `values` holds one value per point of the triangulation (not a number for none).
    std::vector<double> sample(const KRScatteredTriangulation& t, const std::vector<double>& values) const;
};
