/*
 * Checks which bands KRRangeOnOffIntervals and KRRangeCalendarIntervals return for a visible
 * range, and when they give a message instead of bands. On-off cases compare with edges written
 * out by hand. Calendar cases pass their dates through pythonTimes, so the expected edges come
 * from Python's calendar and not from the code under test; bandsFrom then folds the flat list of
 * times into start and end pairs. The calendar tests therefore need /usr/bin/python3 on the
 * machine.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/Graphs/Commands/Shared/KRRangeIntervals.h"

namespace {

using Bands = std::vector<std::pair<double, double>>;

// Seconds since 1970 of dates at 00:00 GMT, by Python's datetime.
std::vector<double> pythonTimes(const std::string& dates) {
    // The text is pasted between single quotes inside a double-quoted shell argument, so dates
    // must hold no quotes, only dates parted by blanks. The \n is a real line break in the
    // command: Python does not accept a for statement after an import on the same line.
    const std::string command = "/usr/bin/python3 -c \"import datetime as d\nfor s in '" + dates +
                                "'.split():\n print(int(d.datetime.strptime(s,'%Y-%m-%d').replace("
                                "tzinfo=d.timezone.utc).timestamp()))\"";
    std::vector<double> out;
    FILE* pipe = popen(command.c_str(), "r");
    // A missing python3 is not caught here, since popen starts a shell and that succeeds. The
    // result is then empty, which is why callers check the size before they index.
    if (!pipe) return out;
    char line[64];
    while (std::fgets(line, sizeof line, pipe)) out.push_back(std::stod(line));
    pclose(pipe);
    return out;
}

Bands bandsFrom(const std::vector<double>& edges) {
    Bands out;
    // Testing i + 1 against the size, not i against size - 1, keeps an empty list from wrapping
    // round. A last edge without a partner is dropped.
    for (size_t i = 0; i + 1 < edges.size(); i += 2) out.emplace_back(edges[i], edges[i + 1]);
    return out;
}

}  // namespace

TEST(KRRangeIntervals, OnOffStrides) {
    // Bands are whole strides: the last runs to 5 though the range ends at 4.2. Nothing is made
    // before the start at 0, though the range reaches back to -3.5.
    EXPECT_EQ(KRRangeOnOffIntervals(0, 1, -3.5, 4.2).intervals, (Bands{{0, 1}, {2, 3}, {4, 5}}));
    // A negative stride walks down from the start, so the bands come in falling order, yet each
    // pair still has its lower edge first.
    EXPECT_EQ(KRRangeOnOffIntervals(10, -1, 0, 10).intervals,
              (Bands{{9, 10}, {7, 8}, {5, 6}, {3, 4}, {1, 2}}));
    // The first stride shown is even-numbered from the start.
    EXPECT_EQ(KRRangeOnOffIntervals(0, 1, 3.5, 6).intervals, (Bands{{2, 3}, {4, 5}}));
    for (double stride : {0.0, double(NAN), double(INFINITY)}) {
        const KRRangeIntervals none = KRRangeOnOffIntervals(0, stride, 0, 10);
        EXPECT_TRUE(none.intervals.empty());
        EXPECT_FALSE(none.message);
    }
    // A start past the box: nothing, and the explanation is left as it was.
    const KRRangeIntervals past = KRRangeOnOffIntervals(100, 1, 0, 10);
    EXPECT_TRUE(past.intervals.empty());
    EXPECT_TRUE(past.keepExplanation);
}

TEST(KRRangeIntervals, StrideCapAtItsEdge) {
    // The cap counts strides, on and off alike: 10,000 strides pass and give 5,000 bands, and one
    // stride more gives the message and no bands.
    EXPECT_EQ(KRRangeOnOffIntervals(0, 1, 0, 10000).intervals.size(), 5000u);
    EXPECT_FALSE(KRRangeOnOffIntervals(0, 1, 0, 10000).message);
    const KRRangeIntervals over = KRRangeOnOffIntervals(0, 1, 0, 10001);
    ASSERT_TRUE(over.message);
    EXPECT_EQ(*over.message, "More than 10,000 intervals");
    EXPECT_TRUE(over.intervals.empty());
}

TEST(KRRangeIntervals, StrideNumbersBeyond32BitsOnADateAxis) {
    // Formerly converted to 32-bit integers before the cap: a quotient of 1.7e12
    // overflowed and the bands came out wrong or not at all.
    const double t = 1.7e9;
    // The first stride shown has a number near 1.7e9 / 0.001 = 1.7e12. The range spans ten
    // strides, hence five bands. Doubles near 1.7e9 lie about 2.4e-7 apart, so the edges can only
    // be held to about 1e-6.
    const KRRangeIntervals near = KRRangeOnOffIntervals(0, 0.001, t, t + 0.01);
    ASSERT_EQ(near.intervals.size(), 5u);
    EXPECT_NEAR(near.intervals[0].first, t, 1e-6);
    EXPECT_NEAR(near.intervals[0].second - near.intervals[0].first, 0.001, 1e-6);
    // A span of 1e12 strides reaches the cap instead of wrapping round.
    const KRRangeIntervals wide = KRRangeOnOffIntervals(0, 1, 0, 1e12);
    ASSERT_TRUE(wide.message);
    EXPECT_EQ(*wide.message, "More than 10,000 intervals");
}

TEST(KRRangeIntervals, CalendarBandsAgreeWithPython) {
    struct Case {
        int unit;
        // Picks the units with odd or even numbers. Years count by their own number, decades and
        // centuries by the year divided by 10 or 100 (1990 is 199, odd), days from 1970-01-01 as
        // 0, and January is an odd month.
        bool odd;
        const char* range;  // t0 t1
        // Bands are not cut to the range: the first may start before t0 and the last end after t1.
        // One that would only start at t1 is left out, as 1970-01-06 is in the days case.
        const char* edges;  // start end start end …
    } cases[] = {
        {kRangeYears, true, "2003-06-01 2008-02-01", "2003-01-01 2004-01-01 2005-01-01 2006-01-01 2007-01-01 2008-01-01"},
        {kRangeYears, false, "2003-06-01 2008-02-01", "2004-01-01 2005-01-01 2006-01-01 2007-01-01 2008-01-01 2009-01-01"},
        {kRangeMonths, true, "2019-12-10 2020-12-20",
         "2020-01-01 2020-02-01 2020-03-01 2020-04-01 2020-05-01 2020-06-01 2020-07-01 2020-08-01 "
         "2020-09-01 2020-10-01 2020-11-01 2020-12-01"},
        {kRangeMonths, false, "2019-12-10 2020-12-20",
         "2019-12-01 2020-01-01 2020-02-01 2020-03-01 2020-04-01 2020-05-01 2020-06-01 2020-07-01 "
         "2020-08-01 2020-09-01 2020-10-01 2020-11-01 2020-12-01 2021-01-01"},
        {kRangeWeeksFromMonday, false, "2007-04-20 2007-05-10",
         "2007-04-23 2007-04-30 2007-05-07 2007-05-14"},
        // The week before the reference Sunday is number -1, odd: it starts a band.
        {kRangeWeeksFromSunday, true, "2007-04-20 2007-05-10",
         "2007-04-15 2007-04-22 2007-04-29 2007-05-06"},
        {kRangeDays, true, "1970-01-01 1970-01-06", "1970-01-02 1970-01-03 1970-01-04 1970-01-05"},
        {kRangeDecades, true, "1995-03-01 2031-01-01",
         "1990-01-01 2000-01-01 2010-01-01 2020-01-01 2030-01-01 2040-01-01"},
        {kRangeDecades, false, "1995-03-01 2031-01-01", "2000-01-01 2010-01-01 2020-01-01 2030-01-01"},
        {kRangeCenturies, true, "1850-01-01 2150-01-01", "1900-01-01 2000-01-01 2100-01-01 2200-01-01"},
    };
    for (const Case& c : cases) {
        const std::vector<double> range = pythonTimes(c.range);
        ASSERT_EQ(range.size(), 2u) << "python3 gave no dates";
        const KRRangeIntervals bands = KRRangeCalendarIntervals(c.unit, c.odd, range[0], range[1]);
        EXPECT_FALSE(bands.message);
        // Exact comparison of doubles works because both sides are whole seconds, far below the
        // size where doubles skip integers.
        EXPECT_EQ(bands.intervals, bandsFrom(pythonTimes(c.edges))) << c.unit << " " << c.odd << " " << c.range;
    }
}

TEST(KRRangeIntervals, CalendarCaps) {
    const std::vector<double> sixty = pythonTimes("1960-01-01 2020-01-01");
    ASSERT_EQ(sixty.size(), 2u);
    const KRRangeIntervals days = KRRangeCalendarIntervals(kRangeDays, true, sixty[0], sixty[1]);
    ASSERT_TRUE(days.message);
    EXPECT_EQ(*days.message, "Too many weeks in this range.");
    EXPECT_TRUE(days.intervals.empty());
    // The mean Gregorian year in seconds. 1,700 of them hold 20,400 months and are refused, while
    // 1,600 hold 19,200 and pass, so the two month cases enclose the limit without fixing it
    // exactly.
    const double year = 365.2425 * 86400;
    EXPECT_EQ(*KRRangeCalendarIntervals(kRangeYears, true, 0, 20100 * year).message, "Too many years in this range.");
    EXPECT_EQ(*KRRangeCalendarIntervals(kRangeMonths, true, 0, 1700 * year).message, "Too many months in this range.");
    EXPECT_FALSE(KRRangeCalendarIntervals(kRangeMonths, true, 0, 1600 * year).message);
    // An empty range and an endless one both give no bands.
    EXPECT_TRUE(KRRangeCalendarIntervals(kRangeHours, true, 5, 5).intervals.empty());
    EXPECT_TRUE(KRRangeCalendarIntervals(kRangeHours, true, 0, INFINITY).intervals.empty());
}
