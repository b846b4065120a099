#pragma once
// A triangle of three float corners. The first side runs from corner 1 to
// corner 2, the second from corner 2 to corner 3, the third back to corner 1.
#include "shared/Classes/PointRecords.h"

struct _Triangle3D {
    _Point3D corner1, corner2, corner3;
};

// Longest side / shortest side; 100000 when the shortest side has length 0.
float AspectRatio(const _Triangle3D& triangle);
// (1 − t)·start + t·end of a side; t outside [0, 1] extrapolates along it.
_Point3D PointOnFirstSide(const _Triangle3D& triangle, float t);
_Point3D PointOnSecondSide(const _Triangle3D& triangle, float t);
_Point3D PointOnThirdSide(const _Triangle3D& triangle, float t);
