#pragma once
// The uncut outline of a whole-area spline fill, shared by the vertical
// fill (x independent) and the horizontal one (y independent, written
// back as (x, y) pairs).
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotFillRows.h"
#include "shared/Variables/1D/Plot1D/Plot1D.h"

struct KRSplineOutlineOptions {
    double shiftT = 0, shiftV = 0;   // added to the independent values and to both curves' values
    bool tLinear = true, vLinear = true;
    double level = 0;                // the second curve without a column (data units; on a
                                     // logarithmic value axis the first usable value instead)
    bool bridgeGaps = false;
    bool exchange = false;           // write (value, t) pairs
    bool alwaysConnect = false;      // the side from the first curve's end even where the curves meet
};

// Per stretch of rows: the first curve forward, the side to the second
// curve's end, the second curve back (or the level), the closing side. A
// stretch without a point of the first curve or with fewer than two of the
// second is left out.
Plot1D KRSplineOutlineOfStretches(const KRFillRows& rows, const KRSplineOutlineOptions& options);

// The outline split into pieces monotone in x (alongY: in y), and the
// second derivatives of those pieces (of their logarithms on logarithmic
// axes) along x (along y).
KRPlotCommand::SplineFill KRSplineOutlineWithDerivatives(const Plot1D& outline, bool xLinear, bool yLinear, bool alongY,
                                                         int splineType);
