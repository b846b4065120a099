#pragma once
// The settings and results of one Levenberg-Marquardt run, in the order the
// fit keeps them. Default construction gives the settings the fit starts
// from; the driver updates the record after every attempt.
#include <cfloat>
#include <cstdint>

struct VQControlStructure {
    double ftol = 30 * DBL_EPSILON;     // relative reduction of the sum of squares counted as converged
    double xtol = 30 * DBL_EPSILON;     // relative change of the parameters counted as converged
    double gtol = 30 * DBL_EPSILON;     // orthogonality of residuals and Jacobian columns counted as converged
    double epsilon = 30 * DBL_EPSILON;  // relative forward-difference step is sqrt(max(epsilon, DBL_EPSILON))
    double stepbound = 100;             // factor of the initial trust-region radius
    double fnorm = 0;                   // result: norm of the residuals of the parameters returned
    int32_t maxcall = 100;              // evaluations allowed per (number of parameters + 1)
    int32_t nfev = 0;                   // result: evaluations made by the last run
    int32_t info = 0;                   // result: status of the last run (see lm_lmdif)
};
