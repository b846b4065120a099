/*
 * Checks the calendar functions, which turn seconds or days since 1 January 1970 into dates,
 * weekdays and ISO weeks and back. The early tests pin chosen values at the borders: midnight,
 * negative times, year 0, months out of range and leap years. A long loop then turns day numbers
 * into dates and back, and another compares 201 years of days with the output of a Python script.
 * The last test feeds in times that no calendar can hold and asks only for results within range.
 * Times are UTC seconds as double, and day numbers are whole and may be negative.
 */
#include "shared/Support/Misc/VQCalendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/shared/Support/Misc/PythonReference.h"

namespace {

// A time a few microseconds before midnight counts as the next day: 86399.999995 is 5 microseconds
// short and gives 2 January, while 86399.99999 is 10 short and stays on 1 January. The
// single-field functions must snap at the same point as the combined one, or year, month and day
// could come from different days.
TEST(VQCalendar, DayOfTimeSnapsJustBeforeMidnight) {
    struct Case {
        double t;
        int32_t y, m, d;
    } cases[] = {
        {0, 1970, 1, 1},        {-1, 1969, 12, 31},        {86399.999995, 1970, 1, 2},
        {86399.99999, 1970, 1, 1}, {951782400, 2000, 2, 29}, {-62135596800, 1, 1, 1},
    };
    for (const auto& c : cases) {
        int32_t y = 0, m = 0, d = 0;
        ConvertTimeToYearMonthDay(&y, &m, &d, c.t);
        EXPECT_EQ(y, c.y) << c.t;
        EXPECT_EQ(m, c.m) << c.t;
        EXPECT_EQ(d, c.d) << c.t;
        EXPECT_EQ(YearFromDate(c.t), c.y);
        EXPECT_EQ(MonthFromDate(c.t), c.m);
        EXPECT_EQ(DayFromDate(c.t), c.d);
    }
}

TEST(VQCalendar, TimeOfDay) {
    int32_t y, mo, d, h, mi;
    double s;
    // Negative times round down to the earlier day, so -1 is second 86399 of 31 December 1969 and
    // not a negative time of day.
    ConvertTimeToYearMonthDayHourMinuteSecond(&y, &mo, &d, &h, &mi, &s, -1);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi}), (std::vector<int>{1969, 12, 31, 23, 59}));
    EXPECT_EQ(s, 59);
    // The snap carries through all fields: the date moves on and the seconds become exactly 0,
    // never 59.999999 beside the new date.
    ConvertTimeToYearMonthDayHourMinuteSecond(&y, &mo, &d, &h, &mi, &s, 86399.999999);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi}), (std::vector<int>{1970, 1, 2, 0, 0}));
    EXPECT_EQ(s, 0);
    // 1700000000 is 19675 whole days plus 80000 seconds, which is 22 h, 13 min and 20 s; the
    // fraction stays with the seconds.
    ConvertTimeToYearMonthDayHourMinuteSecond(&y, &mo, &d, &h, &mi, &s, 1700000000.25);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi}), (std::vector<int>{2023, 11, 14, 22, 13}));
    EXPECT_DOUBLE_EQ(s, 20.25);
    ConvertTimeToYearMonthDayHourMinuteSecond(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 5);  // all absent
}

TEST(VQCalendar, DaysSince1970) {
    EXPECT_EQ(ComputeDaysSinceJan1st1970(1970, 1, 1), 0);
    EXPECT_EQ(ComputeDaysSinceJan1st1970(1, 1, 1), -719162);
    // 1 March of year 0 lies 306 days before 1 January of year 1, hence -719162 - 306 = -719468.
    EXPECT_EQ(ComputeDaysSinceJan1st1970(0, 3, 1), -719468);
    // A month out of range wraps within the same year: 13 means January 2000, not January 2001,
    // and 0 means December 2000. A day too large runs on into the next month instead.
    EXPECT_EQ(ComputeDaysSinceJan1st1970(2000, 13, 1), ComputeDaysSinceJan1st1970(2000, 1, 1));
    EXPECT_EQ(ComputeDaysSinceJan1st1970(2000, 0, 1), ComputeDaysSinceJan1st1970(2000, 12, 1));
    EXPECT_EQ(ComputeDaysSinceJan1st1970(2000, 2, 30), ComputeDaysSinceJan1st1970(2000, 3, 1));
    EXPECT_EQ(ComputeSecondsSinceJan1st1970(2023, 11, 14, 22, 13, 20.5), 1700000000.5);
    int32_t y, m, d;
    ConvertDaySince1970ToYearMonthDay(-719468, &y, &m, &d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{0, 3, 1}));
    // This variant counts from 1 March of year 0, so its day 0 is day -719468 of the 1970 count.
    ConvertDayToYearMonthDay(0, &y, &m, &d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{0, 3, 1}));
}

TEST(VQCalendar, ConversionsRoundTripOverFourHundredYearsAndBefore) {
    // Days before 1 March of year 0 still give valid dates of the proleptic calendar.
    for (int64_t day = -800000; day <= 200000; ++day) {
        int32_t y = 0, m = 0, d = 0;
        ConvertDaySince1970ToYearMonthDay(day, &y, &m, &d);
        // ASSERT ends the test at the first bad day; EXPECT could report up to a million failures.
        ASSERT_TRUE(ValidYearMonthDay(y, m, d)) << day;
        ASSERT_EQ(ComputeDaysSinceJan1st1970(y, m, d), day) << y << "-" << m << "-" << d;
    }
}

TEST(VQCalendar, Validity) {
    EXPECT_TRUE(ValidYearMonthDay(2000, 2, 29));
    EXPECT_FALSE(ValidYearMonthDay(1900, 2, 29));
    EXPECT_FALSE(ValidYearMonthDay(2000, 4, 31));
    EXPECT_FALSE(ValidYearMonthDay(2000, 1, 32));
    EXPECT_FALSE(ValidYearMonthDay(2000, 0, 1));
    EXPECT_FALSE(ValidYearMonthDay(2000, 13, 1));
    EXPECT_FALSE(ValidYearMonthDay(2000, 1, 0));
    EXPECT_TRUE(ValidYearMonthDay(0, 2, 29));
    // Leap years follow the Gregorian rule below zero too: -4 divides by 4, while -100 divides by
    // 100 but not by 400.
    EXPECT_TRUE(ValidYearMonthDay(-4, 2, 29));
    EXPECT_FALSE(ValidYearMonthDay(-100, 2, 29));
    EXPECT_TRUE(ValidYearMonthDay(2001, 12, 31));
}

TEST(VQCalendar, WeekdaysAndWeeks) {
    EXPECT_EQ(WeekDayNumber(0), 4);     // Thursday
    EXPECT_EQ(GregorianWeekDay(0), 5);  // Thursday, Sunday being 1
    double saturday = ComputeSecondsSinceJan1st1970(1960, 1, 2, 12, 0, 0);
    EXPECT_EQ(GregorianWeekDay(saturday), 7);
    EXPECT_EQ(WeekDayNumber(saturday), 6);
    // An ISO week belongs to the year that holds its Thursday. 31 December 1901 is a Tuesday, and
    // its Thursday is 2 January 1902, so it is in week 1 of 1902. 1 January 1904 is a Friday, and
    // its Thursday is still in 1903.
    double t1 = ComputeSecondsSinceJan1st1970(1901, 12, 31, 0, 0, 0);
    EXPECT_EQ(WeekNumber(t1), 1);
    EXPECT_EQ(WeekYearNumber(t1), 1902);
    double t2 = ComputeSecondsSinceJan1st1970(1904, 1, 1, 0, 0, 0);
    EXPECT_EQ(WeekNumber(t2), 53);
    EXPECT_EQ(WeekYearNumber(t2), 1903);
}

// Every day from 1900 to 2100 against Python's datetime: the date, the
// weekdays and the ISO week date.
TEST(VQCalendar, AgreesWithPythonFrom1900To2100) {
    const char* script = R"(
from datetime import date, timedelta
d = date(1900, 1, 1)
epoch = date(1970, 1, 1)
out = []
while d <= date(2100, 12, 31):
    iso = d.isocalendar()
    out.append("%d %d %d %d %d %d %d" % ((d - epoch).days, d.year, d.month, d.day, d.isoweekday(), iso[0], iso[1]))
    d += timedelta(days=1)
print("\n".join(out))
)";
    auto output = ambrel_test::runPython(script);
    ASSERT_TRUE(output) << "/usr/bin/python3 is missing: run scripts/install-deps";
    std::istringstream lines(*output);
    int64_t days;
    int y, m, d, weekday, weekYear, week;
    int count = 0;
    // The order of extraction must match the seven columns that the script prints.
    while (lines >> days >> y >> m >> d >> weekday >> weekYear >> week) {
        ++count;
        // Noon, midnight and the last second of the day all belong to the day.
        for (double offset : {0.0, 43200.0, 86399.0}) {
            double t = 86400.0 * static_cast<double>(days) + offset;
            int32_t cy, cm, cd;
            ConvertTimeToYearMonthDay(&cy, &cm, &cd, t);
            ASSERT_EQ(cy, y) << days;
            ASSERT_EQ(cm, m) << days;
            ASSERT_EQ(cd, d) << days;
            ASSERT_EQ(WeekDayNumber(t), weekday) << days;
            // Turns the ISO weekday into the count that starts on Sunday: Monday 1 becomes 2,
            // Sunday 7 becomes 1.
            ASSERT_EQ(GregorianWeekDay(t), weekday % 7 + 1) << days;
            ASSERT_EQ(WeekNumber(t), week) << y << "-" << m << "-" << d;
            ASSERT_EQ(WeekYearNumber(t), weekYear) << y << "-" << m << "-" << d;
        }
        ASSERT_EQ(ComputeDaysSinceJan1st1970(y, m, d), days);
        ASSERT_TRUE(ValidYearMonthDay(y, m, d));
    }
    // Guards against output that stops early, which would end the loop without a failure: 201 *
    // 365 days plus 49 leap days, as 1900 and 2100 have none.
    EXPECT_EQ(count, 73414);
}

TEST(VQCalendar, NonFiniteTimesGiveValidDates) {
    // Converting NaN or a double beyond the integer range to an integer is undefined in C++, so
    // such times need handling before the conversion. Which date results is left open.
    for (double t : {std::nan(""), 1e300, -1e300, HUGE_VAL, -HUGE_VAL}) {
        int32_t y, m, d;
        ConvertTimeToYearMonthDay(&y, &m, &d, t);
        EXPECT_TRUE(ValidYearMonthDay(y, m, d)) << t;
        EXPECT_GE(WeekNumber(t), 1);
        EXPECT_LE(WeekNumber(t), 53);
    }
}

}  // namespace
