#pragma once
// Free functions over plots: removal of points, norms and the integral,
// exchange of the axes and logarithms, cropping with the neighbours a drawn
// line needs, values of one plot at the points of another, resampling and
// local extrema. Results are new plots (or a sharing copy of the input when
// nothing changes); a removal splits the segment at every dropped point.
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Variables/1D/Plot1D/Plot1D.h"

// Without the points whose x or f is NaN (infinities stay).
Plot1D RemoveNan(const Plot1D& p);
// Without the points whose x or f is not finite.
Plot1D RemoveNanAndInf(const Plot1D& p);
// Without the points whose x is not finite (f may be anything).
Plot1D RemoveNanAndInfX(const Plot1D& p);
// Without the points whose f is not positive (NaN included).
Plot1D RemoveNegativeAndZeroValues(const Plot1D& p);

// kind 0: largest |f|; 1: integral of |f|; 3: kind 1 over the x extent;
// 4: root of the mean of f²; 2 and any other kind: root of the integral of
// f², over the linear pieces between points. Zero for an empty plot.
double Norm(const Plot1D& p, int kind);
// Trapezoid rule, with the sign of the x steps.
double Integrate(const Plot1D& p);

Plot1D SwapXY(const Plot1D& p);
// Natural logarithm of x, of f or of both; nothing is dropped.
Plot1D LogX(const Plot1D& p);
Plot1D LogY(const Plot1D& p);
Plot1D LogXY(const Plot1D& p);

// The points needed to draw the plot across [range.minR, range.maxR]: those
// inside and their neighbours just outside.
Plot1D CropOutside(const Plot1D& p, VQBoundingRange range);

// The f of `values` at the x of `at` (plots on the same or aligned grids).
Plot1D EvaluatePlotAtPoints(const Plot1D& at, const Plot1D& values);

// `count` equally spaced points from the first to the last x of a strictly
// increasing one-segment plot; linear (order 0) or cubic (order 1) values.
Plot1D SampleAtUniformPoints(const Plot1D& p, int count, int order);

// The local maxima (or minima) whose value no point within dx exceeds; one
// result segment per input segment that has any.
Plot1D FindLocalExtrema(const Plot1D& p, double dx, bool maxima);
