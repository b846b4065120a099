/*
 * Checks the texts made from seconds, dates and byte counts, and how time values are snapped to
 * round ones. Tables hold the exact texts, above all at the boundaries where rounding carries into
 * the next unit. Two tests instead walk through rising values, turn each text back into a number
 * and demand that it never falls, which finds slips between the table's entries. Sizes and counts
 * depend on the user's locale, a setting of the whole process, so their fixture sets it and puts
 * the old one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Formatters/PlatformNumberFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_number_formatter_dates_test_file {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    double value;
    const char* text;
};

TEST(VQNumberFormatterDates, MinuteSeconds) {
    // Minutes run on past the hour: 7261 s is 121 * 60 + 1, so "121:01". The fraction has six
    // digits or is left out, and it is rounded before the split, so 59.9999996 becomes "1:00" and
    // not "0:60".
    const Case cases[] = {
        {0, "0:00"},          {5, "0:05"},         {61.5, "1:01.500000"},      {-61.5, "-1:01.500000"},
        {3599.000001, "59:59.000001"}, {7261, "121:01"}, {12.3456789, "0:12.345679"}, {1e-7, "0:00"},
        {-0.0, "0:00"},       {59.9999996, "1:00"}, {kNaN, "Not a date"},     {kInf, "\u221E"},
        {-kInf, "\u2212\u221E"},
    };
    for (const auto& c : cases) EXPECT_EQ(VQNumberFormatter::convertToMinuteSeconds(c.value), c.text) << c.value;
}

TEST(VQNumberFormatterDates, HourMinuteSeconds) {
    // From a whole day on, in either direction, the text turns into a date counted from 1970:
    // -90000 is one day and one hour before it, hence 23:00 on 30 December 1969. A value 0.0001
    // short of the day still shows .999, one 0.0000001 short already shows the date.
    const Case cases[] = {
        {0, "0:00:00"},
        {61.5, "0:01:01.500"},
        {-3661.25, "-1:01:01.250"},
        {45296.789, "12:34:56.789"},
        {0.999995, "0:00:01"},
        {86400, "1970:1:2"},
        {-90000, "1969:12:30:23:00"},
        {-86400, "1969:12:31"},
        {86399.9999, "23:59:59.999"},
        {kNaN, "Not a date"},
        {kInf, "\u221E"},
        {-kInf, "\u2212\u221E"},
        // Just below a whole day the text is that day, never a wrap back to midnight.
        {86399.9999999, "1970:1:2"},
        {-86399.9999999, "1969:12:31"},
    };
    for (const auto& c : cases) EXPECT_EQ(VQNumberFormatter::convertToHourMinuteSeconds(c.value), c.text) << c.value;
}

TEST(VQNumberFormatterDates, HourMinuteSecondsNeverGoesDownNearADay) {
    // Walk up to and across one day: the text's value never decreases.
    auto shownSeconds = [](const std::string& text) {
        // Times after midnight may follow the date, so only the start is compared. Without this
        // branch the year would be read as hours.
        if (text.rfind("1970:1:2", 0) == 0) return 86400.0;  // the date of the next day
        double h = std::stod(text.substr(0, text.find(':')));
        double m = std::stod(text.substr(text.find(':') + 1, 2));
        double s = std::stod(text.substr(text.rfind(':') + 1));
        return 3600 * h + 60 * m + s;
    };
    double previous = 0;
    // Steps of a ten-millionth of a second make about 200,000 values, fine enough to hit the
    // narrow range where the text switches to the date.
    for (double v = 86399.99; v < 86400.01; v += 1e-7) {
        double shown = shownSeconds(VQNumberFormatter::convertToHourMinuteSeconds(v));
        // An assertion that ends the test, so a fault does not repeat itself for thousands of
        // values.
        ASSERT_GE(shown, previous) << v;
        previous = shown;
    }
}

TEST(VQNumberFormatterDates, FromDate) {
    // The time is left out at midnight and the seconds when they are zero: 129600 s is a day and a
    // half, "1970:1:2:12:00". Years below 100 are padded to three digits, and year 0 is written as
    // 1BC. Negative infinity has a plain hyphen here, unlike in the two duration texts.
    const Case cases[] = {
        {0, "1970:1:1"},
        {129600, "1970:1:2:12:00"},
        {-1, "1969:12:31:23:59:59"},
        {45, "1970:1:1:0:00:45"},
        {951782400, "2000:2:29"},
        {1700000000.5, "2023:11:14:22:13:20.500"},
        {1700000000.99995, "2023:11:14:22:13:21"},
        {-62135596800, "001:1:1"},
        {253402300799, "9999:12:31:23:59:59"},
        {-62040988800, "004:1:1"},    // year 4
        {-61883136000, "009:1:1"},    // year 9 (one digit, padded)
        {-60589296000, "050:1:1"},    // year 50
        {-62167219200, "1BC:1:1"},    // year 0
        {-62198755200, "2BC:1:1"},    // year −1
        {0.00002, "1970:1:1:0:00:00"},  // a fraction of a millisecond: seconds, no fraction
        {kNaN, "Not a date"},
        {kInf, "\u221E"},
        {-kInf, "-\u221E"},
    };
    for (const auto& c : cases) EXPECT_EQ(VQNumberFormatter::convertFromDate(c.value), c.text) << c.value;
}

TEST(VQNumberFormatterDates, Snapping) {
    using F = VQNumberFormatter;
    // The arguments are value, scale and shift. At this coarse scale 86390 lies between 86340, the
    // whole minute 23:59, and 86400, the whole day, which is also the nearer one.
    EXPECT_EQ(F::snapToNiceDateValueScaleShift(86390, 0.001, 0), 86400);
    EXPECT_EQ(F::snapUpToNiceDateValueScaleShift(86390, 0.001, 0), 86400);
    EXPECT_EQ(F::snapDownToNiceDateValueScaleShift(86390, 0.001, 0), 86340);
    // Not simply the nearest candidate: 62 is only 0.7 away, but the full minute at 60 wins. The
    // up and down calls give the neighbours on either side.
    EXPECT_EQ(F::snapToNiceDateValueScaleShift(61.3, 0.1, 0), 60);
    EXPECT_EQ(F::snapDownToNiceDateValueScaleShift(61.3, 0.1, 0), 60);
    EXPECT_EQ(F::snapUpToNiceDateValueScaleShift(61.3, 0.1, 0), 62);
    // A larger scale allows finer steps. At 100 the candidates are milliseconds, 61.299 and
    // 61.300; at 100000 the value is kept as it is.
    EXPECT_DOUBLE_EQ(F::snapToNiceDateValueScaleShift(61.2996, 100, 0), 61.3);
    EXPECT_DOUBLE_EQ(F::snapUpToNiceDateValueScaleShift(61.2996, 100, 0), 61.3);
    EXPECT_DOUBLE_EQ(F::snapDownToNiceDateValueScaleShift(61.2996, 100, 0), 61.299);
    EXPECT_EQ(F::snapToNiceDateValueScaleShift(61.2996, 100000, 0), 61.2996);
    // A negative scale leaves the value unchanged.
    EXPECT_EQ(F::snapToNiceDateValueScaleShift(61.3, -0.1, 0), 61.3);
    // The shift moves the window, not the candidates.
    EXPECT_EQ(F::snapToNiceDateValueScaleShift(3590, 0.01, 1000), 3600);
}

class SizeStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept for TearDown, because a test may change the locale once more while it runs.
        saved_ = platform::userLocale();
        platform::setUserLocale("en_US");
    }
    void TearDown() override { platform::setUserLocale(saved_); }
    std::string saved_;
};

TEST_F(SizeStringTest, ExamplesAndBoundaries) {
    // Units go by 1000, and the unit is chosen so that rounding never shows 1000 of the smaller
    // one: 999499 is "999 K", but 999500 is "1.0 MB". TB is the largest unit, so bigger counts get
    // grouped digits, up to 9,223,372 TB for the largest 64-bit number.
    struct SizeCase {
        int64_t n;
        const char* text;
    } cases[] = {
        {0, "Empty"},
        {1, "1 byte"},
        {-5, "-5 B"},
        {999, "999 B"},
        {1000, "1 K"},
        {1499, "1 K"},
        {1500, "2 K"},
        {999499, "999 K"},
        {999500, "1.0 MB"},
        {1050000, "1.1 MB"},
        {9949999, "9.9 MB"},
        {9950000, "10 MB"},
        {999499999, "999 MB"},
        {999500000, "1.00 GB"},
        {1234567890, "1.23 GB"},
        {9994999999, "9.99 GB"},
        {9995000000, "10.0 GB"},
        {99949999999, "99.9 GB"},
        // Rounded like every other range: 99.95 GB reads 100 GB, not 99 GB.
        {99950000000, "100 GB"},
        {123456789012, "123 GB"},
        {999499999999, "999 GB"},
        {999500000000, "1.00 TB"},
        {999999999999, "1.00 TB"},
        {1000000000000, "1.00 TB"},
        {1234567890123, "1.23 TB"},
        {9995000000000, "10.00 TB"},
        {10000000000000, "10.0 TB"},
        {99949999999999, "99.9 TB"},
        {99950000000000, "100 TB"},
        {12345678901234567, "12,346 TB"},
        {INT64_MAX, "9,223,372 TB"},
    };
    for (const auto& c : cases) EXPECT_EQ(VQNumberFormatter::sizeString(c.n), c.text) << c.n;
}

TEST_F(SizeStringTest, NeverGoesDownAsTheCountGoesUp) {
    auto bytesShown = [](const std::string& text) {
        if (text == "Empty") return 0.0;
        std::string number;
        for (char c : text)
            if ((c >= '0' && c <= '9') || c == '.') number += c;
        // Plain bytes come last as the fallback, because the letter B also occurs in the larger
        // units.
        double scale = text.find("TB") != std::string::npos   ? 1e12
                       : text.find("GB") != std::string::npos ? 1e9
                       : text.find("MB") != std::string::npos ? 1e6
                       : text.find(" K") != std::string::npos ? 1e3
                                                              : 1;
        return std::stod(number) * scale;
    };
    double previous = 0;
    // Goes up by one below 997 and by about a thousandth after that, so it reaches 200 TB in
    // reasonable time and still takes many steps within each unit.
    for (int64_t n = 1; n < 200000000000000; n = n + 1 + n / 997) {
        double shown = bytesShown(VQNumberFormatter::sizeString(n));
        ASSERT_GE(shown, previous) << n << " " << VQNumberFormatter::sizeString(n);
        previous = shown;
    }
}

TEST_F(SizeStringTest, LocalizedCount) {
    EXPECT_EQ(VQNumberFormatter::convertToLocalizedCount(1234), "1,234");
    EXPECT_EQ(VQNumberFormatter::convertToLocalizedCount(-1234567), "-1,234,567");
    platform::setUserLocale("de_DE");
    EXPECT_EQ(VQNumberFormatter::convertToLocalizedCount(1234567), "1.234.567");
    // The decimal separator follows the locale too: the same count reads "1.1 MB" under en_US.
    EXPECT_EQ(VQNumberFormatter::sizeString(1050000), "1,1 MB");
}

}  // namespace

}  // namespace vq_number_formatter_dates_test_file
