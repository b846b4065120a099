/*
 * Checks single expression nodes: what simplify may fold, which operands evaluation skips, how
 * many entries an operator reports, and which message a failed evaluation leaves behind.
 * Expressions are mostly parsed from text, then simplified or evaluated, and compared by
 * description, value or error string. Function definitions travel in a shared map that the parse
 * receives and that an evaluation context may or may not repeat, so several tests turn on which of
 * the two knows a function. The last test follows a callback object through insertion,
 * simplification and chunked evaluation.
 */
#include <gtest/gtest.h>

#include "ExpressionTestSupport.h"
#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionFunction.h"

using namespace expr_test;

namespace {

// Failures come back as bracketed words instead of a crash, so a broken case shows up as a
// readable mismatch in the comparison with the expected text.
std::string simplified(const std::string& text, std::shared_ptr<const VQFunctionDefinitions> functions = nullptr) {
    auto e = VQExpression::createFromStringFunctionsErrorHandler(text, functions, nullptr);
    if (!e) return "(parse failed)";
    auto s = e->simplify();
    return s ? s->description() : "(none)";
}

// Expected texts are compared literally, so they also pin operand order and spacing: "x*(2+3)"
// must give "x*5", not "5*x". Nested factors merge by calculation, as in 2*(3*x) to 6*x and
// (2*x)/4 to 0.5*x, while x/4 stays a division. The name pi is kept rather than replaced by its
// digits. "0/(1,0)" must stay because its second entry is 0/0, which is NaN; "0/(1,2)" has no such
// entry and becomes (0,0).
TEST(VQExpressionSimplify, FoldsConstantsAndExactIdentities) {
    const std::pair<const char*, const char*> cases[] = {
        {"0+x", "x"},
        {"x-0", "x"},
        {"0-x", "(-1)*x"},
        {"1*x", "x"},
        {"x/1", "x"},
        {"x^1", "x"},
        {"x^0", "1"},
        {"1^x", "1"},
        {"2*(3*x)", "6*x"},
        {"(2*x)*3", "6*x"},
        {"x/4", "x/4"},
        {"(2*x)/4", "0.5*x"},
        {"2+3", "5"},
        {"0*(1,2,3)", "(0,0,0)"},
        {"pi*2", "pi*2"},
        {"sin(0)", "0"},
        {"1<2", "1"},
        {"(1,2)", "(1,2)"},
        {"x*(2+3)", "x*5"},
        // A zero operand folds only when the other side cannot change the result.
        {"0^x", "0^x"},
        {"0*x", "0*x"},
        {"x*0", "x*0"},
        {"0/x", "0/x"},
        {"0/(1,0)", "0/(1,0)"},
        {"0/(1,2)", "(0,0)"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(simplified(text), expected) << text;
}

// Each x breaks at least one tempting fold to 0: 0/0 and 0*infinity are NaN, 0^0 is 1, and 0^-2 is
// infinite. The unsimplified expression serves as the reference, so no expected values are listed.
TEST(VQExpressionSimplify, KeepsValuesOfNaNAndInfinityOperands) {
    // These folds used to answer 0 for every x; evaluate the kept forms.
    for (double x : {0.0, double(INFINITY), double(NAN), -2.0}) {
        for (const char* text : {"0*x", "0/x", "0^x", "x*0"}) {
            auto e = VQExpression::createFromString(text);
            auto s = e->simplify();
            const double direct = e->evaluateNumberAt(VQExprValue(x)).doubleValue();
            const double folded = s->evaluateNumberAt(VQExprValue(x)).doubleValue();
            // A plain equality check would fail for matching NaN results, since NaN is unequal to
            // itself.
            EXPECT_TRUE(sameNumber(direct, folded)) << text << " at " << x;
        }
    }
}

// With a numeric argument the call folds through the body of f: 2^2+1 gives 5. With x still
// unknown the call has to stay, but its argument is simplified on its own, so x*1 becomes x.
TEST(VQExpressionSimplify, FoldsFunctionsOfNumbers) {
    auto functions = std::make_shared<VQFunctionDefinitions>();
    VQFunctionDefinition f;
    f.order = std::vector<std::string>{"t"};
    f.expression = VQExpression::createFromString("t^2+1");
    (*functions)["f"] = f;
    EXPECT_EQ(simplified("f(2)", functions), "5");
    EXPECT_EQ(simplified("sin(x*1)"), "sin(x)");
}

// x is given no value, so looking it up would leave an error; getting a number back shows that the
// right side was skipped. "0 || x" is the counterpart where the left side does not decide and the
// error must appear.
TEST(VQExpressionNodes, ShortCircuitsLogicalOperators) {
    EXPECT_EQ(run("1 || x").value.doubleValue(), 1);
    EXPECT_EQ(run("0 && x").value.doubleValue(), 0);
    // NaN counts as true here, being different from zero.
    EXPECT_EQ(run("nan || x").value.doubleValue(), 1);
    // The answer is the truth value 1, not the operand 5.
    EXPECT_EQ(run("0 || 5").value.doubleValue(), 1);
    Result r = run("0 || x");
    EXPECT_TRUE(r.value.isNone());
    EXPECT_EQ(r.evaluationError, "Unknown argument (x)");
    // An array on the left always evaluates the right side.
    Result a = run("x || y", {{"x", VQExprValue(doubles({0, 1}))}});
    EXPECT_EQ(a.evaluationError, "Unknown argument (y)");
}

// A single value spreads over a list on either side, so both orders report 3 entries.
TEST(VQExpressionNodes, CountsEntriesOfOperators) {
    EXPECT_EQ(VQExpression::createFromString("(1,2,3)*x")->numberOfEntries(), 3);
    EXPECT_EQ(VQExpression::createFromString("x*(1,2,3)")->numberOfEntries(), 3);
    auto two = VQExpression::createFromString("(1,2)");
    auto three = VQExpression::createFromString("(1,2,3)");
    // Built directly from nodes to pair lists of 2 and 3 entries; lengths that cannot be matched
    // are reported as 0 entries.
    auto mixed = VQExpressionBinaryOperator::make(1, two->theUnderlyingEntry(), three->theUnderlyingEntry());
    EXPECT_EQ(mixed->numberOfEntries(), 0);
    // Code 14 has no operator and the lookup answers with an empty result, while 13 is still
    // valid. Adding or renumbering operators changes both expectations.
    EXPECT_FALSE(VQExpressionBinaryOperator::operatorWithOfType(14));
    EXPECT_EQ(VQExpressionBinaryOperator::operatorWithOfType(13)->operatorName(), ">=");
}

TEST(VQExpressionNodes, ReportsEvaluationErrors) {
    EXPECT_EQ(run("(1,2)^2").evaluationError, "The operator argument doesn't respond to the function");
    EXPECT_EQ(run("sin((1,2)*2)").evaluationError, "Can't evaluate the function with this argument.");
    // The parser sees x as a plain name, so the nesting can be noticed only once x turns out to
    // hold a list.
    Result nested = run("1,x", {{"x", VQExprValue(VQExpressionListOutput::createFromList({VQExprValue(1.0)}))}});
    EXPECT_EQ(nested.evaluationError, "Can't have nested lists, i.e. (0,(1,2))");
    auto functions = std::make_shared<VQFunctionDefinitions>();
    VQFunctionDefinition f;
    f.order = std::vector<std::string>{"a", "b"};
    f.count = 1;  // a definition whose count disagrees with its order
    f.expression = VQExpression::createFromString("a*b");
    (*functions)["f"] = f;
    // The parse accepts one argument because count is 1; the mismatch with the two names in order
    // comes to light during evaluation.
    auto e = VQExpression::createFromStringFunctionsErrorHandler("f(x)", functions, nullptr);
    ASSERT_TRUE(e);
    VQExpressionEvaluationErrorHandler errors;
    VQExpressionArgument context({{"x", VQExprValue(1.0)}}, functions);
    EXPECT_TRUE(e->evaluateExpressionErrorHandler(&context, &errors).isNone());
    EXPECT_EQ(errors.errorString(), "Illegal argument count for \"f\".");
    // A function known to the parse only by its count, and to no evaluation.
    VQFunctionDefinition h;
    h.count = 1;
    (*functions)["h"] = h;
    auto declared = VQExpression::createFromStringFunctionsErrorHandler("h(x)", functions, nullptr);
    ASSERT_TRUE(declared);
    VQExpressionEvaluationErrorHandler missing;
    // This context carries no function map, so evaluation has to rely on what the expression
    // itself kept from the parse.
    VQExpressionArgument bare({{"x", VQExprValue(1.0)}}, nullptr);
    EXPECT_TRUE(declared->evaluateExpressionErrorHandler(&bare, &missing).isNone());
    EXPECT_EQ(missing.errorString(), "Can't find the function \"h\".");
    // Even without definitions in the context, f reaches its argument check, unlike h, which had
    // no body to keep. The handler is reused, so the newer message must replace the one about h.
    EXPECT_TRUE(e->evaluateExpressionErrorHandler(&bare, &missing).isNone());
    EXPECT_EQ(missing.errorString(), "Illegal argument count for \"f\".");
    EXPECT_EQ(VQExpressionEvaluationErrorHandler().errorString(), "No error.");
}

TEST(VQExpressionNodes, FindsTheTokensOfAName) {
    auto e = VQExpression::createFromString("x+sin(x)*y");
    auto tokens = e->tokensForConstant("x");
    ASSERT_EQ(tokens.size(), 2u);
    // Locations are offsets into the source text: in "x+sin(x)*y" the second x stands at 6, inside
    // the call.
    EXPECT_EQ(tokens[0]->range().location, 0u);
    EXPECT_EQ(tokens[1]->range().location, 6u);
    EXPECT_TRUE(e->tokensForConstant("z").empty());
}

}  // namespace

namespace {

// Multiplies through the general operation instead of on a double, so the same callback serves the
// single number and the array used below.
struct Doubler : VQExpressionCallbackFunction {
    VQExprValue evaluateWithArgumentAndInput(const VQExpressionArgument&, const VQExprValue& input) override {
        return VQPerformOperation(VQOperation::MultiplyObject, input, VQExprValue(2.0));
    }
};

// A callback function keeps its object through simplification and value
// substitution (chunked evaluation simplifies first), so it still evaluates.
TEST(VQExpressionNodes, CallbackFunctionsSurviveSimplification) {
    auto functions = std::make_shared<VQFunctionDefinitions>();
    VQFunctionDefinition declared;
    declared.count = 1;
    (*functions)["dbl"] = declared;
    // The count alone is enough to parse the call; the object that does the work is attached
    // afterwards by insertFunctions.
    auto parsed = VQExpression::createFromStringFunctionsErrorHandler("dbl(x+k)", functions, nullptr);
    ASSERT_TRUE(parsed);
    VQFunctionDefinition bound;
    bound.function = std::make_shared<Doubler>();
    auto e = parsed->insertFunctions({{"dbl", bound}});
    ASSERT_TRUE(e);
    auto s = e->simplify();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->evaluateWithArguments({{"x", VQExprValue(1.0)}, {"k", VQExprValue(2.0)}}).doubleValue(), 6);
    std::vector<double> ramp(100, 1.0);
    // 100 entries with a limit of 10 force evaluation in pieces that must be joined again. Entry
    // 99 is checked because it lies in the last piece: (1+2)*2 is 6.
    VQExprValue chunked = e->evaluateWithArgumentsMaximumArrayLength(
        {{"x", VQExprValue(constDoubles(ramp))}, {"k", VQExprValue(2.0)}}, 10);
    ASSERT_TRUE(chunked.isDoubleArray());
    EXPECT_EQ(entries(chunked)[99], 6);
    EXPECT_EQ(VQExpressionFunction::subscriptDefinition(3).count, 3);
    EXPECT_TRUE(VQExpressionFunction::subscriptDefinition(1).isSubscript());
}

}  // namespace
