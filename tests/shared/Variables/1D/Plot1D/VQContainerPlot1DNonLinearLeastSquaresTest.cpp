// Nonlinear fits and their standard errors against independent references:
// the certified values of the NIST StRD set Misra1a, and scipy 1.10's
// curve_fit (MINPACK) as printed by tests/data/reference/nonlinear_fit_reference.py.
#include <gtest/gtest.h>
#include <sched.h>

#include <cmath>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"
#include "tests/support/OneProcessor.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_plot1_d_non_linear_least_squares_test_file {

namespace {

using Dictionary = VQContainerPlot1D::Dictionary;

VQDoubleArrayContainer::Ptr container(const std::vector<double>& values) {
    MutableDoubleArray a(static_cast<long>(values.size()), 1, 1);
    for (size_t i = 0; i < values.size(); ++i) a(static_cast<long>(i)) = values[i];
    return VQDoubleArrayContainer::createArrayWithConstObject(a);
}

VQContainerPlot1D::Ptr plot(const std::vector<double>& x, const std::vector<double>& y) {
    return VQContainerPlot1D::createWithDomainAndValues(container(x), container(y));
}

VQContainerPlot1D::Expression expression(const std::string& text) {
    auto e = VQExpression::createFromString(text);
    EXPECT_TRUE(e) << text;
    return e;
}

Dictionary guess(std::initializer_list<std::pair<const char*, double>> values) {
    auto d = VQDictionary::create();
    for (const auto& [name, value] : values) d->set(name, VQNumber::real(value));
    return d;
}

double number(const Dictionary& d, const std::string& key) {
    const VQValue* v = d ? d->find(key) : nullptr;
    return v && VQAsNumber(*v) ? VQAsNumber(*v)->doubleValue() : NAN;
}

double standardError(const Dictionary& quality, const std::string& name) {
    const VQValue* se = quality ? quality->find("SE") : nullptr;
    return se ? number(VQAsDictionary(*se), name) : NAN;
}

// The model's values at the fitted parameters, for the quality methods.
VQDoubleArrayContainer::Ptr modelAt(const std::string& text, const Dictionary& parameters,
                                    const std::vector<double>& x) {
    VQExpression::ReplacementMap values;
    for (const auto& [name, value] : parameters->entries) values[name].number = VQDoubleValueOf(value);
    auto e = VQExpression::createFromString(text)->insertValues(values);
    std::vector<double> f;
    for (double xi : x) {
        VQArgumentMap a;
        a["x"] = xi;
        f.push_back(e->evaluateWithArguments(a).doubleValue());
    }
    return container(f);
}

const std::vector<double> kMisraX = {77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                                     378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
const std::vector<double> kMisraY = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02,
                                     44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};

std::vector<double> grid() {
    std::vector<double> x;
    for (int i = 0; i < 40; ++i) x.push_back(i * 0.25);
    return x;
}


// 100,003 points (a dozen blocks of rows, evaluated in pieces on a team of
// threads): y = 2.5 exp(-0.7 x) + 0.3 + 0.01 sin(37.1 i) on [0, 10).
constexpr int kLongPoints = 100003;

std::vector<double> longX() {
    std::vector<double> x(kLongPoints);
    for (int i = 0; i < kLongPoints; ++i) x[static_cast<size_t>(i)] = 10.0 * i / kLongPoints;
    return x;
}

std::vector<double> longY(const std::vector<double>& x) {
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = 2.5 * std::exp(-0.7 * x[i]) + 0.3 + 0.01 * std::sin(37.1 * i);
    return y;
}

// The fitted a, b, c and the norm of the residuals.
std::vector<double> longFit(const std::string& model, const Dictionary& fixed, const std::vector<double>& y,
                            const VQDoubleArrayContainer::Ptr& weights, bool logarithmic) {
    auto warnings = VQDictionary::create();
    const Dictionary fit = VQContainerPlot1D::nonLinearFitFixedEntriesYValuesInitialGuessWeightsLogarithmicWarnings(
        expression(model), fixed, container(y), guess({{"a", 1}, {"b", -1}, {"c", 1}}), weights, logarithmic,
        warnings);
    return {number(fit, "a"), number(fit, "b"), number(fit, "c"), number(warnings, "fnorm")};
}

}  // namespace

// NIST StRD Misra1a (lower difficulty), start 1: certified b1 = 2.3894212918E+02
// (SE 2.7070075241E+00), b2 = 5.5015643181E-04 (SE 7.2668688436E-06), residual
// sum of squares 1.2455138894E-01.
TEST(VQContainerPlot1DNonLinearLeastSquares, NISTMisra1aCertifiedValues) {
    const std::string model = "b1*(1-exp(-b2*x))";
    auto warnings = VQDictionary::create();
    const Dictionary fit =
        plot(kMisraX, kMisraY)->nonlinearFitInitialGuessWarnings(expression(model), guess({{"b1", 500}, {"b2", 1e-4}}),
                                                                 warnings);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(number(fit, "b1"), 2.3894212918E+02, 1e-6 * 2.39e2);
    EXPECT_NEAR(number(fit, "b2"), 5.5015643181E-04, 1e-6 * 5.5e-4);
    EXPECT_NEAR(std::pow(number(warnings, "fnorm"), 2), 1.2455138894E-01, 1e-9);
    EXPECT_FALSE(warnings->contains("Warning"));

    const Dictionary quality =
        VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
            expression(model), fit, container(kMisraX), container(kMisraY), modelAt(model, fit, kMisraX), nullptr,
            false, nullptr);
    EXPECT_NEAR(standardError(quality, "b1"), 2.7070075241E+00, 1e-6 * 2.7);
    EXPECT_NEAR(standardError(quality, "b2"), 7.2668688436E-06, 1e-6 * 7.3e-6);
}

TEST(VQContainerPlot1DNonLinearLeastSquares, ExponentialAgreesWithCurveFit) {
    const std::vector<double> x = grid();
    std::vector<double> y;
    for (int i = 0; i < 40; ++i) y.push_back(2.5 * std::exp(-0.7 * x[i]) + 0.3 + 0.02 * std::sin(3.7 * i));
    const std::string model = "c+a*exp(b*x)";
    const Dictionary fit = plot(x, y)->nonlinearFitInitialGuess(expression(model), guess({{"a", 1}, {"b", -1}}));
    // curve_fit: a, b, c and their standard errors sqrt(diag(pcov)).
    const double expected[] = {2.4986102861257717, -0.6995503346819407, 0.29993462709439067};
    const double errors[] = {0.010404870089385584, 0.005713172777546247, 0.003496286243308523};
    const char* names[] = {"a", "b", "c"};  // "c" had no guess: it started at 1
    const Dictionary quality =
        VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
            expression(model), fit, container(x), container(y), modelAt(model, fit, x), nullptr, false, nullptr);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(number(fit, names[k]), expected[k], 1e-8) << names[k];
        EXPECT_NEAR(standardError(quality, names[k]), errors[k], 1e-7 * errors[k]) << names[k];
    }
}

// The logarithmic mode compares ln y with ln(model); its standard errors must
// be those of that problem: logarithms of the fit values, derivatives of the
// logarithm of the model.
TEST(VQContainerPlot1DNonLinearLeastSquares, LogarithmicModeStandardErrorsAreOnTheLogScale) {
    const std::vector<double> x = grid();
    std::vector<double> logY;
    for (int i = 0; i < 40; ++i) logY.push_back(std::log(3 * std::exp(0.4 * x[i]) * (1 + 0.05 * std::sin(5 * i))));
    const std::string model = "a*exp(b*x)";
    const Dictionary fit = plot(x, logY)->nonlinearFitInitialGuessWeightsLogarithmicWarnings(
        expression(model), guess({{"a", 1}, {"b", 1}}), nullptr, true, nullptr);
    EXPECT_NEAR(number(fit, "a"), 2.983159208136928, 1e-8);
    EXPECT_NEAR(number(fit, "b"), 0.40105322363514867, 1e-9);
    const Dictionary quality =
        VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
            expression(model), fit, container(x), container(logY), modelAt(model, fit, x), nullptr, true, nullptr);
    EXPECT_NEAR(standardError(quality, "a"), 0.03311272496334305, 1e-7 * 0.033);
    EXPECT_NEAR(standardError(quality, "b"), 0.001959332998232941, 1e-7 * 0.00196);
}

TEST(VQContainerPlot1DNonLinearLeastSquares, ExactLinearDataAndWeights) {
    const std::vector<double> x = {0, 1, 2, 3, 4, 5};
    std::vector<double> y = {1, 3, 5, 7, 9, 11};
    auto warnings = VQDictionary::create();
    Dictionary fit = plot(x, y)->nonlinearFitInitialGuessWarnings(expression("a+b*x"), nullptr, warnings);
    EXPECT_NEAR(number(fit, "a"), 1, 1e-10);
    EXPECT_NEAR(number(fit, "b"), 2, 1e-10);
    EXPECT_LT(number(warnings, "fnorm"), 1e-9);

    // An outlier with weight 0 has no influence; weights of the wrong length are dropped.
    y[3] = 100;
    fit = plot(x, y)->nonlinearFitInitialGuessWeightsWarnings(expression("a+b*x"), nullptr,
                                                              container({1, 1, 1, 0, 1, 1}), nullptr);
    EXPECT_NEAR(number(fit, "a"), 1, 1e-9);
    EXPECT_NEAR(number(fit, "b"), 2, 1e-9);
    const Dictionary dropped = plot(x, y)->nonlinearFitInitialGuessWeightsWarnings(expression("a+b*x"), nullptr,
                                                                                   container({1, 0}), nullptr);
    const Dictionary plain = plot(x, y)->nonlinearFitInitialGuess(expression("a+b*x"), nullptr);
    EXPECT_EQ(number(dropped, "a"), number(plain, "a"));
    EXPECT_EQ(number(dropped, "b"), number(plain, "b"));
    EXPECT_GT(std::fabs(number(plain, "a") - 1), 1e-3);
}

TEST(VQContainerPlot1DNonLinearLeastSquares, NothingToFit) {
    const auto p = plot({0, 1}, {1, 2});
    struct Case {
        const char* model;
        const char* why;
    } cases[] = {{"2*x", "every unknown fixed"}, {"3", "a plain number"}, {"a+b*x+c*x^2", "three parameters, two points"}};
    for (const auto& c : cases) {
        const Dictionary fit = p->nonlinearFitInitialGuess(expression(c.model), nullptr);
        ASSERT_TRUE(fit) << c.why;
        EXPECT_TRUE(fit->empty()) << c.why;
    }
    const Dictionary none = plot({}, {})->nonlinearFitInitialGuess(expression("a*x"), nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_FALSE(VQContainerPlot1D::nonLinearFitFixedEntriesYValuesInitialGuessWeightsWarnings(
        expression("a*x"), nullptr, nullptr, nullptr, nullptr, nullptr));
    // A model whose values do not match the data's length cannot be fitted.
    const Dictionary wrong = p->nonlinearFitInitialGuess(expression("a*[1,2,3]"), nullptr);
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(wrong->empty());
}

// A large-residual problem on which Gauss-Newton steps converge only
// linearly, at a rate of 0.995 (residuals a and a^2 - 0.4975, minimum at
// a = 0): every attempt spends its budget, so the fit says "Slow" and reports
// the norm of the parameters it returns.
TEST(VQContainerPlot1DNonLinearLeastSquares, SlowFitsAreMarked) {
    auto warnings = VQDictionary::create();
    const Dictionary fit = plot({0, 1}, {0, 0})->nonlinearFitInitialGuessWarnings(
        expression("(1-x)*(-a)+x*(0.4975-a^2)"), guess({{"a", 1}}), warnings);
    const VQValue* warning = warnings->find("Warning");
    ASSERT_TRUE(warning);
    EXPECT_EQ(*VQAsString(*warning), "Slow");
    const double a = number(fit, "a");
    EXPECT_LT(std::fabs(a), 0.01);
    EXPECT_NEAR(number(warnings, "fnorm"), std::hypot(a, a * a - 0.4975), 1e-14);
}

TEST(VQContainerPlot1DNonLinearLeastSquares, StandardErrorsNeedUsableInput) {
    const std::string model = "a+b*x";
    const Dictionary fit = guess({{"a", 1}, {"b", 2}});
    // As many points as parameters: s^2 divides by zero.
    const Dictionary exact =
        VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
            expression(model), fit, container({0, 1}), container({1, 3}), container({1, 3}), nullptr, false, nullptr);
    ASSERT_TRUE(exact);
    EXPECT_FALSE(std::isfinite(standardError(exact, "a")));
    // Lengths that differ, and a Jacobian that is not finite, give nothing.
    EXPECT_FALSE(VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
        expression(model), fit, container({0, 1, 2}), container({1, 3}), container({1, 3}), nullptr, false, nullptr));
    EXPECT_FALSE(VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
        expression(model), fit, container({0, 1, 2}), container({1, 3, 5}), container({1, 3}), nullptr, false,
        nullptr));
    EXPECT_FALSE(VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
        expression("a+sqrt(b)*x"), guess({{"a", 1}, {"b", 0}}), container({0, 1, 2}), container({1, 3, 5}),
        container({1, 3, 5}), nullptr, false, nullptr));
    // The input-values form binds every named input.
    auto inputs = VQDictionary::create();
    inputs->set("x", std::static_pointer_cast<VQArrayContainer>(container({0, 1, 2, 3})));
    const Dictionary q =
        VQContainerPlot1D::qualityOfNonlinearFitFitParametersInputValuesYValuesFitValuesWeightsLogarithmicWarnings(
            expression(model), fit, inputs, container({1, 3.1, 4.9, 7}), container({1, 3, 5, 7}), nullptr, false,
            nullptr);
    // Straight-line standard errors: s^2 = 0.02 / 2, (X^T X)^-1 = [[0.7, -0.3], [-0.3, 0.2]].
    EXPECT_NEAR(standardError(q, "a"), std::sqrt(0.7 * 0.01), 1e-12);
    EXPECT_NEAR(standardError(q, "b"), std::sqrt(0.2 * 0.01), 1e-12);
}

// A long fit agrees with curve_fit, and its bits do not depend on how the
// work was split: the model evaluated in pieces (element-wise) or over all
// rows at once (a list in the formula keeps it whole, max(x, x) being x),
// with a second fixed array, with weights, on the logarithmic scale, and on
// one processor instead of all.
TEST(VQContainerPlot1DNonLinearLeastSquares, LongFitsAgreeWithCurveFitHoweverTheWorkIsSplit) {
    const std::vector<double> x = longX(), y = longY(x);
    std::vector<double> logY, w;
    for (size_t i = 0; i < y.size(); ++i) {
        logY.push_back(std::log(y[i]));
        w.push_back(1 + 0.5 * std::sin(0.001 * static_cast<double>(i)));
    }
    auto fixed = VQDictionary::create();
    fixed->set("x", std::static_pointer_cast<VQArrayContainer>(container(x)));
    auto withOnes = VQDictionary::create();
    withOnes->set("x", std::static_pointer_cast<VQArrayContainer>(container(x)));
    withOnes->set("s", std::static_pointer_cast<VQArrayContainer>(container(std::vector<double>(x.size(), 1.0))));

    const std::vector<double> plain = longFit("c+a*exp(b*x)", fixed, y, nullptr, false);
    // curve_fit (xtol = ftol = 1e-15): a, b, c, and the norm of its residuals.
    const double expected[] = {2.4999955053346175, -0.699998007210877, 0.29999933357808867, 2.2361053542537648};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(plain[static_cast<size_t>(k)], expected[k], 1e-9) << k;

    EXPECT_EQ(longFit("c+a*exp(b*max(x, x))", fixed, y, nullptr, false), plain);
    EXPECT_EQ(longFit("c+a*exp(b*x)*s", withOnes, y, nullptr, false), plain);
    std::vector<double> onOne;
    ambrel_test::onOneProcessor([&] { onOne = longFit("c+a*exp(b*x)", fixed, y, nullptr, false); });
    EXPECT_EQ(onOne, plain);

    const std::vector<double> weighted = longFit("c+a*exp(b*x)", fixed, y, container(w), false);
    EXPECT_EQ(longFit("c+a*exp(b*max(x, x))", fixed, y, container(w), false), weighted);
    EXPECT_NE(weighted, plain);
    const std::vector<double> logarithmic = longFit("c+a*exp(b*x)", fixed, logY, nullptr, true);
    EXPECT_EQ(longFit("c+a*exp(b*max(x, x))", fixed, logY, nullptr, true), logarithmic);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(logarithmic[static_cast<size_t>(k)], expected[k], 1e-3) << k;

    // A fixed array of another length: the model cannot be evaluated.
    withOnes->set("s", std::static_pointer_cast<VQArrayContainer>(container(std::vector<double>(x.size() + 1, 1.0))));
    const std::vector<double> mismatched = longFit("c+a*exp(b*x)*s", withOnes, y, nullptr, false);
    EXPECT_TRUE(std::isnan(mismatched[0]));
}

// Seven parameters (the factorisation then forms the products a reflection
// needs once its pivot is known) over 60,001 exact points of a trigonometric
// sum: the exact coefficients, the same bits on one processor.
TEST(VQContainerPlot1DNonLinearLeastSquares, ManyParametersOverManyRows) {
    const int m = 60001;
    const char* names[] = {"a", "b", "c", "d", "f", "g", "h"};  // "e" is Euler's number
    const double coefficients[] = {0.5, -1.25, 2, 0.75, -0.5, 1.5, 0.25};
    std::vector<double> x(m), y(m);
    for (int i = 0; i < m; ++i) {
        const double t = 6.283 * i / m;
        x[static_cast<size_t>(i)] = t;
        y[static_cast<size_t>(i)] = coefficients[0] + coefficients[1] * std::cos(t) + coefficients[2] * std::cos(2 * t) +
                                    coefficients[3] * std::cos(3 * t) + coefficients[4] * std::sin(t) +
                                    coefficients[5] * std::sin(2 * t) + coefficients[6] * std::sin(3 * t);
    }
    const auto fit = [&] {
        auto warnings = VQDictionary::create();
        const Dictionary d = plot(x, y)->nonlinearFitInitialGuessWarnings(
            expression("a+b*cos(x)+c*cos(2*x)+d*cos(3*x)+f*sin(x)+g*sin(2*x)+h*sin(3*x)"), nullptr, warnings);
        std::vector<double> values;
        for (const char* name : names) values.push_back(number(d, name));
        values.push_back(number(warnings, "fnorm"));
        return values;
    };
    const std::vector<double> all = fit();
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(all[static_cast<size_t>(k)], coefficients[k], 1e-10) << names[k];
    EXPECT_LT(all[7], 1e-9);
    std::vector<double> onOne;
    ambrel_test::onOneProcessor([&] { onOne = fit(); });
    EXPECT_EQ(onOne, all);
}

TEST(VQContainerPlot1DNonLinearLeastSquares, TraceOfARun) {
    const double parameters[] = {1.5, -2e-7}, residuals[] = {3, 4};
    testing::internal::CaptureStdout();
    PrintOutput(2, parameters, 2, residuals, 1, 3, 9);
    PrintOutput(2, parameters, 2, residuals, -1, 3, 9);
    // As printf writes "  par: ", " %12g" for each parameter, " => norm: " and " %12g".
    const std::string line = "  par:           1.5       -2e-07 => norm:             5\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "determining gradient (iteration 3)\n" + line + "terminated after 9 evaluations\n" + line);
}

}  // namespace vq_container_plot1_d_non_linear_least_squares_test_file
