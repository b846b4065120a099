#pragma once
// One axis of a cubic Bézier segment: the four control values P0..P3 of
// that axis, t running from 0 to 1. The spline leaf measures, hit-tests
// and clips its segments with these, one coordinate at a time.

// B(t) = P0(1−t)³ + 3P1(1−t)²t + 3P2(1−t)t² + P3t³.
double EvaluateSpline(const double P[4], double t);
// B′(t).
double EvaluateSplineDerivative(const double P[4], double t);
// The four control values of the part of the segment between t0 and t1.
void SplinePortion(const double P[4], double t0, double t1, double out[4]);
// The parameters t in [0, 1] (ends included) where B(t) equals the level,
// ascending, in roots; their number (0..3). Degenerate segments (a curve
// that only touches the level, a flat linear case) give no root.
int FindSplineIntersections(const double P[4], double level, double roots[3]);
