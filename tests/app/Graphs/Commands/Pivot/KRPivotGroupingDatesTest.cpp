// The grouping of date columns: time lines by calendar unit and by fixed
// period, recurring calendar positions, the month selection and the caps.
// Calendar positions are checked against Python's datetime.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotTestSupport.h"
#include "tests/shared/Support/Misc/PythonReference.h"

using namespace pivot_test;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;
using Doubles = std::vector<double>;

namespace {

// The other options keep their defaults. A test that needs more, such as a month list, sets it on
// the returned copy.
KRPivotGroupingOptions dateOption(int32_t tag) {
    KRPivotGroupingOptions o;
    o.dateOption = tag;
    return o;
}

}  // namespace

TEST(KRPivotGroupingDates, YearsIncludeEmptyYears) {
    // The rows are not in time order: the earliest year becomes group 0, so the first row, 2022,
    // gets group 3.
    KRPivotGrouping g = group(dateColumn({at(2022, 5, 1), at(2019, 12, 31, 23)}), dateOption(1));
    EXPECT_EQ(titles(g), (Strings{"2019", "2020", "2021", "2022"}));
    EXPECT_EQ(groups(g), (Ints{3, 0}));
    EXPECT_EQ(values(g.labelValues), (Doubles{at(2019, 1, 1), at(2020, 1, 1), at(2021, 1, 1), at(2022, 1, 1)}));
    // 365 days of 86400 seconds, although 2020 has 366. The width is nominal, while the label
    // values are the true first days.
    EXPECT_EQ(g.width, 31536000.0);
    EXPECT_TRUE(g.dateVersion);
    // The limits are year numbers, not seconds as in the label values.
    EXPECT_EQ(g.minValue, 2019.0);
    EXPECT_EQ(g.maxValue, 2022.0);
}

TEST(KRPivotGroupingDates, MonthsQuartersAndDaysAlongTheTimeLine) {
    KRPivotGrouping months = group(dateColumn({at(2023, 11, 15), at(2024, 2, 3)}), dateOption(8));
    EXPECT_EQ(titles(months), (Strings{"2023/11", "2023/12", "2024/1", "2024/2"}));
    EXPECT_EQ(values(months.labelValues)[2], at(2024, 1, 1));

    KRPivotGrouping quarters = group(dateColumn({at(2023, 5, 10)}), dateOption(9));
    EXPECT_EQ(titles(quarters), Strings{"Q2 2023"});
    // A quarter's label sits half a width after its first day: 3944700 is half of 7889400. The
    // width is a quarter of 365.25 days, so the label falls on May 16 at 15:45, not at the exact
    // middle of the 91 days.
    EXPECT_EQ(values(quarters.labelValues), Doubles{at(2023, 4, 1) + 3944700});
    EXPECT_EQ(quarters.width, 7889400.0);

    // 2024 is a leap year, so 2/29 stands between the two rows as an empty group. The label of
    // 2/28 is its midnight, although the row is at noon.
    KRPivotGrouping days = group(dateColumn({at(2024, 2, 28, 12), at(2024, 3, 1)}), dateOption(7));
    EXPECT_EQ(titles(days), (Strings{"2/28", "2/29", "3/1"}));
    EXPECT_EQ(groups(days), (Ints{0, 2}));
    EXPECT_EQ(values(days.labelValues)[0], at(2024, 2, 28));
}

TEST(KRPivotGroupingDates, TimeLinesFarFrom1970) {
    // Day numbers past 2,000,000 (after the year 7445) still start at their own first day.
    KRPivotGrouping days = group(dateColumn({at(8000, 1, 2), at(8000, 1, 1)}), dateOption(7));
    EXPECT_EQ(titles(days), (Strings{"1/1", "1/2"}));
    EXPECT_EQ(groups(days), (Ints{1, 0}));
    // For days the limits are day numbers counted from 1970, here about 2.2 million.
    EXPECT_EQ(days.minValue, double(ComputeDaysSinceJan1st1970(8000, 1, 1)));
}

TEST(KRPivotGroupingDates, CalendarTimeLinesHaveThePeriodCap) {
    // A single absurd date once made billions of titles.
    KRPivotGrouping at = group(dateColumn({0, 1000000.0 * 86400}), dateOption(7));
    EXPECT_FALSE(at.error);
    // Both end days get a group, so a distance of 1000000 days makes 1000001 groups and still
    // passes: the cap applies to the distance, not to the group count.
    EXPECT_EQ(at.groupCount(), 1000001);
    KRPivotGrouping past = group(dateColumn({0, 1000001.0 * 86400}), dateOption(7));
    ASSERT_TRUE(past.error);
    // The number in the message is the distance from first to last day too, not the number of
    // titles.
    EXPECT_EQ(*past.error, "Too many unique values in v (" + VQNumberFormatter::convertToLocalizedCount(1000001) +
                               ").  Maximum is 1 million");
    // 88000 years are 1056000 months, just past the cap. The local variable named at hides the
    // helper, hence the qualified calls.
    KRPivotGrouping months = group(dateColumn({pivot_test::at(2000, 1, 1), pivot_test::at(90000, 1, 1)}), dateOption(8));
    EXPECT_TRUE(months.error);
}

TEST(KRPivotGroupingDates, FixedPeriods) {
    // A Sunday belongs to the week from Monday that began six days before.
    const double sunday = at(2024, 3, 10, 15);
    KRPivotGrouping monday = group(dateColumn({sunday}), dateOption(11));
    EXPECT_EQ(titles(monday), Strings{"3/4 - 3/10"});
    // The label is the middle of the week: 302400 seconds are 3.5 days.
    EXPECT_EQ(values(monday.labelValues), Doubles{at(2024, 3, 4) + 302400});
    KRPivotGrouping fromSunday = group(dateColumn({sunday}), dateOption(10));
    EXPECT_EQ(titles(fromSunday), Strings{"3/10 - 3/16"});
    // Here the limits count periods from 0, so a single week gives 0, unlike the year and day
    // numbers of the calendar time lines.
    EXPECT_EQ(fromSunday.maxValue, 0.0);
    EXPECT_EQ(fromSunday.width, 604800.0);

    KRPivotGrouping hours = group(dateColumn({at(2024, 1, 1, 22, 10), at(2024, 1, 2, 1, 5)}), dateOption(30));
    // Groups follow time, not the number in the title: past midnight, 0 comes after 23.
    EXPECT_EQ(titles(hours), (Strings{"22", "23", "0", "1"}));
    EXPECT_EQ(groups(hours), (Ints{0, 3}));
    KRPivotGrouping minutes = group(dateColumn({at(2024, 1, 1, 0, 59), at(2024, 1, 1, 1, 0, 30)}), dateOption(40));
    EXPECT_EQ(titles(minutes), (Strings{"59", "0"}));

    KRPivotGrouping tooLong = group(dateColumn({0, 1000001.0 * 86400}), dateOption(20));
    EXPECT_TRUE(tooLong.error);
    KRPivotGrouping longest = group(dateColumn({0, 1000000.0 * 86400}), dateOption(20));
    EXPECT_FALSE(longest.error);
}

TEST(KRPivotGroupingDates, MonthSelection) {
    KRPivotGroupingOptions o = dateOption(3);
    // The list's order is the group order. 0, 13 and 2.5 are no months and drop out, and the
    // second 12 adds no second group, which leaves 12, 1, 2.
    o.whichMonths = Doubles{12, 0, 1, 13, 2.5, 12, 2};
    o.monthDisplay = 3;
    KRPivotGrouping g = group(dateColumn({at(2020, 3, 5), at(2021, 12, 1), at(2019, 1, 31), at(2019, 2, 1)}), o);
    EXPECT_EQ(titles(g), (Strings{"Dec", "Jan", "Feb"}));
    // March is not selected, so its row gets -1 instead of a group.
    EXPECT_EQ(groups(g), (Ints{-1, 0, 1, 2}));
    EXPECT_EQ(values(g.labelValues), (Doubles{12, 1, 2}));

    o.monthDisplay = 2;
    // An empty list selects all twelve months. The one-letter titles repeat, so a title does not
    // identify a group; its index does.
    o.whichMonths = Doubles{};
    EXPECT_EQ(titles(group(dateColumn({0}), o)), (Strings{"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"}));
    o.monthDisplay = 1;
    // A list holding nothing but invalid months is not an empty list: it gives no groups rather
    // than all twelve.
    o.whichMonths = Doubles{0, 14};
    KRPivotGrouping none = group(dateColumn({at(2020, 3, 5)}), o);
    EXPECT_EQ(none.groupCount(), 0);
    EXPECT_EQ(groups(none), Ints{-1});
}

TEST(KRPivotGroupingDates, RecurringPositionsAtTheirEdges) {
    struct Case {
        int32_t tag;
        double time;
        int group;
        std::string title;
    };
    // Groups count from 0 but hour titles from 1, so 23:59 is group 23 titled 24. January 3, 2021
    // still lies in ISO week 53 of 2020. Times before 1970 are negative and must round down: -1800
    // seconds is 23:30 of the day before, not hour 0.
    const Case cases[] = {
        {5, at(2024, 1, 1, 0, 30), 0, "1"},           {5, at(2024, 1, 1, 23, 59), 23, "24"},
        {6, at(2024, 1, 1, 11, 59, 59), 0, "AM"},     {6, at(2024, 1, 1, 12), 1, "PM"},
        {13, at(2024, 3, 10), 0, "Sun"},              {13, at(2024, 3, 11), 1, "Mon"},
        {14, at(2024, 3, 11), 0, "Mon"},              {14, at(2024, 3, 10), 6, "Sun"},
        {2, at(2021, 3, 31), 0, "Q1"},                {2, at(1960, 1, 1), 0, "Q1"},
        {4, at(2024, 2, 29), 28, "29"},               {12, at(2021, 1, 3), 52, "53"},
        {5, at(1969, 12, 31, 23, 30), 23, "24"},
    };
    for (const Case& c : cases) {
        KRPivotGrouping g = group(dateColumn({c.time}), dateOption(c.tag));
        ASSERT_EQ(groups(g).size(), 1u);
        EXPECT_EQ(groups(g)[0], c.group) << c.tag << " " << c.time;
        EXPECT_EQ(titles(g)[size_t(c.group)], c.title) << c.tag;
        // Recurring positions are plain numbers one apart, not dates on a time line.
        EXPECT_FALSE(g.dateVersion) << c.tag;
        EXPECT_EQ(g.width, 1.0) << c.tag;
    }
}

// With no usable date, calendar time lines have no groups, recurring positions keep their full set
// with each row at -1, and fixed periods report an error.
TEST(KRPivotGroupingDates, ExcludedDates) {
    auto column = dateColumn({NAN, NAN});
    for (int32_t tag : {1, 7, 8, 9}) EXPECT_EQ(group(column, dateOption(tag)).groupCount(), 0) << tag;
    const std::pair<int32_t, int64_t> fixed[] = {{2, 4}, {3, 12}, {4, 31}, {5, 24}, {6, 2}, {12, 53}, {13, 7}, {14, 7}};
    for (const auto& [tag, count] : fixed) {
        KRPivotGrouping g = group(column, dateOption(tag));
        EXPECT_EQ(g.groupCount(), count) << tag;
        EXPECT_EQ(groups(g), (Ints{-1, -1})) << tag;
    }
    for (int32_t tag : {10, 11, 20, 30, 40}) EXPECT_EQ(group(column, dateOption(tag)).error, "No values") << tag;
}

TEST(KRPivotGroupingDates, CalendarPositionsAgreeWithPythonDatetime) {
    std::mt19937_64 random(20261219);
    std::uniform_real_distribution<double> span(at(1900, 1, 1), at(2100, 12, 31));
    Doubles times;
    std::ostringstream input;
    // The default six digits would turn 1710082800 into 1.71008e+09, which is 2800 seconds off.
    input.precision(17);
    for (int i = 0; i < 400; ++i) {
        times.push_back(std::floor(span(random)));
        input << times.back() << "\n";
    }
    const std::optional<std::string> reference = ambrel_test::runPython(
        "import sys, datetime\n"
        "for line in sys.stdin:\n"
        "    d = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=float(line))\n"
        "    print(d.year, d.month, d.day, d.hour, d.isocalendar()[1], d.isoweekday())\n",
        input.str());
    ASSERT_TRUE(reference) << "no /usr/bin/python3";
    std::istringstream lines(*reference);
    std::vector<std::array<int, 6>> fields;
    for (std::array<int, 6> f; lines >> f[0] >> f[1] >> f[2] >> f[3] >> f[4] >> f[5];) fields.push_back(f);
    // Rows and reference lines are paired by index below, so a missing line would shift or overrun
    // the comparison.
    ASSERT_EQ(fields.size(), times.size());

    auto column = dateColumn(times);
    // The fields are year, month, day, hour, ISO week and ISO weekday, Monday 1 to Sunday 7. The
    // remainder by 7 turns Sunday into 0 for weeks from Sunday; subtracting 1 makes Monday 0 for
    // the others.
    const std::map<int32_t, std::function<int(const std::array<int, 6>&)>> expected = {
        {2, [](const auto& f) { return (f[1] - 1) / 3; }},   {3, [](const auto& f) { return f[1] - 1; }},
        {4, [](const auto& f) { return f[2] - 1; }},         {5, [](const auto& f) { return f[3]; }},
        {6, [](const auto& f) { return f[3] / 12; }},        {12, [](const auto& f) { return f[4] - 1; }},
        {13, [](const auto& f) { return f[5] % 7; }},        {14, [](const auto& f) { return f[5] - 1; }},
    };
    for (const auto& [tag, position] : expected) {
        const Ints map = groups(group(column, dateOption(tag)));
        for (size_t i = 0; i < times.size(); ++i) ASSERT_EQ(map[i], position(fields[i])) << "tag " << tag << " time " << times[i];
    }
    // The time lines: every row's title names its year, month or quarter.
    for (int32_t tag : {1, 8, 9}) {
        KRPivotGrouping g = group(column, dateOption(tag));
        // No time here is NAN, so each row has a group and its entry can index the titles.
        const Ints map = groups(g);
        const Strings names = titles(g);
        for (size_t i = 0; i < times.size(); ++i) {
            const auto& f = fields[i];
            const std::string want = tag == 1 ? std::to_string(f[0])
                                     : tag == 8 ? std::to_string(f[0]) + "/" + std::to_string(f[1])
                                                : "Q" + std::to_string((f[1] - 1) / 3 + 1) + " " + std::to_string(f[0]);
            ASSERT_EQ(names[size_t(map[i])], want) << "tag " << tag << " time " << times[i];
        }
    }
}
