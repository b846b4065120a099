/*
 * Runs formula texts through the parser and checks what comes out: a value, an error with its
 * marked token, an empty expression, a list or a resolved function call. The table-driven tests go
 * through a text, a result or an error handler, and then a comparison that prints the text on
 * failure. Later tests build function definitions or a parse callback first, because these decide
 * at parse time which names may take arguments and how many. The last test feeds in malformed text
 * and asks merely that the parser fails with a message or yields something that can be evaluated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ExpressionTestSupport.h"

using namespace expr_test;

namespace {

struct ValueCase {
    const char* text;
    double value;
};

TEST(VQExpressionParser, HonoursPrecedenceSignsAndImpliedProducts) {
    const VQArgumentMap args = {{"x", VQExprValue(2.0)}, {"a", VQExprValue(5.0)}, {"b", VQExprValue(0.0)}, {"c", VQExprValue(1.0)}};
    // Several rows tell two groupings apart. 2^3^2 is 2^(3^2) = 512, where grouping from the left
    // would give 64, while 8/2/2 is (8/2)/2 = 2. 1<2==1 is (1<2)==1 = 1, not 1<(2==1) = 0. A sign
    // before a literal belongs to the number, so -2^2 is (-2)^2 = 4, but before a name it applies
    // after the power, so with x = 2, -x^2 is -4. 2e is twice the constant e, not an unfinished
    // exponent.
    const ValueCase cases[] = {
        {"1+2*3", 7},     {"2^3^2", 512},  {"8/2/2", 2},     {"1<2==1", 1},    {"a||b&&c", 1},
        {"-2^2", 4},      {"-x^2", -4},    {"2^-1", 0.5},    {"2*-3", -6},     {"3--2", 5},
        {"+2", 2},        {"{1+2}*2", 6},  {"(1+2)*2", 6},   {"x 2", 4},       {"2x", 4},
        {"2(x+1)", 6},    {"(x)(x)", 4},   {"a<-b", 0},      {"a==-5", 0},     {"-a==-5", 1},
        {"2e", 2 * M_E},  {"2*pi", 2 * M_PI}, {"x^2-3*x", -2}, {"10-2-3", 5},  {"2\u00D73", 6},
        {"7\u22122", 5},  {"1 \u2264 2", 1}, {"\"x\"+1", 3}, {"0.5e1", 5},     {"-(x)", -2},
        {"1/0", INFINITY}, {"4 \u2260 4", 0},
    };
    for (const ValueCase& c : cases) {
        Result r = run(c.text, args);
        // Parsing is asserted before the value is looked at, so a failing row shows the parse
        // error or the evaluation error, whichever stage went wrong.
        ASSERT_TRUE(r.parsed) << c.text << ": " << r.parseError;
        ASSERT_TRUE(r.value.isNumber()) << c.text << ": " << r.evaluationError;
        EXPECT_TRUE(sameNumber(r.value.doubleValue(), c.value, 1e-15)) << c.text << " gave " << r.value.doubleValue();
    }
}

// A text that must be refused, with the exact message and the token the handler has to point at.
struct ErrorCase {
    const char* text;
    const char* message;
    const char* marked;  // the text of the marked token, "" for none
};

TEST(VQExpressionParser, ReportsEachErrorWithItsToken) {
    // The marked token is the one the message is about, not always the last one read: in
    // (1,2)+(3,4,5) the lists have two and three entries and the plus between them is marked. Two
    // literals side by side, as in 1 2, are no implied product, although x 2 is one.
    const ErrorCase cases[] = {
        {"--2", "Ilegal operator", "-"},
        {"*2", "Ilegal operator", "*"},
        {"-", "Ilegal operator", "-"},
        {"(1,2)+(3,4,5)", "Number of entries has to match.", "+"},
        {"1,(2,3)", "Can't have a list inside a list", ""},
        {"1,,2", "Nothing for entry", ","},
        {"1,", "Ends in a comma", ","},
        {"(1", "Unbalanced parenthesis", "("},
        {"1)", "Unbalanced parenthesis", ")"},
        {"(1}", "Need to balance ( with ) and not }", "}"},
        {"{1)", "Need to balance { with } and not )", ")"},
        {"2+()", "Couldn't get the second argument for a binary operator", "+"},
        {"x(2)", "Only a function can have an argument", "x"},
        {"sin x", "Could not parse this expression", ""},
        {"a b c", "Unknown function", "b"},
        {".", "An invalid number", "."},
        {"sin(1,2)", "Illegal argument for this function", "sin"},
        {"1 2", "Could not parse this expression", ""},
        {"2*", "Couldn't get the second argument for a binary operator", "*"},
    };
    for (const ErrorCase& c : cases) {
        VQExpressionErrorHandler errors;
        auto e = VQExpression::createFromStringErrorHandler(c.text, &errors);
        EXPECT_FALSE(e) << c.text;
        EXPECT_EQ(errors.errorMessage(), c.message) << c.text;
        // Errors about the text as a whole carry no token, so the null is turned into an empty
        // string to compare with the table.
        EXPECT_EQ(errors.token() ? errors.token()->tokenName() : std::string(), c.marked) << c.text;
    }
}

TEST(VQExpressionParser, NumbersTheArgumentErrorAndFormatsTheText) {
    VQExpressionErrorHandler errors;
    EXPECT_FALSE(VQExpression::createFromStringErrorHandler("1+foo(2)", &errors));
    EXPECT_EQ(errors.errorNumber(), 21);
    // The message is preceded by the formula itself, with the offending token set between angle
    // marks.
    EXPECT_EQ(errors.errorString(), "1+ >>foo<< (2): Only a function can have an argument");

    // A table with an entry of type Sub changes the wording, even though w is not in that table.
    // The error number stays 21, so code that tells errors apart should use the number and not the
    // text.
    auto functions = std::make_shared<VQFunctionDefinitions>();
    VQFunctionDefinition sub;
    sub.type = "Sub";
    sub.count = 1;
    (*functions)["v"] = sub;
    VQExpressionErrorHandler subErrors;
    EXPECT_FALSE(VQExpression::createFromStringFunctionsErrorHandler("w(1)", functions, &subErrors));
    EXPECT_EQ(subErrors.errorMessage(), "Only a function or sub-script can have an argument");
    EXPECT_EQ(subErrors.errorNumber(), 21);

    // Without a token there is nothing to mark: the whole text is followed by the message, and the
    // number is -1.
    VQExpressionErrorHandler noToken;
    EXPECT_FALSE(VQExpression::createFromStringErrorHandler("sin x", &noToken));
    EXPECT_EQ(noToken.errorString(), "sin x : Could not parse this expression");
    EXPECT_EQ(noToken.errorNumber(), -1);

    VQExpressionErrorHandler fresh;
    EXPECT_EQ(fresh.errorString(), "");
    fresh.miscErrorForToken("bare", nullptr);
    EXPECT_EQ(fresh.errorString(), "bare");
}

TEST(VQExpressionParser, EmptyTextsGiveEmptyExpressions) {
    // Blank text and empty brackets are successful parses. A caller has to ask isEmpty, since a
    // null result means an error.
    for (const char* text : {"", "   ", "()", "{}"}) {
        auto e = VQExpression::createFromString(text);
        ASSERT_TRUE(e) << text;
        EXPECT_TRUE(e->isEmpty());
        EXPECT_EQ(e->numberOfEntries(), 0);
        EXPECT_TRUE(e->evaluate().isNone());
    }
}

TEST(VQExpressionParser, ListsHaveEntriesAndCombinePairwise) {
    // Lists of equal length combine entry by entry: 1+3 = 4 and 2+4 = 6.
    Result r = run("(1,2)+(3,4)");
    ASSERT_TRUE(r.value.isList());
    EXPECT_EQ(entries(r.value), (std::vector<double>{4, 6}));
    auto e = VQExpression::createFromString("x,y,2");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->numberOfEntries(), 3);
    EXPECT_EQ(e->description(), "(x,y,2)");
    // A plain number is applied across the list, so the product still has three entries.
    EXPECT_EQ(VQExpression::createFromString("(1,2,3)*4")->numberOfEntries(), 3);
}

TEST(VQExpressionParser, ResolvesFunctionsAndTheirArgumentCounts) {
    auto functions = std::make_shared<VQFunctionDefinitions>();
    VQFunctionDefinition sinDefinition;
    // This entry claims two arguments for sin, yet sin(1) below still works: the built-in function
    // wins over a definition of the same name.
    sinDefinition.count = 2;
    (*functions)["sin"] = sinDefinition;
    VQFunctionDefinition f;
    // f names its parameters, which also fixes their number at two; g below gives just a count.
    f.order = std::vector<std::string>{"a", "b"};
    f.expression = VQExpression::createFromString("a+b");
    (*functions)["f"] = f;
    VQFunctionDefinition g;
    g.count = 2;
    g.expression = VQExpression::createFromString("x*y");
    (*functions)["g"] = g;

    EXPECT_NEAR(run("sin(1)", {}, functions).value.doubleValue(), std::sin(1.0), 1e-15);
    EXPECT_TRUE(VQExpression::createFromString("HeavySide(1)"));
    EXPECT_TRUE(VQExpression::createFromString("max(1,2,3)"));
    EXPECT_TRUE(VQExpression::createFromString("sd(1)"));
    // The argument count of mod is not checked while parsing, unlike that of sin, so the error
    // appears at evaluation.
    Result mod = run("mod(5)");
    EXPECT_TRUE(mod.parsed);
    EXPECT_TRUE(mod.value.isNone());
    EXPECT_EQ(mod.evaluationError, "Can't evaluate the function with this argument.");

    // The caller's a = 100 must not reach the body of f, whose own a is the first argument: 1+2 =
    // 3, not 102.
    Result sum = run("f(1,2)", {{"a", VQExprValue(100.0)}}, functions);
    ASSERT_TRUE(sum.value.isNumber()) << sum.evaluationError;
    EXPECT_EQ(sum.value.doubleValue(), 3);
    EXPECT_EQ(run("g(1)", {}, functions).parseError, "Illegal argument for this function");
    EXPECT_EQ(run("g(1,2,3)", {}, functions).parseError, "Illegal argument for this function");
    EXPECT_EQ(run("f", {}, functions).parseError, "Needs an argument");

    auto e = VQExpression::createFromStringFunctionsErrorHandler("f(x,2)+g(1,2)", functions, nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->functions().at("f").order, 2);
    EXPECT_TRUE(e->hasFunctions());
    // The names a and b inside the body of f are its parameters and are not reported as unknowns
    // of the formula.
    EXPECT_EQ(e->unknowns(), (std::set<std::string>{"x"}));
    EXPECT_TRUE(e->evaluate().isNone());  // uses non-built-in functions
}

TEST(VQExpressionParser, AcceptsCallbackFunctionsWithinTheirCounts) {
    struct Twice : VQExpressionCallbackFunction {
        VQExprValue evaluateWithArgumentAndInput(const VQExpressionArgument&, const VQExprValue& input) override {
            return VQPerformOperation(VQOperation::MultiplyObject, input, VQExprValue(2.0));
        }
    };
    // Tells the parser that twice exists and how many arguments it takes, without supplying any
    // code for it. Returning nullopt leaves other names to the normal rules.
    struct Callback : VQExpressionParseCallback {
        std::optional<VQFunctionDefinition> functionDefinitionForName(const std::string& name) override {
            if (name != "twice") return std::nullopt;
            VQFunctionDefinition d;
            d.type = "Callback";
            d.minCount = 1;
            d.maxCount = 2;
            return d;
        }
        bool allowPaths() override { return false; }
    };
    // Supplies the code for the call at evaluation time, separately from the definition used in
    // parsing.
    struct Delegate : VQExpressionArgumentDelegate {
        std::shared_ptr<VQExpressionCallbackFunction> callbackFunction(const std::string&) override {
            return std::make_shared<Twice>();
        }
    };
    auto callback = std::make_shared<Callback>();
    auto one = VQExpression::createFromStringFunctionsCallbackErrorHandler("twice(4)", nullptr, callback, nullptr);
    auto two = VQExpression::createFromStringFunctionsCallbackErrorHandler("twice(4,5)", nullptr, callback, nullptr);
    // Three arguments exceed maxCount = 2, so this is refused at parse time, while one and two lie
    // within the limits.
    auto three = VQExpression::createFromStringFunctionsCallbackErrorHandler("twice(4,5,6)", nullptr, callback, nullptr);
    ASSERT_TRUE(one);
    ASSERT_TRUE(two);
    EXPECT_FALSE(three);
    Delegate delegate;
    // The context is given the address of the delegate, so the delegate has to live until the
    // evaluation is done.
    VQExpressionArgument context;
    context.setDelegate(&delegate);
    VQExprValue v = one->evaluateExpressionErrorHandler(&context, nullptr);
    ASSERT_TRUE(v.isNumber());
    EXPECT_EQ(v.doubleValue(), 8);
}

TEST(VQExpressionParser, SurvivesHostileTexts) {
    const char* texts[] = {"((((((((((", "))))", "1e", "e1e1e1", "\xff\xfe", "2^^2", ",,,", "\"", ":::", "1:2:3:4:5:6:7",
                           "--", "a=====b", "sin(", "()()()", "{(})", "1BC:", "9999999999999999999999:1:1",
                           "1e999999", ".e5", "x^-y^-z", "max()", "if(1,2)"};
    for (const char* t : texts) {
        VQExpressionErrorHandler errors;
        auto e = VQExpression::createFromStringErrorHandler(t, &errors);
        if (!e) {
            // No particular outcome is fixed for these texts. A refused one must leave a message,
            // and an accepted one must get through evaluation, whatever value it gives.
            EXPECT_FALSE(errors.errorMessage().empty()) << t;
        } else {
            (void)e->evaluateWithArguments({{"x", VQExprValue(1.0)}});
        }
    }
}

}  // namespace
