#pragma once
// Cutting a surface down to the part inside a closed box. Triangles inside
// pass unchanged, triangles beyond one face are dropped, the rest are
// clipped against the six face planes in turn; cut points are shared by the
// triangles on both sides of their edge and get interpolated normals. The
// result also tells where each output point came from, so any per-point
// quantity can be carried through the crop.
#include <cstdint>

#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Classes/Box2D.h"
#include "shared/Variables/3D/Surface3D/VQSurface3D.h"

// One cut point on the edge between two earlier points (input points below
// N, cut points from N on), at `fraction` from `lower` to `upper`.
struct CropSurfacePointInfo {
    int32_t lower;
    int32_t upper;
    float fraction;
    int32_t index;
    _Point3D point;
};

struct VQSurfaceCrop_Struct {
    IntArray cutEdges;      // 2 x R: lower and upper of every cut point
    FloatArray cutFractions;  // R
    IntArray keptOrigin;    // K: the input point of output point j
    IntArray newOrigin;     // U: the cut point of output point K + j
    VQSurface3D surface;
};

// A surface holding non-finite points is refused (reported, empty result).
VQSurfaceCrop_Struct CropSurfaceStructure(VQSurface3D surface, Box3D box);
