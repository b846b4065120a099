/*
 * Exercises the expression object as its callers use it: evaluating with none, one or several
 * named values, asking about names, substituting, inserting function bodies, reading table cells
 * and sharing one expression between threads. An expression is parsed once and then queried or
 * evaluated; substitution and arithmetic hand back a result while the tests go on using the source
 * expression. A value that is none signals failure, which is kept apart from an empty list. The
 * last test covers number and time literals without parsing a whole expression.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ExpressionTestSupport.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

using namespace expr_test;

namespace {

// evaluateAt needs no name because it binds the one unknown there is: 2*x at 3 gives 6. With two
// unknowns, as in x*y, the choice would be ambiguous and the result is none, as it is when the
// value passed in is itself none.
TEST(VQExpressionObject, EvaluatesThroughEachEntry) {
    auto twoPi = VQExpression::createFromString("2*pi");
    EXPECT_NEAR(twoPi->evaluateNumber().doubleValue(), 2 * M_PI, 1e-15);
    EXPECT_EQ(twoPi->numberOfUnknowns(), 0);
    auto twoX = VQExpression::createFromString("2*x");
    EXPECT_TRUE(twoX->evaluate().isNone());
    EXPECT_EQ(twoX->evaluateAt(VQExprValue(3.0)).doubleValue(), 6);
    EXPECT_TRUE(VQExpression::createFromString("x*y")->evaluateAt(VQExprValue(3.0)).isNone());
    EXPECT_TRUE(twoX->evaluateAt(VQExprValue()).isNone());
    EXPECT_EQ(twoX->evaluateNumberWithArguments({{"x", VQExprValue(4.0)}}).doubleValue(), 8);
    // An argument hides the constant of the same name.
    EXPECT_EQ(VQExpression::createFromString("pi")->evaluateWithArguments({{"pi", VQExprValue(3.0)}}).doubleValue(), 3);
    EXPECT_EQ(entries(VQExpression::createFromString("1,2")->evaluateArrayOfNumbers()), (std::vector<double>{1, 2}));
    EXPECT_EQ(entries(VQExpression::createFromString("3")->evaluateArrayOfNumbers()), (std::vector<double>{3}));
    // Empty text is a valid, empty list, whereas the unfinished "1+" gives none; callers can tell
    // the two apart.
    VQExprValue empty = VQExpression::evaluateArrayOfNumbersFromString("");
    ASSERT_TRUE(empty.isList());
    EXPECT_TRUE(empty.list()->expressionOutput().empty());
    EXPECT_TRUE(VQExpression::evaluateArrayOfNumbersFromString("1+").isNone());
    EXPECT_EQ(VQExpression::evaluateNumberFromString("6*7").doubleValue(), 42);
    // Starts with stale text to show that a failure overwrites it and that the later success
    // clears it to an empty string.
    std::string error = "old";
    EXPECT_TRUE(VQExpression::evaluateNumberFromStringErrorDescription("6*", &error).isNone());
    EXPECT_EQ(error, "6 >>*<< : Couldn't get the second argument for a binary operator");
    EXPECT_EQ(VQExpression::evaluateNumberFromStringErrorDescription("6*2", &error).doubleValue(), 12);
    EXPECT_EQ(error, "");
}

// A name the library knows as a constant, such as pi, is not an unknown, so dependsOn,
// singleConstant and the handler's variable set all leave it out.
TEST(VQExpressionObject, AnswersQueriesAboutNames) {
    auto e = VQExpression::createFromString("x+pi*y");
    EXPECT_EQ(e->unknowns(), (std::set<std::string>{"x", "y"}));
    EXPECT_TRUE(e->dependsOn("x"));
    EXPECT_FALSE(e->dependsOn("pi"));
    EXPECT_EQ(e->numberOfUnknowns(), 2);
    EXPECT_TRUE(VQExpression::createFromString("x")->singleConstant());
    EXPECT_FALSE(VQExpression::createFromString("pi")->singleConstant());
    EXPECT_TRUE(VQExpression::createFromString("2")->singleScalar());
    EXPECT_TRUE(VQExpression::createFromString("sin(x)")->returnIsAScalarForScalarsLists({"x"}, {}));
    EXPECT_FALSE(VQExpression::createFromString("1,x")->returnIsAScalarForScalarsLists({"x"}, {}));
    // An exact count, so adding or removing a built-in function means changing this number too.
    EXPECT_EQ(VQExpression::knownFunctions().size(), 71u);
    EXPECT_EQ(VQExpressionEvaluationHandler::messageForFunctionName("if"), VQFunctionSelector::iffcn);
    // Function names are matched with their case, so "Sin" is not "sin".
    EXPECT_FALSE(VQExpressionEvaluationHandler::messageForFunctionName("Sin"));
    EXPECT_FALSE(VQExpressionEvaluationHandler::messageForFunctionName("rand"));
    VQExpressionEvaluationHandler handler(nullptr, nullptr, nullptr);
    // The set does not exist until a name is first offered. Offering pi creates it but leaves it
    // empty, so "no set" and "empty set" are different answers.
    EXPECT_FALSE(handler.variables());
    handler.addToVariables("pi");
    EXPECT_TRUE(handler.variables()->empty());
    handler.addToFunctionsArgumentCount("f", 2);
    handler.addToFunctionsArgumentCount("f", 3);
    // The first argument count recorded for a name wins; the later 3 does not replace the 2.
    EXPECT_EQ(handler.functionsUsed().at("f").order, 2);
}

// A replacement can carry a name, a number or an expression, and each form is tried on the same e,
// which must stay unchanged for the later steps. With x bound to 2, y is the one unknown left, so
// evaluateAt(5) gives 2*5+1 = 11.
TEST(VQExpressionObject, SubstitutesValuesNamesAndExpressions) {
    auto e = VQExpression::createFromString("x*y+1");
    VQExpression::Replacement rename;
    rename.name = "z";
    auto renamed = e->insertValues({{"x", rename}});
    EXPECT_EQ(renamed->unknowns(), (std::set<std::string>{"y", "z"}));
    VQExpression::Replacement two;
    two.number = 2;
    auto bound = e->insertValues({{"x", two}});
    EXPECT_EQ(bound->unknowns(), (std::set<std::string>{"y"}));
    EXPECT_EQ(bound->evaluateAt(VQExprValue(5.0)).doubleValue(), 11);
    VQExpression::Replacement inner;
    inner.expression = VQExpression::createFromString("a-b");
    auto nested = e->insertValues({{"y", inner}});
    EXPECT_EQ(nested->unknowns(), (std::set<std::string>{"a", "b", "x"}));
    // Pointers are compared here: when there is nothing to replace or simplify, the same object
    // comes back instead of a copy.
    EXPECT_EQ(e->insertValues({}).get(), e.get());
    auto empty = VQExpression::createFromString("");
    EXPECT_EQ(empty->insertValues({{"x", two}}).get(), empty.get());
    EXPECT_EQ(empty->simplify().get(), empty.get());

    auto sum = e->addExpression(VQExpression::createFromString("w"));
    // With x = 1 and y = 2, e is 3, so adding w = 3 gives 6 and subtracting it gives 0.
    EXPECT_EQ(sum->evaluateWithArguments({{"x", VQExprValue(1.0)}, {"y", VQExprValue(2.0)}, {"w", VQExprValue(3.0)}}).doubleValue(), 6);
    auto difference = e->subtract(VQExpression::createFromString("w"));
    EXPECT_EQ(difference->evaluateWithArguments({{"x", VQExprValue(1.0)}, {"y", VQExprValue(2.0)}, {"w", VQExprValue(3.0)}}).doubleValue(), 0);
    EXPECT_EQ(difference->unknowns(), (std::set<std::string>{"w", "x", "y"}));
}

TEST(VQExpressionObject, ResolvesInsertedFunctionDefinitions) {
    auto e = VQExpression::createFromStringFunctionsErrorHandler(
        "f(x)+1", std::make_shared<VQFunctionDefinitions>(VQFunctionDefinitions{{"f", [] {
                                                                                    VQFunctionDefinition d;
                                                                                    // Declares f by its argument count alone, which lets
                                                                                    // "f(x)+1" parse before any body exists.
                                                                                    d.count = 1;
                                                                                    return d;
                                                                                }()}}),
        nullptr);
    ASSERT_TRUE(e);
    VQFunctionDefinition body;
    body.expression = VQExpression::createFromString("t*10");
    body.order = std::vector<std::string>{"t"};
    auto resolved = e->insertFunctions({{"f", body}});
    ASSERT_TRUE(resolved);
    // Insertion replaces the call by the body with x in place of t, leaving x as the only unknown:
    // 2*10+1 is 21.
    EXPECT_FALSE(resolved->hasFunctions());
    EXPECT_EQ(resolved->evaluateAt(VQExprValue(2.0)).doubleValue(), 21);
    VQFunctionDefinition leaky;
    leaky.expression = VQExpression::createFromString("t*q");
    leaky.order = std::vector<std::string>{"t"};
    // The body uses q, which is not among its parameters, so the whole insertion yields no result
    // instead of letting q become a new unknown.
    EXPECT_FALSE(e->insertFunctions({{"f", leaky}}));
}

// A cell has three outcomes: a number, an expression that still needs values, or neither. "2 * 3"
// counts as a number because it can be worked out at once, while "x+1" is handed back as an
// expression.
TEST(VQExpressionObject, ReadsTableCells) {
    VQExpression::ExpressionCache cache;
    struct Case {
        const char* text;
        bool result;
        bool isNumber;
        double number;
    };
    const Case cases[] = {{"3.5", true, true, 3.5}, {"2 * 3", true, true, 6},  {"3 4", false, false, 0},
                          {"abc def", false, false, 0}, {"", false, false, 0}, {"  -", false, false, 0},
                          {"*2", false, false, 0}, {"x+1", true, false, 0}};
    for (const Case& c : cases) {
        // Starting from NaN makes a number that was never written fail the comparison, since NaN
        // equals nothing.
        double number = NAN;
        VQExpression::Ptr expression;
        const std::string text = c.text;
        EXPECT_EQ(VQExpression::extractNumberFromPointerAsNumberAsExpressionCache(&text, c.text, &number, &expression,
                                                                                  cache),
                  c.result)
            << c.text;
        if (c.result && c.isNumber) {
            EXPECT_EQ(number, c.number) << c.text;
            EXPECT_FALSE(expression);
        }
        if (c.result && !c.isNumber) {
            EXPECT_TRUE(expression) << c.text;
        }
    }
    // Of all the cells, just "x+1" lands in the cache; numbers and rejected texts must not fill
    // it.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.count("x+1"));
}

// Four threads evaluate one shared expression over one shared column, so evaluation must keep no
// changing state in the expression. Each result entry is sqrt(3^2+1)*2, and the last one is
// checked.
TEST(VQExpressionObject, EvaluatesFromSeveralThreadsAtOnce) {
    auto e = VQExpression::createFromString("sqrt(x^2+1)*2");
    auto column = constDoubles(std::vector<double>(1000, 3.0));
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 200; ++k) {
                VQExprValue v = e->evaluateWithArguments({{"x", VQExprValue(column)}});
                // Mismatches are counted in an atomic and asserted once after the threads have
                // ended, rather than asserted inside them.
                if (!v.isDoubleArray() || v.doubleArray()->constPointer()[999] != 2 * std::sqrt(10.0)) ++wrong;
            }
        });
    // The threads hold references to locals of this test, so they must be joined before those are
    // read or destroyed.
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The input must come through unchanged: an evaluation that reused the column as its working
    // space would spoil it for the other threads.
    EXPECT_EQ(column->constPointer()[0], 3.0);
}

// Fields are read from the right as seconds, minutes, hours and days: 12:30 is 12*60+30 = 750, and
// 1:2:3:4 is 86400+7200+180+4 = 93784. The leading field may be large, but 60 minutes after an
// hour or 24 hours after a day gives NaN, as do seven fields. In "5:75" the seconds may pass 59,
// giving 300+75 = 375.
TEST(VQExpressionLiterals, ReadTimesAndDurations) {
    const std::pair<const char*, double> cases[] = {
        {"2.5", 2.5}, {"12:30", 750}, {"1:30:00", 5400}, {"01:30:00", 5400}, {"23:59:59.5", 86399.5},
        {"1:60:00", NAN}, {"1:2:3:4", 93784}, {"1:24:0:0", NAN}, {"5:75", 375}, {"1:2:3:4:5:6:7", NAN}};
    for (const auto& [text, expected] : cases)
        EXPECT_TRUE(sameNumber(VQExpressionValue::valueOfLiteral(text), expected)) << text;
}

}  // namespace
