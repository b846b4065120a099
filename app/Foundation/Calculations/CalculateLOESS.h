#pragma once
// Local regression (LOESS) of scattered points with a fixed window radius.
#include "shared/Arrays/DoubleArray/DoubleArray.h"

// points: 2 rows (x, y) or 3 rows (x, y, weight), one column per point, in
// any order. at: the x values to smooth at, normally ascending (long lists
// share values between neighbours closer than a small tolerance). radius: the
// half width of the window in x units. quadratic: a local parabola instead of
// a line. One value per x of `at`, NaN where the window holds too few points.
// Points without storage or with another row count are reported and give an
// empty array. The caller's arrays are not changed.
DoubleArray CalculateLOESS(const DoubleArray& points, const DoubleArray& at, double radius, bool quadratic);
