/*
 * Evaluates, cuts and solves a cubic in Bernstein form for a single coordinate. Cutting a portion
 * rests on the value and derivative functions, while the intersection search expands the control
 * values into power-basis coefficients and solves in closed form. The functions share no state, so
 * x and y can be handled independently.
 */
#include "shared/Quartz/VQSplineArithmetic.h"

#include <algorithm>
#include <cmath>

double EvaluateSpline(const double P[4], double t) {
    const double u = 1 - t;
    return P[0] * u * u * u + 3 * P[1] * u * u * t + 3 * P[2] * u * t * t + P[3] * t * t * t;
}

double EvaluateSplineDerivative(const double P[4], double t) {
    const double u = 1 - t;
    return 3 * (P[2] * t * (2 - 3 * t) + P[1] * u * (1 - 3 * t) - P[0] * u * u + P[3] * t * t);
}

void SplinePortion(const double P[4], double t0, double t1, double out[4]) {
    const double s = EvaluateSpline(P, t0), e = EvaluateSpline(P, t1);
    out[0] = s;
    out[1] = s + EvaluateSplineDerivative(P, t0) * (t1 - t0) / 3;
    out[2] = e - EvaluateSplineDerivative(P, t1) * (t1 - t0) / 3;
    out[3] = e;
}

int FindSplineIntersections(const double P[4], double level, double roots[3]) {
    // Coefficients of A·t³ + Bq·t² + Cl·t + (P0 − level). The tolerance scales with P0 and decides
    // whether the cubic or quadratic term counts as absent.
    const double A = P[3] - 3 * P[2] + 3 * P[1] - P[0];
    const double Bq = 3 * P[2] + 3 * P[0] - 6 * P[1];
    const double Cl = 3 * P[1] - 3 * P[0];
    const double tau = 1e-5 * std::fabs(P[0]);
    double candidates[3];
    int count = 0;
    if (std::fabs(A) > tau) {
        // Dividing by A and shifting t by b / 3 removes the quadratic term; the sign of D then
        // tells how many real roots there are.
        const double b = Bq / A, c = Cl / A, d = (P[0] - level) / A;
        const double Q = (3 * c - b * b) / 9;
        const double R = (9 * b * c - 27 * d - 2 * b * b * b) / 54;
        const double D = Q * Q * Q + R * R;
        if (D > 0) {
            const double s = std::sqrt(D);
            candidates[count++] = std::cbrt(R + s) + std::cbrt(R - s) - b / 3;
        } else if (D == 0) {
            candidates[count++] = 2 * std::cbrt(R) - b / 3;
            candidates[count++] = -std::cbrt(R) - b / 3;
        } else {
            // D < 0 implies Q < 0, so the square root is real. The three roots lie a third of a
            // turn apart in the cosine.
            const double theta = std::acos(R / std::sqrt(-Q * Q * Q));
            const double m = 2 * std::sqrt(std::fabs(Q));
            candidates[count++] = m * std::cos(theta / 3) - b / 3;
            candidates[count++] = m * std::cos((theta + 6.283185307179586) / 3) - b / 3;
            candidates[count++] = m * std::cos((theta + 12.566370614359172) / 3) - b / 3;
        }
    } else if (std::fabs(Bq) <= tau) {
        // "<=": with P0 = 0 the tolerance is 0, and an exactly linear segment
        // must not go on to the quadratic formula and divide by Bq = 0.
        candidates[count++] = (level - P[0]) / Cl;
    } else {
        const double disc = Cl * Cl - 4 * Bq * (P[0] - level);
        // Strictly greater, so a parabola that just touches the level gives no candidate.
        if (disc > 0) {
            const double s = std::sqrt(disc);
            candidates[count++] = (s - Cl) / (2 * Bq);
            candidates[count++] = (-Cl - s) / (2 * Bq);
        }
    }
    int found = 0;
    for (int i = 0; i < count; ++i)
        if (candidates[i] >= 0 && candidates[i] <= 1) roots[found++] = candidates[i];
    std::sort(roots, roots + found);
    return found;
}
