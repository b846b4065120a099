#pragma once
// The connectivity and size of a surface: wireframes, boundary edges,
// neighbouring sides, area and enclosed volume.
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Variables/3D/Path3D/Path3D.h"
#include "shared/Variables/3D/Surface3D/VQSurface3D.h"

// Every distinct edge once, as a two-point loop (lower index first).
Path3D Wireframe(const VQSurface3D& s);
FloatArray WireFrameSegments(const VQSurface3D& s);
// The sides that no other side of the same edge pairs with, chained in their triangles' direction.
Path3D SurfaceEdge(const VQSurface3D& s);
// 3 x T: for side k of triangle t the number 3t' + k' of the matching side, or −1.
IntArray NextTriangleInformation(const VQSurface3D& s);
double Area(const VQSurface3D& s);
// Never negative; the enclosed volume for a closed surface.
double Volume(const VQSurface3D& s);
