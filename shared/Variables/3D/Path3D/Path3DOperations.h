#pragma once
// Operations that build a new path from paths; none changes its input.
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/3D/Path3D/Path3D.h"
#include "shared/Variables/3D/Transform3D/Transform3D.h"

// Drops points while the path moves by less than the tolerance.
Path3D SimplifyPathAllowingMovement(const Path3D& path, double tolerance);
Path3D Flip(const Path3D& path);
// Plane point (x, y) becomes (x, y, v), (x, v, y) or (v, x, y).
Path3D PathInXYPlane(const Path2D& path, double v);
Path3D PathInXZPlane(const Path2D& path, double v);
Path3D PathInYZPlane(const Path2D& path, double v);
Path3D Combine(const Path3D& A, const Path3D& B);
Path3D CombinePaths(const ArrayOf<Path3D>& paths);
Path3D Transform(const Path3D& path, const Transform3D& transform);
Path3D ScaleAndShift(const Path3D& path, _Point3D shift, double sx, double sy, double sz);
// Type 1 keeps (y, z), 2 keeps (x, z), any other (x, y).
Path2D ProjectPath(const Path3D& path, int type);
Path3D RemoveNaNAndInfPoints(const Path3D& path);
// No segment longer than maxLength (the path unchanged, after a message, past 500000 points).
Path3D WithMaximumLength(const Path3D& path, double maxLength);
