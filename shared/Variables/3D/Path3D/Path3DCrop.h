#pragma once
// Cutting space segments and paths to an axis-aligned closed box.
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"

// 1 both ends inside, 2 nothing stays, 3 leaves the box, 4 enters it, 5 passes through.
int CalculateTypeOfSegment(_Point3D a, _Point3D b, float xmin, float xmax, float ymin, float ymax, float zmin,
                           float zmax);
// Where the segment from a first crosses a face; t is its parameter from a
// (2, with a message and the answer a, when no face is crossed).
_Point3D SegmentBoxIntersection(_Point3D a, _Point3D b, const Box3D& box, double& t);
// The six-row segments cut to the box; a 6 x 0 array when none is left.
FloatArray CropLineSegments(const FloatArray& segments, const Box3D& box);
