// Long and deep formulas: a generated sum over many columns is one flat run
// of operators however long it is, and must parse, simplify and evaluate
// exactly as the binary tree it stands for; only real nesting (brackets,
// calls) beyond the limit is refused, and nothing exhausts the stack.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ExpressionTestSupport.h"
#include "shared/VQExpression/Expression/VQExpressionBinaryOperator.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

using namespace expr_test;

namespace {

constexpr int kTerms = 100000;
constexpr int kLimit = VQExpressionManipulation::kMaximumDepth;

constexpr int kColumns = 1000;  // names repeat, so that looking them up stays cheap

std::string name(int i) { return "c" + std::to_string(i % kColumns); }

// "c0 op c1 op c2 ..." with the operator of each seam chosen by its index.
std::string flat(int terms, const std::function<const char*(int)>& op) {
    std::string text = name(0);
    text.reserve(static_cast<size_t>(terms) * 8);
    for (int i = 1; i < terms; ++i) {
        text += op(i);
        text += name(i);
    }
    return text;
}

// Values near 1 (one a column), so that long products stay finite; v holds
// the value of each term.
VQArgumentMap values(int terms, std::vector<double>& v) {
    VQArgumentMap arguments;
    v.resize(static_cast<size_t>(terms));
    for (int i = 0; i < terms; ++i) {
        v[static_cast<size_t>(i)] = 1 + (i % kColumns % 97 - 48) * 1e-3 + i % kColumns * 1e-9;
        arguments.emplace(name(i), VQExprValue(v[static_cast<size_t>(i)]));
    }
    return arguments;
}

struct ChainCase {
    const char* what;
    std::function<const char*(int)> op;
    std::function<double(double, double, int)> step;  // the value so far, the next operand, its index
};

TEST(VQExpressionLongFormulas, ChainsOf100000TermsEvaluateExactlyAsWrittenLeftToRight) {
    std::vector<double> v;
    const VQArgumentMap arguments = values(kTerms, v);
    const ChainCase cases[] = {
        {"sum", [](int) { return "+"; }, [](double a, double b, int) { return a + b; }},
        {"a-b+c-d", [](int i) { return i % 2 ? "-" : "+"; },
         [](double a, double b, int i) { return i % 2 ? a - b : a + b; }},
        {"product", [](int) { return "*"; }, [](double a, double b, int) { return a * b; }},
    };
    for (const ChainCase& c : cases) {
        const std::string text = flat(kTerms, c.op);
        double expected = v[0];
        for (int i = 1; i < kTerms; ++i) expected = c.step(expected, v[static_cast<size_t>(i)], i);

        VQExpressionErrorHandler errors;
        auto e = VQExpression::createFromStringErrorHandler(text, &errors);
        ASSERT_TRUE(e) << c.what << ": " << errors.errorString().substr(0, 200);
        EXPECT_EQ(e->unknowns().size(), static_cast<size_t>(kColumns));
        EXPECT_EQ(e->theUnderlyingEntry()->depth(), 2) << c.what;  // one run over leaves
        const VQExprValue value = e->evaluateWithArguments(arguments);
        ASSERT_TRUE(value.isNumber()) << c.what;
        EXPECT_EQ(value.doubleValue(), expected) << c.what;

        auto s = e->simplify();
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->evaluateWithArguments(arguments).doubleValue(), expected) << c.what;
        if (&c != &cases[0]) continue;
        auto bound = VQExpression::createFromString(text + "+last")->insertValues(
            {{"last", VQExpression::Replacement{2.5, {}, nullptr}}});
        ASSERT_TRUE(bound);
        EXPECT_EQ(bound->numberOfUnknowns(), kColumns);
        EXPECT_EQ(bound->evaluateWithArguments(arguments).doubleValue(), expected + 2.5);
    }
}

// Literals only: evaluation and constant folding agree to the last bit, and
// the text is the fully bracketed tree, written in one pass.
TEST(VQExpressionLongFormulas, LongSumsOfLiteralsFoldAndPrint) {
    const char* const texts[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6"};
    const double digits[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    std::string text = "0.1";
    double expected = 0.1;
    for (int i = 1; i < kTerms; ++i) {
        text += i % 2 ? "-" : "+";
        text += texts[i % 7];
        expected = i % 2 ? expected - digits[i % 7] : expected + digits[i % 7];
    }
    auto e = VQExpression::createFromString(text);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->evaluateNumber().doubleValue(), expected);
    auto s = e->simplify();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->singleScalar());
    EXPECT_EQ(s->evaluateNumber().doubleValue(), expected);
    const std::string description = e->description();
    // A run of one level needs no parentheses at all.
    EXPECT_EQ(description.find('('), std::string::npos);
    const std::string last = std::string(" - ") + texts[(kTerms - 1) % 7];
    EXPECT_EQ(description.substr(description.size() - last.size()), last);
}

// Short-circuits act at every link of a long run: the names after a 1 in
// "||" or a 0 in "&&" are never looked up.
TEST(VQExpressionLongFormulas, ShortCircuitsWorkAlongLongRuns) {
    for (const char* op : {"||", "&&"}) {
        const bool isOr = std::string(op) == "||";
        std::string text = isOr ? "0||0||1" : "1&&1&&0";
        for (int i = 0; i < (isOr ? kTerms : kTerms / 10); ++i) text += op + name(i);
        Result r = run(text);
        ASSERT_TRUE(r.parsed) << op << ": " << r.parseError;
        ASSERT_TRUE(r.value.isNumber()) << op << ": " << r.evaluationError;
        EXPECT_EQ(r.value.doubleValue(), isOr ? 1 : 0) << op;
        EXPECT_EQ(r.evaluationError, "") << op;
    }
    Result r = run("0||0||x||y", {{"x", VQExprValue(0.0)}});
    EXPECT_TRUE(r.value.isNone());
    EXPECT_EQ(r.evaluationError, "Unknown argument (y)");
}

// "^" groups from the right: a run of 100,000 powers is one node too.
TEST(VQExpressionLongFormulas, LongRunsOfPowersGroupFromTheRight) {
    std::string text = "2^3";
    for (int i = 0; i < kTerms; ++i) text += "^x";
    Result r = run(text, {{"x", VQExprValue(1.0)}});
    ASSERT_TRUE(r.parsed) << r.parseError;
    EXPECT_EQ(r.value.doubleValue(), 8);
    r = run("2^3^x^x^x^2", {{"x", VQExprValue(1.0)}});
    EXPECT_EQ(r.value.doubleValue(), 8);
    auto e = VQExpression::createFromString("2^3^x^2");
    EXPECT_EQ(e->description(), "2^(3^(x^2))");
    EXPECT_EQ(e->evaluateWithArguments({{"x", VQExprValue(0.5)}}).doubleValue(), std::pow(2, std::pow(3, 0.25)));
    EXPECT_EQ(e->simplify()->description(), "2^(3^(x^2))");
    EXPECT_EQ(VQExpression::createFromString("x^1^y")->simplify()->description(), "x");
    EXPECT_EQ(VQExpression::createFromString("1^x^y")->simplify()->description(), "1");
    EXPECT_EQ(VQExpression::createFromString("x^y^0")->simplify()->description(), "x");
    // A sign after "^" negates the operand after it, which is nested.
    auto signed_ = VQExpression::createFromString("2^x^-3");
    ASSERT_TRUE(signed_);
    EXPECT_EQ(signed_->description(), "2^(x^((-1)*3))");
}

// Brackets force the binary tree that a run stands for; the run must give
// the same simplified tree, text, value and entry count.
TEST(VQExpressionLongFormulas, RunsSimplifyAsTheirBracketedTrees) {
    struct Case {
        const char* run;
        const char* bracketed;
    };
    const Case cases[] = {
        {"x+0+y-0", "((x+0)+y)-0"},
        {"0+x-y", "(0+x)-y"},
        {"1-1-x+y", "((1-1)-x)+y"},
        {"2*x*3*y*4", "(((2*x)*3)*y)*4"},
        {"2*x/4/4", "((2*x)/4)/4"},
        {"x*y/4/4*z/2", "((((x*y)/4)/4)*z)/2"},
        {"0*x*y", "(0*x)*y"},
        {"x*0*2", "(x*0)*2"},
        {"x*1*1/1", "((x*1)*1)/1"},
        {"3/x/0.5*2", "((3/x)/0.5)*2"},
        {"1+2+x+3+4", "(((1+2)+x)+3)+4"},
        {"x<y<=1>=z", "((x<y)<=1)>=z"},
        {"(1,2)+x+(3,4)", "((1,2)+x)+(3,4)"},
        {"0*(1,2)*x", "(0*(1,2))*x"},
        {"x*(1,2,3)+1", "(x*(1,2,3))+1"},
        {"sin(x)*2*3", "(sin(x)*2)*3"},
    };
    const VQArgumentMap arguments = {{"x", VQExprValue(0.75)}, {"y", VQExprValue(-2.0)}, {"z", VQExprValue(0.5)}};
    for (const Case& c : cases) {
        auto a = VQExpression::createFromString(c.run);
        auto b = VQExpression::createFromString(c.bracketed);
        ASSERT_TRUE(a && b) << c.run;
        EXPECT_EQ(a->description(), b->description()) << c.run;
        EXPECT_EQ(a->numberOfEntries(), b->numberOfEntries()) << c.run;
        auto sa = a->simplify();
        auto sb = b->simplify();
        ASSERT_TRUE(sa && sb) << c.run;
        EXPECT_EQ(sa->description(), sb->description()) << c.run;
        EXPECT_EQ(sa->numberOfEntries(), sb->numberOfEntries()) << c.run;
        EXPECT_EQ(entries(sa->evaluateWithArguments(arguments)), entries(sb->evaluateWithArguments(arguments)))
            << c.run;
        // Simplifying again answers the same as simplifying the brackets again.
        EXPECT_EQ(sa->simplify()->description(), sb->simplify()->description()) << c.run;
    }
    // A node that a rule made without simplifying it again is simplified
    // again on request, as it always was.
    auto once = VQExpression::createFromString("0-2*y")->simplify();
    EXPECT_EQ(once->description(), "(-1)*2*y");
    EXPECT_EQ(once->simplify()->description(), "(-2)*y");
}

// Runs where rules refold the result again and again: each refold simplifies
// its operands again, which must not walk the long sum each time (that would
// take minutes at this length).
TEST(VQExpressionLongFormulas, SimplificationStaysLinearWhenRulesRefold) {
    std::string sum = "x";
    for (int i = 0; i < kTerms / 5; ++i) sum += "+y";
    std::string text = "2*(" + sum + ")";
    for (int i = 0; i < kTerms / 10; ++i) text += "*4/4";
    auto e = VQExpression::createFromString(text);
    ASSERT_TRUE(e);
    auto s = e->simplify();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->description().substr(0, 7), "2*(x + ");
    EXPECT_EQ(s->theUnderlyingEntry()->depth(), 3);
    EXPECT_EQ(s->evaluateWithArguments({{"x", VQExprValue(1.5)}, {"y", VQExprValue(0.0)}}).doubleValue(), 3);

    text = "2*(x+y+z)";
    for (int i = 0; i < kTerms / 10; ++i) text += "/4";
    s = VQExpression::createFromString(text)->simplify();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->description(), "0*(x + y + z)");
}

// Nesting is what is limited: brackets and calls beyond the limit are
// refused with the message, cleanly, however deep the text goes.
TEST(VQExpressionLongFormulas, RefusesOnlyRealNestingBeyondTheLimit) {
    auto nested = [](int depth, const std::string& open, const std::string& core, char close = ')') {
        std::string t;
        t.reserve(static_cast<size_t>(depth) * (open.size() + 1) + core.size());
        for (int i = 0; i < depth; ++i) t += open;
        t += core;
        t.append(static_cast<size_t>(depth), close);
        return t;
    };
    struct Case {
        std::string text;
        bool parses;
        const char* marked;
    };
    const Case cases[] = {
        {nested(kLimit, "(", "x"), true, ""},
        {nested(kTerms, "(", "x"), false, "("},
        {nested(3 * kLimit, "{", "x", '}'), false, "{"},
        {nested(kLimit - 1, "abs(", "x"), true, ""},
        {nested(3 * kLimit, "abs(", "x"), false, "("},
        {nested(3 * kLimit, "(1+", "x"), false, "("},
        {nested(kLimit / 2, "-(", "x"), true, ""},
        {nested(3 * kLimit, "-(", "x"), false, "("},
        {nested(3 * kLimit, "(1,", "x"), false, "("},
    };
    for (const Case& c : cases) {
        VQExpressionErrorHandler errors;
        auto e = VQExpression::createFromStringErrorHandler(c.text, &errors);
        EXPECT_EQ(static_cast<bool>(e), c.parses) << c.text.substr(0, 12) << " " << c.text.size();
        if (c.parses) {
            ASSERT_TRUE(e);
            EXPECT_LE(e->theUnderlyingEntry()->depth(), kLimit);
            EXPECT_FALSE(e->evaluateWithArguments({{"x", VQExprValue(-1.0)}}).isNone());
            EXPECT_TRUE(e->simplify());
            EXPECT_FALSE(e->description().empty());
            continue;
        }
        EXPECT_EQ(errors.errorMessage(), "The expression is nested too deeply") << c.text.substr(0, 12);
        ASSERT_TRUE(errors.token()) << c.text.substr(0, 12);
        EXPECT_EQ(errors.token()->tokenName(), c.marked) << c.text.substr(0, 12);
    }
    // Between the limit of brackets and that of nodes: a run inside each
    // bracket adds a level, and so does a call.
    VQExpressionErrorHandler errors;
    EXPECT_FALSE(VQExpression::createFromStringErrorHandler(nested(kLimit, "(1+", "x"), &errors));
    EXPECT_EQ(errors.errorMessage(), "The expression is nested too deeply");
    EXPECT_TRUE(VQExpression::createFromString(nested(kLimit - 2, "(1+", "x")));
}

// A sign is not a level of its own unless it stands before a bracket: runs
// of signed operands stay flat, and signs cannot pile up without brackets.
TEST(VQExpressionLongFormulas, SignsInLongRuns) {
    for (const char* op : {"+-", "*-"}) {
        const bool sum = op[0] == '+';
        std::string text = "x";
        double expected = 1.5;
        for (int i = 0; i < (sum ? kTerms : kTerms / 10); ++i) {
            text += op;
            text += "x";
            expected = sum ? expected + -1.5 : expected * -1.0;
        }
        Result r = run(text, {{"x", VQExprValue(sum ? 1.5 : 1.0)}});
        ASSERT_TRUE(r.parsed) << op << ": " << r.parseError;
        EXPECT_EQ(r.value.doubleValue(), sum ? expected : 1.0) << op;
    }
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {std::string(kTerms, '-') + "x", "Ilegal operator"},
        {"x" + std::string(kTerms, '-') + "x", "Illegal argument for binary operator"},
        {"2^-2^-2", "Illegal argument for binary operator"},
    };
    for (const Case& c : cases) {
        VQExpressionErrorHandler errors;
        EXPECT_FALSE(VQExpression::createFromStringErrorHandler(c.text, &errors)) << c.text.substr(0, 12);
        EXPECT_EQ(errors.errorMessage(), c.message) << c.text.substr(0, 12);
    }
}

// No operation makes a tree deeper than the limit: substituting deep
// expressions into each other ends in no result instead, while sums built one
// term at a time stay one run.
TEST(VQExpressionLongFormulas, TransformationsNeverBuildTooDeepATree) {
    std::string text = "x";
    for (int i = 0; i < kLimit - 10; ++i) text = "abs(" + text;
    text.append(static_cast<size_t>(kLimit - 10), ')');
    auto deep = VQExpression::createFromString(text);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->theUnderlyingEntry()->depth(), kLimit - 9);
    EXPECT_FALSE(deep->insertValues({{"x", VQExpression::Replacement{{}, {}, deep}}}));
    auto node = deep->theUnderlyingEntry();
    for (int i = 0; i < 20 && node; ++i)
        node = VQExpressionBinaryOperator::make(VQExpressionBinaryOperator::kMultiply,
                                                VQExpressionValue::createWithValue(VQExprValue(2.0)), node);
    EXPECT_FALSE(node);

    auto sum = deep;
    const auto one = VQExpression::createFromString("1");
    for (int i = 0; i < 50 && sum; ++i) sum = sum->addExpression(one);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->theUnderlyingEntry()->depth(), kLimit - 8);
    EXPECT_EQ(sum->evaluateWithArguments({{"x", VQExprValue(-1.0)}}).doubleValue(), 51);
}

// The deepest evaluation there can be: a formula nested to the limit calls a
// user function whose body, nested to the limit too, comes with the
// evaluation context (so the parse could not count it).
TEST(VQExpressionLongFormulas, DeepBodiesEvaluateWithinTheStack) {
    auto nestedAbs = [](int depth, const std::string& core) {
        std::string t;
        for (int i = 0; i < depth; ++i) t += "abs(";
        t += core;
        t.append(static_cast<size_t>(depth), ')');
        return t;
    };
    auto definitions = std::make_shared<VQFunctionDefinitions>();
    VQFunctionDefinition declared;
    declared.order = std::vector<std::string>{"t"};
    (*definitions)["f"] = declared;
    auto e = VQExpression::createFromStringFunctionsErrorHandler(nestedAbs(kLimit - 3, "f(x)"), definitions, nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->theUnderlyingEntry()->depth(), kLimit - 1);
    VQFunctionDefinition defined = declared;
    defined.expression = VQExpression::createFromString(nestedAbs(kLimit - 2, "t-1"));
    ASSERT_TRUE(defined.expression);
    (*definitions)["f"] = defined;
    EXPECT_EQ(e->evaluateWithArgumentsFunctions({{"x", VQExprValue(-2.0)}}, definitions).doubleValue(), 3);
}

}  // namespace
