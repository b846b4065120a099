#pragma once
// The outlines of a mesh domain's cells as a plane path: the loops run
// counter-clockwise around set areas and clockwise around holes, and the
// index-space point (u, v) is placed at (x0 + dx u, y0 + dy v).
#include "shared/Arrays/CharacterArray/CharacterArray.h"
#include "shared/Classes/MeshDomain.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

// The outlines of the non-zero cells of the mask's first layer; the empty
// path when no cell is set.
Path2D DomainPath(const CharacterArray& mask, double x0, double y0, double dx, double dy);
// The empty path for a domain without intervals, else the path of its mask.
Path2D DomainPath(const MeshDomain& domain, double x0, double y0, double dx, double dy);
