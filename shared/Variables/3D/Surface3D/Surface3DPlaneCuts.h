#pragma once
// Where a plane cuts a surface: one segment per triangle cut, oriented with
// the surface, joined into loops by the paths' segment forms.
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/3D/Path3D/Path3D.h"
#include "shared/Variables/3D/Surface3D/VQSurface3D.h"

// The plane through the point with that normal; empty for a zero normal.
Path3D PlaneIntersection(const VQSurface3D& s, _Point3D point, _Vector3D normal);
// x = value (axis 1), y = value (axis 2) or z = value (any other axis), in
// the two remaining coordinates.
Path2D CoordinatePlaneIntersection(const VQSurface3D& s, int axis, double value);
