#pragma once
// A scalar field on a structured grid: one single-precision value for every
// point (i, j), stored m x n with i fastest, together with whether some value
// cannot be used (non-finite, or finite at a point outside the domain) and
// the smallest and largest usable value.
//
// A value type: copies share the grid's and the values' arrays, nothing
// writes a shared array, and every operation returns a new mesh. Operations
// that build a new grid or new values recompute the range and the flag.
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2D.h"
#include "shared/Variables/2D/Transform2D/Transform2D.h"

class StructuredMesh2D {
public:
    // Empty grid and values, range (0, 0) empty.
    StructuredMesh2D();
    // Range and flag computed; a size mismatch leaves the empty mesh after a message.
    StructuredMesh2D(const StructuredGrid2D& grid, const FloatArray& values);
    // The range used as given. flagCode -1 computes the flag from the points
    // in use, 1 sets it, anything else clears it.
    StructuredMesh2D(const StructuredGrid2D& grid, const FloatArray& values, VQBoundingRange range, int flagCode);

    StructuredGrid2D Grid() const { return grid_; }
    const StructuredGrid2D& grid() const { return grid_; }
    const FloatArray& values() const { return values_; }
    bool nonFiniteValues() const { return nonFiniteValues_; }
    // With no usable value the pair is (+inf, -inf), marked found.
    const VQBoundingRange& valueRange() const { return valueRange_; }
    long m() const { return grid_.m(); }
    long n() const { return grid_.n(); }
    bool IsEmpty() const { return grid_.IsEmpty(); }

private:
    bool Matches(const StructuredGrid2D& grid, const FloatArray& values, const char* message);

    StructuredGrid2D grid_;
    FloatArray values_;
    bool nonFiniteValues_ = false;
    VQBoundingRange valueRange_;
};

// Equal grids and equal values; range and flag are not compared.
bool operator==(const StructuredMesh2D& a, const StructuredMesh2D& b);

StructuredMesh2D FillXYGridArrays(const StructuredMesh2D& mesh);
StructuredMesh2D Sparsify(const StructuredMesh2D& mesh, int startX, int strideX, int startY, int strideY);
StructuredMesh2D ScaleAndShift(const StructuredMesh2D& mesh, _Point2D shift, double scaleX, double scaleY);
StructuredMesh2D Transform(const StructuredMesh2D& mesh, const _Transform2D& T);
// The points inside the box (bounds included); the mesh itself when the box holds the grid's box.
StructuredMesh2D Crop(const StructuredMesh2D& mesh, Box2D box);
// The points needed to cover the box, reaching one point outside it; the
// mesh itself only when the box holds the grid's box strictly.
StructuredMesh2D CropOutside(const StructuredMesh2D& mesh, Box2D box);
// Points with a non-finite coordinate outside the domain; a copy when the grid has none.
StructuredMesh2D MaskOutNanAndInfPoints(const StructuredMesh2D& mesh);
// Points whose value equals v exactly outside the domain (new grid serial,
// strides reset); a copy when none matches.
StructuredMesh2D RemoveValue(const StructuredMesh2D& mesh, double v);
// Points i0, i0+si, .. <= i1 by j0, j0+sj, .. <= j1 of the grid.
StructuredGrid2D RegionOfIndices(const StructuredGrid2D& grid, int i0, int si, int i1, int j0, int sj, int j1);
StructuredMesh2D Transpose(const StructuredMesh2D& mesh);
