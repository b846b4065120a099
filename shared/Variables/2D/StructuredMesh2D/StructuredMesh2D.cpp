/*
 * Builds single-precision meshes over structured grids and derives new ones by masking, cutting,
 * thinning, moving or transposing. Both filling constructors first check the array sizes against
 * the grid; one then scans the values for range and flag, the other takes the range from its
 * caller. The mesh operations never edit their argument: they return it as it is, return an empty
 * mesh, or end in the scanning constructor, so range and flag follow the new domain. The two crops
 * share one path, from a mark array over the points to a smaller grid and the matching block of
 * values.
 */
#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D.h"

#include <cmath>
#include <limits>

#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"
#include "shared/Arrays/FloatArray/FloatArrayFunctions.h"
#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DCrop.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOperations.h"

namespace {

// The comparison is negated because NaN fails every comparison; writing fabs(v) > max would let
// NaN through as usable.
bool Unusable(float v) { return !(std::fabs(v) <= std::numeric_limits<float>::max()); }

VQBoundingRange FoundPair(float lo, float hi) {
    return VQBoundingRange{static_cast<double>(lo), static_cast<double>(hi), false, true};
}

// Sizes are compared first so that one index k is valid in both arrays. A NaN makes arrays differ,
// even an array from itself, while 0 and -0 count as equal.
bool SameArray(const FloatArray& a, const FloatArray& b) {
    if (a.m() != b.m() || a.n() != b.n() || a.o() != b.o()) return false;
    const long L = a.Length();
    for (long k = 0; k < L; ++k)
        if (!(a(k) == b(k))) return false;
    return true;
}

}  // namespace

StructuredMesh2D::StructuredMesh2D() : valueRange_(VQBoundingRangeCreateEmpty()) {}

// A third extent below 2 passes. On false the message is already posted, and the caller has to
// return before storing anything.
bool StructuredMesh2D::Matches(const StructuredGrid2D& grid, const FloatArray& values, const char* message) {
    if (grid.m() == values.m() && grid.n() == values.n() && values.o() < 2) return true;
    VQPutErrorMessage(message);
    return false;
}

StructuredMesh2D::StructuredMesh2D(const StructuredGrid2D& grid, const FloatArray& values) : StructuredMesh2D() {
    // The delegated default constructor has already built a complete empty mesh, so returning here
    // leaves a valid object.
    if (!Matches(grid, values, "StructuredMesh2D(grid,array): grid and array don't match.")) return;
    grid_ = grid;
    values_ = values;
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    const long L = values.Length();
    const char* mask = grid.HasDomain() ? grid.mask().Pointer() : nullptr;
    const float* v = values.Pointer();
    // NaN marks the mesh as well as infinities do (the array range flags only
    // the latter), and so does a finite value at a point outside the domain.
    for (long k = 0; k < L; ++k) {
        if (Unusable(v[k]) || (mask && !mask[k])) {
            nonFiniteValues_ = true;
            continue;
        }
        // Two separate tests, not an else: the first usable value must replace both infinities.
        // Values 3, NaN, 5 without a mask give the range (3, 5) and set the flag.
        if (v[k] < lo) lo = v[k];
        if (v[k] > hi) hi = v[k];
    }
    valueRange_ = FoundPair(lo, hi);
}

StructuredMesh2D::StructuredMesh2D(const StructuredGrid2D& grid, const FloatArray& values, VQBoundingRange range,
                                   int flagCode)
    : StructuredMesh2D() {
    if (!Matches(grid, values, "StructuredMesh2D(grid,array): grid and array don't match (1).")) return;
    grid_ = grid;
    values_ = values;
    valueRange_ = range;
    if (flagCode == 1) {
        nonFiniteValues_ = true;
    } else if (flagCode == -1) {
        const long L = values.Length();
        const char* mask = grid.HasDomain() ? grid.mask().Pointer() : nullptr;
        const float* v = values.Pointer();
        // Stops at the first hit. Unlike the scanning constructor, this ignores whatever lies at
        // masked points, so the same data can carry a different flag depending on the constructor
        // used.
        for (long k = 0; k < L && !nonFiniteValues_; ++k)
            nonFiniteValues_ = Unusable(v[k]) && (!mask || mask[k]);
    }
}

bool operator==(const StructuredMesh2D& a, const StructuredMesh2D& b) {
    return a.grid() == b.grid() && SameArray(a.values(), b.values());
}

// The new grid must keep m and n, or the constructor rejects the pair and the result is empty.
// ScaleAndShift and Transform depend on the same rule.
StructuredMesh2D FillXYGridArrays(const StructuredMesh2D& mesh) {
    return StructuredMesh2D(FillXYGridArrays(mesh.grid()), mesh.values());
}

StructuredMesh2D Sparsify(const StructuredMesh2D& mesh, int startX, int strideX, int startY, int strideY) {
    if (mesh.IsEmpty()) return StructuredMesh2D();
    // Grid and values take the same starts and strides, which keeps each value with its point.
    return StructuredMesh2D(Sparsify(mesh.grid(), startX, strideX, startY, strideY),
                            Sparsify(mesh.values(), startX, strideX, startY, strideY));
}

StructuredMesh2D ScaleAndShift(const StructuredMesh2D& mesh, _Point2D shift, double scaleX, double scaleY) {
    return StructuredMesh2D(ScaleAndShift(mesh.grid(), shift, scaleX, scaleY), mesh.values());
}

StructuredMesh2D Transform(const StructuredMesh2D& mesh, const _Transform2D& T) {
    return StructuredMesh2D(Transform(mesh.grid(), T), mesh.values());
}

namespace {

// The tests are strict, so boxes that merely touch are not disjoint and points on the shared line
// can still be kept.
bool Disjoint(const Box2D& box, const Box2D& g) {
    return box.xmax < g.xmin || box.xmin > g.xmax || box.ymax < g.ymin || box.ymin > g.ymax;
}

// The mesh on the grid cut to the marked points, values cut alike.
StructuredMesh2D CropToMark(const StructuredMesh2D& mesh, const CharacterArray& mark) {
    if (mark.IsEmpty()) return StructuredMesh2D();
    long i0 = 0, j0 = 0;
    const StructuredGrid2D grid = CropToMark(mesh.grid(), mark, &i0, &j0);
    // Must come before Region: with an extent of zero the upper index would fall below i0.
    if (grid.IsEmpty()) return StructuredMesh2D();
    // Region bounds are inclusive, hence the -1: i0 = 3 and 5 grid points take indices 3 to 7.
    return StructuredMesh2D(grid, Region(mesh.values(), i0, i0 + grid.m() - 1, j0, j0 + grid.n() - 1));
}

}  // namespace

StructuredMesh2D Crop(const StructuredMesh2D& mesh, Box2D box) {
    if (mesh.IsEmpty()) return StructuredMesh2D();
    const Box2D& g = mesh.grid().bbox();
    if (Disjoint(box, g)) return StructuredMesh2D();
    if (box.xmin <= g.xmin && box.xmax >= g.xmax && box.ymin <= g.ymin && box.ymax >= g.ymax) return mesh;
    return CropToMark(mesh, FindPortionInsideBox(mesh.grid(), box));
}

StructuredMesh2D CropOutside(const StructuredMesh2D& mesh, Box2D box) {
    if (mesh.IsEmpty()) return StructuredMesh2D();
    const Box2D& g = mesh.grid().bbox();
    if (box.xmin < g.xmin && box.xmax > g.xmax && box.ymin < g.ymin && box.ymax > g.ymax) return mesh;
    if (Disjoint(box, g)) return StructuredMesh2D();
    return CropToMark(mesh, FindRoughPortionInsideBox(mesh.grid(), box));
}

StructuredMesh2D MaskOutNanAndInfPoints(const StructuredMesh2D& mesh) {
    // The test is about coordinates; a mesh with NaN values on a finite grid comes back unchanged.
    if (!mesh.grid().nonFinite()) return mesh;
    return StructuredMesh2D(MaskOutNanAndInfPoints(mesh.grid()), mesh.values());
}

// The comparison is made in double, so v = 0.5 can match but v = 0.1 cannot, since no float widens
// to exactly that double. NaN matches nothing.
StructuredMesh2D RemoveValue(const StructuredMesh2D& mesh, double v) {
    if (mesh.IsEmpty()) return mesh;
    const StructuredGrid2D& grid = mesh.grid();
    const long m = mesh.m(), n = mesh.n();
    // The existing mask is copied because other grids may share its array.
    MutableCharacterArray mask = grid.HasDomain() ? grid.mask().Copy() : MutableCharacterArray(m, n, 1);
    if (!grid.HasDomain()) mask.Fill(1);
    const float* values = mesh.values().Pointer();
    bool cleared = false;
    for (long k = 0; k < m * n; ++k)
        if (static_cast<double>(values[k]) == v) {
            mask(k) = 0;
            cleared = true;
        }
    if (!cleared) return mesh;
    // The values stay in place, but the rescan skips masked points: removing -99 from -99, 1, 2
    // changes the range from (-99, 2) to (1, 2) and sets the flag.
    return StructuredMesh2D(StructuredGrid2D(grid.X(), grid.Y(), mask), mesh.values());
}

StructuredGrid2D RegionOfIndices(const StructuredGrid2D& grid, int i0, int si, int i1, int j0, int sj, int j1) {
    // An X stored as a column is cut by i alone, and a Y stored as a row by j alone, so the
    // compact storage survives.
    const FloatArray X = grid.XIsColumn() ? RegionOfIndices(grid.X(), i0, si, i1)
                                          : RegionOfIndices(grid.X(), i0, si, i1, j0, sj, j1);
    const FloatArray Y = grid.YIsRow() ? RegionOfIndices(grid.Y(), j0, sj, j1)
                                       : RegionOfIndices(grid.Y(), i0, si, i1, j0, sj, j1);
    StructuredGrid2D result = grid.HasDomain()
                                  ? StructuredGrid2D(X, Y, RegionOfIndices(grid.mask(), i0, si, i1, j0, sj, j1))
                                  : StructuredGrid2D(X, Y);
    // Strides compose, so indices still refer to the grid first cut from: iMin 2, stride 3, i0 = 4
    // and si = 2 give start 14 and stride 6.
    result.SetStrides(grid.iMin() + grid.iStride() * i0, grid.jMin() + grid.jStride() * j0, grid.iStride() * si,
                      grid.jStride() * sj, grid.offsetStride());
    return result;
}

StructuredMesh2D Transpose(const StructuredMesh2D& mesh) {
    if (mesh.IsEmpty()) return StructuredMesh2D();
    return StructuredMesh2D(Transpose(mesh.grid()), Transpose(mesh.values()));
}
