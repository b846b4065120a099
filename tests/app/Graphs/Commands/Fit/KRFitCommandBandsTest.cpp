// The confidence and prediction bands of the fit command against R's
// predict.lm (tests/data/fits/bands.txt), the quantiles they use, where they
// are drawn, and the fitted values computed columns ask for.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Foundation/Calculations/MBStatisticsFunctions.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::fixture;
using fit_test::valuesOf;

struct KRFitCommandBandsTest : fit_test::FitFixture {
    std::shared_ptr<KRFitCommand> bandOf(const std::vector<double>& x, const std::vector<double>& y, int option,
                                         const std::string& percentage, int32_t model = KRFitCommand::kLinear) {
        auto c = fit(x, y, model);
        c->confidenceOption().setTagRecordUndo(option, false);
        c->confidencePercentage().setNumberStringRecordUndo(percentage, false);
        return c;
    }
    // The band's edges at the sample positions i of 1001 over [lo, hi].
    static void expectEdges(KRFitCommand& c, double lo, double hi, const std::vector<int>& at,
                            const std::vector<double>& lower, const std::vector<double>& upper, double tolerance) {
        const auto band = c.confidenceBandFromToXLinear(*c.resultInForce(), lo, hi, true);
        ASSERT_TRUE(band);
        const auto L = valuesOf(band->lower), U = valuesOf(band->upper);
        ASSERT_EQ(L.size(), 1001u);
        for (size_t k = 0; k < at.size(); ++k) {
            EXPECT_NEAR(L[at[k]], lower[k], tolerance) << k;
            EXPECT_NEAR(U[at[k]], upper[k], tolerance) << k;
        }
    }
};

TEST_F(KRFitCommandBandsTest, AgreesWithRsPredictForTheLine) {
    auto r = fixture("bands.txt");
    auto line = fixture("line.txt");
    const auto confidence = bandOf(line["x"], line["y"], 2, "95%");
    expectEdges(*confidence, 0.5, 10, {0, 250, 500, 750, 1000}, r["confidence lower"], r["confidence upper"], 1e-10);
    const auto prediction = bandOf(line["x"], line["y"], 3, "95%");
    expectEdges(*prediction, 0.5, 10, {0, 250, 500, 750, 1000}, r["prediction lower"], r["prediction upper"], 1e-10);
    // The prediction band is wider everywhere.
    const auto c = confidence->confidenceBandFromToXLinear(*confidence->resultInForce(), 0.5, 10, true);
    const auto p = prediction->confidenceBandFromToXLinear(*prediction->resultInForce(), 0.5, 10, true);
    const auto cu = valuesOf(c->upper), pu = valuesOf(p->upper);
    for (size_t i = 0; i < cu.size(); ++i) ASSERT_GT(pu[i], cu[i]) << i;
}

// At high confidence on few points the quantile search used to leave its
// bracket and the band vanished; the bracketed quantile keeps it.
TEST_F(KRFitCommandBandsTest, HighConfidenceOnThreePointsStillHasABand) {
    auto r = fixture("bands.txt");
    const auto c = bandOf(r["x3"], r["y3"], 2, "99.9%");
    expectEdges(*c, 1, 4, {0, 500, 1000}, r["three lower"], r["three upper"], 1e-8);
    EXPECT_TRUE(c->addConfidenceIntervalsInfo(*c->resultInForce(), *fit_test::windowInfo(0, 5, -200, 200)));
}

TEST_F(KRFitCommandBandsTest, TheExponentialBandIsMultiplicative) {
    auto r = fixture("bands.txt");
    auto line = fixture("line.txt");
    const auto c = bandOf(line["x"], r["ye"], 2, "90%", KRFitCommand::kExponential);
    std::vector<double> lower = r["exponential lower"], upper = r["exponential upper"];
    const auto band = c->confidenceBandFromToXLinear(*c->resultInForce(), 0.5, 10, true);
    ASSERT_TRUE(band);
    const auto L = valuesOf(band->lower), U = valuesOf(band->upper);
    const int at[] = {0, 250, 500, 750, 1000};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(L[at[k]] / lower[k], 1, 1e-10) << k;
        EXPECT_NEAR(U[at[k]] / upper[k], 1, 1e-10) << k;
    }
}

TEST_F(KRFitCommandBandsTest, NoBandWithoutAnOptionAUsablePercentageOrTheSums) {
    auto line = fixture("line.txt");
    for (const char* percentage : {"0%", "100%", "1.5", "x"}) {
        const auto c = bandOf(line["x"], line["y"], 2, percentage);
        EXPECT_FALSE(c->confidenceBandFromToXLinear(*c->resultInForce(), 1, 2, true)) << percentage;
    }
    EXPECT_FALSE(bandOf(line["x"], line["y"], 1, "95%")->confidenceBandFromToXLinear(
        *fit(line["x"], line["y"])->resultInForce(), 1, 2, true));
    const auto quadratic = bandOf(line["x"], line["y"], 2, "95%", KRFitCommand::kQuadratic);
    EXPECT_FALSE(quadratic->resultInForce()->xAverage);
    EXPECT_FALSE(quadratic->confidenceBandFromToXLinear(*quadratic->resultInForce(), 1, 2, true));
    // Symmetric x (x̄ = 0) are no reason to leave the band out.
    const auto centred = bandOf({-2, -1, 0, 1, 2}, {-3.9, -2.1, 0.2, 1.8, 4.1}, 2, "95%");
    EXPECT_EQ(*centred->resultInForce()->xAverage, 0);
    EXPECT_TRUE(centred->confidenceBandFromToXLinear(*centred->resultInForce(), -2, 2, true));
}

TEST_F(KRFitCommandBandsTest, FromSevenHundredThousandPointsTheNormalQuantileIsUsed) {
    const auto c = bandOf({0, 1, 2}, {0, 1, 2}, 2, "95%");
    // A line through the origin whose sums make the half width at x = 0 the quantile over √n.
    KRFitResult f;
    f.expression = VQExpression::createFromString("x");
    f.xAverage = 0;
    f.sumOfXSquares = 1;
    for (double n : {700000.0, 699999.0}) {
        f.setParameter("Sample Size", n);
        f.sumOfResidualSquares = n - 2;
        const auto band = c->confidenceBandFromToXLinear(f, 0, 1, true);
        ASSERT_TRUE(band);
        const double t = valuesOf(band->upper)[0] * std::sqrt(n);
        const double expected = n >= 700000 ? 1.959963984540054 : MB_tinv(0.975, n - 2);
        EXPECT_NEAR(t, expected, 1e-9) << n;
    }
    EXPECT_GT(MB_tinv(0.975, 699997) - 1.959963984540054, 1e-7) << "the two quantiles differ";
}

TEST_F(KRFitCommandBandsTest, SamplesFollowTheKindOfXAxisAndTheVisibleDomain) {
    auto line = fixture("line.txt");
    const auto c = bandOf(line["x"], line["y"], 2, "95%");
    const auto logBand = c->confidenceBandFromToXLinear(*c->resultInForce(), 1, 100, false);
    const auto x = valuesOf(logBand->x);
    EXPECT_EQ(x.front(), 1);
    EXPECT_EQ(x.back(), 100);
    EXPECT_NEAR(x[500], 10, 1e-12);
    // Drawn only where the curve's domain is visible.
    c->confidenceLineStyle().setTagRecordUndo(2, false);
    EXPECT_TRUE(c->addConfidenceIntervalsInfo(*c->resultInForce(), *fit_test::windowInfo(0, 11, 0, 12)));
    EXPECT_FALSE(c->addConfidenceIntervalsInfo(*c->resultInForce(), *fit_test::windowInfo(20, 30, 0, 12)));
}

TEST_F(KRFitCommandBandsTest, ValuesForComputedColumnsAreNotComputedTwiceAtOnce) {
    const auto c = fit({1, 2, 3}, {2, 4, 6});
    const auto x = fit_test::container({0, 10});
    EXPECT_EQ(valuesOf(c->computeValuesAt(x)), (std::vector<double>{0, 20}));
    // A request that comes back into the command while it computes gets none.
    const auto inner = c->lockForDerivedData().run([&] { return c->computeValuesAt(x); });
    ASSERT_TRUE(inner);
    EXPECT_FALSE(*inner);
    // Local regression evaluates its points instead of an expression.
    const auto loess = fit({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, KRFitCommand::kLOESS);
    loess->smoothingOptionLOESS().setTagRecordUndo(2, false);  // first order, radius 0.3 of the width
    const auto values = valuesOf(loess->computeValuesAt(fit_test::container({2.5, NAN})));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 2.5, 1e-9);
    EXPECT_TRUE(std::isnan(values[1]));
}

}  // namespace
