// The direct linear least-squares solve behind the multidimensional fit's
// linear models: against the closed form of a straight line (with data far
// from 0 and over enough rows to be summed in parts), exact planes with
// weights and a row subset, and the designs it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Graphs/Commands/Fit/KRLinearLeastSquares.h"

namespace kr_linear_least_squares_test_file {

// Near 1e6 the squares of x are about 1e12 while x itself varies by less than 1, so sums taken
// without centring would lose most of the digits that determine the slope.
TEST(LinearLeastSquares, AStraightLineFarFromZeroMatchesTheClosedForm) {
    const int64_t n = 300'000;
    std::vector<double> x(n), y(n);
    for (int64_t i = 0; i < n; ++i) {
        // x steps from 1e6 to 1e6 + 0.999 and repeats every 1000 rows.
        x[i] = 1e6 + 0.001 * static_cast<double>(i % 1000);
        // The remainder runs from 0 to 12, so this adds a repeatable disturbance between -0.06 and
        // 0.06. The product passes 2^31 before the last row, which is why i has to be 64 bits
        // wide.
        y[i] = 3 + 2 * x[i] + 0.01 * static_cast<double>((i * 7919) % 13 - 6);
    }
    // The reference: two passes in long double.
    long double mx = 0, my = 0;
    // The means must be complete before the second pass, which sums products of deviations from
    // them.
    for (int64_t i = 0; i < n; ++i) mx += x[i], my += y[i];
    mx /= n, my /= n;
    long double sxx = 0, sxy = 0;
    for (int64_t i = 0; i < n; ++i) sxx += (x[i] - mx) * (x[i] - mx), sxy += (x[i] - mx) * (y[i] - my);
    const long double slope = sxy / sxx, constant = my - slope * mx;
    long double rr = 0;
    for (int64_t i = 0; i < n; ++i) rr += (y[i] - constant - slope * x[i]) * (y[i] - constant - slope * x[i]);
    // Two parameters are estimated from the data, which leaves n - 2 degrees of freedom.
    const long double s2 = rr / (n - 2);

    KRLinearDesign design;
    // The design holds plain pointers, so x and y must outlive the solve. Weights, rows and the
    // constant flag keep their defaults: every row counts and a constant is fitted.
    design.inputs = {x.data()};
    design.y = y.data();
    design.count = n;
    const std::optional<KRLinearSolution> fit = KRSolveLinearLeastSquares(design);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->coefficients[0], static_cast<double>(slope), 1e-9 * std::fabs(static_cast<double>(slope)));
    // The constant is the line carried back a million units to x = 0, so a slope error is
    // multiplied by about 1e6; hence the wider tolerance than for the slope.
    EXPECT_NEAR(fit->constant, static_cast<double>(constant), 1e-6 * std::fabs(static_cast<double>(constant)));
    EXPECT_NEAR(fit->standardErrors[0], std::sqrt(static_cast<double>(s2 / sxx)), 1e-6 * std::sqrt(static_cast<double>(s2 / sxx)));
    // sxx is about 25000, so mx * mx / sxx is about 4e7 and far outweighs 1 / n.
    const double constantError = std::sqrt(static_cast<double>(s2 * (1.0L / n + mx * mx / sxx)));
    EXPECT_NEAR(fit->constantError, constantError, 1e-5 * constantError);
    ASSERT_EQ(fit->fitValues.size(), static_cast<size_t>(n));
    EXPECT_NEAR(fit->fitValues[5], static_cast<double>(constant + slope * x[5]), 1e-6);
}

// y = 1 + 2a − 3b exactly on the used rows: any weights give it back; the
// rows left out (a wild value) do not count.
TEST(LinearLeastSquares, WeightsAndARowSubsetFindAnExactPlane) {
    const std::vector<double> a{1, 2, 3, 4, 5, 6, 7}, b{0, 1, 0, 2, 1, 3, 5};
    std::vector<double> y(a.size());
    for (size_t i = 0; i < a.size(); ++i) y[i] = 1 + 2 * a[i] - 3 * b[i];
    // The plane gives 1 + 8 - 6 = 3 here; 1000 would visibly pull the fit away if this row were
    // used.
    y[3] = 1000;
    const std::vector<int64_t> rows{0, 1, 2, 4, 5, 6};
    const std::vector<double> w{1, -2, 0.5, 9, 3, 1, 4};
    for (bool weighted : {false, true}) {
        SCOPED_TRACE(weighted);
        KRLinearDesign design;
        design.inputs = {a.data(), b.data()};
        design.y = y.data();
        design.weights = weighted ? w.data() : nullptr;
        design.rows = rows.data();
        // The count is that of the listed rows, 6, not the 7 values in each column.
        design.count = static_cast<int64_t>(rows.size());
        const std::optional<KRLinearSolution> fit = KRSolveLinearLeastSquares(design);
        ASSERT_TRUE(fit);
        EXPECT_NEAR(fit->constant, 1, 1e-12);
        EXPECT_NEAR(fit->coefficients[0], 2, 1e-12);
        EXPECT_NEAR(fit->coefficients[1], -3, 1e-12);
        // A standard error is a square root, so a variance off by only 1e-12 already shows up as
        // 1e-6.
        EXPECT_NEAR(fit->standardErrors[0], 0, 1e-6);
        // Fit values follow the order of the row list: position 3 holds row 4, where y is 1 + 10 -
        // 3 = 8.
        EXPECT_NEAR(fit->fitValues[3], y[4], 1e-12);
    }
    // Through the origin.
    KRLinearDesign origin;
    const std::vector<double> z{2, 4, 6, 8};
    origin.inputs = {a.data()};
    origin.y = z.data();
    // Only the first four values of a are read, matching the length of z, which is exactly 2a.
    origin.count = 4;
    origin.constant = false;
    const std::optional<KRLinearSolution> fit = KRSolveLinearLeastSquares(origin);
    ASSERT_TRUE(fit);
    // Compared exactly: a constant that is not fitted must be 0 itself, not merely close to it.
    EXPECT_EQ(fit->constant, 0);
    EXPECT_NEAR(fit->coefficients[0], 2, 1e-14);
}

TEST(LinearLeastSquares, DesignsWithoutASingleAnswerAreRefused) {
    // twice is 2a, and flat is 7 times the column of ones that stands for the constant, so either
    // pairing leaves infinitely many equally good solutions.
    const std::vector<double> a{1, 2, 3, 4, 5}, twice{2, 4, 6, 8, 10}, flat{7, 7, 7, 7, 7}, y{1, 3, 2, 5, 4};
    struct Case {
        const char* what;
        std::vector<const double*> inputs;
        int64_t count;
        bool constant;
    };
    for (const Case& c : {Case{"an input twice over", {a.data(), twice.data()}, 5, true},
                          Case{"a constant input beside the constant", {flat.data()}, 5, true},
                          Case{"no more rows than parameters", {a.data()}, 1, false},
                          Case{"nothing to fit", {}, 5, false}}) {
        SCOPED_TRACE(c.what);
        KRLinearDesign design;
        design.inputs = c.inputs;
        design.y = y.data();
        design.count = c.count;
        design.constant = c.constant;
        // A refusal is an empty optional, so callers must test the result before reading
        // coefficients.
        EXPECT_FALSE(KRSolveLinearLeastSquares(design));
    }
}

}  // namespace kr_linear_least_squares_test_file
