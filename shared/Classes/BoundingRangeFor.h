#pragma once
// The bounding box of a list of points; points with a non-finite coordinate
// are skipped, and a list without a finite point gives "not found".
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox3D.h"

VQBoundingBox2D BoundingRangeFor(const ArrayOf<_Point2D>& points);
VQBoundingBox3D BoundingRangeFor(const ArrayOf<_Point3D>& points);
VQBoundingBox3D BoundingRangeFor(const ArrayOf<_DoublePoint3D>& points);
