#pragma once
// Contour lines of scalar fields on uniform grids at one level.
//
// Contours are directed: the side above the level lies on the right of every
// segment (x to the right, y upward); a value equal to the level, or NaN,
// counts as not above. Each cell contributes the segments of its corner flag
// (bit 0 LL, bit 1 LR, bit 2 UR, bit 3 UL above the level); the saddles cut
// off LL and UR and connect LR-UL. Every crossing is computed from the
// lower-index end of its edge, so neighbouring cells and the boundary pieces
// get bit-identical points and the path can join them by equality.
//
// Edge type: 0 lines only; negative adds the boundary where the field is not
// above the level (closing counterclockwise loops round the low regions);
// positive adds the boundary above it (clockwise loops round the high ones).
#include <cstdint>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "shared/Variables/2D/Mesh2DGrid/VQMesh2DGrid.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

class Mesh2D;
class Mesh2DBand;

// Segments that a cell of each flag produces.
extern const int SegmentCountForFlag[16];

// In the mesh's coordinates, cropped to (at least) the grid's extent.
// A float mesh is contoured in single precision with the level rounded.
Path2D Contour(const Mesh2D& mesh, double level, int edgeType);
Path2D Contour(const Mesh2D& mesh, double level, int edgeType, VQProgressCPP& progress);
// An empty mask means every node is inside.
Path2D ContourDouble(const DoubleArray& values, const VQMesh2DGrid& grid, const CharacterArray& mask, double level,
                     int edgeType);
Path2D ContourFloat(const FloatArray& values, const VQMesh2DGrid& grid, const CharacterArray& mask, float level,
                    int edgeType);

// The band's contour without expanding it: the segments of the whole-mesh
// contour with its domain as mask. The edge type is not used (a band has no
// boundary pieces); segments with non-finite coordinates are kept.
Path2D Contour(const Mesh2DBand& band, double level, int edgeType);

// Crossings on the cubic through four samples along the edge's grid line
// (found by Newton's method); meshes under 4 x 4 get the linear contour.
// Never adds boundary pieces on a 4 x 4 or larger mesh.
Path2D CubicContour(const Mesh2D& mesh, double level, int edgeType);
Path2D CubicContour(const Mesh2D& mesh, double level, int edgeType, VQProgressCPP& progress);

// Boundary pieces in index coordinates (x = i, y = j), 4 x K segment form,
// an empty array when there are none. The mask variants add the interior
// edges between inside and outside cells; a cell is inside when its four
// corner entries are non-zero.
DoubleArray ComputeEdgePointsDouble(const DoubleArray& values, const CharacterArray& mask, double level, int edgeType);
DoubleArray ComputeEdgePointsFloat(const FloatArray& values, const CharacterArray& mask, float level, int edgeType);
DoubleArray ComputationNoMaskNegativeEdgeDouble(const DoubleArray& values, double level);
DoubleArray ComputationNoMaskPositiveEdgeDouble(const DoubleArray& values, double level);
DoubleArray ComputationMaskNegativeEdgeDouble(const DoubleArray& values, const CharacterArray& mask, double level);
DoubleArray ComputationMaskPositiveEdgeDouble(const DoubleArray& values, const CharacterArray& mask, double level);
DoubleArray ComputationNoMaskNegativeEdgeFloat(const FloatArray& values, float level);
DoubleArray ComputationNoMaskPositiveEdgeFloat(const FloatArray& values, float level);
DoubleArray ComputationMaskNegativeEdgeFloat(const FloatArray& values, const CharacterArray& mask, float level);
DoubleArray ComputationMaskPositiveEdgeFloat(const FloatArray& values, const CharacterArray& mask, float level);
