// Value-derivative pairs: the arithmetic, power and logic rules, the chain
// rules of the built-in functions, and the element-wise minimum, maximum
// and if.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/shared/VQExpression/Expression/ExpressionTestSupport.h"

namespace vq_expression_pairs_test_file {

using namespace expr_test;
using Op = VQOperation;
using F = VQFunctionSelector;

namespace {

constexpr double kNaN = NAN;
constexpr double kInf = INFINITY;

// The value and derivative parts of a pair as entry lists.
struct Parts {
    std::vector<double> value, derivative;
    bool isPair = false;
};
Parts parts(const VQExprValue& v) {
    if (!v.isPair()) return {};
    return {entries(v.pair()->value()), entries(v.pair()->derivative()), true};
}

bool same(const std::vector<double>& a, const std::vector<double>& b, double tolerance = 1e-15) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameNumber(a[i], b[i], tolerance)) return false;
    return true;
}

// Evaluates a formula with p bound to a pair and x to an optional plain value.
VQExprValue withPair(const std::string& text, VQExprValue p, VQExprValue x = {}) {
    VQArgumentMap arguments{{"p", std::move(p)}};
    if (!x.isNone()) arguments["x"] = std::move(x);
    return run(text, arguments).value;
}

}  // namespace

TEST(VQExpressionPairs, ArithmeticFollowsTheRulesOfCalculus) {
    struct Case {
        const char* text;
        double value, derivative;
    } cases[] = {
        {"p + 3", 5, 1},   {"3 + p", 5, 1},          {"3 - p", 1, -1},  {"p - 3", -1, 1},
        {"p / 4", 0.5, 0.25},                        {"1 / p", 0.5, -0.25},
        {"p ^ 3", 8, 12},  {"p / 0 + 0*p", kInf, kInf},
    };
    for (const auto& c : cases) {
        Parts r = parts(withPair(c.text, pairOf(2.0, 1.0)));
        ASSERT_TRUE(r.isPair) << c.text;
        EXPECT_TRUE(same(r.value, {c.value}) && same(r.derivative, {c.derivative}))
            << c.text << " gave " << r.value[0] << ", " << r.derivative[0];
    }
    // Products, powers of a pair, and a pair to the power of a pair.
    EXPECT_TRUE(same(parts(withPair("p * p", pairOf(3.0, 1.0))).derivative, {6}));
    EXPECT_TRUE(same(parts(withPair("4 * p", pairOf(3.0, 1.0))).value, {12}));
    EXPECT_TRUE(same(parts(withPair("2 ^ p", pairOf(3.0, 1.0))).derivative, {8 * std::log(2.0)}));
    EXPECT_TRUE(same(parts(withPair("p ^ p", pairOf(2.0, 1.0))).derivative, {4 * (1 + std::log(2.0))}));
    // A sum with a plain operand keeps the pair's own derivative object.
    VQExprValue d = VQExprValue(doubles({7}));
    VQExprValue p = pairOf(doubles({1}), d);
    EXPECT_TRUE(VQPerformOperation(Op::AddToIt, p, VQExprValue(3.0)).pair()->derivative().isSameObject(d));
}

TEST(VQExpressionPairs, ArraysAndComparisons) {
    // x + p: an array value and the number derivative; x * p: x as derivative.
    Parts sum = parts(withPair("x + p", pairOf(2.0, 1.0), doubles({1, 2, 3})));
    EXPECT_TRUE(same(sum.value, {3, 4, 5}) && same(sum.derivative, {1}));
    Parts product = parts(withPair("x * p", pairOf(2.0, 1.0), doubles({1, 2, 3})));
    EXPECT_TRUE(same(product.value, {2, 4, 6}) && same(product.derivative, {1, 2, 3}));
    // Comparisons give plain numbers, the derivative dropped.
    VQExprValue less = withPair("p < 3", pairOf(2.0, 1.0));
    ASSERT_TRUE(less.isNumber());
    EXPECT_EQ(less.doubleValue(), 1);
    EXPECT_EQ(withPair("3 < p", pairOf(2.0, 1.0)).doubleValue(), 0);
    // A pair is never made with a missing part.
    EXPECT_TRUE(pairOf(1.0, VQExprValue()).isNone());
    // A two-argument function asks the pair for a plain number and gives none.
    VQMessageCenter::resetForTesting();
    EXPECT_TRUE(withPair("mod(p, 3)", pairOf(2.0, 1.0)).isNone());
    EXPECT_TRUE(reported("Should not call this for the partial derivative"));
}

TEST(VQExpressionPairs, ChainRulesOfTheBuiltInFunctions) {
    const double pi = std::numbers::pi;
    struct Case {
        F f;
        double u, du, value, derivative;
    } cases[] = {
        {F::sin, 0, 1, 0, 1},
        {F::cos, pi / 2, 1, std::cos(pi / 2), -1},
        {F::cos, 0, 1, 1, 0},
        {F::abs, 0, 1, 0, -1},
        {F::abs, -2, 1, 2, -1},
        {F::abs, 3, 1, 3, 1},
        {F::abs, kNaN, 1, kNaN, -1},
        {F::sinc, 0, kNaN, 1, 0},
        {F::sinc, pi, 1, std::sin(pi) / pi, -1 / pi},
        {F::sqrt, 0, 1, 0, kInf},
        {F::sqrt, 0, 0, 0, kNaN},
        {F::floor, 2.5, 1, 2, 0},
        {F::floor, 2.5, kInf, 2, kNaN},
        {F::log10, 100, 1, 2, 1 / (100 * 2.302585092994046)},
        {F::log2, 8, 1, 3, 1 / (8 * 0.6931471805599453)},
        {F::log1p, 0, 1, 0, 1},
        {F::asin, 0, 1, 0, 1},
        {F::atan, 1, 1, pi / 4, 0.5},
        {F::atanh, 0, 2, 0, 2},
        {F::erf, 0, 1, 0, 1.1283791670955126},
        {F::erfc, 0, 1, 1, -1.1283791670955126},
        {F::lambertw, 0, 1, 0, 1},
        {F::exp, 1, 2, std::exp(1.0), 2 * std::exp(1.0)},
        {F::tanh, 0.5, 1, std::tanh(0.5), 1 / (std::cosh(0.5) * std::cosh(0.5))},
        {F::cbrt, 8, 1, 2, 1.0 / 12},
    };
    for (const auto& c : cases) {
        Parts r = parts(VQPerformFunction(c.f, pairOf(c.u, c.du)));
        ASSERT_TRUE(r.isPair) << VQFunctionSelectorName(c.f);
        EXPECT_TRUE(same(r.value, {c.value}, 1e-15) && same(r.derivative, {c.derivative}, 1e-15))
            << VQFunctionSelectorName(c.f) << "(" << c.u << ") gave " << r.value[0] << ", " << r.derivative[0];
    }
    // Per entry: abs of an array with a number derivative, H of an array.
    Parts a = parts(VQPerformFunction(F::abs, pairOf(doubles({-1, 0, 2}), 1.0)));
    EXPECT_TRUE(same(a.value, {1, 0, 2}) && same(a.derivative, {-1, -1, 1}));
    Parts h = parts(VQPerformFunction(F::H, pairOf(doubles({-1, 0, kNaN}), 1.0)));
    EXPECT_TRUE(same(h.value, {0, 1, 0}) && same(h.derivative, {0, 0, 0}));
    EXPECT_TRUE(VQPerformFunction(F::abs, pairOf(doubles({}), 1.0)).isNone());
}

TEST(VQExpressionPairs, FunctionsWithoutARuleAreReported) {
    VQMessageCenter::resetForTesting();
    EXPECT_TRUE(VQPerformFunction(F::gamma, pairOf(2.0, 1.0)).isNone());
    EXPECT_TRUE(reported("Haven't implemented the derivative of a gamma function yet."));
    EXPECT_TRUE(withPair("loggamma(p)", pairOf(2.0, 1.0)).isNone());
    EXPECT_TRUE(reported("Missing partial implementation for loggamma"));
    EXPECT_TRUE(VQPerformFunction(F::abs, pairOf(floats({1, 2}), 1.0)).isNone());
    EXPECT_TRUE(reported("Not implemented for this type VQFloatArrayContainer"));
    EXPECT_TRUE(VQPerformFunction(F::abs, pairOf(doubles({1, 2}), floats({1, 2}))).isNone());
    EXPECT_TRUE(reported("Not implemented for this type VQDoubleArrayContainer vs VQFloatArrayContainer"));
}

TEST(VQExpressionPairs, MinimumAndMaximumPickTheChosenSide) {
    Parts m = parts(withPair("min(p, 3)", pairOf(doubles({1, 5}), 1.0)));
    EXPECT_TRUE(same(m.value, {1, 3}) && same(m.derivative, {1, 0}));
    // A tie goes to the argument; so does a NaN on either side.
    Parts tie = parts(withPair("min(p, 2)", pairOf(doubles({2}), 1.0)));
    EXPECT_TRUE(same(tie.value, {2}) && same(tie.derivative, {0}));
    Parts nan = parts(withPair("min(p, 3)", pairOf(doubles({kNaN}), 1.0)));
    EXPECT_TRUE(same(nan.value, {3}) && same(nan.derivative, {0}));
    Parts argumentNaN = parts(VQPerformOperation(Op::MinimumWith, pairOf(doubles({1}), 1.0),
                                                 pairOf(doubles({kNaN}), 5.0)));
    EXPECT_TRUE(same(argumentNaN.value, {kNaN}) && same(argumentNaN.derivative, {5}));
    Parts mx = parts(VQPerformOperation(Op::MaximumWith, pairOf(doubles({1, 5}), doubles({10, 20})),
                                        VQExprValue(doubles({3, 3}))));
    EXPECT_TRUE(same(mx.value, {3, 5}) && same(mx.derivative, {0, 20}));
    // A number-valued pair gives none silently; lengths compared where they must be.
    VQMessageCenter::resetForTesting();
    EXPECT_TRUE(VQPerformOperation(Op::MinimumWith, pairOf(2.0, 1.0), VQExprValue(3.0)).isNone());
    EXPECT_TRUE(VQPerformOperation(Op::MinimumWith, pairOf(doubles({1, 2, 3}), 1.0),
                                   pairOf(doubles({1, 2}), 1.0))
                    .isNone());
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(VQPerformOperation(Op::MinimumWith, pairOf(doubles({1}), 1.0), VQExprValue(floats({1}))).isNone());
    EXPECT_TRUE(reported("Invalid input for minimumWith"));
    // The fold of the list: numbers reduced first, the array met by the pair.
    Parts fold = parts(withPair("max(x, 2, p, 0)", pairOf(doubles({1, 5, 3}), 1.0), doubles({4, 0, 3})));
    EXPECT_TRUE(same(fold.value, {4, 5, 3}) && same(fold.derivative, {0, 1, 1})) << fold.value.size();
}

TEST(VQExpressionPairs, IfPicksValueAndDerivativeOfTheChosenItem) {
    Parts r = parts(withPair("if(x, p, 7)", pairOf(doubles({10, 20, 30}), 1.0), doubles({1, 0, kNaN})));
    EXPECT_TRUE(same(r.value, {10, 7, 30}) && same(r.derivative, {1, 0, 1}));
    Parts asElse = parts(withPair("if(x, 7, p)", pairOf(doubles({10, 20, 30}), 1.0), doubles({0, 1, 0})));
    EXPECT_TRUE(same(asElse.value, {10, 7, 30}) && same(asElse.derivative, {1, 0, 1}));
    // Only the condition's value decides; its derivative plays no part.
    VQExprValue shaped = VQExpression_PartialDerivativeEvaluation::handleIF(
        {pairOf(doubles({1, 0, 1, 0}, 2, 2), 99.0), VQExprValue(1.0), VQExprValue(2.0)});
    ASSERT_TRUE(shaped.isPair());
    EXPECT_EQ(shaped.pair()->value().doubleArray()->n(), 2);  // the condition's shape
    EXPECT_TRUE(same(entries(shaped.pair()->value()), {1, 2, 1, 2}));
    // A number condition picks the whole item.
    EXPECT_TRUE(same(parts(withPair("if(1, p, 0)", pairOf(2.0, 3.0))).derivative, {3}));
    // A pair condition whose value is a number decides by that value.
    EXPECT_EQ(withPair("if(p, 5, 6)", pairOf(0.0, 1.0)).doubleValue(), 6);
}

TEST(VQExpressionPairs, NormOfPairsAddsTheirSquares) {
    Parts n = parts(withPair("norm(p, 4)", pairOf(3.0, 1.0)));
    EXPECT_TRUE(same(n.value, {5}) && same(n.derivative, {0.6}));
    Parts a = parts(withPair("norm(x, p)", pairOf(doubles({3, 0}), 1.0), doubles({4, 2})));
    EXPECT_TRUE(same(a.value, {5, 2}) && same(a.derivative, {0.6, 0}));
}

}  // namespace vq_expression_pairs_test_file
