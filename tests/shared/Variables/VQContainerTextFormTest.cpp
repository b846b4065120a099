/*
 * Checks how numbers are turned into text and read back, and how many digits a range is shown
 * with. Reading cases pass their text through a temporary stream, since the scan functions take a
 * FILE. The first test changes the locale of the whole process and puts it back at its end.
 */
#include "shared/Variables/VQContainerTextForm.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

using plane_test::readFrom;

TEST(VQContainerTextForm, WritesAsTheCLocaleWouldWhateverTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the returned pointer.
    std::string saved = old ? old : "C";
    // Where this locale is not installed, the call returns null and changes nothing, so the checks
    // still run under the current locale.
    bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(VQText16(0.1), "0.1");
    EXPECT_EQ(VQText16(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(VQText16(-2.5e-300), "-2.5e-300");
    EXPECT_EQ(VQTextE(1.5, 15), "1.500000000000000e+00");
    EXPECT_EQ(VQTextG(1234567.0), "1.23457e+06");
    EXPECT_EQ(VQText16(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(VQText16(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(VQText16(std::nan("")), "nan");
    double v[3];
    // Blanks and line breaks both separate numbers, and a leading plus is accepted.
    EXPECT_TRUE(readFrom("  0.25\n-1e3 +7", [&](FILE* f) { return VQScanDoubles(f, v, 3); }));
    EXPECT_EQ(v[0], 0.25);
    EXPECT_EQ(v[1], -1000);
    EXPECT_EQ(v[2], 7);
    std::setlocale(LC_ALL, saved.c_str());
    (void)german;
}

TEST(VQContainerTextForm, ReadsNumbersAsScanfDoes) {
    struct Case {
        const char* text;
        bool ok;
        // The value is compared only where reading succeeds. "1e" counts as 1 despite its
        // unfinished exponent, and "1e999" overflows to infinity yet succeeds, while a lone sign
        // or point fails.
        double value;
    } cases[] = {{"3", true, 3},       {".5", true, 0.5},    {"5.", true, 5},        {"1e", true, 1},
                 {"-inf", true, -INFINITY}, {"Infinity", true, INFINITY}, {"1e999", true, INFINITY},
                 {"x", false, 0},      {"", false, 0},       {"-", false, 0},        {".", false, 0}};
    for (const Case& c : cases) {
        double v = 0;
        bool ok = readFrom(c.text, [&](FILE* f) { return VQScanDouble(f, v); });
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // NaN differs from itself, so it cannot go through the table's equality check.
    double nan = 0;
    EXPECT_TRUE(readFrom("nan", [&](FILE* f) { return VQScanDouble(f, nan); }));
    EXPECT_TRUE(std::isnan(nan));
    int i = 0;
    EXPECT_TRUE(readFrom(" -42 ", [&](FILE* f) { return VQScanInt(f, i); }));
    EXPECT_EQ(i, -42);
    // Too large for a 32-bit int: overflow fails here, unlike for doubles.
    EXPECT_FALSE(readFrom("99999999999", [&](FILE* f) { return VQScanInt(f, i); }));
    EXPECT_FALSE(readFrom("a", [&](FILE* f) { return VQScanInt(f, i); }));
}

TEST(VQContainerTextForm, RangeTextsShowEnoughDigits) {
    // Digits grow as the span shrinks against the values: 1000 to 1001 takes 6, 0 to 1 takes 3.
    // Equal ends still give 3, and a span of 1e-14 gives 15.
    EXPECT_EQ(VQRangeSignificantDigits(1000, 1001), 6);
    EXPECT_EQ(VQRangeSignificantDigits(0, 1), 3);
    EXPECT_EQ(VQRangeSignificantDigits(5, 5), 3);
    EXPECT_EQ(VQRangeSignificantDigits(1, 1 + 1e-14), 15);
    EXPECT_EQ(VQRangeText(1000, 1001), "[1000,1001]");
    EXPECT_EQ(VQRangeText(0, 0.12345), "[0,0.123]");
}

}  // namespace
