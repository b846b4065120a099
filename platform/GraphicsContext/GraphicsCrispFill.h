#pragma once
// Crisp fills of many small polygons into bitmaps (inside the module only).
//
// A crisp (not antialiased) fill of hundreds of small shapes in one path,
// as the heads of many arrows, spends most of its time in cairo's general
// machinery around its scan converter: the path turned into a polygon, the
// edges sorted into lists, every span handed to the compositor one by one.
// Where nothing but the scan converter decides the pixels (a plain opaque
// colour drawn over, straight edges, the shapes inside the bitmap and away
// from every clip's edge) the same pixels are worked out here from the
// same fixed-point edges by the same rule: a pixel row takes each edge's
// crossing at the row's sample height, rounded as cairo rounds it, and
// fills between the crossings where the winding is not zero, gaps of one
// pixel between two runs included.
#include <cairo.h>

#include <cstddef>

#include "platform/GraphicsContext/GraphicsStrokeBands.h"

namespace platform::crispfill {

// Fills and clears the current path of `cr` as cairo_fill would when that
// is known to come out pixel for pixel the same and pays; returns false
// (the path left as it was) otherwise. `segmentsAdded` is what the caller
// counted into the path, so that small paths are not looked at; `clips` the
// rectangles the context clipped with.
bool fillCrispPolygons(cairo_t* cr, size_t segmentsAdded, const strokebands::KnownClips& clips);

}  // namespace platform::crispfill
