#pragma once
// Closing a cut path: its pieces, which begin and end on the edges of its
// cropping box, are joined into closed loops by walking along the box's
// outline from the end of one piece to the start of the next and adding the
// corners passed on the way.
#include "shared/Variables/2D/Path2D/Path2D.h"

// clockWise 0 walks the outline counter-clockwise (y up), otherwise
// clockwise. A path that is closed already, or whose open loops do not all
// end on its cropping box, comes back unchanged.
Path2D Close(const Path2D& path, int clockWise);
