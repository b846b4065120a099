#pragma once
// Crisp strokes of many separate straight segments into bitmaps (inside
// the module only).
//
// A crisp (not antialiased) stroke of a hundred thousand short lines, as
// the shafts of many arrows, spends most of its time in cairo's stroker and
// the machinery around its scan converter, even cut into bands. Yet a lone
// straight segment with butt or square caps strokes to one small polygon:
// its corners are the segment's ends moved by half the line width across
// it (and along it for square caps), worked out in doubles and rounded to
// the bitmap's fixed point. Those corners are computed here in the same
// operations and the same order as cairo's stroker computes them, and the
// polygon of all the segments is filled by the crisp fill's rule, which is
// that of cairo's crisp scan converter, so the pixels come out the same.
#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "platform/GraphicsContext/GraphicsStrokeBands.h"

namespace platform::crispstroke {

// Strokes and clears the current path of `cr` when it is made of separate
// straight segments (each subpath one line), as the stroke of it in bands
// comes out, where that is known to be pixel for pixel the same: crisp
// edges, a plain opaque colour drawn over, straight into an ARGB bitmap, no
// dashes, butt or square caps, a transformation the bands take, enough
// segments for bands (`segmentsAdded` and `pointsAtMost` as the bands take
// them), at least one slanted, and clips that are rectangles on whole
// pixels. False, and the path left as it was, otherwise.
bool strokeCrispSegments(cairo_t* cr, size_t segmentsAdded, const strokebands::KnownClips& clips,
                         size_t pointsAtMost = SIZE_MAX);

}  // namespace platform::crispstroke
