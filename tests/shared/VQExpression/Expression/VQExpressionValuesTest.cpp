/*
 * Checks the values that expressions compute with: numbers, double and float arrays, and lists.
 * Formula texts go through run, which parses and evaluates them, while result kinds, refusals and
 * reuse of storage are checked by calling VQPerformOperation and VQPerformFunction directly on
 * built operands. Results are mostly flattened with entries and compared with plain vectors; NaN
 * entries need isnan, because NaN never equals itself. A result of none means that an operation
 * has no answer, which is distinct from a NaN result. The message center is shared, so the test
 * that expects silence empties it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ExpressionTestSupport.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Handlers/VQScalarFunctions.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_expression_values_test_file {

using namespace expr_test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

VQExprValue kindsList() { return VQExprValue(VQExpressionListOutput::createFromList({VQExprValue(1.0), VQExprValue(2.0), VQExprValue(3.0)})); }

// Evaluates a formula that must give a number. Any other kind records a failure with both error
// texts and then returns NaN, so a case that expects NaN still fails even though the returned
// value matches.
double number(const std::string& text, const VQArgumentMap& args = {}) {
    Result r = run(text, args);
    EXPECT_TRUE(r.value.isNumber()) << text << ": " << r.parseError << r.evaluationError;
    return r.value.isNumber() ? r.value.doubleValue() : kNaN;
}

// NaN counts as true in || and &&, and each comparison with it is false except !=. H and HeavySide
// differ only at zero, 0.5 against 1. The time -1 is one second before midnight, hence hour 23 and
// minute 59. A negative base with a fractional exponent gives NaN rather than the real cube root.
TEST(VQValueNumber, ComputesOperatorsAndFunctions) {
    const std::pair<const char*, double> cases[] = {
        {"1/0", kInf},          {"0/0", kNaN},          {"(-8)^(1/3)", kNaN},   {"nan || 0", 1},
        {"0 || nan", 1},        {"nan && 0", 0},        {"nan == nan", 0},      {"nan != nan", 1},
        {"nan < 1", 0},         {"nan >= 1", 0},        {"H(0)", 0.5},          {"HeavySide(0)", 1},
        {"H(nan)", 1},          {"HeavySide(nan)", 1},  {"sgn(-0)", 0},         {"sgn(nan)", 1},
        {"rect(0.5)", 0.5},     {"rect(-0.5)", 0.5},    {"rect(nan)", 0},       {"tri(-1)", 0},
        {"tri(1)", 0},          {"tri(0)", 1},          {"sinc(0)", 1},         {"fact(5)", 120},
        {"fact(0)", 1},         {"fact(1)", 1},         {"fact(171)", kInf},    {"fact(1e10)", kInf},
        {"fact(-3)", kNaN},     {"lambertw(-1)", kNaN}, {"lambertw(0)", 0},     {"mean(-3)", -3},
        {"median(-3)", -3},      {"sd(5)", kNaN},        {"min(4)", 4},          {"round(2.5)", 3},
        {"round(-2.5)", -3},    {"isnan(nan)", 1},      {"isfinite(inf)", 0},   {"abs(-2)", 2},
        {"hour(-1)", 23},       {"minute(-1)", 59},     {"second(-1)", -1},     {"isAM(0)", 1},
        {"isPM(0)", 0},         {"hour(nan)", kNaN},    {"2^3", 8},             {"\u221E", kInf},
        {"180\u00B0", M_PI},    {"gamma(5)", 24},       {"loggamma(5)", std::log(24.0)},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_TRUE(sameNumber(number(text), expected, 1e-14)) << text << " gave " << number(text);
    // The tolerance is absolute, so it has to match the size of the number: 1e293 against 7.26e306
    // is a relative error of about 1.4e-14. 170 is the largest argument whose factorial fits in a
    // double, which is why the table expects infinity for 171.
    EXPECT_NEAR(number("fact(170)"), 7.257415615307994e306, 1e293);
    EXPECT_NEAR(number("lambertw(e)"), 1, 1e-10);
    EXPECT_NEAR(number("lambertw(1)"), 0.567143290409784, 1e-10);
    EXPECT_NEAR(number("lambertw(-1/e)"), -0.998, 1e-3);
    EXPECT_NEAR(lambertW(10), 1.7455280027406994, 1e-10);
}

// A single fraction or NaN gives no value at all. That differs from fact(-3), which is a NaN
// number, and from a fraction inside an array, which makes only its own entry NaN.
TEST(VQValueNumber, HasNoFactorialOfFractions) {
    EXPECT_TRUE(run("fact(2.5)").value.isNone());
    EXPECT_TRUE(run("fact(nan)").value.isNone());
}

TEST(VQValueNumber, ReportsLogicalOperatorsWithoutAnswer) {
    VQMessageCenter::resetForTesting();
    EXPECT_TRUE(VQNumberPerform(VQOperation::LogicalLess, 1, VQExprValue()).isNone());
    // A number has no answer for MultiplyBy even when the other operand is a number;
    // multiplication of values goes through MultiplyObject, as in the dispatch test.
    EXPECT_TRUE(VQNumberPerform(VQOperation::MultiplyBy, 1, VQExprValue(2.0)).isNone());
}

// Every pair of operand kinds the dispatch tables list, for one operator of
// each family, with the kind of the result.
TEST(VQValueDispatch, CombinesEveryPairOfKinds) {
    using K = VQExprValue::Kind;
    // The position in this array is the row and column index of the tables below: number, double
    // array, float array, list. The order must stay in step with them. The list has two items and
    // the arrays three entries, which is no mismatch, because a list combines each of its items
    // with the whole array.
    const VQExprValue kinds[] = {VQExprValue(2.0), VQExprValue(doubles({1, 2, 4})), VQExprValue(floats({1, 2, 4})),
                             VQExprValue(VQExpressionListOutput::createFromList({VQExprValue(1.0), VQExprValue(2.0)}))};
    // Expected result kinds for + (row: left, column: right).
    const K add[4][4] = {{K::Number, K::DoubleArray, K::FloatArray, K::List},
                         {K::DoubleArray, K::DoubleArray, K::DoubleArray, K::List},
                         {K::FloatArray, K::DoubleArray, K::FloatArray, K::List},
                         {K::List, K::List, K::List, K::List}};
    // "<" gives the same kinds except a float array with a double array gives floats.
    const K less[4][4] = {{K::Number, K::DoubleArray, K::FloatArray, K::List},
                          {K::DoubleArray, K::DoubleArray, K::DoubleArray, K::List},
                          {K::FloatArray, K::FloatArray, K::FloatArray, K::List},
                          {K::List, K::List, K::List, K::List}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (auto op : {VQOperation::AddToIt, VQOperation::SubtractObject, VQOperation::MultiplyObject,
                            VQOperation::DivideByObject}) {
                VQExprValue r = VQPerformOperation(op, kinds[i], kinds[j]);
                EXPECT_EQ(r.kind(), add[i][j]) << VQOperationName(op) << " " << i << "," << j;
            }
            for (auto op : {VQOperation::LogicalLess, VQOperation::LogicalEqual, VQOperation::LogicalOr}) {
                VQExprValue r = VQPerformOperation(op, kinds[i], kinds[j]);
                EXPECT_EQ(r.kind(), less[i][j]) << VQOperationName(op) << " " << i << "," << j;
            }
            VQExprValue power = VQPerformOperation(VQOperation::RaiseToPower, kinds[i], kinds[j]);
            // A list has no answer as the base of a power, so its row is checked through
            // VQValueAnswers instead of a result kind. As an exponent a list works, so the last
            // column is still compared for the other bases.
            if (i == 3) {
                EXPECT_FALSE(VQValueAnswers(K::List, VQOperation::RaiseToPower));
            } else {
                EXPECT_EQ(power.kind(), add[i][j]) << "power " << i << "," << j;
            }
        }
    }
}

TEST(VQValueArrays, CombineElementByElement) {
    // The NaN sits in the middle so that back() reads the ordinary entry 3. Since a - 1 gives 2
    // and 1 - a gives -2, a number on the left must keep its side when the array does the work.
    VQArgumentMap args = {{"a", VQExprValue(doubles({1, kNaN, 3}))}, {"f", VQExprValue(floats({1, 2, 3}))}};
    EXPECT_EQ(entries(run("a - 1", args).value).back(), 2);
    EXPECT_EQ(entries(run("1 - a", args).value).back(), -2);
    EXPECT_EQ(entries(run("6 / a", args).value).back(), 2);
    EXPECT_EQ(entries(run("2 ^ a", args).value).back(), 8);
    EXPECT_EQ(entries(run("3 < a", args).value), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(entries(run("a > 2", args).value), (std::vector<double>{0, 0, 1}));
    // NaN differs from everything, so the middle entry is 1 here, while the ordered comparisons
    // give 0 for it.
    EXPECT_EQ(entries(run("a != 1", args).value), (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(entries(run("a < 3", args).value), (std::vector<double>{1, 0, 0}));
    Result listResult = run("a < (1,4)", args);
    ASSERT_TRUE(listResult.value.isList());
    ASSERT_EQ(listResult.value.list()->expressionOutput().size(), 2u);
    // The result has one array per list item. The second compares with 4: 1 and 3 are smaller and
    // NaN is not, giving 1, 0, 1.
    EXPECT_EQ(entries(listResult.value.list()->expressionOutput()[1]), (std::vector<double>{1, 0, 1}));
    EXPECT_TRUE(run("a*f", args).value.isDoubleArray());
    EXPECT_TRUE(run("f*a", args).value.isDoubleArray());
    EXPECT_TRUE(run("f*2", args).value.isFloatArray());
}

// Both arrays hold ten entries, but one is 10 by 1 and the other 1 by 10, so an equal length is
// not enough to combine them. The refusal is a none result without any message.
TEST(VQValueArrays, RefuseMismatchedShapesSilently) {
    VQMessageCenter::resetForTesting();
    VQExprValue column = VQExprValue(doubles(std::vector<double>(10, 1.0), 10, 1, 1));
    VQExprValue row = VQExprValue(doubles(std::vector<double>(10, 1.0), 1, 10, 1));
    EXPECT_TRUE(VQPerformOperation(VQOperation::AddToIt, column, row).isNone());
    EXPECT_TRUE(VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages().empty());
    // An empty array is a valid operand: the sum is an empty double array, not none.
    VQExprValue empty = VQExprValue(doubles({}, 0, 1, 1));
    VQExprValue r = VQPerformOperation(VQOperation::AddToIt, empty, VQExprValue(1.0));
    ASSERT_TRUE(r.isDoubleArray());
    EXPECT_EQ(r.doubleArray()->length(), 0);
}

// The exponent 0.5 behaves as sqrt does, not as pow: pow gives plus infinity for minus infinity
// and +0 for -0.0, whereas sqrt gives NaN and keeps the sign of the zero. Replacing the shortcut
// by pow would break the first and third checks.
TEST(VQValueArrays, UsePowerShortcuts) {
    VQExprValue a = VQExprValue(doubles({-INFINITY, 4, -0.0, 2}));
    EXPECT_TRUE(std::isnan(entries(VQPerformOperation(VQOperation::RaiseToPower, a, VQExprValue(0.5)))[0]));
    EXPECT_EQ(entries(VQPerformOperation(VQOperation::RaiseToPower, a, VQExprValue(0.5)))[1], 2);
    EXPECT_TRUE(std::signbit(entries(VQPerformOperation(VQOperation::RaiseToPower, a, VQExprValue(0.5)))[2]));
    EXPECT_EQ(entries(VQPerformOperation(VQOperation::RaiseToPower, a, VQExprValue(2.0)))[3], 4);
    EXPECT_EQ(entries(VQPerformOperation(VQOperation::RaiseToPower, a, VQExprValue(-1.0)))[3], 0.5);
    EXPECT_EQ(entries(VQPerformOperation(VQOperation::RaiseToPower, a, VQExprValue(-2.0)))[3], 0.25);
    EXPECT_EQ(entries(VQPerformOperation(VQOperation::RaiseToPower, a, VQExprValue(3.0)))[3], 8);
}

TEST(VQValueArrays, MinimumAndMaximumFollowTheNaNRules) {
    VQExprValue d = VQExprValue(doubles({1, kNaN, 3}));
    // A number replaces a NaN entry, so the minimum of {1, NaN, 3} and 2 is {1, 2, 2}. In the next
    // check a NaN operand leaves the entries of a double array as they are.
    EXPECT_EQ(entries(VQPerformOperation(VQOperation::MinimumWith, d, VQExprValue(2.0))), (std::vector<double>{1, 2, 2}));
    auto same = entries(VQPerformOperation(VQOperation::MinimumWith, d, VQExprValue(kNaN)));
    EXPECT_EQ(same[0], 1);
    EXPECT_TRUE(std::isnan(same[1]));
    VQExprValue f = VQExprValue(floats({1, 2, 3}));
    // Float arrays follow another rule than double arrays: a NaN operand turns each entry into
    // NaN.
    for (double e : entries(VQPerformOperation(VQOperation::MinimumWith, f, VQExprValue(kNaN)))) EXPECT_TRUE(std::isnan(e));
    EXPECT_EQ(entries(VQPerformOperation(VQOperation::MaximumWith, d, VQExprValue(doubles({kNaN, 5, 1})))),
              (std::vector<double>{1, 5, 3}));
    // The entry is squared before the operand is added: 3 * 3 + 1 = 10.
    EXPECT_EQ(entries(VQPerformOperation(VQOperation::SquareAndAddTo, d, VQExprValue(1.0)))[2], 10);
    // Minimum has no answer for an array with a list, even though the list has as many items as
    // the array has entries.
    EXPECT_TRUE(VQPerformOperation(VQOperation::MinimumWith, d, kindsList()).isNone());
}

// An entry without a factorial becomes NaN and leaves its neighbours alone, and 200 overflows to
// infinity. The hour of NaN stays NaN, but isAM answers 0 for it.
TEST(VQValueArrays, ComputeFunctionsEntryByEntry) {
    auto fact = entries(VQPerformFunction(VQFunctionSelector::fact, VQExprValue(doubles({3, 2.5, -1, 200}))));
    EXPECT_EQ(fact[0], 6);
    EXPECT_TRUE(std::isnan(fact[1]));
    EXPECT_TRUE(std::isnan(fact[2]));
    EXPECT_EQ(fact[3], kInf);
    EXPECT_TRUE(std::isnan(entries(VQPerformFunction(VQFunctionSelector::hour, VQExprValue(doubles({kNaN}))))[0]));
    EXPECT_EQ(entries(VQPerformFunction(VQFunctionSelector::isAM, VQExprValue(doubles({kNaN}))))[0], 0);
    // Float arrays overflow at the float limit of about 3.4e38: 34! is about 2.95e38 and fits,
    // while 35! is about 1.03e40 and becomes infinity.
    EXPECT_EQ(entries(VQPerformFunction(VQFunctionSelector::fact, VQExprValue(floats({34, 35}))))[1], kInf);
    EXPECT_FALSE(std::isinf(entries(VQPerformFunction(VQFunctionSelector::fact, VQExprValue(floats({34, 35}))))[0]));
    // The statistics mean and sd are not entry-by-entry functions, so arrays do not answer them
    // here, although a single number does.
    EXPECT_FALSE(VQValueAnswersFunction(VQExprValue::Kind::DoubleArray, VQFunctionSelector::mean));
    EXPECT_FALSE(VQValueAnswersFunction(VQExprValue::Kind::FloatArray, VQFunctionSelector::sd));
    auto s = entries(VQPerformFunction(VQFunctionSelector::sin, VQExprValue(doubles({0, 1, 2}))));
    EXPECT_DOUBLE_EQ(s[1], std::sin(1.0));
}

TEST(VQValueArrays, OverwriteOnlyTemporariesNobodyElseHolds) {
    // A caller's column stays unchanged; a temporary of the same evaluation is reused.
    VQExprDoubleArrayRef column = constDoubles({1, 4, 9});
    auto e = VQExpression::createFromString("sqrt(abs(x)*2)");
    VQExprValue r = e->evaluateWithArguments({{"x", VQExprValue(column)}});
    EXPECT_EQ(entries(column), (std::vector<double>{1, 4, 9}));
    EXPECT_DOUBLE_EQ(entries(r)[2], std::sqrt(18.0));

    VQExprDoubleArrayRef temporary = doubles({1, 4, 9});
    // The address is taken before the reference is moved away, since it is the only means of
    // telling whether the result reuses the same storage.
    VQExprDoubleArray* raw = temporary.get();
    // Moving hands over the only reference, which allows the function to write its result into the
    // argument's own array.
    VQExprValue same = VQPerformFunction(VQFunctionSelector::sqrt, VQExprValue(std::move(temporary)));
    EXPECT_EQ(same.doubleArray().get(), raw);
    EXPECT_EQ(entries(same), (std::vector<double>{1, 2, 3}));

    VQExprDoubleArrayRef held = doubles({1, 4, 9});
    // Passing a copy leaves held as a second owner, so the result must go into a new array;
    // writing in place would change the caller's values.
    VQExprValue other = VQPerformFunction(VQFunctionSelector::sqrt, VQExprValue(held));
    EXPECT_NE(other.doubleArray().get(), held.get());
    EXPECT_EQ(entries(held), (std::vector<double>{1, 4, 9}));
    // min and max of one array give the array itself.
    EXPECT_EQ(VQPerformFunction(VQFunctionSelector::max, VQExprValue(held)).doubleArray().get(), held.get());
}

TEST(VQValueLists, CombineWithNumbersAndLists) {
    EXPECT_EQ(entries(run("(1,2)+(10,20)").value), (std::vector<double>{11, 22}));
    // Literal lists of unequal length are already refused by the parser, so the same mismatch is
    // repeated below with built values to reach the operation itself, which gives none.
    Result mismatch = run("(1,2)+(1,2,3)");
    EXPECT_FALSE(mismatch.parsed);
    VQExprValue two = VQExprValue(VQExpressionListOutput::createFromList({VQExprValue(1.0), VQExprValue(2.0)}));
    VQExprValue three = VQExprValue(VQExpressionListOutput::createFromList({VQExprValue(1.0), VQExprValue(2.0), VQExprValue(3.0)}));
    EXPECT_TRUE(VQPerformOperation(VQOperation::AddToIt, two, three).isNone());
    EXPECT_EQ(entries(run("(1,2)*3").value), (std::vector<double>{3, 6}));
    EXPECT_EQ(entries(run("3-(1,2)").value), (std::vector<double>{2, 1}));
    EXPECT_EQ(entries(run("6/(1,2)").value), (std::vector<double>{6, 3}));
    EXPECT_EQ(entries(run("2<(1,3)").value), (std::vector<double>{0, 1}));
    EXPECT_EQ(entries(run("2^(1,3)").value), (std::vector<double>{2, 8}));
    Result whole = run("1,2");
    ASSERT_TRUE(whole.value.isList());
    EXPECT_EQ(entries(whole.value), (std::vector<double>{1, 2}));
}

}  // namespace

namespace {

// The vector forms of sin, cos, exp and log stay within 4 ulp of the scalar
// functions, on every entry including the tail of a length not divisible by 4.
TEST(VQValueArrays, VectorMathAgreesWithTheScalarFunctions) {
    std::vector<double> x;
    // 1003 is 4 * 250 + 3, which leaves three entries for the tail. The inputs run from -30 to
    // about 30.02, so log also meets negative values.
    for (int i = 0; i < 1003; ++i) x.push_back(-30 + 0.0599 * i);
    const std::pair<VQFunctionSelector, double (*)(double)> functions[] = {
        {VQFunctionSelector::sin, [](double v) { return std::sin(v); }},
        {VQFunctionSelector::cos, [](double v) { return std::cos(v); }},
        {VQFunctionSelector::exp, [](double v) { return std::exp(v); }},
        {VQFunctionSelector::log, [](double v) { return std::log(v); }}};
    for (const auto& [f, scalar] : functions) {
        auto got = entries(VQPerformFunction(f, VQExprValue(constDoubles(x))));
        ASSERT_EQ(got.size(), x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            const double want = scalar(x[i]);
            // The logarithm of a negative input is NaN. It needs its own check, because the
            // distance computed below would be NaN too and fail any comparison.
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got[i]));
                continue;
            }
            // One ulp is the gap from the expected value to the next larger double, so the bound
            // scales with the result. The added 1e-300 matters only when that gap is itself
            // vanishingly small.
            const double ulp = std::fabs(std::nextafter(want, INFINITY) - want);
            EXPECT_LE(std::fabs(got[i] - want), 4 * ulp + 1e-300) << VQFunctionSelectorName(f) << " of " << x[i];
        }
    }
}

}  // namespace

}  // namespace vq_expression_values_test_file
