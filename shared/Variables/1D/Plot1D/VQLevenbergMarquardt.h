#pragma once
// MINPACK's Levenberg-Marquardt minimiser (lmdif: forward-difference
// Jacobian, QR factorisation with column pivoting, trust-region steps) and
// its helpers, for the nonlinear fits of plots.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QXChunkTeam;

// The rows of the minimiser's work over long columns go in blocks of so many
// (for the sums, counted from the first row of what is summed).
constexpr int lm_kBlockRows = 8192;

// Work on the rows [from, to) of residuals just filled, while they are at
// hand in the cache: called with whole blocks of lm_kBlockRows rows counted
// from row 0 (the last block shorter), or once with all rows, possibly on
// several threads at once for different rows.
using LMRowsFilled = std::function<void(int64_t from, int64_t to)>;
// Fills the m residuals at each of count sets of the n parameters and calls
// filled, when given, on rows once they are filled in all count residual
// vectors; false when the model cannot be evaluated at one of the sets,
// which ends the run.
using LMEvaluation = std::function<bool(int count, const double* const* parameters, double* const* residuals,
                                        const LMRowsFilled* filled)>;

// The Jacobian of the residuals at one set of the n parameters, from the
// model's own derivatives: column k (m rows) gets the residuals' derivatives
// with respect to parameter k, and filled, when given, is called as for
// LMEvaluation once rows are filled in every column; false when they cannot
// be formed, which ends the run.
using LMJacobian = std::function<bool(const double* parameters, double* const* columns, const LMRowsFilled* filled)>;

// Room for the Jacobian that a caller keeps across runs, so that a series of
// fits of the same rows (a peak search refitting after every new peak) takes
// and first touches its pages once. It grows and never shrinks.
class LMWorkspace {
public:
    // Room for at least count doubles, not cleared.
    double* jacobian(size_t count);

private:
    std::unique_ptr<double[]> room_;
    size_t size_ = 0;
};

// One minimiser run over n parameters (updated in place to the best point
// found) and m residuals (left as those of that point). mode 1 scales
// automatically, mode 2 uses diag as given. The status:
//  -1 an evaluation failed; 0 improper input; 1 ftol met by the actual and
//  predicted reductions; 2 xtol met by the change of the parameters; 3 both;
//  4 gtol met by every Jacobian column; 5 the evaluation budget is spent;
//  6, 7, 8 ftol, xtol, gtol too small for any further progress.
// The work over the m rows (the Jacobian's columns, its factorisation, the
// norms) is shared by the team when one is given, in blocks of rows whose
// sums are added in block order: the results do not depend on its size.
// With a Jacobian the run takes its columns from it instead of forward
// differences (each counted as n evaluations of the budget, as the
// differences would be); with a workspace the Jacobian's room comes from it.
void lm_lmdif(int m, int n, double* x, double* fvec, double ftol, double xtol, double gtol, int maxfev,
              double epsfcn, double* diag, int mode, double factor, int* info, int* nfev,
              const LMEvaluation& evaluate, QXChunkTeam* team = nullptr, const LMJacobian* jacobian = nullptr,
              LMWorkspace* workspace = nullptr);

// Householder QR of the m x n matrix a (column-major) with column pivoting.
void lm_qrfac(int m, int n, double* a, bool pivot, int* ipvt, double* rdiag, double* acnorm, double* wa);
// The Levenberg-Marquardt parameter for the trust radius delta.
void lm_lmpar(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb, double delta,
              double* par, double* x, double* sdiag, double* wa1, double* wa2);
// Least-squares solution of the scaled triangular system by Givens rotations.
void lm_qrsolv(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb, double* x,
               double* sdiag, double* wa);
// The Euclidean norm, safe from overflow and underflow. Long vectors are
// summed in blocks of lm_kBlockRows components, added in order.
double lm_enorm(int n, const double* x);

// A trace of a run on standard output, for debugging a fit (the fit itself
// does not call it): kind 0 "starting minimization", 1 "determining gradient
// (iteration i)", 2 "trying step in gradient direction", -1 "terminated after
// e evaluations", then the parameters and the norm of the m residuals.
void PrintOutput(int n, const double* parameters, int m, const double* residuals, int kind, int iteration,
                 int evaluations);
