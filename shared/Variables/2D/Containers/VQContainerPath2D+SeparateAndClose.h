#pragma once
// Cutting a drawn curve at a level line and closing every piece along that
// line: the outlines of fills from a curve to a value. The X form cuts at
// the horizontal line y = level, the Y form at the vertical line x = level.
//
// whichType (X form / Y form):
//   1 / 11  only the open loops are cut and closed, on both sides; the
//           closed loops are appended unchanged;
//   2 / 12  only the pieces above (right of) the line, from all loops;
//   3 / 13  only the pieces below (left of) the line, from all loops;
//   other   the pieces on both sides, from all loops.
// Every new loop runs from the line along its piece and back to the line,
// so it is closed and its closing edge lies on the line. The result lists
// the upper (right) pieces, then the lower (left) ones, then the kept
// closed loops. When there is nothing to cut, the path itself is answered.
// Pieces of fewer than two distinct points enclose nothing and are left out.
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

VQContainerPath2D::Ptr VQContainerPath2DSeparateAndCloseX(const VQContainerPath2D::Ptr& path, double level,
                                                          int whichType);
VQContainerPath2D::Ptr VQContainerPath2DSeparateAndCloseY(const VQContainerPath2D::Ptr& path, double level,
                                                          int whichType);
