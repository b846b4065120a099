// The fit cycle of the fit command: which rows become fit points, the runs
// of consecutive rows, the refit without outliers, the sampled curve over
// the display range and what a change of a setting drops.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include <cmath>

#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::range;
using fit_test::value;
using fit_test::valuesOf;

struct KRFitCommandCycleTest : fit_test::FitFixture {
    // The x and y of the fit points.
    static std::vector<double> row(const KRFitCommand& c, int which) {
        std::vector<double> v;
        const auto& p = c.xyPoints();
        if (!p || p->length() == 0) return v;
        const int64_t m = p->doubleArray().m();
        for (int64_t j = 0; j < p->length() / m; ++j) v.push_back(p->constDoublePointer()[j * m + which]);
        return v;
    }
    void replace(int64_t position, const std::vector<double>& values) {
        auto* column = dynamic_cast<KRDataColumnSpecified*>(doc.dataTable.columnNumber(position));
        ASSERT_TRUE(column);
        std::vector<std::string> cells;
        for (double v : values) cells.push_back(std::isnan(v) ? std::string() : fit_test::exact(v));
        column->replaceData(&cells);
    }
};

TEST_F(KRFitCommandCycleTest, WeightsDecideWhichRowsAreUsed) {
    // 10 rows of y, 8 of weights: only the first 8 rows; 0, an empty cell and
    // a non-finite weight leave their row out; a negative weight counts by its size.
    const auto c = fit(range(1, 10), range(1, 10), KRFitCommand::kLinear, {1, 0, 2, NAN, -3, HUGE_VAL, 1, 1});
    EXPECT_EQ(row(*c, 0), (std::vector<double>{1, 3, 5, 7, 8}));
    EXPECT_EQ(row(*c, 2), (std::vector<double>{1, 2, 3, 1, 1}));
    EXPECT_EQ(valuesOf(c->rowNumberForPoints()), (std::vector<int>{0, 2, 4, 6, 7}));
}

TEST_F(KRFitCommandCycleTest, RunsOfConsecutiveRows) {
    struct Case {
        std::vector<double> x;
        std::vector<int> breaks;  // empty: no break list
    } cases[] = {
        {{1, 2, 3, NAN, 5, 6, 7, 8, 9}, {}},  // the first run spans 3 points only
        {{1, 2, 3, 4, 5, 6, 7, NAN, 9, 10, 11, 12, 13, 14, NAN, 16, 17, 18, 19, 20}, {0, 6, 7, 12, 13, 17}},
        {{1, 2, 3, 4, 5, NAN, 4, 3, 2, 1, 0}, {}},  // up, then down
        {range(1, 8), {0, 7}},
    };
    for (const Case& k : cases) {
        std::vector<double> y(k.x.size(), 1);
        const auto c = fit(k.x, y);
        EXPECT_EQ(valuesOf(c->xyBreaks()), k.breaks);
    }
}

TEST_F(KRFitCommandCycleTest, FitRangeKeepsTheRowsInsideTheInterval) {
    const int64_t x = numbers("x", range(1, 10)), y = numbers("y", range(2, 20, 2));
    const auto c = add(x, y);
    c->fitRangeInterval().setRangeStringRecordUndo("2,4", false);
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(row(*c, 0).size(), 10u);  // the interval applies only with type 2
    c->fitRangeType().setTagRecordUndo(2, false);
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(row(*c, 0), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(c->inputDomainRange().minR, 2);
    EXPECT_EQ(c->inputDomainRange().maxR, 4);
}

TEST_F(KRFitCommandCycleTest, MaskedRowsAreLeftOut) {
    const int64_t x = numbers("x", range(1, 6)), y = numbers("y", range(1, 6)), m = numbers("m", {1, 0, 1, 1, 0, 1});
    const auto c = add(x, y);
    c->maskController().maskColumn().setSelectionRecordUndo(m, false);
    c->maskController().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(row(*c, 0), (std::vector<double>{1, 3, 4, 6}));
}

TEST_F(KRFitCommandCycleTest, NoColumnsOrRowNumbersOnlyGiveNoFit) {
    numbers("y", range(1, 5));
    const auto both = add(0, 0);
    both->updateEverythingXLinearYLinear(true, true);
    EXPECT_FALSE(both->fitResult());
    EXPECT_FALSE(both->inputDomainRange().couldBeFound);
    // The row numbers as x count the y column's rows.
    const auto rows = add(0, 1);
    rows->updateEverythingXLinearYLinear(true, true);
    ASSERT_TRUE(rows->fitResult());
    EXPECT_EQ(row(*rows, 0), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_NEAR(value(*rows->fitResult(), "Slope"), 1, 1e-12);
}

TEST_F(KRFitCommandCycleTest, UnchangedDataKeepTheFitAndAChangedCellRefits) {
    const int64_t x = numbers("x", range(1, 5)), y = numbers("y", {1, 2, 3, 4, 5});
    const auto c = add(x, y);
    c->updateEverythingXLinearYLinear(true, true);
    const auto first = c->fitResult();
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(c->fitResult(), first);
    replace(y, {2, 4, 6, 8, 10});
    c->updateEverythingXLinearYLinear(true, true);
    ASSERT_NE(c->fitResult(), first);
    EXPECT_NEAR(value(*c->fitResult(), "Slope"), 2, 1e-12);
}

TEST_F(KRFitCommandCycleTest, OutliersAreLeftOutOfOneRefit) {
    std::vector<double> x = range(1, 12), y;
    for (double v : x) y.push_back(2 * v + 1 + (static_cast<int>(v) % 2 ? 0.1 : -0.1));
    y[5] += 6;  // row 5 lies far off
    const auto c = fit(x, y);
    c->removeOutliers().setSelectionRecordUndo(true, false);
    c->updateEverythingXLinearYLinear(true, true);
    const KRFitResult& first = *c->fitResult();
    ASSERT_TRUE(first.afterOutlierRemoval);
    const KRFitResult& refit = *first.afterOutlierRemoval;
    const double sigma = *first.sigmaForResidual;
    ASSERT_TRUE(first.removeResidualsOutside);
    EXPECT_NEAR(*first.removeResidualsOutside, 1.5 * sigma, 1e-12);
    std::vector<int> expected;
    const auto r = valuesOf(first.residual);
    for (size_t i = 0; i < r.size(); ++i)
        if (std::fabs(r[i]) >= 1.5 * sigma) expected.push_back(static_cast<int>(i));
    EXPECT_EQ(valuesOf(refit.outliers), expected);
    EXPECT_EQ(expected, (std::vector<int>{5}));
    EXPECT_NEAR(value(refit, "Slope"), 2, 0.05);
    EXPECT_EQ(c->resultInForce(), &refit);
    EXPECT_EQ(valuesOf(refit.originalLocation).size(), 11u);
    // The refit is not refitted again.
    EXPECT_FALSE(refit.afterOutlierRemoval);

    // A limit that keeps every point still refits, without outliers.
    c->outlierDistance().setNumberStringRecordUndo("100\u03C3", false);
    c->updateEverythingXLinearYLinear(true, true);
    ASSERT_TRUE(c->fitResult()->afterOutlierRemoval);
    EXPECT_FALSE(c->fitResult()->afterOutlierRemoval->outliers);
    // A limit that does not evaluate leaves the first fit in force.
    c->outlierDistance().setNumberStringRecordUndo("1/0", false);
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_FALSE(c->fitResult()->afterOutlierRemoval);
}

// Long enough to be split over several threads: the outliers and the kept
// rows, gathered chunk by chunk, still come in point order and together are
// every point once.
TEST_F(KRFitCommandCycleTest, OutliersOfALongRunAreListedInOrder) {
    std::vector<double> x = range(0, 299999), y;
    for (double v : x) y.push_back(0.5 * v + std::sin(v));
    for (size_t i = 1234; i < y.size(); i += 7919) y[i] += 100;
    const auto c = fit(x, y);
    c->removeOutliers().setSelectionRecordUndo(true, false);
    c->updateEverythingXLinearYLinear(true, true);
    const KRFitResult& first = *c->fitResult();
    ASSERT_TRUE(first.afterOutlierRemoval && first.removeResidualsOutside);
    const KRFitResult& refit = *first.afterOutlierRemoval;
    std::vector<int> outliers, kept;
    const auto r = valuesOf(first.residual);
    for (size_t i = 0; i < r.size(); ++i)
        (std::fabs(r[i]) >= *first.removeResidualsOutside ? outliers : kept).push_back(static_cast<int>(i));
    ASSERT_EQ(outliers.size(), 38u);
    EXPECT_EQ(valuesOf(refit.outliers), outliers);
    EXPECT_EQ(valuesOf(refit.originalLocation), kept);
}

// The points kept for the refit lost their weights, so a weighted fit was
// refitted unweighted; they keep them now.
TEST_F(KRFitCommandCycleTest, TheRefitKeepsTheWeights) {
    const std::vector<double> x{1, 2, 3, 4, 5, 6, 7}, y{1.2, 2.1, 2.7, 4.3, 20, 6.1, 6.8}, w{5, 1, 3, 1, 1, 2, 6};
    const auto c = fit(x, y, KRFitCommand::kLinear, w);
    c->removeOutliers().setSelectionRecordUndo(true, false);
    c->updateEverythingXLinearYLinear(true, true);
    const KRFitResult* refit = c->fitResult()->afterOutlierRemoval.get();
    ASSERT_TRUE(refit);
    EXPECT_EQ(valuesOf(refit->outliers), (std::vector<int>{4}));
    ASSERT_EQ(refit->xyUsedForFit->doubleArray().m(), 3);
    const auto expected =
        KRFitCommand::fitLinear(fit_test::points({1, 2, 3, 4, 6, 7}, {1.2, 2.1, 2.7, 4.3, 6.1, 6.8}, {5, 1, 3, 1, 2, 6}));
    EXPECT_NEAR(value(*refit, "Slope"), value(*expected, "Slope"), 1e-12);
    EXPECT_NEAR(value(*refit, "Intercept"), value(*expected, "Intercept"), 1e-12);
}

TEST_F(KRFitCommandCycleTest, PolynomialOrderIsRoundedAndClamped) {
    const auto c = fit(range(1, 5), {1, 4, 9, 16, 25}, KRFitCommand::kPolynomial);
    struct Case {
        const char* text;
        int order;
    } cases[] = {{"2.6", 3}, {"-2", 0}, {"5000", 1000}, {"abc", 5}, {"7", 7}};
    for (const Case& k : cases) {
        c->polynomialOrder().setNumberStringRecordUndo(k.text, false);
        EXPECT_EQ(c->polynomialOrderForFit(), k.order) << k.text;
    }
}

TEST_F(KRFitCommandCycleTest, DisplayRangeTypes) {
    const int64_t x = numbers("x", range(1, 10)), y = numbers("y", range(1, 10));
    const auto c = add(x, y);
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(c->sampledDomainRange().minR, 1);
    EXPECT_EQ(c->sampledDomainRange().maxR, 10);
    const auto curve = fit_test::pointsOf(*c->functionSampled());
    ASSERT_EQ(curve.x.size(), 1001u);
    EXPECT_EQ(curve.x.front(), 1);
    EXPECT_EQ(curve.x.back(), 10);
    EXPECT_NEAR(curve.x[500], 5.5, 1e-12);

    c->displayRangeType().setTagRecordUndo(3, false);
    c->displayRangeInclude().setStringValueRecordUndo("-1, 20", false);
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(c->sampledDomainRange().minR, -1);
    EXPECT_EQ(c->sampledDomainRange().maxR, 20);
    EXPECT_EQ(c->sampledDomainRangeLog().minR, 1);
    EXPECT_EQ(c->sampledDomainRangeLog().maxR, 20);

    c->displayRangeType().setTagRecordUndo(2, false);
    c->displayRangeInterval().setRangeStringRecordUndo("-inf,5", false);
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(c->sampledDomainRange().minR, 1);
    EXPECT_EQ(c->sampledDomainRange().maxR, 5);

    // On a logarithmic x axis the samples are evenly spaced in ln x.
    c->updateEverythingXLinearYLinear(false, true);
    const auto logCurve = fit_test::pointsOf(*c->functionSampled());
    EXPECT_NEAR(std::log(logCurve.x[1]) - std::log(logCurve.x[0]), std::log(5.0) / 1000, 1e-12);
}

TEST_F(KRFitCommandCycleTest, WhatAChangeDrops) {
    const auto c = fit(range(1, 10), range(3, 30, 3));
    const auto result = c->fitResult();
    ASSERT_TRUE(c->functionSampled());
    // A display range change resamples only.
    c->displayRangeType().setTagRecordUndo(2, false);
    EXPECT_EQ(c->fitResult(), result);
    EXPECT_FALSE(c->functionSampled());
    c->updateEverythingXLinearYLinear(true, true);
    // Settings of other models, styles and digits keep the fit.
    c->smoothLOESSRadius().setNumberStringRecordUndo("0.2width", false);
    c->polynomialOrder().setNumberStringRecordUndo("3", false);
    c->digitsInExpression().setNumberStringRecordUndo("3", false);
    EXPECT_EQ(c->fitResult(), result);
    EXPECT_EQ(c->howManyDigitsInExpression(), 3);
    // The model refits.
    c->functionType().setTagRecordUndo(KRFitCommand::kQuadratic, false);
    EXPECT_FALSE(c->fitResult());
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_EQ(c->fitResult()->numberOfParameters, 3);
}

TEST_F(KRFitCommandCycleTest, NoFitAndUnknownModels) {
    const auto none = fit(range(1, 5), range(1, 5), KRFitCommand::kNoFit);
    ASSERT_TRUE(none->fitResult());
    EXPECT_FALSE(none->fitResult()->failed);
    EXPECT_EQ(none->fitResult()->display, "");
    EXPECT_EQ(value(*none->fitResult(), "Sample Size"), 5);
    const auto unknown = fit(range(1, 5), range(1, 5), 7);
    ASSERT_TRUE(unknown->fitResult());
    EXPECT_TRUE(unknown->fitResult()->failed);
    EXPECT_EQ(unknown->fitResult()->display, "Not possible to fit");
    EXPECT_FALSE(unknown->fitResult()->residual);
    // A failed fit has no curve.
    EXPECT_FALSE(unknown->functionRange().couldBeFound);
}

}  // namespace
