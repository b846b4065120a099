// The fits that read no settings: line through the origin, straight line,
// polynomials, sums of functions, exponential and power law; checked on
// hand examples, against R's lm (tests/data/fits, made by
// make_fit_fixtures.R) and against numpy.polyfit.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::container;
using fit_test::fixture;
using fit_test::points;
using fit_test::text;
using fit_test::value;

// ---- straight line and the line through the origin ----

TEST(KRFitCommandLineTest, ExactLineGivesItsParametersAndText) {
    // The points lie exactly on y = 1 + 2x, so every parameter is known by hand: the line meets y
    // = 0 at x = -1/2, and the correlation is 1.
    const auto fit = KRFitCommand::fitLinear(points({0, 1, 2}, {1, 3, 5}));
    ASSERT_TRUE(fit);
    EXPECT_NEAR(value(*fit, "Slope"), 2, 1e-14);
    EXPECT_NEAR(value(*fit, "Intercept"), 1, 1e-14);
    // The intercept is published under two names with the same value, and so is the correlation,
    // as r and Correlation. A change to one has to reach the other.
    EXPECT_NEAR(value(*fit, "Intersect"), 1, 1e-14);
    EXPECT_NEAR(value(*fit, "X Intercept"), -0.5, 1e-14);
    EXPECT_NEAR(value(*fit, "r"), 1, 1e-14);
    EXPECT_NEAR(value(*fit, "Correlation"), 1, 1e-14);
    EXPECT_EQ(fit->display, "1 + 2*x");
    EXPECT_EQ(fit->numberOfParameters, 2);
    ASSERT_TRUE(fit->expression);
    // The expression is usable beyond the data, here 1 + 2 * 10 = 21 from points that end at x =
    // 2.
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*fit, 10), 21, 1e-12);
}

TEST(KRFitCommandLineTest, DisplayFollowsTheSignOfTheSlope) {
    struct Case {
        std::vector<double> y;
        const char* display;
    } cases[] = {{{5, 3, 1}, "5 - 2*x"}, {{4, 4, 4}, "4"}};
    // A negative slope is written as a minus between the terms and not as "+ -2*x". With slope 0
    // the term in x is dropped and only the constant stays.
    for (const Case& c : cases) {
        const auto fit = KRFitCommand::fitLinear(points({0, 1, 2}, c.y));
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->display, c.display);
    }
}

TEST(KRFitCommandLineTest, DegenerateDataAreNoFailure) {
    // A single point gives null, whereas the two cases below give a result with some values that
    // are not finite. Callers have to check both the result and the numbers in it.
    EXPECT_FALSE(KRFitCommand::fitLinear(points({1}, {1})));
    // Two points: the exact line, standard errors over n - 2 = 0.
    const auto two = KRFitCommand::fitLinear(points({1, 2}, {3, 5}));
    ASSERT_TRUE(two);
    EXPECT_NEAR(value(*two, "Slope"), 2, 1e-14);
    EXPECT_FALSE(std::isfinite(value(*two, "SE Slope")));
    // Equal x: slope and intercept 0, r not finite.
    const auto equal = KRFitCommand::fitLinear(points({2, 2, 2}, {1, 2, 3}));
    ASSERT_TRUE(equal);
    // The spread of x is 0 here and the slope would be a division by 0. The result holds a plain 0
    // instead, and only r shows that there is no line.
    EXPECT_EQ(value(*equal, "Slope"), 0);
    EXPECT_EQ(value(*equal, "Intercept"), 0);
    EXPECT_FALSE(std::isfinite(value(*equal, "r")));
}

TEST(KRFitCommandLineTest, AgreesWithRsLmPlainAndWeighted) {
    auto f = fixture("line.txt");
    for (const char* tag : {"plain", "weighted"}) {
        const bool weighted = std::string(tag) == "weighted";
        // An empty vector stands for no weights, so one loop covers both fits.
        const auto fit = KRFitCommand::fitLinear(points(f["x"], f["y"], weighted ? f["w"] : std::vector<double>{}));
        ASSERT_TRUE(fit);
        // The fixture's names begin with the tag, as in "weighted coefficients", and list the
        // intercept before the slope. The standard errors follow the same order.
        const auto& c = f[std::string(tag) + " coefficients"];
        const auto& se = f[std::string(tag) + " se"];
        EXPECT_NEAR(value(*fit, "Intercept"), c[0], 1e-12) << tag;
        EXPECT_NEAR(value(*fit, "Slope"), c[1], 1e-12) << tag;
        EXPECT_NEAR(value(*fit, "SE Intercept"), se[0], 1e-12) << tag;
        EXPECT_NEAR(value(*fit, "SE Slope"), se[1], 1e-12) << tag;
    }
    // The reference correlation is that of the plain data, so only the fit without weights is
    // compared with it.
    const auto plain = KRFitCommand::fitLinear(points(f["x"], f["y"]));
    EXPECT_NEAR(value(*plain, "r"), f["cor"][0], 1e-13);
}

TEST(KRFitCommandLineTest, ScaleFitsThroughTheOrigin) {
    const auto fit = KRFitCommand::fitScale(points({1, 2}, {2, 4}));
    ASSERT_TRUE(fit);
    // The slope is the sum of x*y over the sum of x squared: (2 + 8) / (1 + 4) = 2.
    EXPECT_NEAR(value(*fit, "Slope"), 2, 1e-14);
    EXPECT_EQ(fit->display, "2*x");
    EXPECT_EQ(fit->fitMethod, "Scale");
    EXPECT_EQ(fit->numberOfParameters, 1);
    // One point would determine a slope through the origin, yet the rule is the same as for the
    // straight line: fewer than two points give null.
    EXPECT_FALSE(KRFitCommand::fitScale(points({1}, {2})));
    // Weighted: Σw·x·y / Σw·x².
    const auto weighted = KRFitCommand::fitScale(points({1, 2}, {1, 3}, {3, 1}));
    // The numbers are (3 + 6) / (3 + 4) = 9/7. Without the weights it would be 7/5, so weights
    // that are ignored fail here.
    EXPECT_NEAR(value(*weighted, "Slope"), (3 * 1 + 2 * 3.0) / (3 + 4.0), 1e-14);
}

// ---- polynomials ----

TEST(KRFitCommandPolynomialTest, QuadraticWithTwoPointsFitsALine) {
    // Two points cannot determine three coefficients, so the degree drops to 1. The Quadratic
    // value is still published, as 0, and the extremes are there as the text None, so that readers
    // find the same names for every fit.
    const auto fit = KRFitCommand::fitPolynomialOrder(points({1, 3}, {2, 6}), 2);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->numberOfParameters, 2);
    EXPECT_EQ(value(*fit, "Quadratic"), 0);
    EXPECT_EQ(text(*fit, "X at Minima"), "None");
    EXPECT_EQ(text(*fit, "Y at Maxima"), "None");
    EXPECT_NEAR(value(*fit, "X0"), 0, 1e-12);  // y = 2x: -F0/F1 = 0
    // A line has one root, and it is published twice. The tolerance of 0 asks for the very same
    // number.
    EXPECT_NEAR(value(*fit, "X1"), value(*fit, "X0"), 0);
}

TEST(KRFitCommandPolynomialTest, ExtremeAndRootsOfAQuadratic) {
    const std::vector<double> x{-2, -1, 0, 1, 2};
    std::vector<double> y;
    // The values are x squared minus 1: lowest at (0, -1), with roots at -1 and 1. X0 is the
    // smaller of the two.
    for (double v : x) y.push_back(v * v - 1);
    const auto fit = KRFitCommand::fitPolynomialOrder(points(x, y), 2);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(value(*fit, "X at Minima"), 0, 1e-12);
    EXPECT_NEAR(value(*fit, "Y at Minima"), -1, 1e-12);
    EXPECT_EQ(text(*fit, "X at Maxima"), "None");
    EXPECT_NEAR(value(*fit, "X0"), -1, 1e-12);
    EXPECT_NEAR(value(*fit, "X1"), 1, 1e-12);
    EXPECT_EQ(fit->display.substr(0, 2), "- ");  // the constant's minus sign, no space before it
    std::vector<double> above;
    // One above the axis everywhere, so there is no real root, and both names hold the text None
    // instead of a number.
    for (double v : x) above.push_back(v * v + 1);
    const auto none = KRFitCommand::fitPolynomialOrder(points(x, above), 2);
    EXPECT_EQ(text(*none, "X0"), "None");
    EXPECT_EQ(text(*none, "X1"), "None");
}

TEST(KRFitCommandPolynomialTest, DisplayTextAndItsLimitOfDegree39) {
    const std::vector<double> x{-2, -1, 0, 1, 2};
    std::vector<double> y;
    for (double v : x) y.push_back(1.5 - 0.75 * v * v);
    const auto fit = KRFitCommand::fitPolynomialOrder(points(x, y), 2);
    ASSERT_TRUE(fit);
    // The text begins with the constant and goes up in powers. Only its start and the quadratic
    // term are compared, so a term in x the size of a rounding error between them does not matter.
    EXPECT_EQ(fit->display.substr(0, 3), "1.5") << fit->display;
    EXPECT_NE(fit->display.find(" - 0.75x^2"), std::string::npos) << fit->display;

    std::vector<double> many, wave;
    // The x values run evenly from -1 to 1, as i / 49.5 reaches 2 at i = 99. A hundred points are
    // plenty for the 41 coefficients of degree 40, so the degree is not reduced.
    for (int i = 0; i < 100; ++i) many.push_back(-1 + i / 49.5), wave.push_back(std::sin(9 * many.back()) + many.back());
    const auto d39 = KRFitCommand::fitPolynomialOrder(points(many, wave), 39);
    const auto d40 = KRFitCommand::fitPolynomialOrder(points(many, wave), 40);
    ASSERT_TRUE(d39 && d40);
    // The counts are the degree plus 1. They show that both fits kept their full degree, so the
    // texts below differ because of the limit and not because of the data.
    ASSERT_EQ(d39->numberOfParameters, 40);
    ASSERT_EQ(d40->numberOfParameters, 41);
    EXPECT_NE(d39->display, "Not a useful function");
    EXPECT_EQ(d40->display, "Not a useful function");
    // Only the text is given up beyond degree 39. The fit still has its expression and its
    // coefficients and can be drawn and evaluated.
    EXPECT_TRUE(d40->expression && d40->coefficients);
}

TEST(KRFitCommandPolynomialTest, RecurrenceAndExpressionAgree) {
    std::vector<double> x, y;
    for (int i = 0; i < 30; ++i) x.push_back(i * 0.3 - 4), y.push_back(std::exp(0.2 * x.back()) + std::cos(3.0 * i));
    const auto fit = KRFitCommand::fitPolynomialOrder(points(x, y), 5);
    ASSERT_TRUE(fit && fit->coefficients && fit->expression);
    EXPECT_EQ(fit->coefficients->doubleArray().m(), 4);
    // One column for each degree from 0 to 5.
    EXPECT_EQ(fit->coefficients->doubleArray().n(), 6);
    const auto at = container({-4, -1.5, 0, 2.2, 4.7});
    const auto byRecurrence = fit_test::valuesOf(KRFitCommand::evaluateExpressionFromAtLocations(*fit, at));
    // Evaluation uses the recurrence as long as the result has coefficients. Removing them from a
    // copy leaves the expression as the only way, so the two can be compared for the same fit.
    KRFitResult expressionOnly = *fit;
    expressionOnly.coefficients.reset();
    const auto byExpression = fit_test::valuesOf(KRFitCommand::evaluateExpressionFromAtLocations(expressionOnly, at));
    ASSERT_EQ(byRecurrence.size(), byExpression.size());
    // The expression is a sum of powers and loses some digits on the way there, so the two agree
    // closely but not exactly.
    for (size_t i = 0; i < byRecurrence.size(); ++i) EXPECT_NEAR(byRecurrence[i], byExpression[i], 1e-9);
}

TEST(KRFitCommandPolynomialTest, DataAllZeroGiveAnEmptyExpressionButACurve) {
    // All coefficients are 0, so no term is left to write. The expression exists but is empty, and
    // code that takes an empty expression for a failed fit would lose this curve.
    const auto fit = KRFitCommand::fitPolynomialOrder(points({0, 1, 2, 3}, {0, 0, 0, 0}), 2);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->display, "");
    ASSERT_TRUE(fit->expression);
    EXPECT_TRUE(fit->expression->isEmpty());
    const auto values = fit_test::valuesOf(KRFitCommand::evaluateExpressionFromAtLocations(*fit, container({0.5, 7})));
    // The value is 0 also at 7, beyond the last point, and not NaN.
    EXPECT_EQ(values, (std::vector<double>{0, 0}));
    EXPECT_FALSE(KRFitCommand::fitPolynomialOrder(points({}, {}), 2));
}

TEST(KRFitCommandPolynomialTest, LongleyAgreesWithRsLm) {
    auto f = fixture("longley.txt");
    for (int d : {2, 3}) {
        const auto fit = KRFitCommand::fitPolynomialOrder(points(f["GNP"], f["Employed"]), d);
        ASSERT_TRUE(fit);
        const auto fitted =
            fit_test::valuesOf(KRFitCommand::evaluateExpressionFromAtLocations(*fit, container(f["GNP"])));
        const auto& expected = f["GNP " + std::to_string(d) + " fitted"];
        ASSERT_EQ(fitted.size(), expected.size());
        // The fitted values are held to a fixed 1e-9, while the tolerances of the coefficients
        // below are relative and grow with the power, from 1e-7 to 1e-5, since turning the fit
        // into powers of x costs digits.
        for (size_t i = 0; i < fitted.size(); ++i) EXPECT_NEAR(fitted[i], expected[i], 1e-9) << d << " " << i;
        const auto& c = f["GNP " + std::to_string(d) + " coefficients"];
        EXPECT_NEAR(value(*fit, "Intercept"), c[0], 1e-7 * std::fabs(c[0]));
        EXPECT_NEAR(value(*fit, "Slope"), c[1], 1e-6 * std::fabs(c[1]));
        EXPECT_NEAR(value(*fit, "Quadratic"), c[2], 1e-5 * std::fabs(c[2]));
    }
    // The years are ill-conditioned in powers; the recurrence is not.
    const auto years = KRFitCommand::fitPolynomialOrder(points(f["Year"], f["Employed"]), 3);
    const auto fitted = fit_test::valuesOf(KRFitCommand::evaluateExpressionFromAtLocations(*years, container(f["Year"])));
    for (size_t i = 0; i < fitted.size(); ++i) EXPECT_NEAR(fitted[i], f["Year 3 fitted"][i], 1e-8) << i;
}

TEST(KRFitCommandPolynomialTest, AgreesWithNumpyPolyfitPlainAndWeighted) {
    std::vector<double> x, y, w;
    for (int i = 0; i < 40; ++i) {
        x.push_back(-3 + i * 0.17);
        // The sine term is not a polynomial, so the fit leaves residuals. If it were exact, the
        // fits with and without weights would be the same and the weights would go untested.
        y.push_back(0.4 - 1.2 * x.back() + 0.3 * std::pow(x.back(), 3) + 0.2 * std::sin(11.0 * i));
        w.push_back(1 + (i % 4));
    }
    std::string xs, ys, ws;
    for (size_t i = 0; i < x.size(); ++i) {
        // The numbers are written out in full, so that Python reads the same doubles and any
        // difference comes from the fits.
        xs += fit_test::exact(x[i]) + ",", ys += fit_test::exact(y[i]) + ",", ws += fit_test::exact(w[i]) + ",";
    }
    // numpy weights multiply the residuals: √w for a fit that minimises Σw·r².
    const auto reference = command_test::pythonNumbers(
        "import numpy as np\nx=np.array([" + xs + "]);y=np.array([" + ys + "]);w=np.array([" + ws +
        "])\nfor c in np.polyfit(x,y,5)[::-1]: print(repr(float(c)))\n"
        "for c in np.polyfit(x,y,5,w=np.sqrt(w))[::-1]: print(repr(float(c)))\n");
    ASSERT_EQ(reference.size(), 12u);
    for (bool weighted : {false, true}) {
        const auto fit = KRFitCommand::fitPolynomialOrder(points(x, y, weighted ? w : std::vector<double>{}), 5);
        ASSERT_TRUE(fit && fit->expression);
        // The power-basis coefficients through the expression at 0, 1, 2, 3, 4, 5 solve back to
        // the same polynomial: compare values on a grid instead of the inserted constants.
        for (double at : {-3.0, -1.0, 0.0, 1.5, 3.5}) {
            double expected = 0;
            // Horner's rule from the fifth power down to the constant. The weighted coefficients
            // start at index 6.
            for (int i = 5; i >= 0; --i) expected = expected * at + reference[(weighted ? 6 : 0) + i];
            EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*fit, at), expected, 1e-9) << weighted << at;
        }
    }
}

// ---- sums of functions ----

TEST(KRFitCommandSumTest, EachPartIsPublishedUnderItsOwnText) {
    std::vector<double> x{-2, -1, 0, 1, 2, 3}, y;
    for (double v : x) y.push_back(3 + 2 * v * v);
    // The parts are separated by commas, and the text of each part is also the name of its
    // coefficient. The data are 3 + 2x^2, so "1" must be 3 and "x^2" must be 2.
    const auto fit = KRFitCommand::fitSumOfFunctions(points(x, y), "1,x^2");
    ASSERT_TRUE(fit);
    EXPECT_NEAR(value(*fit, "1"), 3, 1e-12);
    EXPECT_NEAR(value(*fit, "x^2"), 2, 1e-12);
    EXPECT_EQ(fit->numberOfParameters, 2);
    // 3 + 2 * 16 = 35, at an x beyond the data.
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*fit, 4), 35, 1e-10);
    // No trimming: the space stays in the name.
    const auto spaced = KRFitCommand::fitSumOfFunctions(points(x, y), "1, x");
    ASSERT_TRUE(spaced);
    // The name keeps the space after the comma, so a lookup has to use the text exactly as it was
    // entered.
    EXPECT_TRUE(spaced->parameterValues.count(" x"));
}

TEST(KRFitCommandSumTest, UnusableBasesGiveNoResult) {
    const auto p = points({0, 1, 2, 3}, {1, 2, 1, 2});
    // Four ways to be unusable: two equal parts, whose coefficients cannot be told apart, a text
    // that does not parse, no part at all, and a part that uses y. Each gives null, with no
    // partial result.
    for (const char* parts : {"x,x", "sin(", "", "1,y*x"})
        EXPECT_FALSE(KRFitCommand::fitSumOfFunctions(p, parts)) << parts;
}

// ---- exponential and power law ----

TEST(KRFitCommandExponentialTest, HandExamples) {
    const double e = std::exp(1.0);
    // The model is Scale * exp(Power * x), so Power is the factor in the exponent. The data are 2
    // * e^x.
    const auto exponential = KRFitCommand::fitExponential(points({0, 1, 2}, {2, 2 * e, 2 * e * e}));
    ASSERT_TRUE(exponential);
    EXPECT_NEAR(value(*exponential, "Scale"), 2, 1e-12);
    EXPECT_NEAR(value(*exponential, "Power"), 1, 1e-12);
    EXPECT_EQ(exponential->numberOfParameters, 2);
    // Here the model is Scale * x^Power, and the data are 3x^2. At 4 that is 3 * 16 = 48.
    const auto power = KRFitCommand::fitPower(points({1, 2, 3}, {3, 12, 27}));
    ASSERT_TRUE(power);
    EXPECT_NEAR(value(*power, "Scale"), 3, 1e-12);
    EXPECT_NEAR(value(*power, "Power"), 2, 1e-12);
    EXPECT_NEAR(*KRFitCommand::evaluateExpressionFromAtPoint(*power, 4), 48, 1e-10);
}

TEST(KRFitCommandExponentialTest, PointsThatDoNotQualifyAreLeftOut) {
    // A y of -1 has no logarithm, so that point is dropped. The other two have ln y = 0 at x = 0
    // and 2 at x = 2, which gives a slope of 1.
    const auto one = KRFitCommand::fitExponential(points({0, 1, 2}, {1, -1, std::exp(2.0)}));
    ASSERT_TRUE(one);
    EXPECT_NEAR(value(*one, "Power"), 1, 1e-12);
    // Neither -1 nor 0 has a logarithm, so one point remains, too few for a line.
    EXPECT_FALSE(KRFitCommand::fitExponential(points({0, 1, 2}, {1, -1, 0})));
    // The power law also takes the logarithm of x, so points at x = -1 and 0 are dropped although
    // their y is positive.
    EXPECT_FALSE(KRFitCommand::fitPower(points({-1, 0, 2}, {1, 1, 4})));
}

TEST(KRFitCommandExponentialTest, AllTransformedXZeroGiveTheDegenerateFit) {
    // The power law sees ln 1 = 0 for each x, the exponential sees x = 0 itself. Both have no
    // spread in x, and both return the fixed pair Scale 0 and Power 1 and not null.
    for (const auto& fit : {KRFitCommand::fitPower(points({1, 1, 1}, {2, 3, 4})),
                            KRFitCommand::fitExponential(points({0, 0}, {2, 3}))}) {
        ASSERT_TRUE(fit);
        EXPECT_EQ(value(*fit, "Scale"), 0);
        EXPECT_EQ(value(*fit, "Power"), 1);
    }
}

// Equal transformed x other than 0 left the line undetermined and gave
// values that are not finite as a fit; they are no fit now, as for the line.
TEST(KRFitCommandExponentialTest, EqualNonZeroTransformedXAreNotPossibleToFit) {
    // The exponential uses x as it is, so the equal value is 2; the power law uses ln 3. Weights,
    // as in the second call, do not make equal x usable.
    EXPECT_FALSE(KRFitCommand::fitExponential(points({2, 2, 2}, {1, 2, 3})));
    EXPECT_FALSE(KRFitCommand::fitPower(points({3, 3}, {1, 5}, {1, 2})));
}

TEST(KRFitCommandExponentialTest, WeightsActInTheLogarithmicPlane) {
    // ln y of the middle point lies off the line through the others; its weight pulls the fit.
    const std::vector<double> x{0, 1, 2}, y{1, 5, std::exp(2.0)};
    const auto light = KRFitCommand::fitExponential(points(x, y, {1, 0.01, 1}));
    const auto heavy = KRFitCommand::fitExponential(points(x, y, {1, 100, 1}));
    ASSERT_TRUE(light && heavy);
    // The fitted ln y at x = 1, which is ln Scale + Power * 1.
    const auto lnAt1 = [](const KRFitResult& f) { return std::log(value(f, "Scale")) + value(f, "Power"); };
    EXPECT_LT(std::fabs(lnAt1(*heavy) - std::log(5.0)), std::fabs(lnAt1(*light) - std::log(5.0)));
    // The weighted line in (x, ln y) by hand.
    const double w[] = {1, 100, 1}, v[] = {0, std::log(5.0), 2};
    double S = 0, Su = 0, Suu = 0, Sv = 0, Suv = 0;
    // The sums of a weighted straight line with ln y in place of y; the weights enter as given,
    // not transformed.
    for (int i = 0; i < 3; ++i) S += w[i], Su += w[i] * x[i], Suu += w[i] * x[i] * x[i], Sv += w[i] * v[i], Suv += w[i] * x[i] * v[i];
    // In numbers S = 102, Su = 102 and Suu = 104, so both numerator and denominator are 204 and
    // Power is 1. The outer points are placed evenly around the middle one with equal weights, so
    // the middle weight lifts Scale and leaves the slope alone.
    EXPECT_NEAR(value(*heavy, "Power"), (S * Suv - Su * Sv) / (S * Suu - Su * Su), 1e-12);
}

}  // namespace
