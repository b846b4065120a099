#pragma once
// Gaps cut into a path for labels: along every piece long enough, a gap of
// a given length around evenly spaced centres, with each centre and the
// unit normal of the chord across its gap (where the label goes and which
// way it faces). The contour labels of the scalar field are written into
// these gaps.
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/VectorCollection2D/VectorCollection2D.h"

struct SplitReturnStructure {
    Path2D path;
    VectorCollection2D labels;
};

// Pieces shorter than `minLength`, than half the `spacing` or than the gap
// are copied unchanged and get no label; a gap longer than the spacing
// leaves the whole path unchanged. All lengths in drawing units.
SplitReturnStructure SplitPathMB(const Path2D& path, double minLength, double spacing, double gap);
