#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "shared/Variables/VQContainerTextForm.h"

namespace {

// MINPACK's constants.
constexpr double kMachineEpsilon = DBL_EPSILON;
constexpr double kDwarf = DBL_MIN;
constexpr double p1 = 0.1, p5 = 0.5, p25 = 0.25, p75 = 0.75, p0001 = 1.0e-4, p001 = 0.001, p05 = 0.05;

inline double square(double x) { return x * x; }

// " %12g", in any locale.
std::string padded(double value) {
    std::string text = VQTextG(value);
    return " " + std::string(text.size() < 12 ? 12 - text.size() : 0, ' ') + text;
}

}  // namespace

double lm_enorm(int n, const double* x) {
    const double sqrtDwarf = std::sqrt(DBL_MIN), sqrtGiant = std::sqrt(DBL_MAX);
    double s1 = 0, s2 = 0, s3 = 0, x1max = 0, x3max = 0;
    const double agiant = sqrtGiant / n;
    for (int i = 0; i < n; ++i) {
        const double xabs = std::fabs(x[i]);
        if (xabs > sqrtDwarf && xabs < agiant) {
            s2 += xabs * xabs;  // the intermediate components, summed directly
        } else if (xabs > sqrtDwarf) {  // the large ones, scaled by the largest
            if (xabs > x1max) {
                s1 = 1 + s1 * square(x1max / xabs);
                x1max = xabs;
            } else {
                s1 += square(xabs / x1max);
            }
        } else if (xabs > x3max) {  // the small ones, scaled by the largest of them
            s3 = 1 + s3 * square(x3max / xabs);
            x3max = xabs;
        } else if (xabs != 0) {
            s3 += square(xabs / x3max);
        }
    }
    if (s1 != 0) return x1max * std::sqrt(s1 + (s2 / x1max) / x1max);
    if (s2 != 0) {
        if (s2 >= x3max) return std::sqrt(s2 * (1 + (x3max / s2) * (x3max * s3)));
        return std::sqrt(x3max * ((s2 / x3max) + (x3max * s3)));
    }
    return x3max * std::sqrt(s3);
}

void lm_qrfac(int m, int n, double* a, bool pivot, int* ipvt, double* rdiag, double* acnorm, double* wa) {
    for (int j = 0; j < n; ++j) {
        acnorm[j] = lm_enorm(m, &a[j * m]);
        rdiag[j] = acnorm[j];
        wa[j] = rdiag[j];
        if (pivot) ipvt[j] = j;
    }
    const int minmn = std::min(m, n);
    for (int j = 0; j < minmn; ++j) {
        if (pivot) {  // the column of largest remaining norm goes to position j
            int kmax = j;
            for (int k = j + 1; k < n; ++k)
                if (rdiag[k] > rdiag[kmax]) kmax = k;
            if (kmax != j) {
                for (int i = 0; i < m; ++i) std::swap(a[j * m + i], a[kmax * m + i]);
                rdiag[kmax] = rdiag[j];
                wa[kmax] = wa[j];
                std::swap(ipvt[j], ipvt[kmax]);
            }
        }
        // The Householder reflection that zeroes column j below the diagonal.
        double ajnorm = lm_enorm(m - j, &a[j * m + j]);
        if (ajnorm == 0) {
            rdiag[j] = 0;
            continue;
        }
        if (a[j * m + j] < 0) ajnorm = -ajnorm;
        for (int i = j; i < m; ++i) a[j * m + i] /= ajnorm;
        a[j * m + j] += 1;
        for (int k = j + 1; k < n; ++k) {
            double sum = 0;
            for (int i = j; i < m; ++i) sum += a[j * m + i] * a[k * m + i];
            const double temp = sum / a[j * m + j];
            for (int i = j; i < m; ++i) a[k * m + i] -= temp * a[j * m + i];
            if (pivot && rdiag[k] != 0) {  // downdate the remaining norm, recompute when it lost its digits
                const double ratio = a[m * k + j] / rdiag[k];
                rdiag[k] *= std::sqrt(std::max(0.0, 1 - ratio * ratio));
                if (p05 * square(rdiag[k] / wa[k]) <= kMachineEpsilon) {
                    rdiag[k] = lm_enorm(m - j - 1, &a[m * k + j + 1]);
                    wa[k] = rdiag[k];
                }
            }
        }
        rdiag[j] = -ajnorm;
    }
}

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
        if (diag[ipvt[j]] != 0) {
            for (int k = j; k < n; ++k) sdiag[k] = 0;
            sdiag[j] = diag[ipvt[j]];
            double qtbpj = 0;
            for (int k = j; k < n; ++k) {
                if (sdiag[k] == 0) continue;
                const int kk = k + ldr * k;
                double sine, cosine;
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
        sdiag[j] = r[j * ldr + j];
        r[j * ldr + j] = x[j];
    }
    // Solve the triangular system; a singular one by least squares.
    int nsing = n;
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
    if (fp <= p1 * delta) {  // the Gauss-Newton step is acceptable
        *par = 0;
        return;
    }
    // Lower bound parl (only when R has full rank) and upper bound paru.
    double parl = 0;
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
        for (int j = 0; j < n; ++j) {
            wa1[j] /= sdiag[j];
            for (int i = j + 1; i < n; ++i) wa1[i] -= r[j * ldr + i] * wa1[j];
        }
        const double temp = lm_enorm(n, wa1);
        const double parc = fp / delta / temp / temp;
        if (fp > 0) {
            parl = std::max(parl, *par);
        } else if (fp < 0) {
            paru = std::min(paru, *par);
        }
        *par = std::max(parl, *par + parc);
    }
}

void lm_lmdif(int m, int n, double* x, double* fvec, double ftol, double xtol, double gtol, int maxfev,
              double epsfcn, double* diag, int mode, double factor, int* info, int* nfev,
              const LMEvaluation& evaluate) {
    *info = 0;
    *nfev = 0;
    if (n <= 0 || m < n || ftol < 0 || xtol < 0 || gtol < 0 || maxfev <= 0 || factor <= 0) return;
    if (mode == 2)
        for (int j = 0; j < n; ++j)
            if (diag[j] <= 0) return;

    std::vector<double> fjac(static_cast<size_t>(m) * static_cast<size_t>(n)), qtf(static_cast<size_t>(n)),
        wa1(static_cast<size_t>(n)), wa2(static_cast<size_t>(n)), wa3(static_cast<size_t>(n)),
        wa4(static_cast<size_t>(m));
    std::vector<int> ipvt(static_cast<size_t>(n));
    const double eps = std::sqrt(std::max(epsfcn, kMachineEpsilon));
    double par = 0, delta = 0, xnorm = 0;

    auto call = [&](const double* p, double* out) {
        ++*nfev;
        if (evaluate(p, out)) return true;
        *info = -1;
        return false;
    };
    if (!call(x, fvec)) return;
    double fnorm = lm_enorm(m, fvec);

    for (int iter = 1;; ++iter) {
        // The Jacobian by forward differences, divided by the step actually taken.
        for (int j = 0; j < n; ++j) {
            const double temp = x[j];
            double step = eps * std::fabs(temp);
            if (step == 0) step = eps;
            x[j] = temp + step;
            step = x[j] - temp;
            if (!call(x, wa4.data())) return;
            for (int i = 0; i < m; ++i) fjac[j * m + i] = (wa4[i] - fvec[i]) / step;
            x[j] = temp;
        }
        lm_qrfac(m, n, fjac.data(), true, ipvt.data(), wa1.data(), wa2.data(), wa3.data());

        if (iter == 1) {  // scaling and the initial trust radius
            if (mode != 2)
                for (int j = 0; j < n; ++j) diag[j] = wa2[j] == 0 ? 1 : wa2[j];
            for (int j = 0; j < n; ++j) wa3[j] = diag[j] * x[j];
            xnorm = lm_enorm(n, wa3.data());
            delta = factor * xnorm;
            if (delta == 0) delta = factor;
        }

        // Q^T fvec into qtf; R's diagonal back into fjac.
        for (int i = 0; i < m; ++i) wa4[i] = fvec[i];
        for (int j = 0; j < n; ++j) {
            double* column = &fjac[j * m];
            if (column[j] != 0) {
                double sum = 0;
                for (int i = j; i < m; ++i) sum += column[i] * wa4[i];
                const double temp = -sum / column[j];
                for (int i = j; i < m; ++i) wa4[i] += column[i] * temp;
            }
            column[j] = wa1[j];
            qtf[j] = wa4[j];
        }

        // The scaled gradient's largest cosine with the residuals.
        double gnorm = 0;
        if (fnorm != 0) {
            for (int j = 0; j < n; ++j) {
                const double norm = wa2[ipvt[static_cast<size_t>(j)]];
                if (norm == 0) continue;
                double sum = 0;
                for (int i = 0; i <= j; ++i) sum += fjac[j * m + i] * qtf[i] / fnorm;
                gnorm = std::max(gnorm, std::fabs(sum / norm));
            }
        }
        if (gnorm <= gtol) *info = 4;
        if (*info != 0) return;

        if (mode != 2)
            for (int j = 0; j < n; ++j) diag[j] = std::max(diag[j], wa2[j]);

        double ratio = 0;
        do {  // trial steps until one reduces the sum of squares
            lm_lmpar(n, fjac.data(), m, ipvt.data(), diag, qtf.data(), delta, &par, wa1.data(), wa2.data(),
                     wa3.data(), wa4.data());
            for (int j = 0; j < n; ++j) {
                wa1[j] = -wa1[j];
                wa2[j] = x[j] + wa1[j];
                wa3[j] = diag[j] * wa1[j];
            }
            const double pnorm = lm_enorm(n, wa3.data());
            if (*nfev <= 1 + n) delta = std::min(delta, pnorm);  // the first iteration

            if (!call(wa2.data(), wa4.data())) return;
            const double fnorm1 = lm_enorm(m, wa4.data());

            const double actred = p1 * fnorm1 < fnorm ? 1 - square(fnorm1 / fnorm) : -1;
            for (int j = 0; j < n; ++j) {
                wa3[j] = 0;
                const double temp = wa1[ipvt[static_cast<size_t>(j)]];
                for (int i = 0; i <= j; ++i) wa3[i] += fjac[j * m + i] * temp;
            }
            const double temp1 = lm_enorm(n, wa3.data()) / fnorm;
            const double temp2 = std::sqrt(par) * pnorm / fnorm;
            const double prered = square(temp1) + 2 * square(temp2);
            const double dirder = -(square(temp1) + square(temp2));
            ratio = prered != 0 ? actred / prered : 0;

            // Update the trust radius.
            if (ratio <= p25) {
                double temp = actred >= 0 ? p5 : p5 * dirder / (dirder + p5 * actred);
                if (p1 * fnorm1 >= fnorm || temp < p1) temp = p1;
                delta = temp * std::min(delta, pnorm / p1);
                par /= temp;
            } else if (par == 0 || ratio >= p75) {
                delta = pnorm / p5;
                par *= p5;
            }

            if (ratio >= p0001) {  // a successful step
                for (int j = 0; j < n; ++j) {
                    x[j] = wa2[j];
                    wa2[j] = diag[j] * x[j];
                }
                for (int i = 0; i < m; ++i) fvec[i] = wa4[i];
                xnorm = lm_enorm(n, wa2.data());
                fnorm = fnorm1;
            }

            if (std::fabs(actred) <= ftol && prered <= ftol && p5 * ratio <= 1) *info = 1;
            if (delta <= xtol * xnorm) *info += 2;
            if (*info != 0) return;
            if (*nfev >= maxfev) *info = 5;
            if (std::fabs(actred) <= kMachineEpsilon && prered <= kMachineEpsilon && p5 * ratio <= 1) *info = 6;
            if (delta <= kMachineEpsilon * xnorm) *info = 7;
            if (gnorm <= kMachineEpsilon) *info = 8;
            if (*info != 0) return;
        } while (ratio < p0001);
    }
}

void PrintOutput(int n, const double* parameters, int m, const double* residuals, int kind, int iteration,
                 int evaluations) {
    std::string text;
    switch (kind) {
        case 0: text = "starting minimization\n"; break;
        case 1: text = "determining gradient (iteration " + std::to_string(iteration) + ")\n"; break;
        case 2: text = "trying step in gradient direction\n"; break;
        case -1: text = "terminated after " + std::to_string(evaluations) + " evaluations\n"; break;
        default: break;
    }
    text += "  par: ";
    for (int i = 0; i < n; ++i) text += padded(parameters[i]);
    text += " => norm: " + padded(lm_enorm(m, residuals)) + "\n";
    std::fputs(text.c_str(), stdout);
}
