// Cut-down and moved triangle grids.
#include <cmath>
#include <cstring>
#include <vector>

#include "shared/Variables/2D/TriangularGrid2D/VQTriangularGrid2D.h"

VQTriangularGrid2D KeepTriangles(const VQTriangularGrid2D& grid, const std::vector<char>& keep,
                                 MutableIntArray& numbers) {
    const long N = grid.NumberOfPoints(), M = grid.NumberOfTriangles();
    std::vector<char> used(static_cast<size_t>(N), 0);
    std::vector<long> kept;
    // Triangles beyond the end of keep count as not kept.
    for (long t = 0; t < M && t < static_cast<long>(keep.size()); ++t) {
        if (!keep[static_cast<size_t>(t)]) continue;
        kept.push_back(t);
        for (int k = 0; k < 3; ++k) used[static_cast<size_t>(grid.Corner(t, k))] = 1;
    }
    long K = 0;
    std::vector<int> renumber(static_cast<size_t>(N), -1);
    // Numbers are given out in input order: if points 0, 2 and 3 of four are used, they become 0,
    // 1 and 2, and point 1 stays at -1.
    for (long k = 0; k < N; ++k)
        if (used[static_cast<size_t>(k)]) renumber[static_cast<size_t>(k)] = static_cast<int>(K++);
    if (K == N) return grid;
    ArrayOf<_Point2D> points(K);
    MutableIntArray input(K, 1, 1);
    for (long k = 0; k < N; ++k)
        if (renumber[static_cast<size_t>(k)] >= 0) {
            points.Pointer()[renumber[static_cast<size_t>(k)]] = grid.points().Pointer()[k];
            input(renumber[static_cast<size_t>(k)]) = static_cast<int>(k);
        }
    MutableIntArray connections(kept.empty() ? 0 : 3, static_cast<long>(kept.size()), kept.empty() ? 0 : 1);
    for (size_t r = 0; r < kept.size(); ++r)
        for (int k = 0; k < 3; ++k)
            connections.Pointer()[3 * r + k] = renumber[static_cast<size_t>(grid.Corner(kept[r], k))];
    VQTriangularGrid2D result(points, connections);
    // Point numbers survive repeated cuts: with 10, 11, 12, 13 and points 0, 2, 3 kept, the result
    // carries 10, 12, 13. Without explicit numbers it gets the indices 0, 2, 3, which lead back to
    // this grid.
    if (grid.HasPointNumbers()) {
        const IntArray old = grid.PointNumbers();
        MutableIntArray carried(K, 1, 1);
        for (long k = 0; k < K; ++k) carried(k) = old(input(k));
        result.SetPointNumbers(carried);
    } else {
        result.SetPointNumbers(input);
    }
    // The caller gets indices into the input grid, even where the result carries other point
    // numbers.
    numbers = input;
    return result;
}

VQTriangularGrid2D ExtractOnlySpecificPoints(const VQTriangularGrid2D& grid, const IntArray& which,
                                             MutableIntArray& numbers) {
    const long N = grid.NumberOfPoints(), M = grid.NumberOfTriangles();
    const int* wanted = which.Pointer();
    // A list shorter than the point list keeps no triangle, and the test comes first below so that
    // it is not read past its end.
    const bool fits = which.Length() >= N;
    std::vector<char> keep(static_cast<size_t>(M), 0);
    for (long t = 0; t < M; ++t)
        keep[static_cast<size_t>(t)] =
            fits && wanted[grid.Corner(t, 0)] >= 0 && wanted[grid.Corner(t, 1)] >= 0 && wanted[grid.Corner(t, 2)] >= 0;
    return KeepTriangles(grid, keep, numbers);
}

VQTriangularGrid2D RemoveNaNAndInfPoints(const VQTriangularGrid2D& grid, MutableIntArray& numbers) {
    // Goes by the stored flag and does not look at the points when it is false.
    if (!grid.hasNonFinite()) {
        numbers = MutableIntArray();
        return grid;
    }
    const long N = grid.NumberOfPoints();
    MutableIntArray which(N, 1, 1);
    const _Point2D* p = grid.points().Pointer();
    for (long k = 0; k < N; ++k) which(k) = std::isfinite(p[k].x) && std::isfinite(p[k].y) ? 0 : -1;
    return ExtractOnlySpecificPoints(grid, which, numbers);
}

VQTriangularGrid2D Region(const VQTriangularGrid2D& grid, double xmin, double xmax, double ymin, double ymax,
                          MutableIntArray& numbers) {
    const long N = grid.NumberOfPoints();
    MutableIntArray which(N, 1, 1);
    const _Point2D* p = grid.points().Pointer();
    // The limits are inclusive, and a NaN coordinate fails the comparisons and so counts as
    // outside. A triangle with corners at x 0, 1 and 2 goes entirely when xmax is 1.5.
    for (long k = 0; k < N; ++k)
        which(k) = xmin <= p[k].x && p[k].x <= xmax && ymin <= p[k].y && p[k].y <= ymax ? 0 : -1;
    return ExtractOnlySpecificPoints(grid, which, numbers);
}

VQTriangularGrid2D Region(const VQTriangularGrid2D& grid, double xmin, double xmax, double ymin, double ymax) {
    MutableIntArray numbers;
    return Region(grid, xmin, xmax, ymin, ymax, numbers);
}

VQTriangularGrid2D Region(const VQTriangularGrid2D& grid, Box2D box, MutableIntArray& numbers) {
    return Region(grid, box.xmin, box.xmax, box.ymin, box.ymax, numbers);
}

VQTriangularGrid2D Crop(const VQTriangularGrid2D& grid, Box2D box) {
    MutableIntArray numbers;
    return Region(grid, box, numbers);
}

namespace {

// Corner indices stay valid because points keep their order. The constructor works out box and
// flag anew, and the new record means the outline is computed again for the moved points.
template <class Move>
VQTriangularGrid2D Moved(const VQTriangularGrid2D& grid, const Move& move, bool keepNumbers) {
    const long N = grid.NumberOfPoints();
    ArrayOf<_Point2D> points(N);
    for (long k = 0; k < N; ++k) points.Pointer()[k] = move(grid.points().Pointer()[k]);
    VQTriangularGrid2D result(points, grid.connections());
    if (keepNumbers && grid.HasPointNumbers()) result.SetPointNumbers(grid.PointNumbers());
    return result;
}

}  // namespace

VQTriangularGrid2D Transform(const VQTriangularGrid2D& grid, const _Transform2D& T) {
    VQTriangularGrid2D result(TransformArray(grid.points(), T), grid.connections());
    if (grid.HasPointNumbers()) result.SetPointNumbers(grid.PointNumbers());
    return result;
}

VQTriangularGrid2D ScaleAndShift(const VQTriangularGrid2D& grid, _Point2D shift, double scaleX, double scaleY) {
    // Returning the grid itself keeps its serial number and the outline and tables already
    // computed.
    if (shift.x == 0 && shift.y == 0 && scaleX == 1 && scaleY == 1) return grid;
    // Scaling comes before the shift: x = 2 with scale 2 and shift 1 gives 5. A single negative
    // scale mirrors the grid and so reverses the turning direction of its triangles.
    return Moved(grid, [&](_Point2D p) { return _Point2D{p.x * scaleX + shift.x, p.y * scaleY + shift.y}; }, true);
}

// The swap is a mirroring with unchanged corner order, so counterclockwise triangles become
// clockwise and the outline turns with them.
VQTriangularGrid2D Transpose(const VQTriangularGrid2D& grid) {
    return Moved(grid, [](_Point2D p) { return _Point2D{p.y, p.x}; }, false);
}

// Points are compared byte by byte, so identical NaNs are equal while 0.0 and -0.0 differ. Shared
// point arrays skip that pass. Point numbers, box and flag play no part.
bool operator==(const VQTriangularGrid2D& a, const VQTriangularGrid2D& b) {
    if (a.serial() == b.serial()) return true;
    if (a.NumberOfPoints() != b.NumberOfPoints()) return false;
    const _Point2D *pa = a.points().Pointer(), *pb = b.points().Pointer();
    if (pa != pb && a.NumberOfPoints() > 0 &&
        std::memcmp(pa, pb, sizeof(_Point2D) * static_cast<size_t>(a.NumberOfPoints())) != 0)
        return false;
    return a.connections() == b.connections();
}
