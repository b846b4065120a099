#pragma once
// Strokes of very large paths into bitmaps (inside the module only).
//
// Cairo's scan converters walk every edge of a stroke that is active on a
// pixel row, on every row. A path of hundreds of thousands of segments side
// by side (the outline of 100,000 bars, a dense line plot) keeps so many
// edges active at once that the walk, out of the processor's caches, costs
// seconds, where the same segments stroked a few pixels at a time cost a
// tenth of that. So a large stroke into a bitmap is cut into bands of whole
// pixels across x: each band strokes, clipped to its pixels, only the pieces
// of the path that reach it, with the neighbouring segments that shape their
// joins. Every pixel is still painted once by all the geometry that covers
// it, so the result is that of one stroke, translucent colours included.
// Smooth bands of a plain colour under a clip of rectangles are stroked at
// once, on several threads, each into its own columns of the bitmap.
// Dashed strokes are drawn whole. Crisp (not antialiased) strokes are banded
// only where that was found exact: many short open lines of a plain colour
// straight into the bitmap, with scales by powers of two; each crisp band is
// drawn beside the bitmap, a few pixels wider, and copied in.
#include <cairo.h>

#include <cstddef>
#include <cstdint>

namespace platform::strokebands {

// A clip of one rectangle as it was set: the transformation then, the
// rectangle in user space and the smoothing of its edges.
struct ClipRect {
    cairo_matrix_t ctm;
    double x, y, width, height;
    cairo_antialias_t antialias;
};

// The clips the context set, when all were rectangles (cairo gives back
// only clips on whole pixels): a band on a thread of its own sets them
// again, in order, so that their smoothed edges come out as in one stroke.
struct KnownClips {
    const ClipRect* rects = nullptr;
    size_t count = 0;
    bool known = false;
};

// Whether a stroke of so many segments and points is drawn in bands at all
// (a path of straight lines has no more segments than points: fewer than
// two bands' worth would be one band, the whole stroke).
bool largeEnoughForBands(size_t segmentsAdded, size_t pointsAtMost);

// Whether going from user space to the bitmap's fixed-point pixels and back
// is exact: scales by powers of two, translations by whole 256ths of a pixel.
bool exactRoundTrip(const cairo_matrix_t& ctm, double scaleX, double scaleY, double offsetX, double offsetY);

// Strokes and clears the current path of `cr` in bands when that pays and
// keeps the result; returns false (the path left as it was) otherwise.
// `segmentsAdded` is what the caller counted into the path and
// `pointsAtMost` the most points it can hold (SIZE_MAX when not known), so
// that paths too small for bands are not copied to be looked at.
bool strokeInBands(cairo_t* cr, size_t segmentsAdded, const KnownClips& clips = {}, size_t pointsAtMost = SIZE_MAX);

// Fills and clears the current path of `cr` in bands of columns at once,
// each on a thread into its own pixels, when the path is large, smooth,
// of a plain colour drawn over a bitmap and there are processors for it;
// returns false (the path left as it was) otherwise. Each pixel is covered
// by the same edges as in one fill.
bool fillInBands(cairo_t* cr, size_t segmentsAdded, const KnownClips& clips = {});

// The same for a smooth stroke, not dashed, of a plain colour, in bands of
// columns that each stroke the whole path (strokeInBands takes only the
// pieces that reach a band, for paths too large to walk in every band).
bool strokeWholeInBands(cairo_t* cr, size_t segmentsAdded, const KnownClips& clips = {});

}  // namespace platform::strokebands
