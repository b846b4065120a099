#pragma once
// Functions that make new surfaces from surfaces and a few numbers; none
// changes its argument.
#include "shared/Classes/Box2D.h"
#include "shared/Variables/3D/Surface3D/VQSurface3D.h"
#include "shared/Variables/3D/Transform3D/Transform3D.h"

// Closed, outward-oriented; divisions brought into 3..500 (empty for <= 0).
VQSurface3D CreateSphere(_Point3D centre, float radius, int divisions);
VQSurface3D CreateSphere(_DoublePoint3D centre, double radius, int divisions);
VQSurface3D Combine(const VQSurface3D& a, const VQSurface3D& b);
VQSurface3D PortionOfTriangles(const VQSurface3D& s, const IntArray& triangleIndices);
VQSurface3D RemoveNonFinitePoints(const VQSurface3D& s);
// Only the normals with a non-finite component are computed afresh; a
// surface without one normal per point gets all of them computed.
VQSurface3D RecomputeNonFiniteNormals(const VQSurface3D& s);
VQSurface3D FlipTriangles(const VQSurface3D& s);
VQSurface3D Transform(const VQSurface3D& s, const Transform3D& transform);
VQSurface3D ScaleAndShift(const VQSurface3D& s, _Point3D shift, double sx, double sy, double sz);
// A copy when the box holds the bounding box; else the cut part.
VQSurface3D Crop(const VQSurface3D& s, const Box3D& box);
