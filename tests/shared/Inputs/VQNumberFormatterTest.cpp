/*
 * Checks the text a number formatter writes, the typeset length it reports and the value it says
 * the text stands for. A table of examples holds functions that make formatters; the parameterised
 * test runs each one, converts the value and compares the reported length with one counted from
 * the text itself. Further tests cover the separators, the choosers that derive digits from a list
 * or an axis, and random values read back from their text. The message centre is shared by the
 * whole program, so tests that read its messages reset it first.
 */
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Inputs/VQNumberFormatterThousands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using Make = std::function<std::shared_ptr<VQNumberFormatter>()>;

// Returns a function instead of a formatter, so each case makes its own object when its test runs
// and settings cannot leak between cases.
Make significant(int n, bool remove = true) {
    return [=] { return VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(n, remove); };
}
Make fixed(int d) {
    return [=] { return VQNumberFormatter::createWithFixedDigitsAfterDecimal(d); };
}
// Here n counts significant digits, not those after the separator: scientific(3) writes 1 as
// "1.00".
Make scientific(int n) {
    return [=] { return VQNumberFormatter::createWithScientificNotationDigits(n); };
}
// Adds a setting step to a factory, and the result can be wrapped again. The captures copy both
// functions, which is needed because setup refers to a temporary at the calls below and runs long
// after they return.
Make with(Make make, const std::function<void(VQNumberFormatter&)>& setup) {
    return [=] {
        auto f = make();
        setup(*f);
        return f;
    };
}

// One example; what appears in the failure message, and text is the expected UTF-8 output.
struct Case {
    const char* what;
    Make make;
    double value;
    const char* text;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Decodes UTF-8 so that lengths can be counted in UTF-16 units. The lead byte gives the sequence
// length n and each following byte adds six bits: "×" is C3 97, so n is 2, the lead leaves 3, and
// 3 * 64 + 0x17 gives 0xD7. The input must be complete, well-formed UTF-8, as the following bytes
// are read without a check.
std::u16string utf16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        // Code points above 0xFFFF take two units. The pair is the same for each of them, which is
        // enough for shownLength, as it uses the size and not the characters.
        if (cp > 0xFFFF) out += u"\xD800\xDC00";
        else out += static_cast<char16_t>(cp);
        i += n;
    }
    return out;
}

// The length a text occupies once typeset: the caret and braces are markup.
int64_t shownLength(const std::string& text, bool fancy) {
    int64_t n = static_cast<int64_t>(utf16(text).size());
    // Without fancy exponents the text has no markup to take off. With them "10^{-100}" has 9
    // units, less 3 for the markup, so 6.
    if (fancy)
        for (char c : text)
            if (c == '^' || c == '{' || c == '}') --n;
    return n;
}

std::vector<Case> cases() {
    auto fancy = [](Make m) { return with(m, [](VQNumberFormatter& f) { f.setFancyExponent(true); }); };
    auto skipZero = [](Make m) { return with(m, [](VQNumberFormatter& f) { f.setSkipLeadingZero(); }); };
    auto exponentAfter = [](Make m, int64_t e) { return with(m, [=](VQNumberFormatter& f) { f.setExponentAfter(e); }); };
    auto unicodeMinus = [](Make m) { return with(m, [](VQNumberFormatter& f) { f.setUseUnicodeMinus(true); }); };
    auto comma = [](Make m) { return with(m, [](VQNumberFormatter& f) { f.setDecimalSeparator(","); }); };
    // Digits after the separator are also settled before rounding: 0.0999999 needs six places for
    // five significant digits, and the carry leaves "0.100000" when trailing zeros are kept. A
    // negative value that rounds to zero keeps its sign with two fixed digits, "-0.00", but not
    // with none, "0".
    return {
        {"5 sig", significant(5), 123.456, "123.46"},
        {"5 sig", significant(5), 123456, "123456"},
        {"5 sig", significant(5), 1234567, "1.2346e6"},
        {"5 sig", significant(5), 0.000123456, "0.00012346"},
        {"5 sig", significant(5), 1.23456e-5, "1.2346e-5"},
        {"5 sig", significant(5), 9.99999e-5, "1e-4"},
        {"5 sig", significant(5), 2, "2"},
        {"5 sig kept", significant(5, false), 2, "2.0000"},
        {"5 sig kept", significant(5, false), 1e6, "1.0000e6"},
        {"2 sig", significant(2), 1234.5678, "1235"},
        {"2 sig", significant(2), 12345.678, "1.2e4"},
        {"1 sig", significant(1), 1.5, "2"},
        {"1 sig", significant(1), 1234.5, "1e3"},
        {"fixed 2", fixed(2), 3.14159, "3.14"},
        {"fixed 2", fixed(2), -0.006, "-0.01"},
        {"fixed 2", fixed(2), 123456.789, "123456.79"},
        {"fixed 2", fixed(2), 1e8, "1e8"},
        {"fixed 2", fixed(2), 1e-12, "1e-12"},
        {"fixed 0", fixed(0), 0.5, "1"},
        {"fixed 0", fixed(0), -0.004, "0"},
        {"sci 3", scientific(3), 1, "1.00"},
        {"sci 3", scientific(3), 0.5, "5.00e-1"},
        {"sci 3", scientific(3), 123456, "1.23e5"},
        {"5 sig fancy", fancy(significant(5)), 1e10, "10^{10}"},
        {"5 sig fancy", fancy(significant(5)), -2e-7, "-2\u00D710^{-7}"},
        {"5 sig fancy", fancy(significant(5)), 1234567, "1.2346\u00D710^{6}"},
        {"specials", significant(5), kNaN, "NaN"},
        {"specials", significant(5), kInf, "\u221E"},
        {"specials", significant(5), -kInf, "-\u221E"},
        {"specials", unicodeMinus(significant(5)), -kInf, "\u2212\u221E"},
        {"specials", significant(5), -0.0, "0"},
        {"unicode minus", unicodeMinus(significant(5)), -1.23456e-5, "\u22121.2346e\u22125"},
        {"fixed 2 edge", fixed(2), 0.001, "0.00"},
        {"fixed 2 edge", fixed(2), -0.004, "-0.00"},
        {"fixed 2 edge", fixed(2), 0.005, "0.01"},
        {"fixed 2 edge", fixed(2), 99999999, "99999999.00"},
        {"fixed 2 edge", fixed(2), 100000000, "1e8"},
        {"fixed 2 edge", fixed(2), 0.5, "0.50"},
        {"fixed 2 skip", skipZero(fixed(2)), 0.5, ".50"},
        {"fixed 2 skip", skipZero(fixed(2)), -0.25, "-.25"},
        {"5 sig carry", significant(5), 999999.9, "1000000"},
        {"5 sig carry", significant(5), 99999.4, "99999"},
        {"5 sig carry", significant(5), 99999.9, "100000"},
        {"5 sig carry", significant(5), 0.0999999, "0.1"},
        {"5 sig carry kept", significant(5, false), 0.0999999, "0.100000"},
        {"5 sig", significant(5), 1e-4, "0.0001"},
        {"5 sig", significant(5), 1e-5, "1e-5"},
        {"3 sig e15", exponentAfter(significant(3), 15), 1234.5, "1235"},
        {"3 sig e15", exponentAfter(significant(3), 15), 123456.7, "1.23e5"},
        {"1 sig kept", significant(1, false), 1e5, "1e5"},
        {"extremes", significant(5), 5e-324, "4.9407e-324"},
        {"extremes", significant(5), 1.7e308, "1.7e308"},
        {"extremes", significant(5), 1.234e-201, "1.234e-201"},
        {"comma", comma(significant(5)), 1.5, "1,5"},
        {"skip sig", skipZero(significant(3)), 0.25, ".25"},
        {"fancy neg exp", fancy(significant(5)), 1e-100, "10^{-100}"},
        {"sci too many digits", scientific(25), 1.5, "Error"},
    };
}

class NumberFormatterCase : public ::testing::TestWithParam<Case> {};

TEST_P(NumberFormatterCase, TextAndLength) {
    const Case& c = GetParam();
    auto f = c.make();
    std::string text = f->convertNumber(c.value);
    EXPECT_EQ(text, c.text) << c.what << " of " << c.value;
    // The expected length comes from the text just produced, so a length computed apart from the
    // text cannot drift from it unnoticed.
    EXPECT_EQ(f->lengthOfStringFor(c.value), shownLength(text, f->useFancyExponent())) << c.what << " " << text;
}

// Turns each entry of the table into a test of its own, so one failing example does not hide the
// others.
INSTANTIATE_TEST_SUITE_P(Examples, NumberFormatterCase, ::testing::ValuesIn(cases()));

TEST(VQNumberFormatter, LengthCountsTypesetCharacters) {
    auto f = VQNumberFormatter::createWithSignificantDigits(5);
    f->setFancyExponent(true);
    EXPECT_EQ(f->lengthOfStringFor(1234567), 10);  // "1.2346×10^{6}"
    EXPECT_EQ(f->lengthOfStringFor(1e-100), 6);    // "10^{-100}"
    EXPECT_EQ(f->lengthOfStringFor(kNaN), 3);
    EXPECT_EQ(f->lengthOfStringFor(kInf), 1);
    EXPECT_EQ(f->lengthOfStringFor(-kInf), 2);
    EXPECT_EQ(f->lengthOfStringFor(0), 1);
    // The longer UTF-8 form of this minus sign must not show in the length: each of the two signs
    // counts as one.
    f->setUseUnicodeMinus(true);
    EXPECT_EQ(f->lengthOfStringFor(-2e-7), 7);  // "−2×10^{−7}"
}

TEST(VQNumberFormatter, LengthMatchesTextOverManyValues) {
    std::vector<std::shared_ptr<VQNumberFormatter>> formatters = {
        VQNumberFormatter::createWithSignificantDigits(3), VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(6, false),
        VQNumberFormatter::createWithFixedDigitsAfterDecimal(3), VQNumberFormatter::createWithScientificNotationDigits(4)};
    // Each option goes to a different kind of formatter, so the sweep also covers lengths with
    // markup, without a leading zero and with the Unicode minus.
    formatters[0]->setFancyExponent(true);
    formatters[1]->setSkipLeadingZero();
    formatters[2]->setUseUnicodeMinus(true);
    // The negative factor flips the sign at each step while the size shrinks from 1e12 to 1e-14,
    // which gives about 190 values per formatter and crosses from large exponents through plain
    // notation to small ones.
    for (auto& f : formatters)
        for (double v = -1e12; std::fabs(v) > 1e-14; v *= -0.731)
            EXPECT_EQ(f->lengthOfStringFor(v), shownLength(f->convertNumber(v), f->useFancyExponent())) << v;
}

TEST(VQNumberFormatter, Separators) {
    VQNumberFormatterBase b;
    EXPECT_EQ(b.decimalSeparator(), ".");
    EXPECT_EQ(b.thousandsSeparator(), ",");
    // The two separators are kept different. Making the decimal one a comma turns the thousands
    // one into a point, and giving the thousands one a comma below sends the decimal one back to a
    // point.
    b.setDecimalSeparatorIsAComma(true);
    EXPECT_EQ(b.decimalSeparator(), ",");
    EXPECT_EQ(b.thousandsSeparator(), ".");
    b.setThousandsSeparator(std::string(","));
    EXPECT_EQ(b.decimalSeparator(), ".");
    // No grouping is a state of its own: the thousands separator becomes empty and stays so when
    // the decimal separator changes next.
    b.setThousandsSeparator(std::nullopt);
    EXPECT_EQ(b.thousandsSeparator(), "");
    b.setDecimalSeparator(",");
    EXPECT_EQ(b.thousandsSeparator(), "");
    EXPECT_TRUE(b.decimalSeparatorIsAComma());
    EXPECT_EQ(b.fractionSeparator(), ",");

    // Drops earlier messages, since the check below expects its own at index 0.
    VQMessageCenter::resetForTesting();
    // An empty decimal separator is refused with a message, and both separators return to their
    // defaults, which also ends the state without grouping.
    b.setDecimalSeparator("");
    auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].shortDescription(), "Should be set");
    EXPECT_EQ(b.decimalSeparator(), ".");
    EXPECT_EQ(b.thousandsSeparator(), ",");
    b.setThousandsSeparator(std::string());
    EXPECT_NE(b.decimalSeparator(), b.thousandsSeparator());
}

TEST(VQNumberFormatter, NonASCIISeparatorIsReportedAsInvalid) {
    VQMessageCenter::resetForTesting();
    auto f = VQNumberFormatter::createWithSignificantDigits(5);
    f->setDecimalSeparator("\u00E9");  // low byte 0xE9 alone is not UTF-8
    // A text that cannot be formed comes back empty and leaves a message; the failure is not
    // thrown.
    EXPECT_EQ(f->convertNumber(-1.5), "");
    auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].shortDescription(), "Invalid number - 1.5");
    EXPECT_EQ(f->convertNumber(7), "7");  // no separator, no problem
}

TEST(VQNumberFormatter, ValueAfterConversion) {
    // Gives the number that the text shows, rounding halves away from zero: -1.235 becomes -1.24
    // and not -1.23.
    auto f2 = VQNumberFormatter::createWithFixedDigitsAfterDecimal(2);
    EXPECT_DOUBLE_EQ(f2->valueAfterConversion(1.23456), 1.23);
    EXPECT_DOUBLE_EQ(f2->valueAfterConversion(-1.235), -1.24);
    auto s3 = VQNumberFormatter::createWithSignificantDigits(3);
    EXPECT_DOUBLE_EQ(s3->valueAfterConversion(-1234.5), -1235);
    // Whole digits survive even beyond the significant ones asked for, so 12345.6 with three gives
    // 12346, not 12300.
    EXPECT_DOUBLE_EQ(s3->valueAfterConversion(12345.6), 12346);
    EXPECT_DOUBLE_EQ(s3->valueAfterConversion(0.000123456), 123e-6);
    EXPECT_TRUE(std::isnan(s3->valueAfterConversion(kNaN)));
    EXPECT_EQ(s3->valueAfterConversion(-kInf), -kInf);
    // Negative zero keeps its sign as a value, although its text is a plain "0".
    EXPECT_TRUE(std::signbit(s3->valueAfterConversion(-0.0)));
}

TEST(VQNumberFormatter, FormatterForList) {
    struct ListCase {
        std::vector<double> values;
        int64_t type;
        int64_t digits;
    };
    // Small values switch the list to scientific notation, and digits then means significant ones:
    // 1.5e-5 needs 2. In the fixed type it means those after the separator, where 1/3 stops at 11.
    const ListCase listCases[] = {
        {{0.1, 0.2, 0.3}, VQNumberFormatter::kFixed, 1},
        {{0, 0.25, 0.5}, VQNumberFormatter::kFixed, 2},
        {{1, 2, 3}, VQNumberFormatter::kFixed, 0},
        {{1.5e-5, 2e-5}, VQNumberFormatter::kScientific, 2},
        {{1e-5, 2e-5}, VQNumberFormatter::kScientific, 1},
        {{1.0 / 3}, VQNumberFormatter::kFixed, 11},
    };
    for (const auto& c : listCases) {
        auto f = VQNumberFormatter::formatterForListAfterScaleBy(c.values, 1);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->formatType(), c.type);
        EXPECT_EQ(c.type == VQNumberFormatter::kFixed ? f->howManyDigitsAfterDecimal() : f->significantDigits(), c.digits);
    }
    auto f = VQNumberFormatter::formatterForListAfterScaleBy({0, 0.25, 0.5}, 1);
    // Zero is written bare here even though its neighbours show two decimals;
    // formatterForTickLabels below differs in just this.
    EXPECT_EQ(f->convertNumber(0), "0");
    EXPECT_EQ(f->convertNumber(0.5), "0.50");
    auto s = VQNumberFormatter::formatterForListAfterScaleBy({1.5e-5, 2e-5}, 1);
    EXPECT_EQ(s->convertNumber(2e-5), "2.0e-5");
    EXPECT_EQ(VQNumberFormatter::formatterForListAfterScaleBy({}, 1), nullptr);
    // The scale applies before judging: 0.25 · 10 needs one digit.
    EXPECT_EQ(VQNumberFormatter::formatterForListAfterScaleBy({0.25}, 10)->howManyDigitsAfterDecimal(), 1);
}

// The labels of one axis's ticks: a zero tick takes the decimals of its
// neighbours; lengths agree with the texts. A list formatter without the
// setting still writes zero as "0".
TEST(VQNumberFormatter, TickLabelsShareTheirDecimals) {
    struct Case {
        std::vector<double> ticks;
        std::vector<std::string> texts;
    };
    // The 0.6000000000000001 stands for the noise of adding up steps; it must still read "0.6" and
    // not widen the other labels. In scientific notation the zero tick stays "0", as there are no
    // shared decimals to take.
    const Case cases[] = {
        {{0, 0.2, 0.4, 0.6000000000000001, 0.8, 1, 1.2, 1.4}, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4"}},
        {{-0.5, 0, 0.5, 1}, {"-0.5", "0.0", "0.5", "1.0"}},
        {{0, 0.25, 0.5}, {"0.00", "0.25", "0.50"}},
        {{-2, 0, 2}, {"-2", "0", "2"}},
        {{0, 1e-5, 2e-5}, {"0", "1e-5", "2e-5"}},
    };
    for (const Case& c : cases) {
        auto f = VQNumberFormatter::formatterForTickLabels(c.ticks, 1);
        ASSERT_TRUE(f);
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_EQ(f->convertNumber(c.ticks[i]), c.texts[i]);
            // The byte count can serve as the length because these texts are plain ASCII without
            // markup.
            EXPECT_EQ(f->lengthOfStringFor(c.ticks[i]), int64_t(c.texts[i].size())) << c.texts[i];
        }
    }
    // The padded zero follows a separator set after the formatter was chosen, and negative zero
    // shows no sign.
    auto comma = VQNumberFormatter::formatterForTickLabels({0, 0.5}, 1);
    comma->setDecimalSeparator(",");
    EXPECT_EQ(comma->convertNumber(-0.0), "0,0");
    EXPECT_EQ(VQNumberFormatter::formatterForListAfterScaleBy({0, 0.5}, 1)->convertNumber(0), "0");
    EXPECT_EQ(VQNumberFormatter::formatterForTickLabels({}, 1), nullptr);
    // Grouped thousands of an axis with large values, as the crop slider labels.
    auto grouped = VQNumberFormatterThousands::formatterForListType({0, 12500.5, 25000}, VQNumberFormatterThousands::kMeasured);
    // The thousands formatter's list chooser is followed by this setting by hand; with it zero
    // takes the one decimal that 12500.5 needs.
    grouped->setZeroKeepsFixedDigits(true);
    EXPECT_EQ(grouped->convertNumber(0), "0.0");
    EXPECT_EQ(grouped->convertNumber(12500.5), "12,500.5");
}

TEST(VQNumberFormatter, AxisChooser) {
    auto digits = [](double lo, double hi, double px) {
        return VQNumberFormatter::createBasedOnMinValueMaxValueDistanceInPixels(lo, hi, px)->howManyDigitsAfterDecimal();
    };
    // Digits grow as a pixel stands for less: 10 over 500 pixels is 0.02 each and gives 2, 0.001
    // over 300 is about 3.3e-6 and gives 5. The tiny range stops at 15, while the empty range and
    // the very wide one still give 2.
    EXPECT_EQ(digits(0, 10, 500), 2);
    EXPECT_EQ(digits(0, 0.001, 300), 5);
    EXPECT_EQ(digits(0, 1e-20, 100), 15);
    EXPECT_EQ(digits(3, 3, 100), 2);
    EXPECT_EQ(digits(0, 1e6, 100), 2);
}

TEST(VQNumberFormatter, ClassConversions) {
    // The class conversion works with 15 significant digits, so a whole number of 15 digits is
    // written out and 1e16 turns scientific. The short form keeps five.
    EXPECT_EQ(VQNumberFormatter::convert(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(VQNumberFormatter::convert(123456789012345.0), "123456789012345");
    EXPECT_EQ(VQNumberFormatter::convert(1e16), "1e16");
    EXPECT_EQ(VQNumberFormatter::shortDouble(3.14159265), "3.1416");
}

TEST(VQNumberFormatter, FactoryClampsSignificantDigits) {
    // Significant digits are held between 1 and 18, but the scientific factory keeps 40 as given;
    // too many digits there show up as "Error" in the text, as in the table above.
    EXPECT_EQ(VQNumberFormatter::createWithSignificantDigits(0)->significantDigits(), 1);
    EXPECT_EQ(VQNumberFormatter::createWithSignificantDigits(40)->significantDigits(), 18);
    auto fixedFormatter = VQNumberFormatter::createWithFixedDigitsAfterDecimal(3);
    EXPECT_EQ(fixedFormatter->significantDigits(), 14);
    EXPECT_EQ(VQNumberFormatter::createWithScientificNotationDigits(40)->significantDigits(), 40);
    // Digits that no 64-bit product can hold fall back to significant digits.
    EXPECT_EQ(VQNumberFormatter::createWithFixedDigitsAfterDecimal(12)->convertNumber(99999999.5), "9.99999995e7");
}

}  // namespace

#include <charconv>
#include <random>

// Its own scope: the test program compiles this file together with others.
namespace vq_number_formatter_test_file {

namespace {

// The text read back as a number agrees with the value it stands for, over
// random values of every magnitude and every digit count.
TEST(VQNumberFormatter, TextReadsBackAsTheValueShown) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // The lower exponents reach the subnormal doubles, and the upper bound keeps ten times the
    // power finite.
    std::uniform_int_distribution<int> exponent(-320, 305), digits(1, 16), type(0, 2);
    for (int i = 0; i < 20000; ++i) {
        double v = mantissa(random) * std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
        // Zero and infinity would make the relative tolerances below meaningless.
        if (!std::isfinite(v) || v == 0) continue;
        int s = digits(random);
        int t = type(random);
        auto f = t == 0   ? VQNumberFormatter::createWithSignificantDigits(s)
                 : t == 1 ? VQNumberFormatter::createWithFixedDigitsAfterDecimal(s % 8)
                          : VQNumberFormatter::createWithScientificNotationDigits(s);
        std::string text = f->convertNumber(v);
        double back = 0;
        // Reading must end exactly at the end of the text. This works because the formatters keep
        // their defaults: a point, an ASCII minus and an exponent written with e, which from_chars
        // accepts.
        auto res = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(res.ptr, text.data() + text.size()) << text;
        double shown = f->valueAfterConversion(v);
        // The fixed type's text rounds to an integer first when it has no digits after the
        // separator, and below 1e-9 its value keeps significant digits: both are compared elsewhere.
        if (t != 1 || (s % 8 > 0 && std::fabs(v) > 1e-9)) {
            // Text and reported value should be the same number, so the tolerance leaves room just
            // for floating-point error.
            ASSERT_NEAR(back, shown, std::fabs(shown) * 1e-14) << text << " for " << v << " type " << t;
        }
        if (t != 1) {
            // Rounding to s significant digits moves a value by at most half a unit of the last
            // digit, relative to v at most 0.5 * 10^(1 - s): for s = 3 that is 0.005. The last
            // factor allows for error in computing the bound itself.
            ASSERT_NEAR(back, v, std::fabs(v) * 0.5 * std::pow(10.0, 1 - s) * 1.000001) << text;
        }
    }
}

}  // namespace

}  // namespace vq_number_formatter_test_file
