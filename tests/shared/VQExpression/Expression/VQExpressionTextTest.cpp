// The text of an expression: the fewest parentheses that keep its meaning,
// the full listing of user functions and the typeset form.
#include <gtest/gtest.h>

#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"
#include "tests/shared/VQExpression/Expression/ExpressionTestSupport.h"

using namespace expr_test;

namespace {

// A failed parse returns a marker text, so that a table entry shows up as a mismatch instead of
// dereferencing a null expression.
std::string text(const std::string& formula) {
    auto e = VQExpression::createFromString(formula);
    return e ? e->description() : "(no parse)";
}

std::string typeset(const std::string& formula) {
    auto e = VQExpression::createFromString(formula);
    return e ? e->typesetDescription() : "(no parse)";
}

}  // namespace

// Parentheses go where precedence or left grouping already implies them, as in (a*b)*c, and stay
// where dropping them would regroup the operands, as in a/(b/c). Blanks surround only + and -. A
// bare list gains parentheses, but the arguments of a call do not get a second pair.
TEST(VQExpressionText, ParenthesesFollowPrecedence) {
    struct Case {
        const char *formula, *expected;
    } cases[] = {
        {"a-(b+c)", "a - (b + c)"}, {"a-(b*c)", "a - b*c"}, {"(a+b)*c", "(a + b)*c"}, {"(a*b)*c", "a*b*c"},
        {"a/(b/c)", "a/(b/c)"},     {"a^(b^c)", "a^(b^c)"}, {"(a^b)^c", "(a^b)^c"},   {"a*(b/c)", "a*(b/c)"},
        {"max(1,2)", "max(1,2)"},   {"x,y", "(x,y)"},       {"a<=b", "a<=b"},         {"a \u2264 b", "a\u2264b"},
        // An operand that binds more loosely than its operator keeps its parentheses.
        {"(a<b)+c", "(a<b) + c"},   {"(a==b)-c", "(a==b) - c"}, {"(a||b)+(c&&d)", "(a||b) + (c&&d)"},
        {"a<b+c", "a<b + c"},       {"a&&b<c", "a&&b<c"},   {"(a&&b)||c", "(a&&b)||c"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.formula), c.expected) << c.formula;
}

TEST(VQExpressionText, TextReadsBackAsTheSameTree) {
    const char* formulas[] = {
        "(a<b)+c", "a-(b-c)", "(a-b)-c", "a/(b*c)", "-x^2", "2^-x", "(a+b)^(c-d)", "(a<b)==(c>d)",
        "x*(y,2)", "if(x>0,x,2)", "((a||b)&&c)+1", "a-(b<c)", "sin(x)^2 + cos(-x)/3",
    };
    for (const char* f : formulas) {
        auto e = VQExpression::createFromString(f);
        ASSERT_TRUE(e) << f;
        auto again = VQExpression::createFromString(e->description());
        ASSERT_TRUE(again) << f << " -> " << e->description();
        EXPECT_EQ(again->description(), e->description()) << f;
        // Equal texts alone cannot reveal a lost pair of parentheses, because the wrong text would
        // also read back as itself. The values can: with a = 0, b = 2 and c = -0.5, a-(b-c) is
        // -2.5 but a-b-c is -1.5.
        for (double a : {0.0, 1.5, -2.0}) {
            // x becomes 0.25, 1.75 and -1.75, so the formula with if(x>0,x,2) takes both branches.
            // Only the first entry of each result is compared, which for the list formula means
            // its first item.
            VQArgumentMap args{{"a", a}, {"b", 2.0}, {"c", -0.5}, {"d", 3.0}, {"x", a + 0.25}, {"y", 2.0}};
            EXPECT_TRUE(sameNumber(entries(e->evaluateWithArguments(args)).front(),
                                   entries(again->evaluateWithArguments(args)).front(), 1e-12))
                << f << " and " << e->description();
        }
    }
}

TEST(VQExpressionText, NumbersAndLeaves) {
    EXPECT_EQ(VQExpression::initWithObjectVariablesFunctions(nullptr, std::nullopt, {})->description(), "Empty");
    // Rounding applies to the text only; the precision lost here means that the printed form of a
    // long constant does not read back as the same number.
    EXPECT_EQ(text("x*3.14159265"), "x*3.142");  // four significant digits
    EXPECT_EQ(text("NaN + 1"), "NaN + 1");
    // The second of January 1970 is one day after the epoch, 24 * 3600 = 86400 seconds. The whole
    // number keeps its five digits although fractions are cut to four significant ones.
    EXPECT_EQ(text("x + 1970:1:2"), "x + 86400");  // a date as its seconds
    // A negative number beside an operator is enclosed on either side.
    auto negative = VQExpression::createFromString("a*b + c")->insertValues({{"b", {-2.0, {}, {}}}});
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->description(), "a*(-2) + c");
    auto left = VQExpression::createFromString("b - c")->insertValues({{"b", {-2.0, {}, {}}}});
    EXPECT_EQ(left->description(), "(-2) - c");
}

// Braces appear only around a compound exponent, so x^2 stays bare. The product sign is dropped,
// and the blank after \pi and \infty ends the TeX command so that a following letter cannot run
// into it. Chained powers group to the right, giving a^{b^c}.
TEST(VQExpressionText, Typeset) {
    EXPECT_EQ(typeset("x^(n+1)"), "x^{n + 1}");
    EXPECT_EQ(typeset("x^2"), "x^2");
    EXPECT_EQ(typeset("2*pi"), "2\\pi ");
    EXPECT_EQ(typeset("sqrt(x)"), "\\sqrt{x}");
    EXPECT_EQ(typeset("norm(v)"), "||v||");
    EXPECT_EQ(typeset("exp(x)*sin(y)"), "\\exp(x)\\sin(y)");
    EXPECT_EQ(typeset("x/Inf"), "x/\\infty ");
    EXPECT_EQ(typeset("a^b^c"), "a^{b^c}");
}

// Each call gets its own number even when the function is the same, so g(x) and g(y) become f_1
// and f_2 and the body t^2 is listed twice. The names in the listed heads come from the
// definition's order, and each level of nesting indents by four blanks.
TEST(VQExpressionText, FullListingOfUserFunctions) {
    VQFunctionDefinition g;
    g.expression = VQExpression::createFromString("t^2");
    g.order = std::vector<std::string>{"t"};
    auto definitions = std::make_shared<VQFunctionDefinitions>(VQFunctionDefinitions{{"g", g}});
    auto e = VQExpression::createFromStringFunctionsErrorHandler("g(x) + g(y)", definitions, nullptr)
                 ->insertFunctions({{"g", g}});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->fullDescription("f"),
              (std::vector<std::string>{"f_1(x) + f_2(y)", "    f_1(t) = t^2", "    f_2(t) = t^2"}));
    // A call inside a body is numbered from its caller and listed after it.
    auto inner = VQExpression::createFromStringFunctionsErrorHandler("g(s) + 1", definitions, nullptr)
                     ->insertFunctions({{"g", g}});
    // The body of k already has g inserted, so the listing descends two levels: k(z) becomes
    // f_1(z), and the g(s) within it becomes f_1_1(s).
    VQFunctionDefinition outer;
    outer.expression = inner;
    outer.order = std::vector<std::string>{"s"};
    auto nested = VQExpression::createFromStringFunctionsErrorHandler(
                      "k(z)", std::make_shared<VQFunctionDefinitions>(VQFunctionDefinitions{{"k", outer}}), nullptr)
                      ->insertFunctions({{"k", outer}});
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->fullDescription("f"),
              (std::vector<std::string>{"f_1(z)", "    f_1(s) = f_1_1(s) + 1", "        f_1_1(t) = t^2"}));
    // Without a listing a call that is the whole text is written as its body.
    EXPECT_EQ(nested->description(), "f_1(s) + 1");
    // The top level is a sum rather than a single call, so its calls keep their numbered names.
    EXPECT_EQ(e->description(), "f_1(x) + f_2(y)");
}
