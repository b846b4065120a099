// Reading the numbers of cells: the short-decimal shortcut gives the same
// double as a correct reading to the bit, and leaves everything else to it.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include "app/Model/Columns/KRColumnText.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(ShortDecimals, ReadToTheBitAsAFullReadingDoes) {
    // Up to 15 digits with the point anywhere (first, last, none), leading
    // zeros and signs: where a shortcut rounding twice would show.
    std::mt19937_64 random(20261220);
    for (int i = 0; i < 400000; ++i) {
        const int digits = 1 + int(random() % 15);
        const int point = int(random() % (digits + 2)) - 1;  // -1: no point
        std::string text = random() % 3 == 0 ? "-" : random() % 5 == 0 ? "+" : "";
        const size_t signs = text.size();
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += char('0' + random() % 10);
        }
        if (point == digits) text += '.';
        double shortcut = 0, full = 0;
        const char* end = text.data() + text.size();
        ASSERT_EQ(KRReadShortDecimal(text.data(), end, shortcut), end) << text;
        const char* digitsStart = text.data() + signs;
        ASSERT_EQ(std::from_chars(digitsStart, end, full).ec, std::errc()) << text;
        if (text[0] == '-') full = -full;
        ASSERT_TRUE(sameBits(shortcut, full)) << text;
        double whole = 0;
        ASSERT_TRUE(KRReadWholeNumber(text, whole)) << text;
        ASSERT_TRUE(sameBits(whole, full)) << text;
    }
}

TEST(ShortDecimals, OtherTextsAreLeftToTheFullReading) {
    struct Case {
        const char* text;
        bool taken;     // by the shortcut, up to its end
        bool number;    // by KRReadWholeNumber
        double value;
    };
    const Case cases[] = {
        {"-0.000", true, true, -0.0},
        {"5.", true, true, 5},
        {".5", true, true, 0.5},
        {"123456789012345", true, true, 123456789012345.0},
        {"1234567890123456", false, true, 1234567890123456.0},  // 16 digits
        {"0.1234567890123456", false, true, 0.1234567890123456},
        {"1e5", false, true, 1e5},
        {"2.5E-3", false, true, 2.5e-3},
        {"1.2.3", false, false, 0},
        {".", false, false, 0},
        {"-", false, false, 0},
        {"", false, false, 0},
        {"0x10", false, true, 16},
        {"  7.25  ", false, true, 7.25},  // spaces are the full reading's
        {"inf", false, true, INFINITY},
    };
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        double v = 0;
        const char* stop = KRReadShortDecimal(c.text, end, v);
        EXPECT_EQ(stop == end, c.taken) << c.text;
        double w = 0;
        EXPECT_EQ(KRReadWholeNumber(std::string_view(c.text), w), c.number) << c.text;
        if (c.number) {
            EXPECT_TRUE(sameBits(w, c.value)) << c.text;
        }
    }
}

TEST(ShortDecimals, NumbersWithAnExponentReadToTheBitAsAFullReadingDoes) {
    // Mantissas of up to 17 digits and exponents inside and past the range
    // an exact power of ten covers, in the forms numbers are written out in.
    std::mt19937_64 random(20261221);
    for (int i = 0; i < 400000; ++i) {
        const int digits = 1 + int(random() % 17);
        const int point = int(random() % (digits + 2)) - 1;
        std::string text = random() % 3 == 0 ? "-" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += char('0' + random() % 10);
        }
        if (point == digits) text += '.';
        text += random() % 2 ? 'e' : 'E';
        const int sign = int(random() % 3);
        if (sign == 1) text += '-';
        if (sign == 2) text += '+';
        const int exponent = int(random() % 40);
        text += (random() % 4 == 0 ? "0" : "") + std::to_string(exponent);
        double whole = 0, full = 0;
        ASSERT_TRUE(KRReadWholeNumber(text, whole)) << text;
        const char* start = text.data() + (text[0] == '-' ? 1 : 0);
        ASSERT_EQ(std::from_chars(start, text.data() + text.size(), full).ec, std::errc()) << text;
        if (text[0] == '-') full = -full;
        ASSERT_TRUE(sameBits(whole, full)) << text;
    }
    // What is not a whole number stays so.
    for (const char* text : {"1e", "1e+", "e5", "1e5x", "1e5.5", "1.2.3e4", "--1e2"}) {
        double v = 0;
        EXPECT_FALSE(KRReadWholeNumber(std::string_view(text), v)) << text;
    }
    double v = 0;
    ASSERT_TRUE(KRReadWholeNumber(std::string_view("  1.25e+06  "), v));
    EXPECT_EQ(v, 1.25e6);
}
