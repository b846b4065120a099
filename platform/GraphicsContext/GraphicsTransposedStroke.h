#pragma once
// Steep strokes into bitmaps drawn with the axes swapped (inside the module
// only).
//
// Cairo's scan converter walks the edges of a polygon row by row, and a
// steep, short segment is active on every row it crosses: a line plot with
// several points to a pixel column (a dense sine, a noisy signal) keeps its
// edges active for many rows each and costs the converter three times what
// the same segments cost lying flat. Such a stroke is drawn into a bitmap of
// the swapped axes, where its segments are flat, and copied back across the
// diagonal onto the pixels, over what is there, through the context's clip.
// The ink is that of the direct stroke; the smoothing of its edges differs
// by a few of the converter's coverage steps, which sample the rows and the
// columns of a pixel differently.
#include <cairo.h>

#include <cstddef>

#include "platform/GraphicsContext/GraphicsStrokeBands.h"

namespace platform::strokebands {

// Strokes and clears the current path of `cr` with the axes swapped when
// the stroke is a smooth one of a plain colour drawn over the pixels of a
// bitmap, through a clip of known rectangles, of at least a few thousand
// straight segments that run mostly along y; returns false (the path left
// as it was) otherwise. `segmentsAdded` and `pointsAtMost` are what the
// context counted into the path (`pointsAtMost` is SIZE_MAX once a curve
// went in).
bool strokeTransposed(cairo_t* cr, size_t segmentsAdded, const KnownClips& clips, size_t pointsAtMost);

}  // namespace platform::strokebands
