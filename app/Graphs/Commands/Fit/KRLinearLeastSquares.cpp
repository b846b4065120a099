#include "app/Graphs/Commands/Fit/KRLinearLeastSquares.h"

#include <algorithm>
#include <cmath>

#include "platform/Threads/ParallelParts.h"

namespace {

constexpr int64_t kRowsPerPart = 50'000;
constexpr int64_t kBlock = 512;

// Σ a·b (and Σ w·a·b) over n values, in four running sums so that the
// additions do not wait on one another.
double dot(const double* a, const double* b, const double* w, int64_t n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int64_t t = 0;
    if (w) {
        for (; t + 4 <= n; t += 4) {
            s0 += w[t] * a[t] * b[t], s1 += w[t + 1] * a[t + 1] * b[t + 1];
            s2 += w[t + 2] * a[t + 2] * b[t + 2], s3 += w[t + 3] * a[t + 3] * b[t + 3];
        }
        for (; t < n; ++t) s0 += w[t] * a[t] * b[t];
    } else {
        for (; t + 4 <= n; t += 4) s0 += a[t] * b[t], s1 += a[t + 1] * b[t + 1], s2 += a[t + 2] * b[t + 2], s3 += a[t + 3] * b[t + 3];
        for (; t < n; ++t) s0 += a[t] * b[t];
    }
    return (s0 + s1) + (s2 + s3);
}

double sum(const double* a, int64_t n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int64_t t = 0;
    for (; t + 4 <= n; t += 4) s0 += a[t], s1 += a[t + 1], s2 += a[t + 2], s3 += a[t + 3];
    for (; t < n; ++t) s0 += a[t];
    return (s0 + s1) + (s2 + s3);
}

// What one part of the rows contributes: sums over its rows (of the values
// less a shift), taken in blocks whose values are first laid out contiguously.
struct Sums {
    explicit Sums(size_t q) : x(q, 0), ux(q, 0), xx(q * q, 0), uxx(q * q, 0), xy(q, 0) {}
    double w = 0, y = 0, n = 0, rr = 0;  // Σω, Σωy, the rows, Σ r² (unweighted)
    std::vector<double> x, ux;           // Σωx, Σx
    std::vector<double> xx, uxx, xy;     // Σωxxᵀ (lower triangle), Σxxᵀ, Σωxy
};

class Design {
public:
    explicit Design(const KRLinearDesign& d) : d_(d), q_(d.inputs.size()) {}
    size_t q() const { return q_; }

    // Runs `block(sums, buffers, first row, count)` over the used rows in
    // blocks, in parts on several processors; answers each part's sums.
    // The buffers hold, per block: row r of input j at x[j·kBlock + t],
    // y at y[t] and ω = w² at w[t] (when weighted).
    struct Buffers {
        std::vector<double> x, y, w, u;  // u: room for the inputs about other means
    };
    template <class Block>
    std::vector<Sums> run(Block block) const {
        const int parts = platform::partsFor(d_.count, kRowsPerPart);
        std::vector<Sums> sums(static_cast<size_t>(parts), Sums(q_));
        platform::runInParts(parts, [&](int part) {
            const int64_t from = d_.count * part / parts, to = d_.count * (part + 1) / parts;
            Buffers b{std::vector<double>(q_ * kBlock), std::vector<double>(kBlock), std::vector<double>(kBlock),
                      std::vector<double>(q_ * kBlock)};
            for (int64_t k = from; k < to; k += kBlock) {
                const int64_t n = std::min(kBlock, to - k);
                fill(b, k, n);
                block(sums[static_cast<size_t>(part)], b, k, n);
            }
        });
        return sums;
    }

private:
    void fill(Buffers& b, int64_t k, int64_t n) const {
        const int64_t* rows = d_.rows ? d_.rows + k : nullptr;
        auto copy = [&](const double* from, double* to) {
            if (rows)
                for (int64_t t = 0; t < n; ++t) to[t] = from[rows[t]];
            else
                std::copy(from + k, from + k + n, to);
        };
        for (size_t j = 0; j < q_; ++j) copy(d_.inputs[j], b.x.data() + j * kBlock);
        copy(d_.y, b.y.data());
        if (d_.weights) {
            copy(d_.weights, b.w.data());
            for (int64_t t = 0; t < n; ++t) b.w[t] *= b.w[t];
        }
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
    if (!spec.y || p == 0 || q > KRLinearDesign::kMostInputs || spec.count <= static_cast<int64_t>(p)) return std::nullopt;
    const bool weighted = spec.weights != nullptr;

    // One pass of sums about a shift near the data (the mean of the first
    // rows; none without a constant term), which keeps the centred sums
    // accurate: Σω(x−c), Σω(x−c)(x−c)ᵀ, Σω(x−c)(y−c_y), and the same
    // unweighted for the errors.
    std::vector<double> c(q, 0);
    double cy = 0;
    if (spec.constant) {
        const int64_t first = std::min(spec.count, kBlock);
        for (int64_t k = 0; k < first; ++k) {
            const int64_t r = spec.rows ? spec.rows[k] : k;
            for (size_t j = 0; j < q; ++j) c[j] += spec.inputs[j][r];
            cy += spec.y[r];
        }
        for (size_t j = 0; j < q; ++j) c[j] /= static_cast<double>(first);
        cy /= static_cast<double>(first);
    }
    Sums total(q);
    for (const Sums& s : D.run([&](Sums& s, Design::Buffers& b, int64_t, int64_t n) {
             const double* w = weighted ? b.w.data() : nullptr;
             for (size_t j = 0; j < q; ++j) {
                 double* x = b.x.data() + j * kBlock;
                 for (int64_t t = 0; t < n; ++t) x[t] -= c[j];
             }
             for (int64_t t = 0; t < n; ++t) b.y[t] -= cy;
             s.n += static_cast<double>(n);
             s.w += w ? sum(w, n) : static_cast<double>(n);
             s.y += w ? dot(w, b.y.data(), nullptr, n) : sum(b.y.data(), n);
             for (size_t j = 0; j < q; ++j) {
                 const double* xj = b.x.data() + j * kBlock;
                 s.x[j] += w ? dot(w, xj, nullptr, n) : sum(xj, n);
                 if (w) s.ux[j] += sum(xj, n);
                 s.xy[j] += dot(xj, b.y.data(), w, n);
                 for (size_t i = 0; i <= j; ++i) {
                     s.xx[j * q + i] += dot(xj, b.x.data() + i * kBlock, w, n);
                     if (w) s.uxx[j * q + i] += dot(xj, b.x.data() + i * kBlock, nullptr, n);
                 }
             }
         })) {
        total.w += s.w, total.y += s.y, total.n += s.n;
        for (size_t j = 0; j < q; ++j) total.x[j] += s.x[j], total.ux[j] += s.ux[j], total.xy[j] += s.xy[j];
        for (size_t j = 0; j < q * q; ++j) total.xx[j] += s.xx[j], total.uxx[j] += s.uxx[j];
    }
    if (!(total.w > 0)) return std::nullopt;
    if (!weighted) total.ux = total.x, total.uxx = total.xx;
    // Means about the shift (d) and the sums about the means: S − n·d·dᵀ.
    std::vector<double> d(q, 0), ud(q, 0);
    double dy = 0;
    if (spec.constant) {
        dy = total.y / total.w;
        for (size_t j = 0; j < q; ++j) d[j] = total.x[j] / total.w, ud[j] = total.ux[j] / total.n;
    }
    std::vector<double> A(q * q), U(q * q), rhs(q);
    for (size_t j = 0; j < q; ++j) {
        rhs[j] = total.xy[j] - total.w * d[j] * dy;
        for (size_t i = 0; i <= j; ++i) {
            A[j * q + i] = A[i * q + j] = total.xx[j * q + i] - total.w * d[j] * d[i];
            U[j * q + i] = U[i * q + j] = total.uxx[j * q + i] - total.n * ud[j] * ud[i];
        }
    }
    std::vector<double> m(q), um(q);
    for (size_t j = 0; j < q; ++j) m[j] = c[j] + d[j], um[j] = c[j] + ud[j];
    const double my = cy + dy;
    KRLinearSolution out;
    if (q > 0) {
        if (!cholesky(A, q) || !cholesky(U, q)) return std::nullopt;
        out.coefficients = solve(A, q, rhs);
    }
    if (spec.constant) {
        out.constant = my;
        for (size_t j = 0; j < q; ++j) out.constant -= out.coefficients[j] * m[j];
    }

    // The model's values and the plain residual sum.
    out.fitValues.resize(static_cast<size_t>(spec.count));
    double rr = 0;
    for (const Sums& s : D.run([&](Sums& s, Design::Buffers& b, int64_t k, int64_t n) {
             double* f = out.fitValues.data() + k;
             std::fill_n(f, n, out.constant);
             for (size_t j = 0; j < q; ++j) {
                 const double* x = b.x.data() + j * kBlock;
                 const double c = out.coefficients[j];
                 for (int64_t t = 0; t < n; ++t) f[t] += c * x[t];
             }
             for (int64_t t = 0; t < n; ++t) b.y[t] -= f[t];
             s.rr += dot(b.y.data(), b.y.data(), nullptr, n);
         }))
        rr += s.rr;
    const double s2 = rr / static_cast<double>(spec.count - static_cast<int64_t>(p));

    // diag((XᵀX)⁻¹) of the plain design: the centred block's inverse for the
    // inputs, 1/n + umᵀ U⁻¹ um for the constant.
    out.standardErrors.assign(q, 0);
    for (size_t j = 0; j < q; ++j) {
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
