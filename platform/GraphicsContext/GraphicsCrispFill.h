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
#include <cstdint>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFixedDevice.h"
#include "platform/GraphicsContext/GraphicsStrokeBands.h"

namespace platform::crispfill {

// Whether the state of `cr` lets fillCrispLoopSets draw at all (crisp
// edges, a plain opaque colour drawn over, straight into a bitmap, clips
// known as rectangles).
bool crispLoopsAllowed(cairo_t* cr, const strokebands::KnownClips& clips);

using LoopSet = GraphicsContext::LoopSet;

// Fills each set as cairo_fill would fill it added as a path of its own,
// all in the state of `cr`, where that is known to come out pixel for
// pixel the same; the sets it leaves to cairo are marked in `declined`. The
// order of the sets does not show (a crisp fill of one opaque colour only
// sets pixels to it), so their rows are filled a part of the bitmap's rows
// to a thread. False, and nothing drawn, when crispLoopsAllowed is not
// met. The current path is left as it is.
bool fillCrispLoopSets(cairo_t* cr, const LoopSet* sets, size_t count, const strokebands::KnownClips& clips,
                       std::vector<bool>& declined);

// The pixels [x0, x1) × [y0, y1) of the bitmap.
struct PixelBox {
    int x0, y0, x1, y1;
};

// Fills `loops` loops of `size` points each, given in the bitmap's fixed
// point one after the other (each closed back to its start), as cairo_fill
// fills them crisp as one path with the nonzero rule, in the state of `cr`
// (crispLoopsAllowed met), painting only the pixels of `keep` (inside the
// bitmap); a part of the rows to a thread.
void fillCrispFixedLoops(cairo_t* cr, const FixedPoint* points, size_t loops, size_t size, PixelBox keep);

}  // namespace platform::crispfill
