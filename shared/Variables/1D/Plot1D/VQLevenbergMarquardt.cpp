/*
 * Minimises the norm of m residuals over n parameters by trust-region steps. lm_lmdif checks its
 * input, evaluates the starting point and hands over to iterate, which builds and factors the
 * Jacobian, then tries damped steps from lm_lmpar until one lowers the residuals enough or a
 * status is set. lm_lmpar calls lm_qrsolv for each damping value it tries, both working on the R
 * kept in the Jacobian's storage. Model calls go through wrappers that add to nfev and set info to
 * -1 on failure, so iterate just returns. Two residual buffers change roles after accepted steps,
 * and lm_lmdif copies the result back when needed.
 */
#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/Support/QXChunkTeam.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Variables/1D/Plot1D/VQBlockedNorm.h"
#include "shared/Variables/1D/Plot1D/VQBlockedQR.h"
#include "shared/Variables/1D/Plot1D/VQRowKernels.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

// MINPACK's constants.
constexpr double kMachineEpsilon = DBL_EPSILON;
// The smallest normalised positive double; lm_lmpar uses it to keep the damping above zero.
constexpr double kDwarf = DBL_MIN;
constexpr double p1 = 0.1, p5 = 0.5, p25 = 0.25, p75 = 0.75, p0001 = 1.0e-4, p001 = 0.001;

inline double square(double x) { return x * x; }

// " %12g", in any locale.
std::string padded(double value) {
    const std::string text = VQTextG(value);
    // The test keeps the unsigned subtraction from wrapping: a text of 5 characters gets 1 + 7
    // blanks, one of 15 gets just 1.
    std::string out(1 + (text.size() < 12 ? 12 - text.size() : 0), ' ');
    return out.append(text);
}

}  // namespace

double lm_enorm(int n, const double* x) {
    VQBlockedNorm norm(n);
    norm.addRows(x, 0, n);
    return norm.norm();
}

void lm_qrfac(int m, int n, double* a, bool pivot, int* ipvt, double* rdiag, double* acnorm, double* wa) {
    QXChunkTeam alone(1);
    VQBlockedQR(alone, m, n, a, nullptr, nullptr, true).factor(pivot, ipvt, rdiag, acnorm, wa, false);
}

// The upper triangle of r (column-major, columns ldr apart) holds R and comes back unchanged with
// its diagonal. The part below the diagonal is scratch: it receives the transposed factor S of the
// damped system, whose diagonal goes to sdiag. lm_lmpar depends on both, since it calls again with
// other dampings on the same R and reads S for its Newton correction.
void lm_qrsolv(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb, double* x,
               double* sdiag, double* wa) {
    // Copy R and Q^T b, keeping the diagonal of R in x.
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i) r[j * ldr + i] = r[i * ldr + j];
        x[j] = r[j * ldr + j];
        wa[j] = qtb[j];
    }
    // Eliminate the diagonal matrix D with Givens rotations.
    for (int j = 0; j < n; ++j) {
        // ipvt[j] is the parameter behind column j, so D is read in pivot order. A zero entry adds
        // no row and needs no rotation.
        if (diag[ipvt[j]] != 0) {
            for (int k = j; k < n; ++k) sdiag[k] = 0;
            sdiag[j] = diag[ipvt[j]];
            double qtbpj = 0;
            for (int k = j; k < n; ++k) {
                if (sdiag[k] == 0) continue;
                const int kk = k + ldr * k;
                double sine, cosine;
                // Dividing the smaller by the larger keeps the quotient within 1, so its square
                // cannot overflow. For r = 3 and sdiag = 4 the cotangent is 0.75, the root 0.625,
                // the sine 0.8 and the cosine 0.6; the new diagonal is 0.6 * 3 + 0.8 * 4 = 5.
                if (std::fabs(r[kk]) < std::fabs(sdiag[k])) {
                    const double cotangent = r[kk] / sdiag[k];
                    sine = p5 / std::sqrt(p25 + p25 * square(cotangent));
                    cosine = sine * cotangent;
                } else {
                    const double tangent = sdiag[k] / r[kk];
                    cosine = p5 / std::sqrt(p25 + p25 * square(tangent));
                    sine = cosine * tangent;
                }
                r[kk] = cosine * r[kk] + sine * sdiag[k];
                const double temp = cosine * wa[k] + sine * qtbpj;
                qtbpj = -sine * wa[k] + cosine * qtbpj;
                wa[k] = temp;
                for (int i = k + 1; i < n; ++i) {
                    const double t = cosine * r[k * ldr + i] + sine * sdiag[i];
                    sdiag[i] = -sine * r[k * ldr + i] + cosine * sdiag[i];
                    r[k * ldr + i] = t;
                }
            }
        }
        // The finished diagonal of S moves to sdiag, and R's own, saved in x, goes back in place.
        // After this loop x is free for the solution.
        sdiag[j] = r[j * ldr + j];
        r[j * ldr + j] = x[j];
    }
    // Solve the triangular system; a singular one by least squares.
    int nsing = n;
    // Components from the first zero of sdiag onwards become 0, and the back substitution covers
    // the leading nsing rows only, so it has no zero divisor.
    for (int j = 0; j < n; ++j) {
        if (sdiag[j] == 0 && nsing == n) nsing = j;
        if (nsing < n) wa[j] = 0;
    }
    for (int j = nsing - 1; j >= 0; --j) {
        double sum = 0;
        for (int i = j + 1; i < nsing; ++i) sum += r[j * ldr + i] * wa[i];
        wa[j] = (wa[j] - sum) / sdiag[j];
    }
    for (int j = 0; j < n; ++j) x[ipvt[j]] = wa[j];
}

// Seeks par so that the scaled step length |D x| is within 10% of delta, where x solves the system
// damped by sqrt(par) * D. The incoming *par is the first guess, which iterate carries from step
// to step. delta and the entries of diag are divisors and must be positive.
void lm_lmpar(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb, double delta,
              double* par, double* x, double* sdiag, double* wa1, double* wa2) {
    // The Gauss-Newton direction (least squares when R is singular).
    int nsing = n;
    for (int j = 0; j < n; ++j) {
        wa1[j] = qtb[j];
        if (r[j * ldr + j] == 0 && nsing == n) nsing = j;
        if (nsing < n) wa1[j] = 0;
    }
    for (int j = nsing - 1; j >= 0; --j) {
        wa1[j] /= r[j + ldr * j];
        const double temp = wa1[j];
        for (int i = 0; i < j; ++i) wa1[i] -= r[j * ldr + i] * temp;
    }
    for (int j = 0; j < n; ++j) x[ipvt[j]] = wa1[j];

    for (int j = 0; j < n; ++j) wa2[j] = diag[j] * x[j];
    double dxnorm = lm_enorm(n, wa2);
    double fp = dxnorm - delta;
    // With delta = 100 a step of scaled length 109 is taken undamped, as fp = 9 <= 10; one of 115
    // needs damping.
    if (fp <= p1 * delta) {  // the Gauss-Newton step is acceptable
        *par = 0;
        return;
    }
    // Lower bound parl (only when R has full rank) and upper bound paru.
    double parl = 0;
    // The lower bound is a Newton step from par = 0. It divides by R's diagonal, so a singular R
    // leaves parl at 0.
    if (nsing >= n) {
        for (int j = 0; j < n; ++j) wa1[j] = diag[ipvt[j]] * wa2[ipvt[j]] / dxnorm;
        for (int j = 0; j < n; ++j) {
            double sum = 0;
            for (int i = 0; i < j; ++i) sum += r[j * ldr + i] * wa1[i];
            wa1[j] = (wa1[j] - sum) / r[j + ldr * j];
        }
        const double temp = lm_enorm(n, wa1);
        parl = fp / delta / temp / temp;
    }
    // wa1 becomes the scaled gradient D^-1 R^T qtb in pivot order; its length over delta bounds
    // par from above.
    for (int j = 0; j < n; ++j) {
        double sum = 0;
        for (int i = 0; i <= j; ++i) sum += r[j * ldr + i] * qtb[i];
        wa1[j] = sum / diag[ipvt[j]];
    }
    const double gnorm = lm_enorm(n, wa1);
    double paru = gnorm / delta;
    if (paru == 0) paru = kDwarf / std::min(delta, p1);

    *par = std::min(std::max(*par, parl), paru);
    if (*par == 0) *par = gnorm / dxnorm;

    for (int iter = 1;; ++iter) {
        // par = 0 would repeat the undamped step already found too long.
        if (*par == 0) *par = std::max(kDwarf, p001 * paru);
        const double root = std::sqrt(*par);
        for (int j = 0; j < n; ++j) wa1[j] = root * diag[j];
        lm_qrsolv(n, r, ldr, ipvt, wa1, qtb, x, sdiag, wa2);
        for (int j = 0; j < n; ++j) wa2[j] = diag[j] * x[j];
        dxnorm = lm_enorm(n, wa2);
        const double previous = fp;
        fp = dxnorm - delta;
        // Done when the step length is within 10% of delta, when parl is 0
        // and fp keeps falling below it, or after 10 iterations.
        if (std::fabs(fp) <= p1 * delta || (parl == 0 && fp <= previous && previous < 0) || iter == 10) break;
        // Newton's correction of par.
        for (int j = 0; j < n; ++j) wa1[j] = diag[ipvt[j]] * wa2[ipvt[j]] / dxnorm;
        // Forward substitution with S, which lm_qrsolv has just left below the diagonal of r and
        // in sdiag.
        for (int j = 0; j < n; ++j) {
            wa1[j] /= sdiag[j];
            for (int i = j + 1; i < n; ++i) wa1[i] -= r[j * ldr + i] * wa1[j];
        }
        const double temp = lm_enorm(n, wa1);
        const double parc = fp / delta / temp / temp;
        // A step still too long means par is too small, so it raises the lower bound; a step too
        // short lowers the upper one.
        if (fp > 0) {
            parl = std::max(parl, *par);
        } else if (fp < 0) {
            paru = std::min(paru, *par);
        }
        *par = std::max(parl, *par + parc);
    }
}

namespace {

// Room for count doubles, not cleared: every entry is written before it is
// read, so the pages are first touched by the team's passes.
std::unique_ptr<double[]> uninitialised(size_t count) {
    double* block = VQAllocateBlock<double>(count);
    if (!block) throw std::bad_alloc();
    return std::unique_ptr<double[]>(block);
}

// An evaluation of the residuals at count parameter sets (see LMEvaluation)
// that counts towards the budget.
using LMCall = std::function<bool(int count, const double* const* parameters, double* const* residuals,
                                  const LMRowsFilled* filled)>;

// The iterations of lm_lmdif from its first evaluation on; f holds the
// residuals of the current point (fnorm their norm) and spare takes those of
// a trial step (the two change places when a step succeeds, so f may end in
// spare).
void iterate(QXChunkTeam& team, int m, int n, double* x, double*& f, double*& spare, double fnorm, double ftol,
             double xtol, double gtol, int maxfev, double epsfcn, double* diag, int mode, double factor, int* info,
             const int* nfev, const LMCall& call, const LMJacobian* derivatives, LMWorkspace* workspace) {
    // Widened before multiplying, because rows * columns can exceed the range of int.
    const size_t rows = static_cast<size_t>(m), columns = static_cast<size_t>(n);
    const std::unique_ptr<double[]> ownRoom = workspace ? nullptr : uninitialised(rows * columns);
    double* const fjac = workspace ? workspace->jacobian(rows * columns) : ownRoom.get();
    std::vector<double> qtf(columns), wa1(columns), wa2(columns), wa3(columns), wa4(columns), steps(columns),
        moved(columns * columns);
    std::vector<int> ipvt(columns);
    std::vector<const double*> parameterSets(columns);
    std::vector<double*> jacobian(columns);
    // Set j of moved is a full copy of the parameters whose residuals land directly in column j of
    // fjac, so one call covers all n sets.
    for (size_t j = 0; j < columns; ++j) {
        parameterSets[j] = &moved[j * columns];
        jacobian[j] = &fjac[j * rows];
    }
    const double eps = std::sqrt(std::max(epsfcn, kMachineEpsilon));
    double par = 0, delta = 0, xnorm = 0;

    for (int iter = 1;; ++iter) {
        // The Jacobian by forward differences, divided by the step actually
        // taken: column j holds the residuals with parameter j moved, made
        // into differences as soon as they are filled and measured for the
        // factorisation, which forms Q^T f in spare.
        for (size_t j = 0; j < columns; ++j) {
            const double temp = x[j];
            double step = eps * std::fabs(temp);
            // A parameter at 0 has no size to scale the step by, so it moves by eps itself, about
            // 8.2e-8 when epsfcn is 30 * DBL_EPSILON.
            if (step == 0) step = eps;
            std::copy(x, x + n, &moved[j * columns]);
            moved[j * columns + j] = temp + step;
            steps[j] = moved[j * columns + j] - temp;
        }
        // Built anew in each iteration because f and spare may have changed places. spare is free
        // here: no trial step is pending.
        VQBlockedQR qr(team, m, n, fjac, f, spare, false);
        if (derivatives) {
            const LMRowsFilled measure = [&](int64_t from, int64_t to) { qr.measureRows(from, to); };
            if (!(*derivatives)(x, jacobian.data(), &measure)) return;
        } else {
            const LMRowsFilled differences = [&](int64_t from, int64_t to) {
                for (size_t j = 0; j < columns; ++j)
                    VQRowsDifference(jacobian[j] + from, f + from, steps[j], to - from);
                qr.measureRows(from, to);
            };
            if (!call(n, parameterSets.data(), jacobian.data(), &differences)) return;
        }
        qr.factor(true, ipvt.data(), wa1.data(), wa2.data(), wa3.data(), true);

        if (iter == 1) {  // scaling and the initial trust radius
            // A column of norm 0 gets scale 1, which keeps diag positive for the divisions in
            // lm_lmpar.
            if (mode != 2)
                for (int j = 0; j < n; ++j) diag[j] = wa2[j] == 0 ? 1 : wa2[j];
            for (int j = 0; j < n; ++j) wa3[j] = diag[j] * x[j];
            xnorm = lm_enorm(n, wa3.data());
            // With factor = 100 and a scaled parameter norm of 2 the first radius is 200; with
            // every parameter at 0 it is 100.
            delta = factor * xnorm;
            if (delta == 0) delta = factor;
        }

        // Q^T f into qtf; R's diagonal back into fjac.
        for (int j = 0; j < n; ++j) {
            // lm_lmpar reads the diagonal in place. Both copies have to be made before the trial
            // steps overwrite wa1 and spare.
            fjac[static_cast<size_t>(j) * rows + static_cast<size_t>(j)] = wa1[j];
            qtf[static_cast<size_t>(j)] = spare[j];
        }

        // The scaled gradient's largest cosine with the residuals.
        double gnorm = 0;
        // Residuals of norm 0 leave gnorm at 0, which meets gtol (lm_lmdif refuses a negative
        // one), so the run ends with 4 before the trial steps divide by fnorm.
        if (fnorm != 0) {
            for (int j = 0; j < n; ++j) {
                const double norm = wa2[ipvt[static_cast<size_t>(j)]];
                if (norm == 0) continue;
                double sum = 0;
                for (int i = 0; i <= j; ++i) sum += fjac[static_cast<size_t>(j) * rows + i] * qtf[i] / fnorm;
                gnorm = std::max(gnorm, std::fabs(sum / norm));
            }
        }
        if (gnorm <= gtol) *info = 4;
        if (*info != 0) return;

        // A scale rises with its column's norm but does not fall when the column shrinks again.
        if (mode != 2)
            for (int j = 0; j < n; ++j) diag[j] = std::max(diag[j], wa2[j]);

        double ratio = 0;
        do {  // trial steps until one reduces the sum of squares
            lm_lmpar(n, fjac, m, ipvt.data(), diag, qtf.data(), delta, &par, wa1.data(), wa2.data(), wa3.data(),
                     wa4.data());
            for (int j = 0; j < n; ++j) {
                // lm_lmpar solves J p = f in the least-squares sense, while the step has to cancel
                // f, hence the sign.
                wa1[j] = -wa1[j];
                wa2[j] = x[j] + wa1[j];
                wa3[j] = diag[j] * wa1[j];
            }
            const double pnorm = lm_enorm(n, wa3.data());
            // nfev stands at 1 + n only until the first trial is evaluated, so this cut of the
            // starting radius happens once.
            if (*nfev <= 1 + n) delta = std::min(delta, pnorm);  // the first iteration

            VQBlockedNorm trialNorm(m);
            const LMRowsFilled measure = [&](int64_t from, int64_t to) { trialNorm.addRows(spare, from, to); };
            const double* trial = wa2.data();
            if (!call(1, &trial, &spare, &measure)) return;
            const double fnorm1 = trialNorm.norm();

            // The relative drop of the sum of squares: a norm going from 2 to 1 gives 1 - 0.25 =
            // 0.75. A norm at least ten times larger counts as -1 without being squared.
            const double actred = p1 * fnorm1 < fnorm ? 1 - square(fnorm1 / fnorm) : -1;
            for (int j = 0; j < n; ++j) {
                wa3[j] = 0;
                const double temp = wa1[ipvt[static_cast<size_t>(j)]];
                // Sums R times the pivoted step column by column. Its length is that of J times
                // the step, because Q preserves lengths, and it gives the reduction the linear
                // model predicts.
                for (int i = 0; i <= j; ++i) wa3[i] += fjac[static_cast<size_t>(j) * rows + i] * temp;
            }
            const double temp1 = lm_enorm(n, wa3.data()) / fnorm;
            const double temp2 = std::sqrt(par) * pnorm / fnorm;
            const double prered = square(temp1) + 2 * square(temp2);
            const double dirder = -(square(temp1) + square(temp2));
            ratio = prered != 0 ? actred / prered : 0;

            // Update the trust radius.
            if (ratio <= p25) {
                // If the norm doubles, actred is -3; with dirder = -1 the factor is -0.5 / -2.5 =
                // 0.2, so the radius shrinks to a fifth (of at most 10 * pnorm) and par grows
                // fivefold. The factor is held at 0.1 or above.
                double temp = actred >= 0 ? p5 : p5 * dirder / (dirder + p5 * actred);
                if (p1 * fnorm1 >= fnorm || temp < p1) temp = p1;
                delta = temp * std::min(delta, pnorm / p1);
                par /= temp;
            } else if (par == 0 || ratio >= p75) {
                // An undamped or well predicted step sets the radius to twice its length and
                // halves par. Ratios between 0.25 and 0.75 with par above 0 leave both alone.
                delta = pnorm / p5;
                par *= p5;
            }

            if (ratio >= p0001) {  // a successful step
                for (int j = 0; j < n; ++j) {
                    x[j] = wa2[j];
                    wa2[j] = diag[j] * x[j];
                }
                // Exchanging pointers saves copying m values. A refused step leaves f intact, and
                // the next trial overwrites spare.
                std::swap(f, spare);
                xnorm = lm_enorm(n, wa2.data());
                fnorm = fnorm1;
            }

            if (std::fabs(actred) <= ftol && prered <= ftol && p5 * ratio <= 1) *info = 1;
            // Adding 2 turns the 1 of the test above into 3 when both hold.
            if (delta <= xtol * xnorm) *info += 2;
            if (*info != 0) return;
            // Tested after trial steps only, so a run can end above maxfev: with n = 3 and maxfev
            // = 6 the count is 5 after the first trial and, if that is accepted, 9 after the next.
            // The tests below may replace the 5.
            if (*nfev >= maxfev) *info = 5;
            if (std::fabs(actred) <= kMachineEpsilon && prered <= kMachineEpsilon && p5 * ratio <= 1) *info = 6;
            if (delta <= kMachineEpsilon * xnorm) *info = 7;
            if (gnorm <= kMachineEpsilon) *info = 8;
            if (*info != 0) return;
        } while (ratio < p0001);
    }
}

}  // namespace

// A block that is large enough is returned with whatever an earlier run left in it. Growing drops
// the old block, so pointers from earlier calls become invalid.
double* LMWorkspace::jacobian(size_t count) {
    if (count > size_) {
        room_.reset();
        room_ = uninitialised(count);
        size_ = count;
    }
    return room_.get();
}

void lm_lmdif(int m, int n, double* x, double* fvec, double ftol, double xtol, double gtol, int maxfev,
              double epsfcn, double* diag, int mode, double factor, int* info, int* nfev,
              const LMEvaluation& evaluate, QXChunkTeam* team, const LMJacobian* jacobian,
              LMWorkspace* workspace) {
    *info = 0;
    *nfev = 0;
    // Improper input returns with info and nfev at 0 and no evaluation made. Fewer residuals than
    // parameters are refused, since R needs n rows.
    if (n <= 0 || m < n || ftol < 0 || xtol < 0 || gtol < 0 || maxfev <= 0 || factor <= 0) return;
    if (mode == 2)
        for (int j = 0; j < n; ++j)
            if (diag[j] <= 0) return;

    // Counts before evaluating, so failed evaluations are in nfev too.
    const LMCall call = [&](int count, const double* const* p, double* const* out, const LMRowsFilled* filled) {
        *nfev += count;
        if (evaluate(count, p, out, filled)) return true;
        *info = -1;
        return false;
    };
    // The norm is gathered while the residuals are filled, so evaluate must report each row
    // exactly once; a missing or repeated row would falsify it.
    VQBlockedNorm startNorm(m);
    const LMRowsFilled measure = [&](int64_t from, int64_t to) { startNorm.addRows(fvec, from, to); };
    // Closed-form columns count as the n evaluations the differences would take.
    const LMJacobian counted = [&](const double* p, double* const* columns, const LMRowsFilled* filled) {
        *nfev += n;
        if ((*jacobian)(p, columns, filled)) return true;
        *info = -1;
        return false;
    };
    const double* start = x;
    if (!call(1, &start, &fvec, &measure)) return;
    QXChunkTeam alone(1);
    const std::unique_ptr<double[]> room = uninitialised(static_cast<size_t>(m));
    double* f = fvec;
    double* spare = room.get();
    QXChunkTeam& rows = team ? *team : alone;
    iterate(rows, m, n, x, f, spare, startNorm.norm(), ftol, xtol, gtol, maxfev, epsfcn, diag, mode, factor, info, nfev,
            call, jacobian ? &counted : nullptr, workspace);
    // After an odd number of accepted steps the best residuals lie in the second buffer and fvec
    // holds superseded or refused ones. This applies to a run ended by a failed evaluation as
    // well.
    if (f != fvec)
        rows.runRows(0, m, lm_kBlockRows,
                     [&](int64_t from, int64_t to, int64_t) { std::copy(f + from, f + to, fvec + from); });
}

void PrintOutput(int n, const double* parameters, int m, const double* residuals, int kind, int iteration,
                 int evaluations) {
    std::string text;
    switch (kind) {
        case 0: text = "starting minimization\n"; break;
        case 1: text = "determining gradient (iteration " + std::to_string(iteration) + ")\n"; break;
        case 2: text = "trying step in gradient direction\n"; break;
        case -1: text = "terminated after " + std::to_string(evaluations) + " evaluations\n"; break;
        // An unlisted kind gets no heading, just the line with parameters and norm.
        default: break;
    }
    text += "  par: ";
    for (int i = 0; i < n; ++i) text += padded(parameters[i]);
    text += " => norm: " + padded(lm_enorm(m, residuals)) + "\n";
    std::fputs(text.c_str(), stdout);
}
