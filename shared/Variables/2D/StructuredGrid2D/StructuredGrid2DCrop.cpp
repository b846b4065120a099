/*
 * Cuts a grid down to the part that meets a box, in two steps: a byte mark tells which points
 * stay, and CropToMark takes the smallest index rectangle around them. Crop marks the points
 * inside the box themselves, while RoughCropOutside also keeps points whose neighbours reach it.
 * Marks start from the grid's own mask and are only ever cleared, so a point outside the domain
 * never comes back.
 */
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DCrop.h"

#include <vector>

#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"
#include "shared/Arrays/FloatArray/FloatArrayFunctions.h"

namespace {

struct FloatBox {
    float xmin, xmax, ymin, ymax;
};

// Brings the bounds to the precision of the stored coordinates they are compared with.
FloatBox Rounded(const Box2D& b) {
    return {static_cast<float>(b.xmin), static_cast<float>(b.xmax), static_cast<float>(b.ymin),
            static_cast<float>(b.ymax)};
}

// The grid's box strictly inside the rounded bounds.
bool StrictlyInside(const Box2D& bb, const FloatBox& f) {
    return bb.xmin > f.xmin && f.xmax > bb.xmax && bb.ymin > f.ymin && f.ymax > bb.ymax;
}

bool Contains(const Box2D& box, const Box2D& bb) {
    return box.xmin <= bb.xmin && box.xmax >= bb.xmax && box.ymin <= bb.ymin && box.ymax >= bb.ymax;
}

MutableCharacterArray StartingMark(const StructuredGrid2D& g) {
    // The mask is copied because the caller clears entries, and the original array is shared with
    // other grids.
    if (g.HasDomain()) return g.mask().Copy();
    MutableCharacterArray mark(g.m(), g.n(), 1);
    mark.Fill(1);
    return mark;
}

// Per-index flags of a coordinate vector: some of V(k-1), V(k), V(k+1) in [lo, hi].
std::vector<char> NearFlags(const FloatArray& V, float lo, float hi) {
    const long L = V.Length();
    std::vector<char> in(static_cast<size_t>(L)), near(static_cast<size_t>(L));
    for (long k = 0; k < L; ++k) in[static_cast<size_t>(k)] = lo <= V(k) && V(k) <= hi;
    for (long k = 0; k < L; ++k)
        near[static_cast<size_t>(k)] = in[static_cast<size_t>(k)] || (k > 0 && in[static_cast<size_t>(k - 1)]) ||
                                       (k + 1 < L && in[static_cast<size_t>(k + 1)]);
    return near;
}

// The neighbourhood test of one point: some taking-part neighbour is not
// beyond each of the four bounds (NaN is beyond none).
bool NeighbourhoodReaches(const StructuredGrid2D& g, long i, long j, const FloatBox& f) {
    const long m = g.m(), n = g.n();
    const bool border = i == 0 || i == m - 1 || j == 0 || j == n - 1;
    const char* own = g.HasDomain() ? g.mask().Pointer() : nullptr;
    bool left = false, right = false, low = false, high = false, any = false;
    for (long q = j - 1; q <= j + 1; ++q)
        for (long p = i - 1; p <= i + 1; ++p) {
            if (p < 0 || q < 0 || p >= m || q >= n) continue;
            // An inner point is judged by its neighbours alone; a border point is not surrounded
            // by them and counts itself as well.
            if (p == i && q == j && !border) continue;
            if (own && !own[p + q * m]) continue;
            any = true;
            const float x = g.x(p, q), y = g.y(p, q);
            left = left || !(x < f.xmin);
            right = right || !(x > f.xmax);
            low = low || !(y < f.ymin);
            high = high || !(y > f.ymax);
        }
    return any && left && right && low && high;
}

}  // namespace

StructuredGrid2D CropToMark(const StructuredGrid2D& g, const CharacterArray& mark, long* iFirst, long* jFirst) {
    const long m = g.m(), n = g.n();
    long imin = m, imax = -1, jmin = n, jmax = -1, count = 0;
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i)
            if (mark(i + j * m)) {
                imin = std::min(imin, i);
                imax = std::max(imax, i);
                jmin = std::min(jmin, j);
                jmax = std::max(jmax, j);
                ++count;
            }
    // Written even when no point is marked, in which case the values are m and n. Either pointer
    // may be null.
    if (iFirst) *iFirst = imin;
    if (jFirst) *jFirst = jmin;
    if (count == 0) return StructuredGrid2D(FloatArray(), FloatArray());
    // A column has no extent along j, so it is cut along i only and stays in reduced form.
    const FloatArray X = g.XIsColumn() ? Region(g.X(), imin, imax, 0, 0) : Region(g.X(), imin, imax, jmin, jmax);
    const FloatArray Y = g.YIsRow() ? Region(g.Y(), 0, 0, jmin, jmax) : Region(g.Y(), imin, imax, jmin, jmax);
    // A mask is needed only if the rectangle has unmarked points: i from 2 to 4 and j from 1 to 2
    // hold 6 points, so a count of 6 needs none and a count of 5 does.
    StructuredGrid2D result = count == (imax - imin + 1) * (jmax - jmin + 1)
                                  ? StructuredGrid2D(X, Y)
                                  : StructuredGrid2D(X, Y, Region(mark, imin, imax, jmin, jmax));
    // The constructor reset the window, so it is set afterwards, in terms of the grid that g was
    // cut from: iMin = 10, iStride = 2 and imin = 3 give 16.
    result.SetStrides(g.iMin() + imin * g.iStride(), g.jMin() + jmin * g.jStride(), g.iStride(), g.jStride(),
                      g.offsetStride());
    return result;
}


CharacterArray FindPortionInsideBox(const StructuredGrid2D& grid, Box2D box) {
    const FloatBox f = Rounded(box);
    // An empty array means that there is nothing to cut away or no grid; a box that misses all
    // points gives a mark full of zeros instead.
    if (StrictlyInside(grid.bbox(), f) || grid.IsEmpty()) return CharacterArray();
    MutableCharacterArray mark = StartingMark(grid);
    const long m = grid.m(), n = grid.n();
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i) {
            const float x = grid.x(i, j), y = grid.y(i, j);
            // Written as tests for being outside, which a NaN coordinate fails, so such a point
            // keeps its mark.
            if (f.xmin > x || x > f.xmax || f.ymin > y || y > f.ymax) mark(i + j * m) = 0;
        }
    return mark;
}

CharacterArray FindRoughPortionInsideBox(const StructuredGrid2D& grid, Box2D box) {
    const FloatBox f = Rounded(box);
    if (StrictlyInside(grid.bbox(), f)) return CharacterArray();
    const long m = grid.m(), n = grid.n();
    if (m < 3 || n < 3) return CharacterArray();
    MutableCharacterArray mark = StartingMark(grid);
    if (grid.XIsColumn() && grid.YIsRow()) {
        const std::vector<char> nearI = NearFlags(grid.X(), f.xmin, f.xmax);
        const std::vector<char> nearJ = NearFlags(grid.Y(), f.ymin, f.ymax);
        for (long j = 0; j < n; ++j)
            for (long i = 0; i < m; ++i)
                if (!nearI[static_cast<size_t>(i)] || !nearJ[static_cast<size_t>(j)]) mark(i + j * m) = 0;
        return mark;
    }
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i)
            if (mark(i + j * m) && !NeighbourhoodReaches(grid, i, j, f)) mark(i + j * m) = 0;
    return mark;
}

StructuredGrid2D Crop(const StructuredGrid2D& grid, Box2D box) {
    // When nothing is cut, the result is a copy with the same serial and window.
    if (Contains(box, grid.bbox())) return grid;
    const CharacterArray mark = FindPortionInsideBox(grid, box);
    if (mark.IsEmpty()) return StructuredGrid2D();
    return CropToMark(grid, mark);
}

StructuredGrid2D RoughCropOutside(const StructuredGrid2D& grid, Box2D box) {
    if (Contains(box, grid.bbox())) return grid;
    const CharacterArray mark = FindRoughPortionInsideBox(grid, box);
    if (mark.IsEmpty()) return StructuredGrid2D();
    const StructuredGrid2D cropped = CropToMark(grid, mark);
    // CropToMark gives an empty result a serial of its own; the default grid returned instead has
    // serial 0.
    return cropped.IsEmpty() ? StructuredGrid2D() : cropped;
}
