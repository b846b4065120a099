// Date axes over many years, and axes labelled by caller-supplied formatters.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "app/Foundation/Utilities/KRDateAxisBuilding.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "tests/app/Foundation/Utilities/KRDateAxisTestSupport.h"

using namespace date_axis_test;

namespace {

// Gives the instants of 1 January, midnight UTC, in the order of the years passed, for comparison
// with tick lists.
std::vector<double> yearStarts(std::initializer_list<int> years) {
    std::vector<double> out;
    for (int y : years) out.push_back(utc(y, 1, 1));
    return out;
}

TEST(KRDateAxisYears, YearsAndMainMonthsOverNineYears) {
    double min = utc(2015, 1, 1), max = utc(2023, 12, 31);
    auto a = axisFor(min, max, 1200, 40);
    std::vector<std::string> years;
    std::vector<double> julys;
    for (int y = 2015; y <= 2023; ++y) {
        years.push_back(std::to_string(y));
        julys.push_back(utc(y, 7, 1));
    }
    EXPECT_EQ(secondTexts(*a), years);
    // Year labels stand at 1 July, about the middle of the year, and so share their instant with
    // the July tick.
    EXPECT_EQ(times(*a->secondLineOfLabels()), julys);
    EXPECT_EQ(a->majorTickMarks()->size(), 18u);  // January and July starts
    EXPECT_EQ(texts(a->firstLineOfLabels())[0], "Jan");
    EXPECT_EQ(texts(a->firstLineOfLabels())[1], "Jul");
    // Each of the nine years has ten months besides January and July. The range ends on 31
    // December 2023, so the last year counts in full.
    EXPECT_EQ(a->minorTickMarks()->size(), 9u * 10u);
    // Here the list is absent, while the fifty-year axis below has one that is present but empty.
    // Callers must keep the two apart.
    EXPECT_FALSE(a->veryMajorTickMarks());
}

// The full years 2016 and 2017 keep their label at 1 July, while the cut-off years move theirs
// into the visible part. A start in April, May, July or September puts the first label in July,
// August, September or November. An end in March, June, August or October puts the last in
// February, May, June or July. A start in November or an end in February leaves no label.
TEST(KRDateAxisYears, YearLabelsOfTheFirstAndLastYears) {
    struct Case {
        int m1, m2;
        std::vector<double> want;  // the label instants of the first and last year
    } cases[] = {
        {11, 2, {utc(2016, 7, 1), utc(2017, 7, 1)}},                                   // none for either end
        {4, 3, {utc(2015, 7, 1), utc(2016, 7, 1), utc(2017, 7, 1), utc(2018, 2, 1)}},
        {5, 6, {utc(2015, 8, 1), utc(2016, 7, 1), utc(2017, 7, 1), utc(2018, 5, 1)}},
        {7, 10, {utc(2015, 9, 1), utc(2016, 7, 1), utc(2017, 7, 1), utc(2018, 7, 1)}},
        {9, 8, {utc(2015, 11, 1), utc(2016, 7, 1), utc(2017, 7, 1), utc(2018, 6, 1)}},
    };
    for (const auto& c : cases) {
        double min = utc(2015, c.m1, 10), max = utc(2018, c.m2, 10);
        // Calls the years-and-months operation directly, so the result does not depend on which
        // operation the general entry point would choose for this length.
        auto a = KRDateAxis::yearsAndMainMonthsMaxValueIntervalLengthMinTickSpaceLanguage(min, max, 1000, 40, 1);
        EXPECT_EQ(times(*a->secondLineOfLabels()), c.want) << c.m1 << " " << c.m2;
    }
}

TEST(KRDateAxisYears, FiftyYearSteps) {
    double min = utc(1900, 1, 1), max = utc(2100, 1, 1);
    auto a = axisFor(min, max, 600, 40);
    // Two hundred years on 600 points are 3 points a year, so the labelled step of fifty years
    // takes 150 points and the minor step of ten years takes 30.
    EXPECT_EQ(texts(a->firstLineOfLabels()), (std::vector<std::string>{"1900", "1950", "2000", "2050", "2100"}));
    EXPECT_EQ((*a->majorTickMarks()), yearStarts({1900, 1950, 2000, 2050, 2100}));
    EXPECT_EQ((*a->minorTickMarks()), yearStarts({1910, 1920, 1930, 1940, 1960, 1970, 1980, 1990, 2010, 2020, 2030,
                                               2040, 2060, 2070, 2080, 2090}));
    ASSERT_TRUE(a->veryMajorTickMarks());
    EXPECT_TRUE(a->veryMajorTickMarks()->empty());
    // The first line already names the years, so the second is present without labels.
    EXPECT_EQ(secondTexts(*a), std::vector<std::string>{});
}

TEST(KRDateAxisYears, YearStepsFromEveryYearToCenturies) {
    double min = utc(2003, 5, 1), max = utc(2013, 5, 1);  // ten years
    auto every = KRDateAxis::yearsOnlyMinValueMaxValueIntervalLengthMinTickSpaceLanguage(min, max, 600, 40, 1);
    // Min is 1 May 2003, so the start of 2003 lies before the range and the first tick is 2004.
    // The start of 2013 is still inside.
    EXPECT_EQ((*every->majorTickMarks()), yearStarts({2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013}));
    EXPECT_EQ(*every->veryMajorTickMarks(), (*every->majorTickMarks()));
    // A year of 60 points: quarters as minor ticks (30 days take 4.9 points, 90 days 14.8).
    EXPECT_EQ(every->minorTickMarks()->size(), 3u * 10u);
    // Half the length leaves 30 points a year, under the 40 required, so the labels go to every
    // second year with 60 points. The years between become minor ticks.
    auto two = KRDateAxis::yearsOnlyMinValueMaxValueIntervalLengthMinTickSpaceLanguage(min, max, 300, 40, 1);
    EXPECT_EQ(texts(two->firstLineOfLabels()), (std::vector<std::string>{"2004", "2006", "2008", "2010", "2012"}));
    EXPECT_EQ((*two->minorTickMarks()), yearStarts({2005, 2007, 2009, 2011, 2013}));
    // At 10 points a year, two years take 20 and five take 50, so five is the first of these steps
    // to fit. Ten year starts less the two labelled ones leave eight minor ticks.
    auto five = KRDateAxis::yearsOnlyMinValueMaxValueIntervalLengthMinTickSpaceLanguage(min, max, 100, 40, 1);
    EXPECT_EQ(texts(five->firstLineOfLabels()), (std::vector<std::string>{"2005", "2010"}));
    EXPECT_EQ(five->minorTickMarks()->size(), 8u);
}

TEST(KRDateAxisYears, DenseCenturiesFallBackToFractionalYears) {
    double min = utc(0, 1, 1), max = utc(4000, 1, 1);
    auto a = axisFor(min, max, 600, 40);
    ASSERT_FALSE(a->isEmpty());
    // Ticks and labels run in parallel, which lets the loop use one index for both.
    ASSERT_EQ(a->majorTickMarks()->size(), a->firstLineOfLabels().size());
    for (size_t k = 0; k < a->majorTickMarks()->size(); ++k) {
        double t = (*a->majorTickMarks())[k];
        // Undoes the placing of the ticks, which counts years of 365.242 days from 1970. The
        // result must be a whole year number divisible by 500.
        double v = t / (365.242 * 86400) + 1970;
        EXPECT_NEAR(v, std::round(v), 1e-6);
        EXPECT_EQ(std::fmod(std::round(v), 500), 0);
        EXPECT_EQ(a->firstLineOfLabels()[k].value, std::to_string(static_cast<int64_t>(std::round(v))));
        // Counted this way, 2000 falls 30 * 365.242 = 10957.26 days after 1970, while 1 January
        // 2000 is day 10957. The tick is about a quarter of a day off the calendar year start.
        EXPECT_NE(t, utc(static_cast<int64_t>(std::round(v)), 1, 1));  // not calendar year starts
    }
    EXPECT_EQ(texts(a->firstLineOfLabels()), (std::vector<std::string>{"0", "500", "1000", "1500", "2000", "2500",
                                                                      "3000", "3500", "4000"}));
}

platform::PlatformDateFormatter formatter(const char* pattern) { return KRMakeDateFormatter(pattern, 1); }

// Builds the axis from a type name and a label pattern. The year formatter stays "yyyy" and the
// raw range equals the visible one. The result may be null, so callers check it before reading
// labels.
VQAxis::Ptr calendar(const char* type, const char* pattern, double min, double max, double length,
                                      double space) {
    KRCalendarAxisSettings settings;
    settings.type = type;
    settings.formatter = formatter(pattern);
    settings.yearFormatter = formatter("yyyy");
    return KRDateAxis::computeCalendarTickMarksInfoWithMinValueMaxValueIntervalLengthMinTickSpaceFullIntervalAllowMultipleLinesLanguage(
        settings, min, max, length, space, rawRange(min, max), true, 1);
}

TEST(KRDateAxisCalendar, TypesChooseTheOperation) {
    double min = utc(2000, 1, 1), max = utc(2010, 1, 1);
    auto years = calendar("Year", "yyyy", min, max, 600, 40);
    ASSERT_TRUE(years);
    // Both ends are year starts and both are labelled, so ten years give eleven labels but just
    // ten sets of quarter ticks.
    EXPECT_EQ(*years->labelValues(), (std::vector<std::string>{"2000", "2001", "2002", "2003", "2004", "2005", "2006",
                                                          "2007", "2008", "2009", "2010"}));
    EXPECT_EQ(years->minorTickMarks()->size(), 3u * 10u);  // April, July and October
    auto months = calendar("Month", "MMM yy", utc(2021, 1, 1), utc(2021, 6, 1), 600, 40);
    ASSERT_TRUE(months);
    EXPECT_EQ(*months->labelValues(), (std::vector<std::string>{"Jan 21", "Feb 21", "Mar 21", "Apr 21", "May 21", "Jun 21"}));
    EXPECT_TRUE(months->minorTickMarks()->empty());
    // A month takes about 50 points, under the 60 asked for here, so labels go to the quarter
    // starts. The other eight months become minor ticks.
    auto both = calendar("Year & Month", "MMM", utc(2021, 1, 1), utc(2021, 12, 31), 600, 60);
    ASSERT_TRUE(both);
    EXPECT_EQ(*both->labelValues(), (std::vector<std::string>{"Jan", "Apr", "Jul", "Oct"}));
    EXPECT_EQ(both->minorTickMarks()->size(), 8u);
    // An unknown type gives null, and names match by case: "year" is not "Year".
    EXPECT_FALSE(calendar("Week", "MMM", min, max, 600, 40));
    EXPECT_FALSE(calendar("year", "MMM", min, max, 600, 40));
}

TEST(KRDateAxisCalendar, ScalesThatDoNotFit) {
    double min = utc(1000, 1, 1), max = utc(3000, 1, 1);
    // Messages collect in a shared centre, so it is cleared before each call whose reports are
    // checked.
    VQMessageCenter::resetForTesting();
    EXPECT_FALSE(calendar("Year", "yyyy", min, max, 100, 40));
    // Two thousand years on 100 points leave 0.05 points a year. "Year" gives null and reports a
    // message; "Month" with the same range gives null without one.
    EXPECT_EQ(date_test::messages(), std::vector<std::string>{"Not done"});
    VQMessageCenter::resetForTesting();
    EXPECT_FALSE(calendar("Month", "MMM", min, max, 100, 40));
    EXPECT_TRUE(date_test::messages().empty());
    auto yearMonth = calendar("Year & Month", "yyyy", min, max, 100, 40);
    ASSERT_TRUE(yearMonth);  // 1000-year steps: 50 points
    EXPECT_EQ(*yearMonth->labelValues(), (std::vector<std::string>{"1000", "2000", "3000"}));
    // Nine thousand years on 100 points leave 11 points for a step of 1000 years. "Year & Month"
    // then returns an axis that exists but is empty, where the other two types return null.
    auto none = calendar("Year & Month", "yyyy", utc(0, 1, 1), utc(9000, 1, 1), 100, 40);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    // At 1.7 points a year, ten years take 17 points and twenty take 34, the first of the two to
    // reach 30. The decades between become minor ticks.
    auto twenty = calendar("Year & Month", "yyyy", utc(1900, 1, 1), utc(2000, 1, 1), 170, 30);
    ASSERT_TRUE(twenty);
    EXPECT_EQ(*twenty->labelValues(), (std::vector<std::string>{"1900", "1920", "1940", "1960", "1980", "2000"}));
    EXPECT_EQ((*twenty->minorTickMarks()), yearStarts({1910, 1930, 1950, 1970, 1990}));
}

TEST(KRDateAxisBuilding, LinearSteps) {
    using krdateaxis::linearSteps;
    // 500 years take 75 points, 200 only 30.
    EXPECT_EQ(linearSteps(0, 4000, 600, 40), (std::vector<double>{0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000}));
    // Fourteen steps of 0.05 cover 0.7, which makes fifteen values with both ends. Just the count
    // is checked, since sums of 0.05 are not exact in binary.
    EXPECT_EQ(linearSteps(-0.35, 0.35, 700, 40).size(), 15u);  // 0.05 take 50 points
    // A range without width has no scale to choose a step by, so the list is empty.
    EXPECT_TRUE(linearSteps(1, 1, 600, 40).empty());
}

}  // namespace
