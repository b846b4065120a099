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
#include "shared/Variables/1D/Plot1D/VQRowKernels.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

// MINPACK's constants.
constexpr double kMachineEpsilon = DBL_EPSILON;
constexpr double kDwarf = DBL_MIN;
const double kSqrtDwarf = std::sqrt(DBL_MIN);
constexpr double p1 = 0.1, p5 = 0.5, p25 = 0.25, p75 = 0.75, p0001 = 1.0e-4, p001 = 0.001, p05 = 0.05;

inline double square(double x) { return x * x; }

// " %12g", in any locale.
std::string padded(double value) {
    std::string text = VQTextG(value);
    return " " + std::string(text.size() < 12 ? 12 - text.size() : 0, ' ') + text;
}

// lm_enorm's sums over a run of components: the large ones scaled by the
// largest of them, the intermediate ones as they are, the small ones scaled
// by the largest of them. agiant, the bound between intermediate and large,
// depends on the length of the whole vector.
struct NormSums {
    double s1 = 0, s2 = 0, s3 = 0, x1max = 0, x3max = 0;

    void add(double x, double agiant) {
        const double xabs = std::fabs(x);
        if (xabs > kSqrtDwarf && xabs < agiant) {
            s2 += xabs * xabs;
        } else if (xabs > kSqrtDwarf) {
            if (xabs > x1max) {
                s1 = 1 + s1 * square(x1max / xabs);
                x1max = xabs;
            } else {
                s1 += square(xabs / x1max);
            }
        } else if (xabs > x3max) {
            s3 = 1 + s3 * square(x3max / xabs);
            x3max = xabs;
        } else if (xabs != 0) {
            s3 += square(xabs / x3max);
        }
    }

    // A block of components. When all are intermediate (or zero), as they
    // nearly always are, their squares are summed in the lanes of
    // VQRowsSquares; any other block goes component by component.
    void addRun(const double* x, int64_t count, double agiant) {
        double sum = 0;
        if (VQRowsSquares(x, count, kSqrtDwarf, agiant, &sum)) {
            s2 += sum;
            return;
        }
        for (int64_t k = 0; k < count; ++k) add(x[k], agiant);
    }

    // The sums of the components that follow.
    void append(const NormSums& next) {
        s2 += next.s2;
        combine(s1, x1max, next.s1, next.x1max);
        combine(s3, x3max, next.s3, next.x3max);
    }

    double norm() const {
        if (s1 != 0) return x1max * std::sqrt(s1 + (s2 / x1max) / x1max);
        if (s2 != 0) {
            if (s2 >= x3max) return std::sqrt(s2 * (1 + (x3max / s2) * (x3max * s3)));
            return std::sqrt(x3max * ((s2 / x3max) + (x3max * s3)));
        }
        return x3max * std::sqrt(s3);
    }

private:
    // Scaled sums rescaled to the larger of the two scales (a NaN is kept).
    static void combine(double& sum, double& scale, double nextSum, double nextScale) {
        if (nextScale > scale) {
            sum = nextSum + sum * square(scale / nextScale);
            scale = nextScale;
        } else if (nextSum != 0) {
            sum += nextSum * square(nextScale / scale);
        }
    }
};

double agiantFor(int64_t count) { return std::sqrt(DBL_MAX) / static_cast<double>(count); }

int64_t blocksIn(int64_t rows) { return rows <= 0 ? 0 : (rows - 1) / lm_kBlockRows + 1; }

// Sums of the blocks of one or more runs, one row per block, added in order.
NormSums appended(const std::vector<NormSums>& parts, size_t first, size_t stride) {
    NormSums total;
    for (size_t i = first; i < parts.size(); i += stride) total.append(parts[i]);
    return total;
}

double enormRows(QXChunkTeam& team, int64_t count, const double* x) {
    std::vector<NormSums> parts(static_cast<size_t>(blocksIn(count)));
    const double agiant = agiantFor(count);
    team.runRows(0, count, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t block) {
        parts[static_cast<size_t>(block)].addRun(x + from, to - from, agiant);
    });
    return appended(parts, 0, 1).norm();
}

// The norm of a vector from its block sums, formed as an evaluation fills
// the blocks: the same as enormRows.
class FilledNorm {
public:
    explicit FilledNorm(int64_t count) : parts_(static_cast<size_t>(blocksIn(count))), agiant_(agiantFor(count)) {}
    LMRowsFilled of(const double* x) {
        return [this, x](int64_t from, int64_t to) {
            for (int64_t b = from / lm_kBlockRows; b * lm_kBlockRows < to; ++b) {
                const int64_t begin = b * lm_kBlockRows, end = std::min(to, begin + lm_kBlockRows);
                parts_[static_cast<size_t>(b)] = NormSums();
                parts_[static_cast<size_t>(b)].addRun(x + begin, end - begin, agiant_);
            }
        };
    }
    double norm() const { return appended(parts_, 0, 1).norm(); }

private:
    std::vector<NormSums> parts_;
    double agiant_;
};

// lm_qrfac with one pass over the rows per column, shared by a team. The
// pass for column j applies its reflection to the later columns and then
// forms, below row j, the norm sums of those columns and the products of
// every two of them: the next pivot's norm, the recomputed norms and the
// next reflection's products are read from them, whichever column the pivot
// turns out to be. The first pass only measures; it may be made by the
// caller as the columns are filled (measureRows). Products and norms are
// summed per block of rows and the blocks added in order. Columns change
// places through the index of their positions, not by moving their rows.
//
// With qtb, the reflections are applied to the m values of source too (one
// more column, never pivoted), written to qtb, whose first n values become
// those of Q^T source; source is left as it is.
// Without wholeColumns only the leading n rows of a, which hold R, are left
// in pivot order and nothing below them is written (lm_lmdif needs no more).
class RowQR {
public:
    RowQR(QXChunkTeam& team, int m, int n, double* a, const double* source, double* qtb, bool wholeColumns)
        : team_(team), m_(m), n_(n), qtb_(qtb), whole_(wholeColumns),
          products_(static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1)), tails_(static_cast<size_t>(n)) {
        for (int k = 0; k < n; ++k) {
            stores_.push_back(a + static_cast<size_t>(k) * static_cast<size_t>(m));
            position_.push_back(k);
        }
        stores_.push_back(qtb);
        values_.assign(stores_.begin(), stores_.end());
        values_.back() = source;
        std::vector<int> all(position_);
        if (qtb) all.push_back(n);
        first_ = plan(0, all);
    }

    // The first pass over the rows [from, to): whole blocks of lm_kBlockRows
    // from row 0, or all rows; different rows may be measured at once.
    void measureRows(int64_t from, int64_t to) {
        for (int64_t b = from / lm_kBlockRows; b * lm_kBlockRows < to; ++b) {
            const int64_t begin = b * lm_kBlockRows;
            measureBlock(first_, begin, std::min(to, begin + lm_kBlockRows), b, nullptr);
        }
    }

    // measured: every row was given to measureRows already.
    void factor(bool pivot, int* ipvt, double* rdiag, double* acnorm, double* wa, bool measured) {
        if (!measured)
            team_.runRows(0, m_, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t) { measureRows(from, to); });
        collect(first_);
        for (int j = 0; j < n_; ++j) {
            acnorm[j] = tails_[static_cast<size_t>(j)].norm();
            rdiag[j] = acnorm[j];
            wa[j] = rdiag[j];
            if (pivot) ipvt[j] = j;
        }
        const int minmn = std::min(m_, n_);
        for (int j = 0; j < minmn; ++j) {
            if (pivot) {  // the column of largest remaining norm goes to position j
                int kmax = j;
                for (int k = j + 1; k < n_; ++k)
                    if (rdiag[k] > rdiag[kmax]) kmax = k;
                if (kmax != j) {
                    std::swap(position_[static_cast<size_t>(j)], position_[static_cast<size_t>(kmax)]);
                    rdiag[kmax] = rdiag[j];
                    wa[kmax] = wa[j];
                    std::swap(ipvt[j], ipvt[kmax]);
                }
            }
            reflect(j, minmn, pivot, rdiag, wa);
        }
        if (qtb_ && value(n_) != qtb_) std::copy(value(n_), value(n_) + minmn, qtb_);  // no reflection was made
        putInPivotOrder();
    }

private:
    // What one pass measures: the norm sums of columns from row top, the
    // products of pairs of vectors below row top, per block.
    struct Measures {
        int top = 0;
        std::vector<int> columns;
        std::vector<std::pair<int, int>> pairs;
        std::vector<NormSums> norms;
        std::vector<double> products;
        double agiant = 0;
    };

    double& product(int a, int b) {
        return products_[static_cast<size_t>(a) * static_cast<size_t>(n_ + 1) + static_cast<size_t>(b)];
    }
    // Where vector index is read, and where it is written (the same but for
    // qtb before the first reflection).
    const double* value(int index) const { return values_[static_cast<size_t>(index)]; }
    double* store(int index) const { return stores_[static_cast<size_t>(index)]; }
    int at(int position) const { return position_[static_cast<size_t>(position)]; }

    // The measures of the vectors given (columns by their index, qtb as n),
    // every two of them except qtb with itself.
    Measures plan(int top, const std::vector<int>& measured) const {
        Measures p;
        p.top = top;
        for (size_t a = 0; a < measured.size(); ++a) {
            if (measured[a] < n_) p.columns.push_back(measured[a]);
            for (size_t b = a + 1; b < measured.size(); ++b) p.pairs.emplace_back(measured[a], measured[b]);
        }
        const size_t blocks = static_cast<size_t>(blocksIn(m_ - top));
        p.norms.resize(blocks * p.columns.size());
        p.products.resize(blocks * p.pairs.size());
        p.agiant = agiantFor(m_ - top);
        return p;
    }

    // Rows [from, to) of the pass's block; the values of vector k there are
    // at values[k] when given (values kept out of a), else in the vector.
    void measureBlock(Measures& p, int64_t from, int64_t to, int64_t block,
                      const std::vector<const double*>* values) const {
        const auto rows = [&](int k, int64_t row) {
            const double* v = values ? (*values)[static_cast<size_t>(k)] : nullptr;
            return v ? v + (row - from) : value(k) + row;
        };
        const size_t b = static_cast<size_t>(block), nc = p.columns.size(), np = p.pairs.size();
        for (size_t c = 0; c < nc; ++c) {
            p.norms[b * nc + c] = NormSums();
            p.norms[b * nc + c].addRun(rows(p.columns[c], from), to - from, p.agiant);
        }
        const int64_t below = std::max<int64_t>(from, p.top + 1);
        for (size_t q = 0; q < np; ++q)
            p.products[b * np + q] = VQRowsDot(rows(p.pairs[q].first, below), rows(p.pairs[q].second, below), to - below);
    }

    // The blocks' measures added in order.
    void collect(const Measures& p) {
        const size_t nc = p.columns.size(), np = p.pairs.size();
        for (size_t c = 0; c < nc; ++c) tails_[static_cast<size_t>(p.columns[c])] = appended(p.norms, c, nc);
        for (size_t q = 0; q < np; ++q) {
            double sum = 0;
            for (size_t b = q; b < p.products.size(); b += np) sum += p.products[b];
            product(p.pairs[q].first, p.pairs[q].second) = product(p.pairs[q].second, p.pairs[q].first) = sum;
        }
    }

    // The vectors after position j (columns by their index, qtb as n).
    std::vector<int> later(int j) const {
        std::vector<int> indices(position_.begin() + j + 1, position_.end());
        if (qtb_) indices.push_back(n_);
        return indices;
    }

    // The Householder reflection that zeroes the column at position j below
    // the diagonal, applied to the later vectors; then the downdated norms.
    void reflect(int j, int minmn, bool pivot, double* rdiag, double* wa) {
        const int p = at(j);
        double* aj = store(p);
        double ajnorm = tails_[static_cast<size_t>(p)].norm();
        const std::vector<int> targets = later(j);
        const bool last = j + 1 == minmn;
        if (ajnorm == 0) {
            rdiag[j] = 0;
            if (!last) pass(j + 1, targets);
            return;
        }
        if (aj[j] < 0) ajnorm = -ajnorm;
        const double diagonal = aj[j] / ajnorm + 1;
        aj[j] = diagonal;
        // Σ from row j of reflection · target: row j, then the rows below.
        std::vector<double> factors;
        if (qtb_ && value(n_) != qtb_) std::copy(value(n_), value(n_) + j, qtb_);  // the rows above stay
        for (int t : targets) {
            const double sum = diagonal * value(t)[j] + product(p, t) / ajnorm;
            factors.push_back(sum / diagonal);
            store(t)[j] = value(t)[j] - factors.back() * diagonal;
        }
        if (last) {  // nothing is measured any more; the reflection is kept when asked
            if (whole_)
                team_.runRows(j + 1, m_, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t) {
                    VQRowsDivide(aj + from, aj + from, ajnorm, to - from);
                });
            rdiag[j] = -ajnorm;
            values_.back() = qtb_;
            return;
        }
        apply(j, ajnorm, targets, factors, j + 2 == minmn);
        for (int k = j + 1; k < n_; ++k) {
            if (pivot && rdiag[k] != 0) {  // downdate the remaining norm, recompute when it lost its digits
                const double ratio = value(at(k))[j] / rdiag[k];
                rdiag[k] *= std::sqrt(std::max(0.0, 1 - ratio * ratio));
                if (p05 * square(rdiag[k] / wa[k]) <= kMachineEpsilon) {
                    rdiag[k] = tails_[static_cast<size_t>(at(k))].norm();
                    wa[k] = rdiag[k];
                }
            }
        }
        rdiag[j] = -ajnorm;
    }

    // The reflection of position j applied below row j, and the measures
    // for the next position. Before the last position the updated rows are
    // only measured, not kept, unless the whole columns are asked for: the
    // last reflection reads nothing of them but its products and row.
    void apply(int j, double ajnorm, const std::vector<int>& targets, const std::vector<double>& factors,
               bool beforeLast) {
        double* aj = store(at(j));
        const bool keep = whole_ || !beforeLast;
        Measures next = plan(j + 1, targets);
        // The updates read the vectors as they were; the measures what they became.
        const std::vector<const double*> sources = values_;
        values_.back() = qtb_;
        team_.runRows(j + 1, m_, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t block) {
            thread_local std::vector<double> scratch;
            const size_t rows = static_cast<size_t>(to - from);
            scratch.resize(rows * (1 + (keep ? 0 : targets.size())));
            double* h = whole_ ? aj + from : scratch.data();
            VQRowsDivide(h, aj + from, ajnorm, to - from);
            std::vector<const double*> values;
            if (!keep) values.assign(stores_.size(), nullptr);
            for (size_t t = 0; t < targets.size(); ++t) {
                const double* y = sources[static_cast<size_t>(targets[t])] + from;
                double* out = store(targets[t]) + from;
                if (keep) {
                    VQRowsSubtractMultiple(out, y, factors[t], h, to - from);
                    continue;
                }
                double* u = scratch.data() + rows * (1 + t);
                VQRowsSubtractMultiple(u, y, factors[t], h, to - from);
                for (int64_t i = from; i < std::min<int64_t>(to, n_); ++i) out[i - from] = u[i - from];  // rows of R
                values[static_cast<size_t>(targets[t])] = u;
            }
            measureBlock(next, from, to, block, keep ? nullptr : &values);
        });
        collect(next);
    }

    // A pass over the rows [top, m) that only measures the vectors given.
    void pass(int top, const std::vector<int>& measured) {
        Measures p = plan(top, measured);
        team_.runRows(top, m_, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t block) {
            measureBlock(p, from, to, block, nullptr);
        });
        collect(p);
    }

    // The columns' rows moved to the positions the pivoting gave them.
    void putInPivotOrder() {
        bool moved = false;
        for (int k = 0; k < n_; ++k) moved |= at(k) != k;
        if (!moved) return;
        const size_t rows = static_cast<size_t>(whole_ ? m_ : std::min(m_, n_));
        std::vector<double> copy(rows * static_cast<size_t>(n_));
        for (int k = 0; k < n_; ++k)
            std::copy(value(at(k)), value(at(k)) + rows, copy.data() + rows * static_cast<size_t>(k));
        for (int k = 0; k < n_; ++k)
            std::copy(copy.data() + rows * static_cast<size_t>(k), copy.data() + rows * static_cast<size_t>(k + 1),
                      store(k));
    }

    QXChunkTeam& team_;
    const int m_, n_;
    double* const qtb_;
    const bool whole_;
    std::vector<const double*> values_;  // the columns, then source or qtb
    std::vector<double*> stores_;        // the columns, then qtb
    std::vector<int> position_;     // the column at each position
    std::vector<double> products_;  // of two vectors below the current row
    std::vector<NormSums> tails_;   // of each column from the current row down
    Measures first_;
};

}  // namespace

double lm_enorm(int n, const double* x) {
    QXChunkTeam alone(1);
    return enormRows(alone, n, x);
}

void lm_qrfac(int m, int n, double* a, bool pivot, int* ipvt, double* rdiag, double* acnorm, double* wa) {
    QXChunkTeam alone(1);
    RowQR(alone, m, n, a, nullptr, nullptr, true).factor(pivot, ipvt, rdiag, acnorm, wa, false);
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
             const int* nfev, const LMCall& call) {
    const size_t rows = static_cast<size_t>(m), columns = static_cast<size_t>(n);
    const std::unique_ptr<double[]> fjac = uninitialised(rows * columns);
    std::vector<double> qtf(columns), wa1(columns), wa2(columns), wa3(columns), wa4(columns), steps(columns),
        moved(columns * columns);
    std::vector<int> ipvt(columns);
    std::vector<const double*> parameterSets(columns);
    std::vector<double*> jacobian(columns);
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
            if (step == 0) step = eps;
            std::copy(x, x + n, &moved[j * columns]);
            moved[j * columns + j] = temp + step;
            steps[j] = moved[j * columns + j] - temp;
        }
        RowQR qr(team, m, n, fjac.get(), f, spare, false);
        const LMRowsFilled differences = [&](int64_t from, int64_t to) {
            for (size_t j = 0; j < columns; ++j) VQRowsDifference(jacobian[j] + from, f + from, steps[j], to - from);
            qr.measureRows(from, to);
        };
        if (!call(n, parameterSets.data(), jacobian.data(), &differences)) return;
        qr.factor(true, ipvt.data(), wa1.data(), wa2.data(), wa3.data(), true);

        if (iter == 1) {  // scaling and the initial trust radius
            if (mode != 2)
                for (int j = 0; j < n; ++j) diag[j] = wa2[j] == 0 ? 1 : wa2[j];
            for (int j = 0; j < n; ++j) wa3[j] = diag[j] * x[j];
            xnorm = lm_enorm(n, wa3.data());
            delta = factor * xnorm;
            if (delta == 0) delta = factor;
        }

        // Q^T f into qtf; R's diagonal back into fjac.
        for (int j = 0; j < n; ++j) {
            fjac[static_cast<size_t>(j) * rows + static_cast<size_t>(j)] = wa1[j];
            qtf[static_cast<size_t>(j)] = spare[j];
        }

        // The scaled gradient's largest cosine with the residuals.
        double gnorm = 0;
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

        if (mode != 2)
            for (int j = 0; j < n; ++j) diag[j] = std::max(diag[j], wa2[j]);

        double ratio = 0;
        do {  // trial steps until one reduces the sum of squares
            lm_lmpar(n, fjac.get(), m, ipvt.data(), diag, qtf.data(), delta, &par, wa1.data(), wa2.data(), wa3.data(),
                     wa4.data());
            for (int j = 0; j < n; ++j) {
                wa1[j] = -wa1[j];
                wa2[j] = x[j] + wa1[j];
                wa3[j] = diag[j] * wa1[j];
            }
            const double pnorm = lm_enorm(n, wa3.data());
            if (*nfev <= 1 + n) delta = std::min(delta, pnorm);  // the first iteration

            FilledNorm trialNorm(m);
            const LMRowsFilled measure = trialNorm.of(spare);
            const double* trial = wa2.data();
            if (!call(1, &trial, &spare, &measure)) return;
            const double fnorm1 = trialNorm.norm();

            const double actred = p1 * fnorm1 < fnorm ? 1 - square(fnorm1 / fnorm) : -1;
            for (int j = 0; j < n; ++j) {
                wa3[j] = 0;
                const double temp = wa1[ipvt[static_cast<size_t>(j)]];
                for (int i = 0; i <= j; ++i) wa3[i] += fjac[static_cast<size_t>(j) * rows + i] * temp;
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
                std::swap(f, spare);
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

}  // namespace

void lm_lmdif(int m, int n, double* x, double* fvec, double ftol, double xtol, double gtol, int maxfev,
              double epsfcn, double* diag, int mode, double factor, int* info, int* nfev,
              const LMEvaluation& evaluate, QXChunkTeam* team) {
    *info = 0;
    *nfev = 0;
    if (n <= 0 || m < n || ftol < 0 || xtol < 0 || gtol < 0 || maxfev <= 0 || factor <= 0) return;
    if (mode == 2)
        for (int j = 0; j < n; ++j)
            if (diag[j] <= 0) return;

    const LMCall call = [&](int count, const double* const* p, double* const* out, const LMRowsFilled* filled) {
        *nfev += count;
        if (evaluate(count, p, out, filled)) return true;
        *info = -1;
        return false;
    };
    FilledNorm startNorm(m);
    const LMRowsFilled measure = startNorm.of(fvec);
    const double* start = x;
    if (!call(1, &start, &fvec, &measure)) return;
    QXChunkTeam alone(1);
    const std::unique_ptr<double[]> room = uninitialised(static_cast<size_t>(m));
    double* f = fvec;
    double* spare = room.get();
    QXChunkTeam& rows = team ? *team : alone;
    iterate(rows, m, n, x, f, spare, startNorm.norm(), ftol, xtol, gtol, maxfev, epsfcn, diag, mode, factor, info, nfev,
            call);
    if (f != fvec)
        rows.runRows(0, m, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t) { std::copy(f + from, f + to, fvec + from); });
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
