// The fit of an expression with constant rows: against scipy's curve_fit
// (tests/data/reference/peak_fit_reference.py) and R's nls, fixed rows, bounded rows and
// their snapping onto a bound, the logarithmic mode and weights.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::points;
using fit_test::value;

// The fixture's one command is built on one-row placeholder columns, because the tests hand their
// points straight to fitArbitrary instead of running the update cycle. A test calls expression()
// first, which creates a row for each constant, then sets guesses, ranges or fixed values through
// row(), and then fits. The shared x and y hold 40 points from 0 to 9.75.
struct KRFitCommandArbitraryTest : fit_test::FitFixture {
    std::shared_ptr<KRFitCommand> command = add(numbers("x", {0}), numbers("y", {0}), KRFitCommand::kArbitrary);
    std::vector<double> x, y;

    KRFitCommandArbitraryTest() {
        for (int i = 0; i < 40; ++i) {
            x.push_back(i * 0.25);
            // The ripple is a sine of the index rather than random noise, so the data are the same
            // on each run and can be compared with stored reference values to 1e-7. It also makes
            // the best fit differ slightly from 2.5, -0.7 and 0.3.
            y.push_back(2.5 * std::exp(-0.7 * x.back()) + 0.3 + 0.02 * std::sin(3.7 * i));
        }
    }
    // Finds a constant by its name. A miss is recorded as a failure but does not stop the test;
    // the first row is returned only because a reference has to refer to something, so at least
    // one row must exist.
    KRFitSingleConstant& row(const std::string& name) {
        for (const auto& r : command->constants())
            if (r->name() == name) return *r;
        ADD_FAILURE() << "no row " << name;
        return *command->constants().front();
    }
    // The rows are derived from the text, so the text is set first and the constants are updated
    // after it. Without the second call row() would still see the constants of the previous
    // expression.
    void expression(const std::string& text) {
        command->arbitraryExpression().setStringValueRecordUndo(text, false);
        command->updateExpressionConstants();
    }
};

TEST_F(KRFitCommandArbitraryTest, ValuesAndStandardErrorsMatchCurveFit) {
    expression("a*exp(b*x)+c");
    // The start value has the sign of the true rate -0.7, so the search begins on a decaying
    // curve. The rows a and c keep the guesses they were created with.
    row("b").setInitialGuessRecordUndo("-1", false);
    const auto fit = command->fitArbitrary(points(x, y));
    ASSERT_TRUE(fit);
    const struct {
        const char* name;
        double value, se;
    } expected[] = {{"a", 2.4986102861257717, 0.010404870089385584},
                    {"b", -0.6995503346819407, 0.005713172777546247},
                    {"c", 0.29993462709439067, 0.003496286243308523}};
    for (const auto& e : expected) {
        EXPECT_NEAR(value(*fit, e.name), e.value, 1e-7) << e.name;
        // Standard errors are published among the ordinary parameters, under the constant's name
        // with "SE " in front.
        EXPECT_NEAR(value(*fit, std::string("SE ") + e.name), e.se, 1e-7) << e.name;
    }
    EXPECT_EQ(fit->numberOfParameters, 3);
    EXPECT_FALSE(fit->logarithmic);
    ASSERT_TRUE(fit->expression);
    // Evaluating at x = 1 involves all three constants: 2.4986 * exp(-0.69955) + 0.29993 is about
    // 1.541. This shows that the fitted values were inserted into the expression.
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*fit, 1),
                2.4986102861257717 * std::exp(-0.6995503346819407) + 0.29993462709439067, 1e-7);
    EXPECT_NE(fit->display.find("exp"), std::string::npos) << fit->display;
    // Each row shows its result with 8 digits.
    EXPECT_EQ(row("a").optimizedResultString(), "2.4986103");
}

TEST_F(KRFitCommandArbitraryTest, WeightsChangeTheFitAndDropTheStandardErrors) {
    expression("a*exp(b*x)+c");
    row("b").setInitialGuessRecordUndo("-1", false);
    std::vector<double> w;
    // The weights repeat 1, 2, 3. They move a from 2.4986 to 2.5030, far more than the tolerance,
    // so a fit that ignored them would fail here.
    for (int i = 0; i < 40; ++i) w.push_back(1.0 + i % 3);
    const auto fit = command->fitArbitrary(points(x, y, w));
    ASSERT_TRUE(fit);
    EXPECT_NEAR(value(*fit, "a"), 2.5030120047610063, 1e-7);
    EXPECT_NEAR(value(*fit, "b"), -0.7005580791280628, 1e-7);
    EXPECT_NEAR(value(*fit, "c"), 0.299854220420151, 1e-7);
    // rfind with position 0 looks only at the start of the name and returns 0 exactly when the
    // name begins with "SE ".
    for (const auto& [name, v] : fit->parameterValues) EXPECT_NE(name.rfind("SE ", 0), 0u) << name;
}

TEST_F(KRFitCommandArbitraryTest, LogarithmicModeDropsPointsWithoutALogarithm) {
    expression("a*exp(b*x)");
    // Every seventh point from index 3 on has no logarithm: index 3 is NaN, and 10, 17, 24, 31 and
    // 38 are -1. The other 34 are positive, since the ripple changes them by 5% at most, and the
    // fit has to rest on those alone.
    std::vector<double> ly;
    for (int i = 0; i < 40; ++i)
        ly.push_back(i % 7 == 3 ? (i == 3 ? NAN : -1.0) : 3 * std::exp(0.4 * x[i]) * (1 + 0.05 * std::sin(5 * i)));
    // "Value Error Type" 2: relative errors.
    command->valueErrorType().setTagRecordUndo(2, false);
    const auto fit = command->fitArbitrary(points(x, ly));
    ASSERT_TRUE(fit);
    EXPECT_TRUE(fit->logarithmic);
    EXPECT_NEAR(value(*fit, "a"), 2.978257444938662, 1e-6);
    EXPECT_NEAR(value(*fit, "b"), 0.40112579277775506, 1e-7);
    EXPECT_NEAR(value(*fit, "SE a"), 0.03629642774980652, 1e-6);
    EXPECT_NEAR(value(*fit, "SE b"), 0.002169850431609787, 1e-7);
}

// R's nls (tests/data/reference/expression_fit_reference.R): the weighted
// Gaussian with offset, as an expression and as the Gaussian model.
TEST_F(KRFitCommandArbitraryTest, AWeightedGaussianMatchesNlsBothWays) {
    std::vector<double> gx, gy, w;
    for (int i = 0; i <= 100; ++i) {
        gx.push_back(i * 0.1);
        // In this form the divisor 8 is twice the squared deviation, so the deviation is 2. The
        // same relation turns the fitted B into the model's "Deviation" below: sqrt(0.5 * 7.99424)
        // is about 1.9993.
        gy.push_back(3 * std::exp(-(gx.back() - 2) * (gx.back() - 2) / 8) + 1 + 0.02 * std::sin(3.7 * i));
        w.push_back(1.0 + i % 4);
    }
    const double offset = 1.0003001722529721, A = 2.9998072857864457, center = 2.0005030445982843,
                 B = 7.9942352419867477;
    expression("Offset + A*exp(-(x-Center)^2/B)");
    row("A").setInitialGuessRecordUndo("3", false);
    row("Center").setInitialGuessRecordUndo("2", false);
    row("B").setInitialGuessRecordUndo("8", false);
    const auto fit = command->fitArbitrary(points(gx, gy, w));
    ASSERT_TRUE(fit);
    EXPECT_NEAR(value(*fit, "Offset"), offset, 1e-6);
    EXPECT_NEAR(value(*fit, "A"), A, 1e-6);
    EXPECT_NEAR(value(*fit, "Center"), center, 1e-6);
    EXPECT_NEAR(value(*fit, "B"), B, 1e-5);
    // The Gaussian model reports an "Offset" to compare only with this option on, so it is set
    // before the fit. The function type can stay arbitrary because fitGaussian is called directly.
    command->gaussianOffset().setSelectionRecordUndo(true, false);
    const auto gaussian = command->fitGaussian(points(gx, gy, w));
    ASSERT_TRUE(gaussian);
    EXPECT_NEAR(value(*gaussian, "Center"), center, 1e-6);
    EXPECT_NEAR(value(*gaussian, "Offset"), offset, 1e-6);
    EXPECT_NEAR(value(*gaussian, "Deviation"), std::sqrt(0.5 * B), 1e-6);
}

TEST_F(KRFitCommandArbitraryTest, AFixedRowIsInsertedAndPublished) {
    expression("a*exp(b*x)+c");
    row("c").setInitialGuessRecordUndo("0.3", false);
    // A row that is not optimized keeps its guess as its value. That is why c can be compared
    // exactly with 0.3, has no standard error and is not counted among the parameters.
    row("c").setOptimizedRecordUndo(false, false);
    row("b").setInitialGuessRecordUndo("-1", false);
    const auto fit = command->fitArbitrary(points(x, y));
    ASSERT_TRUE(fit);
    EXPECT_EQ(value(*fit, "c"), 0.3);
    EXPECT_FALSE(fit->number("SE c"));
    EXPECT_NEAR(value(*fit, "b"), -0.7, 0.01);
    EXPECT_EQ(fit->numberOfParameters, 2);
}

TEST_F(KRFitCommandArbitraryTest, BoundedRowsStayInsideAndSnapOntoTheirBound) {
    // The data fall, the slope is held at 0 or above: it ends on 0 exactly,
    // the intercept is the mean, and the bound slope has no standard error.
    expression("a+b*x");
    // The range is open towards infinity, so only the lower end can hold the slope, and the guess
    // 0 starts right on it.
    row("b").validRange()->setRangeStringRecordUndo("0,\u221E", false);
    row("b").setInitialGuessRecordUndo("0", false);
    // Without the range the slope would be -1. With b held at 0 the best constant is the mean, (5
    // + 4 + 3 + 2 + 1) / 5 = 3.
    const std::vector<double> falling{5, 4, 3, 2, 1};
    const auto fit = command->fitArbitrary(points({1, 2, 3, 4, 5}, falling));
    ASSERT_TRUE(fit);
    EXPECT_EQ(value(*fit, "b"), 0);
    EXPECT_NEAR(value(*fit, "a"), 3, 1e-6);
    EXPECT_FALSE(fit->number("SE b"));
    EXPECT_TRUE(fit->number("SE a"));
    // A closed range: the guess 3 on the upper end starts just inside it.
    row("b").validRange()->setRangeStringRecordUndo("1,3", false);
    row("b").setInitialGuessRecordUndo("3", false);
    // The least squares slope of these points is 3.18, above the upper end 3, so the bounded fit
    // has to stop there.
    const auto closed = command->fitArbitrary(points({1, 2, 3, 4, 5}, {3.5, 6.2, 9.9, 12.8, 16.1}));
    ASSERT_TRUE(closed && closed->guessExpression);
    // At x = 0 the term b*x vanishes and the expression must give a itself.
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*closed, 0), value(*closed, "a"), 1e-9);
    EXPECT_EQ(value(*closed, "b"), 3) << "the fit wants 3 and lands on the bound";
    // The guess expression is put into an empty result because the evaluation takes a result and
    // reads its expression.
    KRFitResult guess;
    guess.expression = closed->guessExpression;
    // At x = 1 the guess curve is a + b, and taking off the 1 that a starts from leaves the
    // starting slope. It is the middle of the range, 2, plus its half width 1 times the sine of an
    // angle 0.001 below π/2, about 2.9999995, so the start is just below the bound 3.
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(guess, 1) - 1, 2 + std::sin(1.5697963267948967), 1e-12);
}

TEST_F(KRFitCommandArbitraryTest, WhatCannotBeFittedGivesNoResult) {
    expression("a+b*x");
    row("a").setInitialGuessRecordUndo("oops", false);
    EXPECT_FALSE(command->fitArbitrary(points(x, y)));
    // The guess is made valid again so that the next failure can come only from the expression.
    row("a").setInitialGuessRecordUndo("1", false);
    // The text is set without expression(), so the rows still belong to "a+b*x" while the fit
    // meets the new text.
    command->arbitraryExpression().setStringValueRecordUndo("a+b*x; c", false);
    EXPECT_FALSE(command->fitArbitrary(points(x, y)));
}

}  // namespace
