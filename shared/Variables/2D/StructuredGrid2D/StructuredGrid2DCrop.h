#pragma once
// Cutting a structured grid down to a box. The marks are m x n bytes in the
// layout of the mask (1 keeps a point); an empty mark means the grid lies
// strictly inside the box or (rough mark) is too small to be marked. The
// crops keep the smallest index rectangle that holds every marked point,
// with the rectangle's unmarked points outside the new domain.
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2D.h"

// The points in use that lie inside the box (bounds included).
CharacterArray FindPortionInsideBox(const StructuredGrid2D& grid, Box2D box);
// The grid cut to the points inside the box; the grid itself when the box holds its bounding box.
StructuredGrid2D Crop(const StructuredGrid2D& grid, Box2D box);
// The points whose index neighbourhood reaches the box: the cells a box cuts keep their corners.
CharacterArray FindRoughPortionInsideBox(const StructuredGrid2D& grid, Box2D box);
StructuredGrid2D RoughCropOutside(const StructuredGrid2D& grid, Box2D box);
// The grid cut to the smallest index rectangle holding the mark's nonzero
// entries (masked where the rectangle holds unmarked points); the corner of
// that rectangle goes to iFirst, jFirst when given. No marks: the empty grid.
StructuredGrid2D CropToMark(const StructuredGrid2D& grid, const CharacterArray& mark, long* iFirst = nullptr,
                            long* jFirst = nullptr);
