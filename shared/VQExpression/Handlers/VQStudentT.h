#pragma once
// The regularised incomplete beta function and Student's t distribution, as
// plain functions of doubles. They report nothing: trouble shows in the
// value (+inf from VQ_incbeta outside [0, 1] or without convergence, NaN
// where the arithmetic gives it).

// I_x(a, b) by the continued fraction (modified Lentz, at most 201 terms).
double VQ_incbeta(double a, double b, double x);
// P(T <= t) for nu degrees of freedom.
double VQ_tcdf(double t, double nu);
// The density at t.
double VQ_tpdf(double t, double nu);
// The t with P(T <= t) = p, by the secant method inside a bracket widened
// from 0 and 1; NaN when p is not inside (0, 1) or the refinement does not
// settle within 100 steps.
double VQ_tinv(double p, double nu);
