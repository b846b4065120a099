#pragma once
// MINPACK's Levenberg-Marquardt minimiser (lmdif: forward-difference
// Jacobian, QR factorisation with column pivoting, trust-region steps) and
// its helpers, for the nonlinear fits of plots.
#include <functional>

// Fills the m residuals for the n parameters; false when the model cannot be
// evaluated there, which ends the run.
using LMEvaluation = std::function<bool(const double* parameters, double* residuals)>;

// One minimiser run over n parameters (updated in place to the best point
// found) and m residuals (left as those of that point). mode 1 scales
// automatically, mode 2 uses diag as given. The status:
//  -1 an evaluation failed; 0 improper input; 1 ftol met by the actual and
//  predicted reductions; 2 xtol met by the change of the parameters; 3 both;
//  4 gtol met by every Jacobian column; 5 the evaluation budget is spent;
//  6, 7, 8 ftol, xtol, gtol too small for any further progress.
void lm_lmdif(int m, int n, double* x, double* fvec, double ftol, double xtol, double gtol, int maxfev,
              double epsfcn, double* diag, int mode, double factor, int* info, int* nfev,
              const LMEvaluation& evaluate);

// Householder QR of the m x n matrix a (column-major) with column pivoting.
void lm_qrfac(int m, int n, double* a, bool pivot, int* ipvt, double* rdiag, double* acnorm, double* wa);
// The Levenberg-Marquardt parameter for the trust radius delta.
void lm_lmpar(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb, double delta,
              double* par, double* x, double* sdiag, double* wa1, double* wa2);
// Least-squares solution of the scaled triangular system by Givens rotations.
void lm_qrsolv(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb, double* x,
               double* sdiag, double* wa);
// The Euclidean norm, safe from overflow and underflow.
double lm_enorm(int n, const double* x);

// A trace of a run on standard output, for debugging a fit (the fit itself
// does not call it): kind 0 "starting minimization", 1 "determining gradient
// (iteration i)", 2 "trying step in gradient direction", -1 "terminated after
// e evaluations", then the parameters and the norm of the m residuals.
void PrintOutput(int n, const double* parameters, int m, const double* residuals, int kind, int iteration,
                 int evaluations);
