/*
 * Checks the calendar functions and date literals of the expression language against known counts
 * of seconds since 1970-01-01, mostly written as whole days times kDay. The first test sends
 * numbers through a parsed formula, the second hands arrays straight to VQPerformFunction, and the
 * last two give date text to VQExpressionValue. The tests share only constants and helpers, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ExpressionTestSupport.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "shared/VQExpression/Expression/VQExpressionValue.h"

using namespace expr_test;

namespace {

// A result that is not a number is recorded as a failure and then returned as NaN, so the table
// goes on and a NaN check in the caller cannot hide it.
double at(const std::string& function, double t) {
    auto e = VQExpression::createFromString(function + "(t)");
    VQExprValue v = e->evaluateNumberAt(VQExprValue(t));
    EXPECT_TRUE(v.isNumber()) << function;
    return v.isNumber() ? v.doubleValue() : NAN;
}

constexpr double kDay = 86400;

TEST(VQExpressionDates, ComputeCalendarParts) {
    struct Case {
        const char* function;
        double t;
        double expected;
    };
    const double jan2021 = 18628 * kDay;  // 2021-01-01, a Friday
    const double dec2024 = 20087 * kDay;  // 2024-12-30, a Monday
    // t = -1 is 1969-12-31 23:59:59, a Wednesday (3, as Thursday is 4). Hour and minute round down
    // to 23 and 59, but second keeps the sign and gives -1. A time 5e-6 short of midnight already
    // counts as the next day. Weeks belong to the year holding most of their days, so Friday
    // 2021-01-01 is week 53 of 2020.
    const Case cases[] = {
        {"year", 0, 1970},       {"month", 0, 1},          {"day", 0, 1},          {"dayofweek", 0, 4},
        {"dayofyear", 0, 1},     {"week", 0, 1},           {"weekyear", 0, 1970},  {"hour", 0, 0},
        {"isAM", 0, 1},          {"isPM", 0, 0},           {"week", jan2021, 53},  {"weekyear", jan2021, 2020},
        {"week", dec2024, 1},    {"weekyear", dec2024, 2025}, {"hour", -1, 23},    {"minute", -1, 59},
        {"second", -1, -1},      {"dayofweek", -1, 3},     {"year", -1, 1969},     {"day", kDay - 5e-6, 2},
        {"dayofyear", jan2021 - kDay, 366},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.function, c.t), c.expected) << c.function << " of " << c.t;
    for (const char* f : {"year", "month", "day", "week", "weekyear", "dayofweek", "dayofyear", "hour", "isAM"}) {
        EXPECT_TRUE(std::isnan(at(f, NAN))) << f;
        EXPECT_EQ(at(f, INFINITY), INFINITY) << f;
    }
}

TEST(VQExpressionDates, ArraysCopyNonFiniteEntriesOnlyForCalendarParts) {
    VQExprValue a = VQExprValue(doubles({NAN, 0}));
    auto year = entries(VQPerformFunction(VQFunctionSelector::year, a));
    EXPECT_TRUE(std::isnan(year[0]));
    EXPECT_EQ(year[1], 1970);
    // Unlike year, isPM turns a NaN entry into a plain 0.
    EXPECT_EQ(entries(VQPerformFunction(VQFunctionSelector::isPM, a))[0], 0);
    auto f = entries(VQPerformFunction(VQFunctionSelector::dayofweek, VQExprValue(floats({0, 86400}))));
    EXPECT_EQ(f, (std::vector<double>{4, 5}));
}

TEST(VQExpressionDates, ReadDateLiterals) {
    const double jan15 = 18276 * kDay;  // 2020-01-15
    // 24:00 gives the start of the same day, not of the next. 10:30:15.25 adds 36000 + 1800 +
    // 15.25 = 37815.25 seconds. Only the seconds field may carry a fraction.
    const std::pair<const char*, double> cases[] = {
        {"2020:1:15", jan15},
        {"2020:2:30", NAN},
        {"2020:1:15.5", NAN},
        {"2020:1:15:24:00", jan15},
        {"2020:1:15:10:30:15.25", jan15 + 37815.25},
        {"2020:1:15:10:30.5", NAN},
        {"0BC:1:1", NAN},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_TRUE(sameNumber(VQExpressionValue::valueOfLiteral(text), expected)) << text;
    EXPECT_EQ(VQExpressionValue::valueOfLiteral("0044:3:15"), VQExpressionValue::valueOfLiteral("44:3:15"));
    // A short year is taken literally: 24 is the year 24, not 2024.
    EXPECT_EQ(VQExpressionValue::valueOfLiteral("24:1:1"), ComputeSecondsSinceJan1st1970(24, 1, 1, 0, 0, 0));
    // 1BC maps to year 0, which is why 0BC above is no date.
    EXPECT_EQ(VQExpressionValue::valueOfLiteral("1BC:1:1"), ComputeSecondsSinceJan1st1970(0, 1, 1, 0, 0, 0));
    EXPECT_EQ(std::floor(VQExpressionValue::valueOfLiteral("44BC:3:15:12:00") / kDay),
              std::floor(VQExpressionValue::valueOfLiteral("44BC:3:15") / kDay));
    // Through the parser: a literal is one number token.
    EXPECT_EQ(run("2020:1:15 + 1").value.doubleValue(), jan15 + 1);
}

TEST(VQExpressionDates, RecognisesDateTexts) {
    EXPECT_FALSE(VQExpressionValue::isADate("2020:13:1"));
    // An hour needs its minutes: three, five or six fields pass, four do not.
    EXPECT_FALSE(VQExpressionValue::isADate("2020:1:1:12"));
    EXPECT_FALSE(VQExpressionValue::isADate("2020:1:1:12:60"));
    EXPECT_TRUE(VQExpressionValue::isADate("2020:1:1:12:59:59.9"));
    EXPECT_TRUE(VQExpressionValue::isADate("1:2:3"));
    EXPECT_FALSE(VQExpressionValue::isADate("12"));
}

}  // namespace
