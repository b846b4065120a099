#include "shared/Variables/1D/Plot1D/VQBlockedQR.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/Support/QXChunkTeam.h"
#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"
#include "shared/Variables/1D/Plot1D/VQRowKernels.h"

namespace {

constexpr double kMachineEpsilon = DBL_EPSILON;
// Vectors measured together up to this many get every product of two formed
// in the pass; beyond it (fits of many parameters) the products a reflection
// needs are formed in a pass of their own, once the pivot is known, so that
// the work stays of the order of MINPACK's.
constexpr size_t kAllPairsUpTo = 6;
constexpr double p05 = 0.05;  // MINPACK's threshold for recomputing a downdated norm

inline double square(double x) { return x * x; }

}  // namespace

VQBlockedQR::VQBlockedQR(QXChunkTeam& team, int m, int n, double* a, const double* source, double* qtb,
                         bool wholeColumns)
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
    first_ = plan(0, all, all.size() <= kAllPairsUpTo);
}

void VQBlockedQR::measureRows(int64_t from, int64_t to) {
    VQForBlocksIn(from, to, lm_kBlockRows,
                  [&](int64_t begin, int64_t end, int64_t block) { measureBlock(first_, begin, end, block, nullptr); });
}

void VQBlockedQR::factor(bool pivot, int* ipvt, double* rdiag, double* acnorm, double* wa, bool measured) {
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

double& VQBlockedQR::product(int a, int b) {
    return products_[static_cast<size_t>(a) * static_cast<size_t>(n_ + 1) + static_cast<size_t>(b)];
}

// The vectors after position j (columns by their index, qtb as n).
std::vector<int> VQBlockedQR::later(int j) const {
    std::vector<int> indices(position_.begin() + j + 1, position_.end());
    if (qtb_) indices.push_back(n_);
    return indices;
}

// The norms of the columns among the vectors given (columns by their index,
// qtb as n) and, with products, the products of every two of them but qtb
// with itself.
VQBlockedQR::Measures VQBlockedQR::plan(int top, const std::vector<int>& measured, bool products) const {
    Measures p;
    p.top = top;
    p.allPairs = products;
    for (size_t a = 0; a < measured.size(); ++a) {
        if (measured[a] < n_) p.columns.push_back(measured[a]);
        if (products)
            for (size_t b = a + 1; b < measured.size(); ++b) p.pairs.emplace_back(measured[a], measured[b]);
    }
    const size_t blocks = static_cast<size_t>(VQBlocksIn(m_ - top));
    p.norms.resize(blocks * p.columns.size());
    p.products.resize(blocks * p.pairs.size());
    p.giant = VQNormGiantFor(m_ - top);
    return p;
}

// Rows [from, to) of the pass's block; the values of vector k there are at
// values[k] when given (values kept out of a), else where the vector is read.
void VQBlockedQR::measureBlock(Measures& p, int64_t from, int64_t to, int64_t block,
                               const std::vector<const double*>* values) const {
    const auto rows = [&](int k, int64_t row) {
        const double* v = values ? (*values)[static_cast<size_t>(k)] : nullptr;
        return v ? v + (row - from) : value(k) + row;
    };
    const size_t b = static_cast<size_t>(block), nc = p.columns.size(), np = p.pairs.size();
    for (size_t c = 0; c < nc; ++c) {
        p.norms[b * nc + c] = VQNormSums();
        p.norms[b * nc + c].addRun(rows(p.columns[c], from), to - from, p.giant);
    }
    const int64_t below = std::max<int64_t>(from, p.top + 1);
    for (size_t q = 0; q < np; ++q)
        p.products[b * np + q] = VQRowsDot(rows(p.pairs[q].first, below), rows(p.pairs[q].second, below), to - below);
}

// The blocks' measures added in order.
void VQBlockedQR::collect(const Measures& p) {
    const size_t nc = p.columns.size(), np = p.pairs.size();
    for (size_t c = 0; c < nc; ++c) tails_[static_cast<size_t>(p.columns[c])] = VQNormSumsAppended(p.norms, c, nc);
    for (size_t q = 0; q < np; ++q) {
        double sum = 0;
        for (size_t b = q; b < p.products.size(); b += np) sum += p.products[b];
        product(p.pairs[q].first, p.pairs[q].second) = product(p.pairs[q].second, p.pairs[q].first) = sum;
    }
    pairsAt_ = p.allPairs ? p.top : -1;
}

// The products of the pivot at position j with the later vectors, below row
// j, when the last pass did not form them: the same sums it would have.
void VQBlockedQR::productsWithPivot(int j, int pivot, const std::vector<int>& targets) {
    Measures p = plan(j, {}, false);
    for (int t : targets) p.pairs.emplace_back(pivot, t);
    p.products.resize(static_cast<size_t>(VQBlocksIn(m_ - j)) * p.pairs.size());
    team_.runRows(j, m_, lm_kBlockRows,
                  [&](int64_t from, int64_t to, int64_t block) { measureBlock(p, from, to, block, nullptr); });
    collect(p);
}

// The Householder reflection that zeroes the column at position j below the
// diagonal, applied to the later vectors; then the downdated norms.
void VQBlockedQR::reflect(int j, int minmn, bool pivot, double* rdiag, double* wa) {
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
    if (!targets.empty() && pairsAt_ != j) productsWithPivot(j, p, targets);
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
    rdiag[j] = -ajnorm;
    if (last) {  // nothing is measured any more; the reflection is kept when asked
        if (whole_)
            team_.runRows(j + 1, m_, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t) {
                VQRowsDivide(aj + from, aj + from, ajnorm, to - from);
            });
        values_.back() = qtb_;
        return;
    }
    apply(j, ajnorm, targets, factors, j + 2 == minmn);
    if (!pivot) return;
    for (int k = j + 1; k < n_; ++k) {
        if (rdiag[k] == 0) continue;
        // Downdate the remaining norm; recompute it when it lost its digits.
        const double ratio = value(at(k))[j] / rdiag[k];
        rdiag[k] *= std::sqrt(std::max(0.0, 1 - ratio * ratio));
        if (p05 * square(rdiag[k] / wa[k]) <= kMachineEpsilon) {
            rdiag[k] = tails_[static_cast<size_t>(at(k))].norm();
            wa[k] = rdiag[k];
        }
    }
}

// The reflection of position j applied below row j, and the measures for
// the next position. Before the last position the updated rows are only
// measured, not kept, unless the whole columns are asked for: the last
// reflection reads nothing of them but its products and row.
void VQBlockedQR::apply(int j, double ajnorm, const std::vector<int>& targets, const std::vector<double>& factors,
                        bool beforeLast) {
    double* aj = store(at(j));
    const bool keep = whole_ || !beforeLast;
    Measures next = plan(j + 1, targets, targets.size() <= kAllPairsUpTo);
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
void VQBlockedQR::pass(int top, const std::vector<int>& measured) {
    Measures p = plan(top, measured, measured.size() <= kAllPairsUpTo);
    team_.runRows(top, m_, lm_kBlockRows,
                  [&](int64_t from, int64_t to, int64_t block) { measureBlock(p, from, to, block, nullptr); });
    collect(p);
}

// The columns' rows moved to the positions the pivoting gave them.
void VQBlockedQR::putInPivotOrder() {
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
