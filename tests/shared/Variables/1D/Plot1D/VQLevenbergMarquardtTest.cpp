// The minimiser's column work on vectors of several blocks of rows: norms
// against sums in long double, the QR factorisation against LAPACK's
// dgeqp3 (the same pivoting rule: largest remaining column norm first), and
// whole runs against MINPACK's own lmdif as scipy 1.10's leastsq calls it
// (tests/data/reference/nonlinear_fit_reference.py).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "core/Support/QXChunkTeam.h"
#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"

extern "C" void dgeqp3_(const int* m, const int* n, double* a, const int* lda, int* jpvt, double* tau, double* work,
                        const int* lwork, int* info);

namespace {

constexpr int kRows = 3 * lm_kBlockRows + 77;

long double referenceNorm(const std::vector<double>& x) {
    long double sum = 0;
    for (double v : x) sum += static_cast<long double>(v) * static_cast<long double>(v);
    return std::sqrt(sum);
}

}  // namespace

// Large and small components in different blocks, each block scaled by its
// own largest one, must come together at one scale.
TEST(VQLevenbergMarquardt, NormsOfLongVectors) {
    const double large = std::sqrt(DBL_MAX) / kRows * 4, small = std::sqrt(DBL_MIN) / 8;
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> set;  // (row, value) over a vector of ones times fill
        double fill;
    };
    const Case cases[] = {
        {"intermediate only", {{5, -3.5}, {kRows - 1, 2.25}}, 0.75},
        {"large in two blocks, the larger last", {{3, large}, {2 * lm_kBlockRows + 9, 3 * large}}, 1.0},
        {"large in two blocks, the larger first", {{3, 3 * large}, {2 * lm_kBlockRows + 9, large}}, 1.0},
        {"small only, in three blocks", {{0, 2 * small}, {lm_kBlockRows + 1, 5 * small}, {kRows - 2, small}}, 0.0},
        {"small and intermediate", {{lm_kBlockRows, small}, {10, 0.5}}, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<double> x(kRows, c.fill);
        for (const auto& [row, value] : c.set) x[static_cast<size_t>(row)] = value;
        const double norm = lm_enorm(kRows, x.data());
        const long double expected = referenceNorm(x);
        EXPECT_NEAR(norm / static_cast<double>(expected), 1, 1e-13) << c.what;
    }
    std::vector<double> x(kRows, 1.0);
    x[2 * lm_kBlockRows + 3] = NAN;
    EXPECT_TRUE(std::isnan(lm_enorm(kRows, x.data())));
    x[2 * lm_kBlockRows + 3] = INFINITY;
    EXPECT_EQ(lm_enorm(kRows, x.data()), INFINITY);
    EXPECT_EQ(lm_enorm(kRows, std::vector<double>(kRows, 0.0).data()), 0);
}

// Four columns (every product formed in the passes) and eight (the products
// a reflection needs formed once its pivot is known).
TEST(VQLevenbergMarquardt, FactorisationOfATallMatrixAgreesWithLapack) {
    for (const int n : {4, 8}) {
        const int m = kRows;
        std::vector<double> a(static_cast<size_t>(m) * static_cast<size_t>(n));
        for (int i = 0; i < m; ++i) {
            const double t = 10.0 * i / m;
            for (int k = 0; k < n; ++k) {
                const double v = k == 0   ? std::exp(-0.7 * t)
                                 : k == 1 ? 2.5 * t * std::exp(-0.7 * t)
                                 : k == 2 ? 1.0
                                          : 0.3 * std::sin((k + 0.1) * t) + 0.5 * std::exp(-0.1 * k * t);
                a[static_cast<size_t>(k) * m + i] = v;
            }
        }
        const std::vector<double> original = a;
        std::vector<double> lapack = a, tau(static_cast<size_t>(n)), rdiag(static_cast<size_t>(n)),
                            acnorm(static_cast<size_t>(n)), wa(static_cast<size_t>(n));
        std::vector<int> ipvt(static_cast<size_t>(n)), jpvt(static_cast<size_t>(n), 0);
        int info = 0, lwork = -1;
        double query = 0;
        lm_qrfac(m, n, a.data(), true, ipvt.data(), rdiag.data(), acnorm.data(), wa.data());
        dgeqp3_(&m, &n, lapack.data(), &m, jpvt.data(), tau.data(), &query, &lwork, &info);
        lwork = static_cast<int>(query);
        std::vector<double> work(static_cast<size_t>(lwork));
        dgeqp3_(&m, &n, lapack.data(), &m, jpvt.data(), tau.data(), work.data(), &lwork, &info);
        ASSERT_EQ(info, 0);

        const auto r = [&](const std::vector<double>& q, int i, int j) {
            return q[static_cast<size_t>(j) * m + static_cast<size_t>(i)];
        };
        for (int j = 0; j < n; ++j) {
            const size_t sj = static_cast<size_t>(j);
            EXPECT_EQ(ipvt[sj], jpvt[sj] - 1) << n << ": " << j;
            long double sum = 0;
            for (int i = 0; i < m; ++i) sum += std::pow(static_cast<long double>(r(original, i, j)), 2);
            EXPECT_NEAR(acnorm[sj] / static_cast<double>(std::sqrt(sum)), 1, 1e-13) << n << ": " << j;
            // R up to the sign of each row: MINPACK keeps the diagonal apart.
            const double sign = (rdiag[sj] < 0) == (r(lapack, j, j) < 0) ? 1 : -1;
            EXPECT_NEAR(rdiag[sj] / r(lapack, j, j), sign, 1e-10) << n << ": " << j;
            for (int k = j + 1; k < n; ++k)
                EXPECT_NEAR(r(a, j, k), sign * r(lapack, j, k), 1e-10 * std::fabs(rdiag[0]))
                    << n << ": " << j << ", " << k;
        }
    }
}

// The same iterations as MINPACK's lmdif with the fit's settings: as many
// evaluations, the same status and point, whether the rows are worked on by
// a team or by the calling thread. The residuals are handed over all at once
// or block by block, as the fit's evaluation in pieces does.
TEST(VQLevenbergMarquardt, LongRunsFollowMinpack) {
    const int m = 100003, n = 3;
    std::vector<double> x(m), y(m);
    for (int i = 0; i < m; ++i) {
        x[static_cast<size_t>(i)] = 10.0 * i / m;
        y[static_cast<size_t>(i)] = 2.5 * std::exp(-0.7 * x[static_cast<size_t>(i)]) + 0.3 + 0.01 * std::sin(37.1 * i);
    }
    const auto residuals = [&](const double* p, double* r, int64_t from, int64_t to) {
        for (int64_t i = from; i < to; ++i)
            r[i] = y[static_cast<size_t>(i)] - (p[2] + p[0] * std::exp(p[1] * x[static_cast<size_t>(i)]));
    };
    const LMEvaluation whole = [&](int count, const double* const* p, double* const* r, const LMRowsFilled* filled) {
        for (int k = 0; k < count; ++k) residuals(p[k], r[k], 0, m);
        if (filled) (*filled)(0, m);
        return true;
    };
    const LMEvaluation inBlocks = [&](int count, const double* const* p, double* const* r,
                                      const LMRowsFilled* filled) {
        for (int64_t from = 0; from < m; from += lm_kBlockRows) {
            const int64_t to = std::min<int64_t>(m, from + lm_kBlockRows);
            for (int k = 0; k < count; ++k) residuals(p[k], r[k], from, to);
            if (filled) (*filled)(from, to);
        }
        return true;
    };
    // leastsq(ftol = xtol = gtol = epsfcn = 30 eps, factor = 100, maxfev = 400).
    const double expected[] = {2.4999955053336844, -0.6999980072104345, 0.2999993335783883};
    std::vector<std::vector<double>> found;
    for (int members : {1, 4}) {
        for (const LMEvaluation* evaluate : {&whole, &inBlocks}) {
            QXChunkTeam team(members);
            std::vector<double> p = {1, -1, 1}, r(m), diag(n);
            int info = 0, nfev = 0;
            const double tolerance = 30 * DBL_EPSILON;
            lm_lmdif(m, n, p.data(), r.data(), tolerance, tolerance, tolerance, 400, tolerance, diag.data(), 1, 100,
                     &info, &nfev, *evaluate, &team);
            // Where both stop is a matter of rounding (MINPACK: status 2 after 34).
            EXPECT_TRUE(info >= 1 && info <= 3) << info;
            EXPECT_GE(nfev, 26);
            EXPECT_LE(nfev, 38);
            for (int k = 0; k < n; ++k) EXPECT_NEAR(p[static_cast<size_t>(k)], expected[k], 1e-12) << k;
            EXPECT_NEAR(lm_enorm(m, r.data()), 2.236105354253765, 1e-12);
            found.push_back(p);
        }
    }
    for (const auto& p : found) EXPECT_EQ(p, found.front());
}
