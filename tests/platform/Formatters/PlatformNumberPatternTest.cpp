/*
 * Formats numbers by ICU-style patterns with separators supplied by the caller instead of a
 * locale.
 */
#include "platform/Formatters/PlatformNumberPattern.h"

#include <gtest/gtest.h>

#include <cmath>


// Ties go to the even digit: 2.25 becomes 2.2 and -1234.5 becomes -1 234. In the patterns '.' and
// ',' only mark positions; the given separators are what gets written.
TEST(PlatformNumberPattern, PatternsWithTheGivenSeparators) {
    struct Case {
        const char* pattern;
        const char* decimal;
        const char* grouping;
        double value;
        const char* text;
    } cases[] = {
        {"0.#", ".", ",", 2.25, "2.2"},           {"0.#", ",", ".", 2.35, "2,4"},
        {"0.#", ".", ",", 3, "3"},                {"#,##0.00", ".", ",", 1234567.891, "1,234,567.89"},
        {"#,##0.00", ",", ".", 1234567.891, "1.234.567,89"}, {"#,##0", ",", " ", -1234.5, "-1 234"},
        {"0.00E0", ".", ",", 12345, "1.23E4"},    {"0%", ".", ",", 0.25, "25%"},
        {"0.0", ".", ",", std::nan(""), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::PlatformNumberPatternFormatter({c.pattern, c.decimal, c.grouping}).stringFromNumber(c.value), c.text)
            << c.pattern << " " << c.value;
}

// The setters act on a formatter already in use. A malformed pattern does not stop construction;
// it shows as an empty result when formatting.
TEST(PlatformNumberPattern, SeparatorsChangeAndBadPatternsGiveNothing) {
    platform::PlatformNumberPatternFormatter f({"#,##0.0", ".", ","});
    EXPECT_EQ(f.stringFromNumber(1000.5), "1,000.5");
    f.setDecimalSeparator(",");
    f.setGroupingSeparator(".");
    EXPECT_EQ(f.stringFromNumber(1000.5), "1.000,5");
    EXPECT_EQ(platform::PlatformNumberPatternFormatter({"0.0.0'", ".", ","}).stringFromNumber(1), std::nullopt);
}
