// Symbolic derivatives: the rules as trees, and their values against the
// forward-mode pairs and against derivatives made independently by sympy
// (tests/data/expression/derivatives.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <sstream>

#include "shared/VQExpression/Expression/VQExpressionManipulation.h"
#include "tests/shared/VQExpression/Expression/ExpressionTestSupport.h"

using namespace expr_test;

namespace {

// The unsimplified derivative tree of a formula, as text (none: "(none)").
std::string rawPartial(const std::string& text, const std::string& variable) {
    // The derivative is asked of the entry node, because partial on the expression itself
    // simplifies its result.
    auto e = VQExpression::createFromString(text);
    if (!e) return "(no parse)";
    VQNodePtr d = e->theUnderlyingEntry()->partial(variable);
    return d ? d->description() : "(none)";
}

// Gives the simplified derivative. A formula that does not parse also yields "(none)" here, so a
// refusal test should look for the reported message as well.
std::string partial(const std::string& text, const std::string& variable) {
    auto e = VQExpression::createFromString(text);
    auto d = e ? e->partial(variable) : nullptr;
    return d ? d->description() : "(none)";
}

// d formula / d variable at (x, y): symbolically, and by a pair.
double symbolic(const VQExpression& e, const std::string& variable, double x, double y) {
    auto d = e.partial(variable);
    // The marker is a finite number rather than NaN, because sameNumber accepts NaN where NaN is
    // expected and a missing derivative could then pass.
    if (!d) return -1e300;
    VQExprValue v = d->evaluateWithArguments({{"x", x}, {"y", y}});
    return v.isNumber() ? v.doubleValue() : -1e300;
}

std::optional<double> forward(const VQExpression& e, const std::string& variable, double x, double y) {
    VQArgumentMap arguments{{"x", x}, {"y", y}};
    // Only the chosen variable becomes a pair, with derivative 1; the other stays a plain number
    // and so counts as constant.
    arguments[variable] = pairOf(arguments[variable], 1.0);
    VQExprValue v = e.evaluateWithArguments(arguments);
    // No value means that the evaluation gave no pair with a numeric derivative, which callers
    // treat as "not supported" rather than as zero.
    if (!v.isPair() || !v.pair()->derivative().isNumber()) return std::nullopt;
    return v.pair()->derivative().doubleValue();
}

}  // namespace

TEST(VQExpressionDerivatives, RulesBuildTheirTrees) {
    // The text is compared exactly, so factors of 1 and 0 must stay. A constant exponent uses the
    // short power rule, while 2^x gets both terms, the second ending in *0. The if rule
    // differentiates its branches and keeps the condition. jn has a derivative in its second
    // argument only.
    struct Case {
        const char *text, *variable, *expected;
    } cases[] = {
        {"x", "x", "1"},
        {"x", "y", "0"},
        {"3", "x", "0"},
        {"x*y", "x", "1*y + x*0"},
        {"x^2", "x", "2*x^(2 - 1)*1"},
        {"2^x", "x", "2^x*log(2)*1 + x*2^(x - 1)*0"},
        {"sin(x^2)", "x", "cos(x^2)*2*x^(2 - 1)*1"},
        {"jn(2,x)", "x", "0.5*(jn(2 - 1,x) - jn(2 + 1,x))*1"},
        {"jn(x,1)", "x", "(none)"},
        {"max(x,1)", "x", "(none)"},
        {"floor(x)", "x", "0"},
        {"mod(x,3)", "x", "1"},
        {"if(x>0,x,0)", "x", "if(x>0,1,0)"},
        {"abs(x)", "x", "signswitch(x,-1,nan,1)*1"},
        {"x<y", "x", "0"},
        {"x + y - x", "x", "1 + 0 - 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(rawPartial(c.text, c.variable), c.expected) << c.text;
    // Simplified at the expression level.
    EXPECT_EQ(partial("x^2", "x"), "2*x");
    // 0*x is not folded (x may be infinite).
    EXPECT_EQ(partial("3*x + y", "x"), "0*x + 3");
}

TEST(VQExpressionDerivatives, AbsAndStepsOnceEvaluated) {
    auto e = VQExpression::createFromString("abs(x)");
    auto d = e->partial("x");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->evaluateWithArguments({{"x", -2.0}}).doubleValue(), -1);
    EXPECT_EQ(d->evaluateWithArguments({{"x", 3.0}}).doubleValue(), 1);
    // At 0 signswitch picks its middle branch, nan, since abs has no slope there.
    EXPECT_TRUE(std::isnan(d->evaluateWithArguments({{"x", 0.0}}).doubleValue()));
    // tri: the slope -sgn(x) inside [-1, 1), 0 outside.
    auto tri = VQExpression::createFromString("tri(x)")->partial("x");
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->evaluateWithArguments({{"x", -0.5}}).doubleValue(), 1);
    EXPECT_EQ(tri->evaluateWithArguments({{"x", 0.5}}).doubleValue(), -1);
    EXPECT_EQ(tri->evaluateWithArguments({{"x", 1.5}}).doubleValue(), 0);
}

TEST(VQExpressionDerivatives, RefusalsAreReported) {
    // Clears messages left by earlier tests, so that reported can match only what this test
    // causes.
    VQMessageCenter::resetForTesting();
    EXPECT_EQ(partial("median(x)", "x"), "(none)");
    EXPECT_TRUE(reported("Not finished for median"));
    EXPECT_EQ(partial("loggamma(x)", "x"), "(none)");
    EXPECT_TRUE(reported("Can not take the derivative of the gamma function"));
    EXPECT_EQ(partial("norm(x, 2)", "x"), "(none)");
    EXPECT_TRUE(reported("Can not take the derivative of the norm function"));
    // An expression calling a function it does not define is refused whole.
    VQFunctionDefinition g;
    // The definition gives g one argument but no expression, so g(x) parses while there is no body
    // to differentiate.
    g.count = 1;
    auto definitions = std::make_shared<VQFunctionDefinitions>(VQFunctionDefinitions{{"g", g}});
    auto e = VQExpression::createFromStringFunctionsErrorHandler("g(x)", definitions, nullptr);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->partial("x"));
    EXPECT_TRUE(reported("Can't take a partial derivative of a function that has an unspecified function"));
}

TEST(VQExpressionDerivatives, UserFunctionsDifferentiateTheirBody) {
    auto body = VQExpression::createFromString("t^2");
    VQFunctionDefinition f;
    f.expression = body;
    f.order = std::vector<std::string>{"t"};
    auto e = VQExpression::createFromStringFunctionsErrorHandler(
        "f(x)", std::make_shared<VQFunctionDefinitions>(VQFunctionDefinitions{{"f", f}}), nullptr);
    ASSERT_TRUE(e);
    // The call gets its body here; the derivative below is taken from this returned expression,
    // not from e.
    auto inserted = e->insertFunctions({{"f", f}});
    ASSERT_TRUE(inserted);
    VQNodePtr d = inserted->theUnderlyingEntry()->partial("x");
    ASSERT_TRUE(d);
    std::vector<std::string> lines;
    std::string text;
    VQExpressionTextState state;
    // The text holds only the call, f_1(x), times the derivative of its argument. The body of the
    // new function f_1 is written to this list instead, so both must be checked.
    state.definitions = &lines;
    d->descriptionString(text, state);
    EXPECT_EQ(text, "f_1(x)*1");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "f_1(t) = 2*t");
    // The chain rule at x = 3: f_1(3) is 2*3 = 6, times 1.
    EXPECT_EQ(d->evaluateExpression(VQExpressionArgument::argumentList({{"x", 3.0}}), nullptr).doubleValue(), 6);
}

// Each fixture line holds a formula, the variable and then one or more points, split by " | ". A
// point is x, y and the expected derivative. The symbolic value is compared with the expected one,
// and the pair value with the symbolic one.
TEST(VQExpressionDerivatives, AgreeWithSympyAndWithPairs) {
    const auto lines = fixtureLines("expression/derivatives.txt");
    // Guards against a missing or cut-off fixture, with which the loop would pass without checking
    // much.
    ASSERT_GT(lines.size(), 20u);
    int points = 0, withPairs = 0;
    for (const auto& line : lines) {
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            const size_t bar = line.find(" | ", start);
            // The last field has no bar after it, so it runs to the end of the line and ends the
            // loop; otherwise the next field starts past the three characters of the separator.
            fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 3;
        }
        auto e = VQExpression::createFromString(fields[0]);
        ASSERT_TRUE(e) << fields[0];
        for (size_t k = 2; k < fields.size(); ++k) {
            std::istringstream in(fields[k]);
            // The numbers use a decimal point, so reading them must not depend on the global
            // locale.
            in.imbue(std::locale::classic());
            double x = 0, y = 0, expected = 0;
            in >> x >> y >> expected;
            const double got = symbolic(*e, fields[1], x, y);
            EXPECT_TRUE(sameNumber(got, expected, 1e-12)) << fields[0] << " d/d" << fields[1] << " at " << x << ", "
                                                         << y << ": " << got << " vs " << expected;
            // Formulas that pairs cannot handle are skipped here; the count checked at the end
            // keeps such skips from spreading unnoticed.
            if (auto pair = forward(*e, fields[1], x, y)) {
                EXPECT_TRUE(sameNumber(*pair, got, 1e-12)) << fields[0] << " by pairs: " << *pair << " vs " << got;
                ++withPairs;
            }
            ++points;
        }
    }
    EXPECT_GT(points, 40);
    EXPECT_GT(withPairs, 35);  // the remainders are the only functions pairs refuse
}

TEST(VQExpressionDerivatives, LongRunsStayWithinTheDepthLimit) {
    // A sum of 10,000 terms differentiates term by term into one run.
    std::string sum = "x";
    // Odd i adds x times a constant and even i subtracts y times one, so the run mixes signs and
    // terms with and without x: x + x*1 - y*2 + x*3 and so on.
    for (int i = 1; i < 10000; ++i) sum += (i % 2 ? " + x*" : " - y*") + std::to_string(i % 7);
    auto e = VQExpression::createFromString(sum);
    ASSERT_TRUE(e);
    VQNodePtr d = e->theUnderlyingEntry()->partial("x");
    ASSERT_TRUE(d);
    // Nesting one level per term would give a depth of thousands; a small depth shows that the
    // terms lie side by side.
    EXPECT_LT(d->depth(), 10);
    // A product of 200 factors folds link by link and matches the pairs.
    std::string product = "x";
    // Every third step divides by y, starting with the first: 67 divisions and 132 more factors x,
    // so the formula equals x^133 / y^67.
    for (int i = 0; i < 199; ++i) product += i % 3 ? "*x" : "/y";
    auto p = VQExpression::createFromString(product);
    ASSERT_TRUE(p);
    // Both arguments lie close to 1, so the high powers stay moderate. The tolerance below is
    // wider than for the fixture because rounding adds up over 200 factors.
    const double s = symbolic(*p, "x", 1.001, 1.002);
    auto f = forward(*p, "x", 1.001, 1.002);
    ASSERT_TRUE(f);
    EXPECT_TRUE(sameNumber(s, *f, 1e-10)) << s << " vs " << *f;
    // One of 2,500 factors would nest deeper than the limit: none, no crash.
    std::string longProduct = "x";
    for (int i = 0; i < 2499; ++i) longProduct += "*x";
    auto q = VQExpression::createFromString(longProduct);
    ASSERT_TRUE(q);
    // The long product itself still parses; only its derivative is refused, as a null node.
    EXPECT_FALSE(q->theUnderlyingEntry()->partial("x"));
}
