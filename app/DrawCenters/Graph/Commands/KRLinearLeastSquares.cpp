/*
 * Solves a linear least-squares fit through its normal equations and returns coefficients, fitted
 * values and standard errors. With a constant term, a first threaded pass over the used rows finds
 * the means. The next pass sums the centred products, whose Cholesky factor gives the
 * coefficients, and the last evaluates the model and its residuals. Each pass needs the results of
 * the one before. Squared weights steer the coefficients, while the errors come from unweighted
 * sums.
 */
#include "app/DrawCenters/Graph/Commands/KRLinearLeastSquares.h"

#include <algorithm>
#include <cmath>

#include "platform/Threads/ParallelParts.h"

namespace {

constexpr int64_t kRowsPerPart = 50'000;
constexpr size_t kMostInputs = 64;

// The sums one part of the rows contributes.
struct Sums {
    explicit Sums(size_t q) : x(q, 0), xx(q * q, 0), xy(q, 0), ux(q, 0), uxx(q * q, 0) {}
    double w = 0, y = 0, n = 0;           // Σω, Σωy, the row count
    std::vector<double> x, xx, xy;        // Σωx, Σω(x−m)(x−m)ᵀ, Σω(x−m)(y−m)
    std::vector<double> ux, uxx;          // the same unweighted, for the errors
    double rr = 0;                        // Σ r² (unweighted)
};

// Keeps a reference to the caller's design, so it must not outlive it. Two indexes are in use: k
// counts the used rows, and row(k) is the table row at which y, inputs and weights are read.
class Design {
public:
    explicit Design(const KRLinearDesign& d) : d_(d), q_(d.inputs.size()) {}
    size_t q() const { return q_; }
    int64_t row(int64_t k) const { return d_.rows ? d_.rows[k] : k; }
    double omega(int64_t r) const { return d_.weights ? d_.weights[r] * d_.weights[r] : 1; }

    // Runs `each(part sums, k)` over every used row, in parts; the parts' sums in order.
    template <class Each>
    std::vector<Sums> run(Each each) const {
        const int parts = platform::partsFor(d_.count, kRowsPerPart);
        std::vector<Sums> sums(static_cast<size_t>(parts), Sums(q_));
        platform::runInParts(parts, [&](int part) {
            // Neighbouring parts share a bound, so no row is skipped or taken twice: 10 rows in 3
            // parts give 0 to 3, 3 to 6 and 6 to 10. Each part adds to its own Sums, which needs
            // no lock.
            const int64_t from = d_.count * part / parts, to = d_.count * (part + 1) / parts;
            Sums& s = sums[static_cast<size_t>(part)];
            for (int64_t k = from; k < to; ++k) each(s, k);
        });
        return sums;
    }
    const KRLinearDesign& d_;
    const size_t q_;
};

// In place: A = L Lᵀ (lower triangle); false when a pivot is not clearly positive.
bool cholesky(std::vector<double>& a, size_t n) {
    for (size_t j = 0; j < n; ++j) {
        const double diagonal = a[j * n + j];
        double d = diagonal;
        for (size_t k = 0; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
        // The limit is relative to the original diagonal, so the units of an input don't matter.
        // An input that is a combination of earlier ones leaves almost nothing of its pivot; the
        // negated comparison also turns away NaN and an all-zero column.
        if (!(d > 1e-12 * diagonal) || !std::isfinite(d)) return false;
        a[j * n + j] = std::sqrt(d);
        for (size_t i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (size_t k = 0; k < j; ++k) s -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = s / a[j * n + j];
        }
    }
    return true;
}

// L Lᵀ z = b.
std::vector<double> solve(const std::vector<double>& l, size_t n, std::vector<double> b) {
    // Forward substitution with L, then backward with Lᵀ. Only the lower triangle is read, as the
    // upper one still holds the unfactored matrix. For A with rows (4, 2) and (2, 5), L has rows
    // (2, 0) and (1, 2); b = (6, 7) becomes (3, 2), then z = (1, 1).
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < i; ++k) b[i] -= l[i * n + k] * b[k];
        b[i] /= l[i * n + i];
    }
    for (size_t i = n; i-- > 0;) {
        for (size_t k = i + 1; k < n; ++k) b[i] -= l[k * n + i] * b[k];
        b[i] /= l[i * n + i];
    }
    return b;
}

}  // namespace

std::optional<KRLinearSolution> KRSolveLinearLeastSquares(const KRLinearDesign& spec) {
    const Design D(spec);
    const size_t q = D.q();
    const size_t p = q + (spec.constant ? 1 : 0);
    // More rows than parameters keeps the later divisor, count − p, at 1 or more. The input limit
    // protects the fixed-size arrays of the second pass.
    if (!spec.y || p == 0 || q > kMostInputs || spec.count <= static_cast<int64_t>(p)) return std::nullopt;
    const bool weighted = spec.weights != nullptr;

    // Means (weighted, and plain for the errors); zero without a constant term.
    std::vector<double> m(q, 0), um(q, 0);
    double my = 0;
    if (spec.constant) {
        Sums total(q);
        for (const Sums& s : D.run([&](Sums& s, int64_t k) {
                 const int64_t r = D.row(k);
                 const double w = D.omega(r);
                 s.w += w, s.y += w * spec.y[r], s.n += 1;
                 for (size_t j = 0; j < q; ++j) {
                     const double x = spec.inputs[j][r];
                     s.x[j] += w * x;
                     if (weighted) s.ux[j] += x;
                 }
             })) {
            total.w += s.w, total.y += s.y, total.n += s.n;
            for (size_t j = 0; j < q; ++j) total.x[j] += s.x[j], total.ux[j] += s.ux[j];
        }
        // Stops before the division when the weights are all zero or their sum is NaN.
        if (!(total.w > 0)) return std::nullopt;
        my = total.y / total.w;
        for (size_t j = 0; j < q; ++j) m[j] = total.x[j] / total.w, um[j] = weighted ? total.ux[j] / total.n : m[j];
    }

    // The centred normal equations.
    Sums total(q);
    for (const Sums& s : D.run([&](Sums& s, int64_t k) {
             const int64_t r = D.row(k);
             const double w = D.omega(r), dy = spec.y[r] - my;
             double dx[kMostInputs], ux[kMostInputs];
             for (size_t j = 0; j < q; ++j) {
                 dx[j] = spec.inputs[j][r] - m[j];
                 ux[j] = spec.inputs[j][r] - um[j];
             }
             for (size_t j = 0; j < q; ++j) {
                 const double wx = w * dx[j];
                 s.xy[j] += wx * dy;
                 for (size_t i = 0; i <= j; ++i) s.xx[j * q + i] += wx * dx[i];
                 if (weighted)
                     for (size_t i = 0; i <= j; ++i) s.uxx[j * q + i] += ux[j] * ux[i];
             }
         })) {
        for (size_t j = 0; j < q * q; ++j) total.xx[j] += s.xx[j], total.uxx[j] += s.uxx[j];
        for (size_t j = 0; j < q; ++j) total.xy[j] += s.xy[j];
    }
    std::vector<double> A(q * q), U(q * q);
    for (size_t j = 0; j < q; ++j)
        for (size_t i = 0; i <= j; ++i) {
            A[j * q + i] = A[i * q + j] = total.xx[j * q + i];
            const double u = weighted ? total.uxx[j * q + i] : total.xx[j * q + i];
            U[j * q + i] = U[i * q + j] = u;
        }
    KRLinearSolution out;
    if (q > 0) {
        if (!cholesky(A, q) || !cholesky(U, q)) return std::nullopt;
        out.coefficients = solve(A, q, total.xy);
    }
    if (spec.constant) {
        out.constant = my;
        // Undoes the centring: a mean y of 10, a coefficient of 2 and an input mean of 3 give the
        // constant 4.
        for (size_t j = 0; j < q; ++j) out.constant -= out.coefficients[j] * m[j];
    }

    // The model's values and the plain residual sum.
    out.fitValues.assign(static_cast<size_t>(spec.count), 0);
    double rr = 0;
    for (const Sums& s : D.run([&](Sums& s, int64_t k) {
             const int64_t r = D.row(k);
             double f = out.constant;
             for (size_t j = 0; j < q; ++j) f += out.coefficients[j] * spec.inputs[j][r];
             // Indexed by position among the used rows, not by table row, so the parts write to
             // separate elements.
             out.fitValues[static_cast<size_t>(k)] = f;
             s.rr += (spec.y[r] - f) * (spec.y[r] - f);
         }))
        rr += s.rr;
    const double s2 = rr / static_cast<double>(spec.count - static_cast<int64_t>(p));

    // diag((XᵀX)⁻¹) of the plain design: the centred block's inverse for the
    // inputs, 1/n + umᵀ U⁻¹ um for the constant.
    out.standardErrors.assign(q, 0);
    for (size_t j = 0; j < q; ++j) {
        // Solving for a unit vector gives one column of U⁻¹, of which only the diagonal element is
        // used.
        std::vector<double> e(q, 0);
        e[j] = 1;
        out.standardErrors[j] = std::sqrt(solve(U, q, e)[j] * s2);
    }
    if (spec.constant) {
        double v = 1.0 / static_cast<double>(spec.count);
        if (q > 0) {
            const std::vector<double> z = solve(U, q, um);
            for (size_t j = 0; j < q; ++j) v += um[j] * z[j];
        }
        out.constantError = std::sqrt(v * s2);
    }
    return out;
}
