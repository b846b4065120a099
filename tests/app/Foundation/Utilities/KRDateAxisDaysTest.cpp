// Date axes over days, weeks and months: within one year and across one
// year boundary.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "tests/app/Foundation/Utilities/KRDateAxisTestSupport.h"

using namespace date_axis_test;

namespace {

constexpr double kDay = 86400;

// Calls the scale for days of one year directly, without the choice of scale. `fullStartYear`
// replaces the year of the full interval's start, so a test can let that interval begin in an
// earlier year than the visible range.
KRDateAxis::Ptr sameYear(double min, double max, double length, double space, VQBoundingRange raw,
                         int32_t fullStartYear = 2021, bool multipleLines = true) {
    KRCalendarComponents s = KRCalendarComponents::ofTime(min), e = KRCalendarComponents::ofTime(max);
    s.year = fullStartYear;
    return KRDateAxis::sameYearDifferentDaysMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
        min, max, length, space, raw, s, e, multipleLines, 1);
}

// Calls the scale for a range across one New Year directly; it takes the raw range but no start
// and end components.
KRDateAxis::Ptr twoYears(double min, double max, double length, double space, VQBoundingRange raw) {
    return KRDateAxis::twoYearsMinValueMaxValueIntervalLengthMinTickSpaceRawRangeAllowMultipleLinesLanguage(
        min, max, length, space, raw, true, 1);
}

// Exact comparison works because the instants looked up are whole seconds, which a double holds
// exactly.
bool contains(const std::vector<double>& v, double t) { return std::find(v.begin(), v.end(), t) != v.end(); }

TEST(KRDateAxisSameYear, DayScale) {
    // 17 days on 800 points give about 47 points a day, more than the 40 required, so each day has
    // a label, both ends included.
    double min = utc(2021, 3, 3), max = utc(2021, 3, 20);
    auto a = sameYear(min, max, 800, 40, rawRange(min, max));
    std::vector<std::string> days;
    for (int d = 3; d <= 20; ++d) days.push_back(std::to_string(d));
    EXPECT_EQ(texts(a->firstLineOfLabels()), days);
    EXPECT_EQ((*a->majorTickMarks()), steps(min, max, kDay));
    EXPECT_EQ(*a->secondLineOfLabels(), (KRDateAxis::Labels{{"Mar", (min + max) / 2}}));
    // Six-hour steps, leaving out those that fall on a midnight already marked by a major tick.
    EXPECT_EQ((*a->minorTickMarks()), steps(min + 21600, max, 21600, (*a->majorTickMarks())));
    EXPECT_FALSE(a->veryMajorTickMarks());
    // A raw range of 20 hours empties the second line.
    auto narrow = sameYear(min, max, 800, 40, rawRange(min, min + 72000));
    EXPECT_EQ(secondTexts(*narrow), std::vector<std::string>{});
}

TEST(KRDateAxisSameYear, DayScaleMonthLabelsStayInside) {
    // Ending on 1 June: June is left out; May moves inside the range.
    double min = utc(2021, 5, 20), max = utc(2021, 6, 1);
    auto a = sameYear(min, max, 600, 40, rawRange(min, max));
    // The minimum space turned into seconds: at 50 points a day, 40 points are 0.8 days or 69120
    // s.
    double room = 40 / (600 / (max - min));
    EXPECT_EQ(*a->secondLineOfLabels(), (KRDateAxis::Labels{{"May", min + room}}));
    // Starting at 31 January 20:00 counts as starting on 1 February.
    double late = utc(2021, 1, 31, 20), end = utc(2021, 3, 20);
    // A little over 47 days on 1920 points keep a day just above 40 points, so the day scale
    // applies and "Jan" is dropped from the second line.
    auto b = sameYear(late, end, 48 * 40, 40, rawRange(late, end));
    EXPECT_EQ(secondTexts(*b), (std::vector<std::string>{"Feb", "Mar"}));
    EXPECT_EQ(b->majorTickMarks()->front(), utc(2021, 2, 1));
}

TEST(KRDateAxisSameYear, WideDaysGoToTimesOfDay) {
    double min = utc(2021, 3, 5, 6), max = utc(2021, 3, 6, 22);  // 40 hours
    KRCalendarComponents s = KRCalendarComponents::ofTime(min), e = KRCalendarComponents::ofTime(max);
    // Picks the axis length so that 24 hours take `dayWidth` points. The result is null when times
    // of day don't fit, which is what sends the caller on to the day scale.
    auto timesOfDay = [&](double dayWidth) {
        return KRDateAxis::fillInDayAndTimeMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
            min, max, 40.0 / 24 * dayWidth, 40, rawRange(min, max), s, e, true, 1);
    };
    // A day of 130 points: 12 hours take 65, more than 1.5 × 40.
    auto wide = sameYear(min, max, 40.0 / 24 * 130, 40, rawRange(min, max));
    ASSERT_TRUE(timesOfDay(130));
    expectSameAxis(*wide, *timesOfDay(130));
    // A day of 100 points is wide enough to try, but 12 hours take only 50:
    // the day scale follows.
    auto days = sameYear(min, max, 40.0 / 24 * 100, 40, rawRange(min, max));
    EXPECT_FALSE(timesOfDay(100));
    // The range starts at 6:00 on the 5th, so the one midnight inside it is that of the 6th.
    EXPECT_EQ(texts(days->firstLineOfLabels()), std::vector<std::string>{"6"});
    EXPECT_EQ(*days->secondLineOfLabels(), (KRDateAxis::Labels{{"Mar", (min + max) / 2}}));
}

TEST(KRDateAxisSameYear, WeekScaleTicksSundays) {
    // Wednesday 5 May to Sunday 20 June 2021, ten points a day.
    double min = utc(2021, 5, 5), max = utc(2021, 6, 20);
    auto a = sameYear(min, max, 460, 40, rawRange(min, max));
    // A day has 10 points, too few for a label, while a week has 70. The last Sunday is the end of
    // the range itself and still counts.
    EXPECT_EQ(texts(a->firstLineOfLabels()), (std::vector<std::string>{"9", "16", "23", "30", "6", "13", "20"}));
    for (double t : (*a->majorTickMarks())) EXPECT_EQ(GregorianWeekDay(t), 1);
    // Each month is centred on its visible part, not on the whole month.
    EXPECT_EQ(*a->secondLineOfLabels(),
              (KRDateAxis::Labels{{"May", (min + utc(2021, 6, 1)) / 2}, {"Jun", (utc(2021, 6, 1) + max) / 2}}));
    EXPECT_EQ((*a->minorTickMarks()), steps(min, max, kDay, (*a->majorTickMarks())));
    // Close month labels merge.
    double m28 = utc(2021, 3, 28), a3 = utc(2021, 4, 3);
    // March shows 4 days and April 2, at 10 points a day. Their centres would be 30 points apart,
    // less than the 40 required, so one label in the middle names both.
    auto merged = sameYear(m28, a3, 60, 40, rawRange(m28, a3));
    EXPECT_EQ(*merged->secondLineOfLabels(), (KRDateAxis::Labels{{"Mar, Apr", (m28 + a3) / 2}}));
    // The month-end shift does not move the Sundays.
    double lastDay = utc(2021, 1, 31, 11), end = utc(2021, 3, 10);
    auto shifted = sameYear(lastDay, end, 380, 40, rawRange(lastDay, end));
    // Without this check an empty list would pass the loop below, and `front()` would be
    // undefined.
    ASSERT_FALSE(shifted->majorTickMarks()->empty());
    for (double t : (*shifted->majorTickMarks())) EXPECT_EQ(GregorianWeekDay(t), 1);
    // 31 January is itself a Sunday, but its midnight lies before the start at 11:00, so the first
    // tick comes a week later.
    EXPECT_EQ(shifted->majorTickMarks()->front(), utc(2021, 2, 7));
}

TEST(KRDateAxisSameYear, MonthScaleKeepsTheYearLabel) {
    double min = utc(2021, 1, 10), max = utc(2021, 6, 20);
    // At 2 points a day a month takes about 60 points and a week 14. The full interval is made to
    // start in 2020 and ends in 2021, which is why the second line names the year.
    auto a = sameYear(min, max, 161 * 2, 40, rawRange(utc(2020, 12, 20), max), 2020);
    EXPECT_TRUE(a->majorTickMarks()->empty());
    EXPECT_TRUE(a->minorTickMarks()->empty());
    EXPECT_EQ(*a->veryMajorTickMarks(),
              (std::vector<double>{utc(2021, 2, 1), utc(2021, 3, 1), utc(2021, 4, 1), utc(2021, 5, 1), utc(2021, 6, 1)}));
    EXPECT_EQ(texts(a->firstLineOfLabels()), (std::vector<std::string>{"Jan", "Feb", "Mar", "Apr", "May", "Jun"}));
    // January's label stands at mid-month, although the range starts after 1 January and has no
    // tick for it.
    EXPECT_EQ(times(a->firstLineOfLabels()).front(), utc(2021, 1, 15));
    EXPECT_EQ(*a->secondLineOfLabels(), (KRDateAxis::Labels{{"2021", (min + max) / 2}}));
}

TEST(KRDateAxisSameYear, CoarserMonthScales) {
    double min = utc(2021, 1, 10), max = utc(2021, 12, 20);
    double span = max - min;
    // The half point above the minimum lets the wanted step just fit while the next finer one
    // doesn't: for 2, a month takes 20.25 points and two months take 40.5.
    auto withWidth = [&](double monthsWide) {  // `monthsWide` × 30 days just above 40 points
        return sameYear(min, max, 40.5 / (monthsWide * 30 * kDay) * span, 40, rawRange(min, max));
    };
    auto two = withWidth(2);
    EXPECT_EQ(texts(two->firstLineOfLabels()), (std::vector<std::string>{"Mar", "May", "Jul", "Sep", "Nov"}));
    // Each month start keeps its major tick, even where the label is skipped.
    EXPECT_EQ(two->majorTickMarks()->size(), 11u);  // February to December
    auto quarters = withWidth(3);
    EXPECT_EQ(texts(quarters->firstLineOfLabels()), (std::vector<std::string>{"Apr", "Jul", "Oct"}));
    // Of the 11 month starts, 3 begin a quarter and have major ticks, which leaves 8.
    EXPECT_EQ(quarters->minorTickMarks()->size(), 8u);
    auto halves = sameYear(min, max, 40.5 / (182 * kDay) * span, 40, rawRange(min, max));
    EXPECT_EQ(texts(halves->firstLineOfLabels()), (std::vector<std::string>{"Jul"}));
    // The whole axis is shorter than one label's space, so the months keep minor ticks and a
    // single label gives the range.
    auto starts = sameYear(min, max, 30, 40, rawRange(min, max));
    EXPECT_TRUE(starts->majorTickMarks()->empty());
    EXPECT_EQ(starts->minorTickMarks()->size(), 11u);
    EXPECT_EQ(*starts->secondLineOfLabels(), (KRDateAxis::Labels{{"Jan - Dec", (min + max) / 2}}));
    // A quarter scale with one quarter start merges into one label.
    double a = utc(2021, 2, 10), b = utc(2021, 5, 20);
    // 1 April is the one quarter start inside. The month starts then become the major ticks, and
    // the range is named on the second line instead of a lone "Apr".
    auto one = sameYear(a, b, 40.5 / (90 * kDay) * (b - a), 40, rawRange(a, b));
    EXPECT_TRUE(one->firstLineOfLabels().empty());
    EXPECT_EQ((*one->majorTickMarks()), (std::vector<double>{utc(2021, 3, 1), utc(2021, 4, 1), utc(2021, 5, 1)}));
    EXPECT_EQ(*one->secondLineOfLabels(), (KRDateAxis::Labels{{"Feb - May", (a + b) / 2}}));
}

TEST(KRDateAxisTwoYears, AroundTheNewYear) {
    double min = utc(2020, 12, 31, 22), max = utc(2021, 1, 1, 2);
    // The raw range is widened to 52 hours because the second line depends on it; the 20-hour one
    // below empties that line.
    auto a = twoYears(min, max, 800, 40, rawRange(min - 86400, max + 86400));
    EXPECT_EQ(*a->secondLineOfLabels(), (KRDateAxis::Labels{{"Dec 31 2020 - Jan 1 2021", utc(2021, 1, 1)}}));
    EXPECT_EQ(texts(a->firstLineOfLabels()), (std::vector<std::string>{"22:00", "22:30", "23:00", "23:30", "0:00",
                                                                      "0:30", "1:00", "1:30", "2:00"}));
    EXPECT_EQ((*a->minorTickMarks()), steps(min + 900, max, 900, (*a->majorTickMarks())));
    auto narrow = twoYears(min, max, 800, 40, rawRange(min, min + 72000));
    EXPECT_EQ(secondTexts(*narrow), std::vector<std::string>{});
    // Seconds around midnight.
    double s0 = utc(2020, 12, 31, 23, 59, 50), s1 = utc(2021, 1, 1, 0, 0, 10);
    // 20 seconds on 400 points: the five-second labels stand 100 points apart and run through
    // midnight without a break.
    auto seconds = twoYears(s0, s1, 400, 40, rawRange(s0, s1));
    EXPECT_EQ(texts(seconds->firstLineOfLabels()),
              (std::vector<std::string>{"23:59:50", "23:59:55", "0:00:00", "0:00:05", "0:00:10"}));
}

TEST(KRDateAxisTwoYears, WalksBeginOnTheirDay) {
    double min = utc(2020, 12, 25), max = utc(2021, 1, 2);
    auto a = twoYears(min, max, 2000, 20, rawRange(min, max));
    EXPECT_EQ((*a->majorTickMarks()), steps(utc(2020, 12, 28), max, 10800));
    EXPECT_EQ(texts(a->firstLineOfLabels())[1], "3:00");
    EXPECT_TRUE(contains((*a->minorTickMarks()), min + 3600));
    // Day labels stand at noon, the middle of their day, from 25 December to 1 January. 2 January
    // is just the end instant and has none.
    EXPECT_EQ(times(*a->secondLineOfLabels()), steps(min + 43200, max, kDay));
    EXPECT_EQ(a->secondLineOfLabels()->front().value, "Dec 25 2020");
    EXPECT_EQ(a->secondLineOfLabels()->back().value, "Jan 1 2021");
}

TEST(KRDateAxisTwoYears, WeekScaleLeavesMonthStartsToVeryMajorTicks) {
    double min = utc(2020, 10, 5), max = utc(2021, 1, 20);
    // 107 days at 10 points each, so Sundays are labelled candidates for ticks, not days.
    auto a = twoYears(min, max, 1070, 40, rawRange(min, max));
    // Both a Sunday and a month start: it gets the very-major tick alone, so no instant is marked
    // twice.
    EXPECT_FALSE(contains((*a->majorTickMarks()), utc(2020, 11, 1)));  // a Sunday
    EXPECT_TRUE(contains((*a->majorTickMarks()), utc(2020, 11, 8)));
    EXPECT_EQ(*a->veryMajorTickMarks(),
              (std::vector<double>{utc(2020, 11, 1), utc(2020, 12, 1), utc(2021, 1, 1)}));
    EXPECT_EQ(secondTexts(*a),
              (std::vector<std::string>{"2020 - 2021", "Oct - 2020", "Nov - 2020", "Dec - 2020", "Jan - 2021"}));
    for (double t : (*a->majorTickMarks())) EXPECT_EQ(GregorianWeekDay(t), 1);
}

TEST(KRDateAxisTwoYears, MonthScaleEndingOnNewYear) {
    double min = utc(2020, 3, 1), max = utc(2021, 1, 1);
    auto a = twoYears(min, max, 306 * 3, 40, rawRange(min, max));
    // March to December are 10 month starts, and the end on 1 January is the eleventh.
    EXPECT_EQ(a->majorTickMarks()->size(), 11u);
    EXPECT_EQ(texts(a->firstLineOfLabels()).back(), "Jan");
    // The new year is touched by the end instant alone, so the second line names 2020 without
    // 2021.
    EXPECT_EQ(*a->secondLineOfLabels(), (KRDateAxis::Labels{{"2020", (min + max) / 2}}));
}

TEST(KRDateAxisTwoYears, NarrowAxisMarksTheBoundaryOnly) {
    double min = utc(2020, 3, 10), max = utc(2021, 10, 10);
    auto a = twoYears(min, max, 40, 40, rawRange(min, max));
    EXPECT_EQ((*a->majorTickMarks()), std::vector<double>{utc(2021, 1, 1)});
    // 1 January 2021 is missing from the count because it is the major tick.
    EXPECT_EQ(a->minorTickMarks()->size(), 9u + 9u);  // April to December, February to October
    EXPECT_EQ(*a->secondLineOfLabels(), (KRDateAxis::Labels{{"Mar 2020 - Oct 2021", (min + max) / 2}}));
    // Through the year-end shift: 31 December 2019 to 30 June 2021.
    double late = utc(2019, 12, 31, 12), end = utc(2021, 6, 30);
    // Goes through the choice of scale: the noon start counts as 2020, which makes this a two-year
    // range. The marked boundary is therefore 2021, while the label still names the real start,
    // December 2019.
    auto shifted = axisFor(late, end, 54.7, 40);
    EXPECT_EQ((*shifted->majorTickMarks()), std::vector<double>{utc(2021, 1, 1)});
    EXPECT_EQ(secondTexts(*shifted), std::vector<std::string>{"Dec 2019 - Jun 2021"});
}

TEST(KRDateAxisTwoYears, HalfYearsAtHalfTheSpace) {
    double min = utc(2020, 2, 10), max = utc(2021, 11, 10);
    double span = max - min;
    // Half a year takes 21 points, just over half of the 40 required, and its starts are still
    // labelled.
    auto a = twoYears(min, max, 21.0 / (182 * kDay) * span, 40, rawRange(min, max));
    EXPECT_EQ(texts(a->firstLineOfLabels()), (std::vector<std::string>{"Jul", "Jan", "Jul"}));
    EXPECT_EQ(secondTexts(*a), std::vector<std::string>{"2020 - 2021"});
}

}  // namespace
