#pragma once
// Second derivatives of the cubic spline through the points of each segment
// of a plot, for evaluating the spline interval by interval. The result is a
// copy of the plot whose f values are replaced by the second derivatives
// (x and the segments unchanged). The x direction treats f as a function of
// x, the y direction x as a function of f. Natural splines have zero second
// derivatives at the ends; the end-slope form gives the spline at each end
// the slope of the end interval.
#include "shared/Variables/1D/Plot1D/Plot1D.h"

Plot1D SecondDerivativesNormalSplineXDirection(const Plot1D& p);
Plot1D SecondDerivativesApproximateEndSlopeXDirection(const Plot1D& p);
Plot1D SecondDerivativesNormalSplineYDirection(const Plot1D& p);
Plot1D SecondDerivativesApproximateEndSlopeYDirection(const Plot1D& p);
