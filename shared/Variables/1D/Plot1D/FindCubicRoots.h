#pragma once
// Where one cubic spline piece crosses a level. On t in [0, 1] the cubic
// p(t) = A + B t + C t² + D t³ is given by p0 = p(0), p1 = p(1) and the
// second derivatives s0 = p''(0), s1 = p''(1). Answers the number (0 to 3)
// of roots in [0, 1], written to r1, r2, r3 in ascending order; the outputs
// beyond the count are NaN when the count is at least 1. Roots within 1e-9
// of 0 or 1 are snapped to them. A piece that vanishes everywhere has no
// isolated crossing and answers 0.
int FindCubicRoots(double p0, double p1, double s0, double s1, double& r1, double& r2, double& r3);
