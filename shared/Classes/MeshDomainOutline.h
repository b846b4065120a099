#pragma once
// Outlines of the set cells of a mask's first layer. Cell (i, j) covers
// [i - 1/2, i + 1/2] x [j - 1/2, j + 1/2] in index space, and the index-space
// point (u, v) is placed at (x0 + dx u, y0 + dy v). Outlines run with the set
// cells on their left: counter-clockwise around set areas, clockwise around
// holes. Where two set cells touch only at a corner, the edges meeting there
// are moved 1e-10 (in index space) towards their own cell, so no two outlines
// share a point and every point starts exactly one edge.
#include <vector>

#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/PointRecords.h"

// The directed edges as a 4 x N array (start x, start y, end x, end y; one
// column per edge): the bottom border, then row by row the left border, the
// edges between neighbours and the right border, then the edges between each
// pair of rows, then the top border. An edge ends exactly where the next edge
// of its outline starts. Empty when no cell is set.
DoubleArray DomainOutlineSegments(const CharacterArray& mask, double x0, double y0, double dx, double dy);
// Empty for a domain without cells; otherwise the segments of Mask(d).
DoubleArray DomainOutlineSegments(const MeshDomain& d, double x0, double y0, double dx, double dy);

// The segments chained into closed loops: each loop lists the start points of
// its edges in order (the last point connects back to the first). Loops come
// in the order of their first edge.
std::vector<std::vector<_Point2D>> DomainOutlineLoops(const DoubleArray& segments);
