// The scientific, engineering and thousands formatters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/Inputs/VQNumberFormatterEngineering.h"
#include "shared/Inputs/VQNumberFormatterScientific.h"
#include "shared/Inputs/VQNumberFormatterThousands.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_number_formatter_notations_test_file {

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Makes a new formatter at each call, with d digits after the separator, so the settings of one
// case cannot reach another.
std::shared_ptr<VQNumberFormatterScientific> sci(int64_t d, bool remove = false, bool fancy = false) {
    auto f = VQNumberFormatterScientific::initScientificWithDigitsAfterDecimal(d);
    f->setRemoveTrailingZeros(remove);
    f->setFancyExponent(fancy);
    return f;
}

// Pairs each text with its typeset length, where caret and braces do not count: "1.2×10^{-4}" has
// 11 characters and a length of 8. Rounding can carry into the exponent: 9.9999 with one digit
// becomes 10.0 and so "1.0e1". With fancy exponents a mantissa that reads 1 is dropped before the
// power, 10 giving "10^1", and a one-character exponent goes without braces. A request for 25
// digits gives "Error".
TEST(VQNumberFormatterScientific, Examples) {
    struct Case {
        std::shared_ptr<VQNumberFormatterScientific> f;
        double value;
        const char* text;
        int64_t shown;
    } cases[] = {
        {sci(1), 1, "1.0", 3},
        {sci(1), 123.456, "1.2e2", 5},
        {sci(1), 0.000123456, "1.2e-4", 6},
        {sci(1), 9.9999, "1.0e1", 5},
        {sci(1), -2e-7, "-2.0e-7", 7},
        {sci(1), 5e-324, "4.9e-324", 8},
        {sci(1, true, true), 1, "1", 1},
        {sci(1, true, true), 123.456, "1.2\u00D710^2", 7},
        {sci(1, true, true), 0.000123456, "1.2\u00D710^{-4}", 8},
        {sci(1, true, true), 10, "10^1", 3},
        {sci(1, true, true), 1e10, "10^{10}", 4},
        {sci(1, true, true), -2e-7, "-2\u00D710^{-7}", 7},
        {sci(1, true, true), 0.5, "5\u00D710^{-1}", 6},
        {sci(0), 1.5, "2", 1},
        {sci(0), 123.456, "1e2", 3},
        {sci(0), 9.9999, "1e1", 3},
        {sci(0), 1.05, "1", 1},
        {sci(0, false, true), 100, "10^2", 3},
        {sci(2), 0, "0", 1},
        {sci(2), std::nan(""), "NaN", 3},
        {sci(2), -kInf, "-\u221E", 2},
        {sci(25), 1.5, "Error", 5},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.f->convertNumber(c.value), c.text) << c.value;
        EXPECT_EQ(c.f->lengthOfStringFor(c.value), c.shown) << c.text;
    }
}

TEST(VQNumberFormatterScientific, FormatterForList) {
    // The formatter takes the digits of the neediest mantissa in the list: 1e-5 and 2.5e-5 have
    // mantissas 1 and 2.5 and share one digit, while 1250, being 1.25e3, raises the next list to
    // two.
    auto f = VQNumberFormatterScientific::formatterForList({1e-5, 2.5e-5});
    EXPECT_EQ(f->howManyDigitsAfterDecimal(), 1);
    EXPECT_EQ(f->convertNumber(1e-5), "1.0e-5");
    EXPECT_EQ(f->convertNumber(2.5e-5), "2.5e-5");
    f = VQNumberFormatterScientific::formatterForList({1250, 1.5e7, -2e-9});
    EXPECT_EQ(f->howManyDigitsAfterDecimal(), 2);
    EXPECT_EQ(f->convertNumber(1250), "1.25e3");
    EXPECT_EQ(f->convertNumber(1.5e7), "1.50e7");
    EXPECT_EQ(f->convertNumber(-2e-9), "-2.00e-9");
    f = VQNumberFormatterScientific::formatterForList({0, 100, 200, 300});
    EXPECT_EQ(f->howManyDigitsAfterDecimal(), 0);
    EXPECT_EQ(f->convertNumber(0), "0");
    EXPECT_EQ(f->convertNumber(300), "3e2");
    // Zero and infinity ask for no digits, so a list of just these still yields a formatter, with
    // 0.
    EXPECT_EQ(VQNumberFormatterScientific::formatterForList({0, kInf})->howManyDigitsAfterDecimal(), 0);
}

// With units 0 the text carries the power of ten; with the other values used below a prefix such
// as k can replace it.
std::shared_ptr<VQNumberFormatterEngineering> eng(int64_t d, int64_t units = 0) {
    auto f = VQNumberFormatterEngineering::initEngineeringAfterDecimal(d);
    f->setUnits(units);
    return f;
}

// Rounding can move a value to the next group: 999.7 without digits becomes 1000 and is written
// 1×10^{3}, and 9.9991e17 becomes 1E. In the length {\micro} counts as one character, so
// 25{\micro} occupies 3. With units 3, 1500 gets its k while 2e6 and 1e-18 keep the power.
TEST(VQNumberFormatterEngineering, Examples) {
    // Keys are group exponents, values the digits after the separator in that group: 123456 falls
    // in group 3 and shows three digits, 123.456×10^{3}.
    auto mapped = VQNumberFormatterEngineering::initEngineeringWithDigitsAfterDecimal({{-6, 0}, {3, 3}, {6, 0}});
    struct Case {
        std::shared_ptr<VQNumberFormatterEngineering> f;
        double value;
        const char* text;
        int64_t shown;
    } cases[] = {
        {eng(0), 0.0009997, "1\u00D710^{-3}", 6},
        {eng(0), 1e-5, "10\u00D710^{-6}", 7},
        {eng(0), 2e6, "2\u00D710^{6}", 5},
        {mapped, 1250, "1.250\u00D710^{3}", 9},
        {mapped, 123456, "123.456\u00D710^{3}", 11},
        {mapped, 2.5e-5, "25\u00D710^{-6}", 7},
        {mapped, 2.5e-9, "3\u00D710^{-9}", 6},  // a group without an entry counts 0 digits
        {eng(2, 2), 10000, "10.00k", 6},
        {eng(2, 2), -1e-8, "-10.00n", 7},
        {eng(0, 2), 9.9991e17, "1E", 2},
        {eng(0, 2), 2.5e-5, "25{\\micro}", 3},
        {eng(0), 999.7, "1\u00D710^{3}", 5},
        {eng(2), 10000, "10.00\u00D710^{3}", 9},
        {eng(0, 3), 2e6, "2\u00D710^{6}", 5},
        {eng(0, 3), 1e-18, "1\u00D710^{-18}", 7},
        {eng(0, 3), 1500, "2k", 2},
        {eng(1), 12.34, "12.3", 4},
        {eng(3), 0.5, "500.000\u00D710^{-3}", 12},
        {eng(0), 0, "0", 1},
        {eng(0), -kInf, "-\u221E", 2},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.f->convertNumber(c.value), c.text) << c.value;
        EXPECT_EQ(c.f->lengthOfStringFor(c.value), c.shown) << c.text;
    }
}

TEST(VQNumberFormatterEngineering, FormatterForList) {
    // Each group keeps the largest need among its own values: 10 and 25 in group -6 need no
    // digits, while 1.25, 1.5 and 123.456 in group 3 need up to three.
    auto f = VQNumberFormatterEngineering::formatterForList({1e-5, 2.5e-5, 1250, 1500, 2e6, 123456});
    ASSERT_TRUE(f->howManyDigitsAfterDecimalDictionary());
    VQNumberFormatterEngineering::DigitsByGroup expected{{-6, 0}, {3, 3}, {6, 0}};
    EXPECT_EQ(*f->howManyDigitsAfterDecimalDictionary(), expected);
    // Zero and infinity belong to no group here, so the dictionary exists but has no entries.
    EXPECT_TRUE(VQNumberFormatterEngineering::formatterForList({0, kInf})->howManyDigitsAfterDecimalDictionary()->empty());
}

TEST(VQNumberFormatterEngineering, GroupExponent) {
    EXPECT_EQ(VQNumberFormatterEngineering::groupExponent(1), 0);
    EXPECT_EQ(VQNumberFormatterEngineering::groupExponent(999), 0);
    EXPECT_EQ(VQNumberFormatterEngineering::groupExponent(1000), 3);
    // The exponent rounds down, not towards zero: 0.5 is 500e-3 and gives -3. Truncating -47 / 3
    // would give -45 for the last case.
    EXPECT_EQ(VQNumberFormatterEngineering::groupExponent(0.5), -3);
    EXPECT_EQ(VQNumberFormatterEngineering::groupExponent(1e-45), -45);
    EXPECT_EQ(VQNumberFormatterEngineering::groupExponent(1e-47), -48);  // still the multiple of three below
}

std::shared_ptr<VQNumberFormatterThousands> th(int64_t type, int64_t digits) {
    return VQNumberFormatterThousands::initWithTypeNumberOfDigits(type, digits);
}

// Zero shows how types differ: type 1 writes "0", type 2 keeps "0.00". Grouping has to follow
// rounding, since 999999.9999 at two digits gains a group and becomes 1,000,000.00. The value 1e-8
// turns into a power of ten in all three types. Type 3 with 0 digits rounds 0.5 to 1 but still
// shows 0.125 in full.
TEST(VQNumberFormatterThousands, Examples) {
    auto spaced = th(1, 2);
    spaced->setThousandsSeparator(std::string(" "));
    auto ungrouped = th(1, 2);
    // A null separator means no grouping, not a return to the default comma.
    ungrouped->setThousandsSeparator(std::nullopt);
    auto continental = th(1, 2);
    continental->setDecimalSeparator(",");
    continental->setThousandsSeparator(std::string("."));
    struct Case {
        std::shared_ptr<VQNumberFormatterThousands> f;
        double value;
        const char* text;
    } cases[] = {
        {th(1, 2), 1234567.891, "1,234,567.89"},
        {th(1, 2), 0.125, "0.13"},
        {th(1, 2), 999999.9999, "1,000,000.00"},
        {th(1, 2), 1, "1.00"},
        {th(1, 5), 1234.00001, "1,234.00001"},
        {th(3, 0), 1234567.891, "1,234,568"},
        {th(3, 0), 0.5, "1"},
        {spaced, 1234567.891, "1 234 567.89"},
        {ungrouped, 1234567.891, "1234567.89"},
        {continental, 1234567.891, "1.234.567,89"},
        {th(1, 2), -0.0, "0"},
        {th(2, 2), 0, "0.00"},
        {th(1, 2), 2.0000000000001, "2.00"},
        {th(3, 0), 1234.5, "1,235"},
        {th(1, 2), 1e-8, "10^{-8}"},
        {th(2, 2), 1e-8, "10^{-8}"},
        {th(3, 0), 1e-8, "10^{-8}"},
        {th(1, 0), 2e15, "2\u00D710^{15}"},
        {th(3, 0), 0.125, "0.125"},
        {th(1, 2), -1234.5, "-1,234.50"},
        {th(1, 0), 123, "123"},
        {th(1, 2), std::nan(""), "NaN"},
        {th(1, 2), -kInf, "-\u221E"},
    };
    for (auto& c : cases) EXPECT_EQ(c.f->convertNumber(c.value), c.text) << c.value;
    auto minus = th(1, 2);
    minus->setUseUnicodeMinus(true);
    EXPECT_EQ(minus->convertNumber(-5), "\u22125.00");
    // The minus sign takes three bytes in UTF-8 but counts as one character, so the length is 5
    // and not 7.
    EXPECT_EQ(minus->lengthOfStringFor(-5), 5);
}

TEST(VQNumberFormatterThousands, GroupingStaysOffOnceSwitchedOff) {
    auto f = th(1, 0);
    EXPECT_TRUE(f->useThousandsSeparator());
    // The null clears the grouping flag, and the comma set after it does not raise the flag again.
    f->setThousandsSeparator(std::nullopt);
    f->setThousandsSeparator(std::string(","));
    EXPECT_FALSE(f->useThousandsSeparator());
    EXPECT_EQ(f->convertNumber(1234567), "1234567");
}

TEST(VQNumberFormatterThousands, FormatterForList) {
    // Type 1 takes the digits its neediest value wants, but 1/3 stops at 10 and 2.0000000000001
    // counts as 2, so rounding noise adds no digits. For the same 1.5, type 2 gives 2 digits and
    // type 3 gives 0.
    struct Case {
        std::vector<double> values;
        int64_t type;
        int64_t digits;
    } cases[] = {
        {{1.5, 2.25, 3}, 1, 2}, {{0.1, 0.2}, 1, 1}, {{1.0 / 3}, 1, 10}, {{100.001}, 1, 3},
        {{1.5}, 2, 2},          {{1.5}, 3, 0},      {{2.0000000000001}, 1, 0},
    };
    for (auto& c : cases) {
        auto f = VQNumberFormatterThousands::formatterForListType(c.values, c.type);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->numberOfDigits(), c.digits) << c.values[0];
        EXPECT_EQ(f->type(), c.type);
    }
    // An empty list gives no formatter, so callers have to check for null.
    EXPECT_EQ(VQNumberFormatterThousands::formatterForListType({}, 1), nullptr);
}

}  // namespace

}  // namespace vq_number_formatter_notations_test_file
