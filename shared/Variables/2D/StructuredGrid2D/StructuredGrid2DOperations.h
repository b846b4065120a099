#pragma once
// Grids derived from a structured grid. Each builds the result from arrays
// (a fresh serial, reduced storage forms, a recomputed box and non-finite
// flag) unless it changes nothing, when it answers a copy of its argument.
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2D.h"
#include "shared/Variables/2D/Transform2D/Transform2D.h"

// Rebuilt from the full coordinate arrays (the window carried).
StructuredGrid2D FillXYGridArrays(const StructuredGrid2D& grid);
// Every si-th point along i from i0 and every sj-th along j from j0.
StructuredGrid2D Sparsify(const StructuredGrid2D& grid, long i0, long si, long j0, long sj);
// x' = x scaleX + shift.x and y' = y scaleY + shift.y.
StructuredGrid2D ScaleAndShift(const StructuredGrid2D& grid, _Point2D shift, double scaleX, double scaleY);
// Every point mapped through T (perspective included).
StructuredGrid2D Transform(const StructuredGrid2D& grid, const _Transform2D& T);
// Restricted further by a mask (multiplied with the grid's own).
StructuredGrid2D MaskOut(const StructuredGrid2D& grid, const CharacterArray& mask);
// Point (j, i) of the result lies at (y, x) of point (i, j).
StructuredGrid2D Transpose(const StructuredGrid2D& grid);
// Every point with a non-finite coordinate taken out of the domain.
StructuredGrid2D MaskOutNanAndInfPoints(const StructuredGrid2D& grid);
