#pragma once
// Level curves and profiles of structured meshes. The marching-squares pass
// of the uniform meshes runs in index space (same cell table, saddles cutting
// off (i, j) and (i+1, j+1), a value equal to the level not above it, every
// crossing measured from the lower-index end of its edge), and only then are
// the points carried to the plane along the grid's edges, so cells sharing an
// edge give bit-identical points that the path joins.
//
// Edge type: 0 open curves; positive adds the stretches of the outer rows and
// columns where the value is above the level, negative those where it is not.
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D.h"

Path2D Contour(const StructuredMesh2D& mesh, float level, int edgeType);
// Crossings on the cubic through four samples along the edge's grid line;
// meshes of fewer than 4 points in a direction get the linear contour.
Path2D CubicContour(const StructuredMesh2D& mesh, float level);
// The values along x = c as (y, value) points, and along y = c as (x, value).
Path2D SliceFixedX(const StructuredMesh2D& mesh, double c);
Path2D SliceFixedY(const StructuredMesh2D& mesh, double c);
// code 0: the line x = c; otherwise y = c.
Path2D SliceFixedCoord(const StructuredMesh2D& mesh, float c, int code);
