// The functions of several arguments: row statistics, extremes and norm,
// rounding, ternary coordinates, dates, angle and remainders, Bessel
// functions, Student t and incomplete beta, sign switch and if.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <locale>
#include <sstream>

#include "shared/VQExpression/Handlers/VQStudentT.h"
#include "tests/shared/VQExpression/Expression/ExpressionTestSupport.h"

using namespace expr_test;

namespace {

constexpr double kNaN = NAN;

double number(const std::string& text, const VQArgumentMap& arguments = {}) {
    const Result r = run(text, arguments);
    return r.value.isNumber() ? r.value.doubleValue() : -12345.678;
}

}  // namespace

TEST(VQExpressionListFunctions, NumbersGiveNumbers) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"median(1, 2, NaN, 4)", 2},  {"median(3, 1, 2, 4)", 2.5}, {"median(NaN, NaN)", kNaN},
        {"sum(1, NaN)", 1},           {"sd(1, 2, 3, 4)", 1.2909944487358056}, {"sd(5, NaN)", kNaN},
        {"mean(1, 2, 6)", 3},         {"min(NaN, 1)", kNaN},       {"min(1, NaN)", 1},
        {"max(1, 7, 3)", 7},          {"norm(3, 4)", 5},           {"round(3.14159, 2)", 3.14},
        {"round(234.5, -1)", 235},    {"round(2.5, 0)", 3},        {"round(1.23456789, 20)", 1.23456789},
        {"angle(0, 1)", pi / 2},      {"angle(-1, 0)", pi},        {"mod(-7, 3)", -1},
        {"rem(-7, 3)", -1},           {"mod(7, 2)", 1},            {"rem(7, 2)", -1},
        {"mod(1, 0)", kNaN},          {"jn(1.5, 2)", kNaN},        {"jn(2, 1.5)", ::jn(2, 1.5)},
        {"yn(1, 2)", ::yn(1, 2)},     {"ternaryX(1, 1, 1)", 0},    {"ternaryX(1, 0, 0)", -0.5},
        {"ternaryY(0, 0, 1)", 0.5773502691896257},
        {"seconds(1970, 1, 1)", 0},   {"seconds(1970, 1, 2)", 86400}, {"seconds(2000, 1, 1, 0, 0, 61)", kNaN},
        {"seconds(1970, 1, 1, 1, 2, 3.5)", 3723.5},
        // One number: mean and median give the number itself, sd is undefined.
        {"mean(-3)", -3},             {"median(-3)", -3},          {"sd(5)", kNaN},
    };
    for (const auto& c : cases) EXPECT_TRUE(sameNumber(number(c.text), c.expected, 1e-15)) << c.text << " gave " << number(c.text);
    EXPECT_NEAR(number("ternaryY(1, 1, 1)"), 0, 1e-16);
}

TEST(VQExpressionListFunctions, RowsOfArrays) {
    VQArgumentMap a{{"c", doubles({1, kNaN, 3})}, {"d", doubles({3, 2, 1})}, {"f", floats({5, 6, 7})}};
    EXPECT_EQ(entries(run("sum(c, 1)", a).value)[0], 2);
    EXPECT_TRUE(std::isnan(entries(run("sum(c, 1)", a).value)[1]));
    EXPECT_EQ(entries(run("mean(c, 1)", a).value), (std::vector<double>{1, 1, 2}));  // NaN entries are skipped
    EXPECT_EQ(entries(run("median(c, d, f)", a).value), (std::vector<double>{3, 4, 3}));
    EXPECT_EQ(entries(run("max(c, 2)", a).value), (std::vector<double>{2, 2, 3}));
    // A matrix rounded to digits comes back as one column of all its entries.
    VQArgumentMap m{{"m", doubles({1.234, 2.345, 3.456, 4.567}, 2, 2)}};
    VQExprValue rounded = run("round(m, 1)", m).value;
    ASSERT_TRUE(rounded.isDoubleArray());
    EXPECT_EQ(rounded.doubleArray()->n(), 1);
    EXPECT_EQ(entries(rounded), (std::vector<double>{1.2, 2.3, 3.5, 4.6}));
    EXPECT_TRUE(run("round(f, 0)", a).value.isFloatArray());
    // jn of a non-whole order is NaN in every entry.
    for (double e : entries(run("jn(1.5, d)", a).value)) EXPECT_TRUE(std::isnan(e));
    // Seconds keep the half second in every row of a column of years.
    auto years = run("seconds(y, 1, 1, 12, 0, 30.5)", {{"y", doubles({1970, 1971})}}).value;
    EXPECT_EQ(entries(years), (std::vector<double>{43230.5, 31536000 + 43230.5}));
    // Unequal lengths give nothing; the statistics report theirs.
    VQMessageCenter::resetForTesting();
    VQArgumentMap unequal{{"c", doubles({1, 2})}, {"d", doubles({1, 2, 3})}};
    EXPECT_TRUE(run("mod(c, d)", unequal).value.isNone());
    EXPECT_TRUE(run("ternaryX(c, d, 1)", unequal).value.isNone());
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(run("mean(c, d)", unequal).value.isNone());
    EXPECT_TRUE(reported("Invalid length"));
}

TEST(VQExpressionListFunctions, ShapesFollowTheirArguments) {
    VQArgumentMap a{{"m", doubles({1, 2, 3, 4}, 2, 2)}, {"v", doubles({0.5, 1.5})}};
    auto shape = [&](const std::string& text) {
        VQExprValue v = run(text, a).value;
        return v.isDoubleArray() ? std::to_string(v.doubleArray()->m()) + "x" + std::to_string(v.doubleArray()->n())
                                 : std::string("none");
    };
    EXPECT_EQ(shape("mod(m, 3)"), "2x2");      // shape of x
    EXPECT_EQ(shape("mod(3, m)"), "4x1");      // a column of y's length
    EXPECT_EQ(shape("jn(2, m)"), "2x2");       // shape of x
    EXPECT_EQ(shape("jn(m, 2)"), "4x1");       // a column of n's length
    EXPECT_EQ(shape("tcdf(m, 10)"), "2x2");
    EXPECT_EQ(shape("tcdf(10, m)"), "2x2");
    EXPECT_EQ(shape("tcdf(m, v)"), "none");    // lengths differ
    EXPECT_EQ(shape("betainc(2, 3, m/5)"), "2x2");
}

TEST(VQExpressionListFunctions, StudentTAndIncompleteBetaAgreeWithReference) {
    const auto lines = fixtureLines("expression/statistics.txt");
    ASSERT_GT(lines.size(), 30u);
    int checked = 0;
    for (const auto& line : lines) {
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        std::string name;
        in >> name;
        std::vector<double> v;
        for (double d; in >> d;) v.push_back(d);
        double got = 0, tolerance = 1e-7;
        if (name == "betainc") {
            got = VQ_incbeta(v[0], v[1], v[2]);
        } else if (name == "tcdf") {
            got = VQ_tcdf(v[0], v[1]);
        } else if (name == "tpdf") {
            got = VQ_tpdf(v[0], v[1]);
            tolerance = 1e-13;
        } else if (name == "tinv") {
            got = VQ_tinv(v[0], v[1]);
            tolerance = 1e-6;
        } else if (name == "sum" && v[0] == 1) {
            continue;  // a single number does not answer sum
        } else {
            // Row statistics over the listed values, through the language.
            std::string text = name + "(";
            for (size_t i = 1; i + 1 < v.size(); ++i) {
                if (i > 1) text += ',';
                text += VQExprValue(v[i]).description();  // the shortest exact text, in any locale
            }
            got = number(text + ")");
            tolerance = 1e-14;
        }
        EXPECT_TRUE(sameNumber(got, v.back(), tolerance)) << line << " gave " << got;
        ++checked;
    }
    EXPECT_GE(checked, static_cast<int>(lines.size()) - 1);
}

TEST(VQExpressionListFunctions, StudentTEdgeCases) {
    EXPECT_EQ(VQ_incbeta(2, 3, 0), 0);
    EXPECT_EQ(VQ_incbeta(2, 3, 1), 1);
    EXPECT_NEAR(VQ_incbeta(2, 3, 0.4), 0.5248, 1e-9);
    EXPECT_EQ(VQ_incbeta(2, 3, 1.5), INFINITY);
    EXPECT_NEAR(VQ_tcdf(0, 5), 0.5, 1e-8);
    EXPECT_NEAR(VQ_tcdf(-1.3, 7), 1 - VQ_tcdf(1.3, 7), 1e-8);
    EXPECT_NEAR(VQ_tinv(0.975, 10), 2.2281389, 1e-6);
    EXPECT_NEAR(VQ_tinv(0.5, 10), 0, 1e-9);
    EXPECT_NEAR(VQ_tpdf(0, 1), 1 / std::numbers::pi, 1e-16);
    // No root outside (0, 1), and no answer where the iteration does not settle.
    for (double p : {0.0, 1.0, -0.5, 2.0, double(NAN)}) EXPECT_TRUE(std::isnan(VQ_tinv(p, 10))) << p;
    EXPECT_TRUE(std::isnan(VQ_tinv(0.5, NAN)));
    EXPECT_TRUE(std::isnan(number("tinv(1.5, 3)")));
}

TEST(VQExpressionListFunctions, SignSwitchAndIf) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"signswitch(-2, 10, 20, 30)", 10}, {"signswitch(0, 10, 20, 30)", 20}, {"signswitch(NaN, 10, 20, 30)", 30},
        {"signswitch(0, 10, 20)", 20},      {"if(0, 1, 2)", 2},                 {"if(NaN, 1, 2)", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(number(c.text), c.expected) << c.text;
    VQArgumentMap a{{"x", doubles({-1, 0, 1})}, {"c", doubles({7, 8, 9})}, {"f", floats({-1, 0, 1})},
                    {"s", doubles({0, 5, kNaN})}, {"short", doubles({1, 2})}};
    EXPECT_EQ(entries(run("signswitch(x, 10, 20, 30)", a).value), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(entries(run("signswitch(x, 10, 20)", a).value), (std::vector<double>{10, 10, 20}));
    // A number selector returns the chosen argument itself.
    VQExprValue column = run("signswitch(-1, c, 0)", a).value;
    ASSERT_TRUE(column.isDoubleArray());
    EXPECT_TRUE(column.isSameObject(a["c"]));
    EXPECT_TRUE(run("signswitch(f, 1, 2, 3)", a).value.isFloatArray());
    EXPECT_TRUE(run("signswitch(f, c, 2, 3)", a).value.isDoubleArray());
    EXPECT_TRUE(run("signswitch(x, short, 2, 3)", a).value.isNone());  // a shorter branch is not read past its end
    EXPECT_TRUE(run("if(1, c, short)", a).value.isSameObject(a["c"]));
    EXPECT_EQ(entries(run("if(s, 1, c)", a).value), (std::vector<double>{7, 1, 1}));
    EXPECT_TRUE(run("if(s, 1, short)", a).value.isNone());
}
