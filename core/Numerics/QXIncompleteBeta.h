#pragma once
// The regularised incomplete beta function I_x(a, b) by its continued
// fraction (modified Lentz). Callers differ in how long they let the fraction
// run and how close it must settle, so both are the caller's rule.

struct QXContinuedFractionRule {
    int maximumTerm;  // terms 0 .. maximumTerm are tried
    double stop;      // settled when |1 - c d| falls below this
};

// +inf for x outside [0, 1] and when the fraction has not settled by the last
// term; NaN for a NaN argument and where the arithmetic gives it.
double QXIncompleteBeta(double a, double b, double x, const QXContinuedFractionRule& rule);
