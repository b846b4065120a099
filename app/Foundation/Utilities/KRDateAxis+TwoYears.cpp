// Date axes whose ends lie in two consecutive calendar years: from seconds
// around the new year to month starts, with labels where the year changes.
#include <cmath>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "app/Foundation/Utilities/KRDateAxisBuilding.h"
#include "shared/Support/Misc/VQCalendar.h"

using namespace krdateaxis;

namespace {

// What the scale functions below share: the range they read, the parts they fill and the calendar
// dates of both ends. It holds references, so the range and the parts must outlive it, and it is
// initialised by position, so the order of the fields matters.
struct TwoYears {
    const Range& r;
    Parts& parts;
    int32_t y1, m1, d1, y2, m2, d2;
    // They decide whether years are written at all: padding can push the axis over a new year that
    // the data itself does not cross.
    int32_t ry1, ry2;  // the years of the caller's unpadded range
    double boundary;   // 1 January of y2

    double day(int32_t n) const { return dayOfMonthStart(y1, m1, n); }
    // Gives the listed months a label and a major tick and all other month starts a minor tick, so
    // no instant gets both. With {1, 4, 7, 10}, April is labelled and May is minor.
    void majorMonths(std::initializer_list<int32_t> months) {
        for (int32_t year = y1; year <= y2; ++year)
            for (int32_t k = 1; k <= 12; ++k) {
                double t = monthStart(year, k);
                if (!r.contains(t)) continue;
                bool major = false;
                for (int32_t m : months) major = major || m == k;
                if (major) {
                    parts.label(parts.first, r.monthName(k), t);
                    parts.major.push_back(t);
                } else {
                    parts.minor.push_back(t);
                }
            }
    }
};

// Unlike the time-of-day axes, 00:30 stays "0:30" here.
std::string halfHourText(double t) { return hourMinuteText(t); }

// One scale for a range around the new year, tried in table order from fine to coarse. Coarser
// rows start on an earlier day, as their ranges reach further back.
struct NewYearRow {
    double test, k, step;  // step 0: the seconds step
    double startHours;     // hours after 00:00 of the start day
    int32_t startDay;      // day of month m1
    std::string (*text)(double);
    MinorLevel minor;
};

// The time can be ignored because its row steps whole days from 00:00, so each tick is a midnight.
std::string dayText(double) { return "0:00"; }

const NewYearRow kNewYearRows[] = {
    {30, 2, 0, 11, 31, hourMinuteSecondText, MinorLevel::seconds},
    {60, 1.4, 60, 0, 31, hourMinuteText, MinorLevel::seconds},
    {300, 1.7, 300, 0, 31, hourMinuteText, MinorLevel::minutes},
    {600, 1.7, 600, 0, 31, hourMinuteText, MinorLevel::minutes},
    {900, 1.7, 900, 0, 30, hourMinuteText, MinorLevel::minutes},
    {1800, 1.7, 1800, 0, 29, halfHourText, MinorLevel::quarterHours},
    {3600, 1.4, 3600, 0, 29, hourText, MinorLevel::quarterHours},
    {10800, 1.5, 10800, 0, 28, hourText, MinorLevel::hours},
    {21600, 1.5, 21600, 0, 20, hourText, MinorLevel::hours},
    {43200, 1.5, 43200, 0, 1, hourText, MinorLevel::hours},
    {0, 0, 86400, 0, 1, dayText, MinorLevel::hours},
};

void aroundNewYear(TwoYears& s) {
    const Range& r = s.r;
    Parts& parts = s.parts;
    // Drops the label with both years set by the caller, since the day labels below carry the year
    // themselves where it is needed.
    parts.second.clear();
    // Day names sit at noon, the middle of their day, while the ticks of the first line mark the
    // hours.
    walk(r, s.day(1) + 12 * 3600.0, kDay, [&](double t) {
        int32_t y = 0, m = 0, d = 0;
        ConvertTimeToYearMonthDay(&y, &m, &d, t);
        std::string text = r.monthName(m) + " " + numberText(d);
        if (s.ry1 != s.ry2) text += " " + numberText(y);
        parts.label(parts.second, text, t);
    });
    // A range that crosses the new year without containing a noon lies between noon on 31 December
    // and noon on 1 January, so the fixed dates in this text hold. Example: Dec 31 18:00 to Jan 1
    // 06:00.
    if (parts.second.empty())
        parts.label(parts.second, "Dec 31 " + numberText(s.y1) + " - Jan 1 " + numberText(s.y2), s.boundary);
    // The last row is the fallback. Its test values are zero, so the loop skips it by its step
    // instead of testing it.
    const NewYearRow* row = &kNewYearRows[std::size(kNewYearRows) - 1];
    for (const NewYearRow& candidate : kNewYearRows)
        if (candidate.step != 86400 && r.fits(candidate.test, candidate.k)) {
            row = &candidate;
            break;
        }
    double step = row->step == 0 ? 1 : row->step;
    if (row->step == 0) {
        // 30 seconds already passed the row's own test, so it stands if no shorter step fits.
        step = 30;
        for (double c : {1.0, 2.0, 5.0, 15.0})
            if (r.fits(c, 2)) {
                step = c;
                break;
            }
    }
    walk(r, s.day(row->startDay) + row->startHours * 3600, step, [&](double t) {
        parts.label(parts.first, row->text(t), t);
        parts.major.push_back(t);
    });
    addMonthStartMinorTicks(parts, r, s.y1, s.m1, minorStep(r, row->minor));
}

void dayScale(TwoYears& s) {
    walk(s.r, monthStart(s.y1, s.m1), kDay, [&](double t) {
        s.parts.label(s.parts.first, numberText(DayFromDate(t)), t);
        s.parts.major.push_back(t);
    });
    // Takes the shortest step wider than a quarter of minTickSpace. If a day is 1.6 spaces wide, 3
    // hours give 0.2 and fail, 6 hours give 0.4 and are used.
    for (double b : {3600.0, 10800.0, 21600.0, 43200.0})
        if (s.r.fits(b, 0.25)) {
            addMonthStartMinorTicks(s.parts, s.r, s.y1, s.m1, b);
            break;
        }
}

void weekScale(TwoYears& s) {
    const Range& r = s.r;
    Parts& parts = s.parts;
    // Weekday 1 is Sunday, so a Wednesday (4) goes back three days. The walk starts another week
    // earlier, which costs one step and ensures that it begins before the range.
    double sunday = midnightOf(r.min) - kDay * (GregorianWeekDay(r.min) - 1);
    walk(r, sunday - 7 * kDay, 7 * kDay, [&](double t) {
        // A Sunday that is the first of a month gets no number, because the month start receives a
        // very-major tick below.
        if (DayFromDate(t) == 1) return;
        parts.label(parts.first, numberText(DayFromDate(t)), t);
        parts.major.push_back(t);
    });
    // Visits the months from that of min to that of max, across the year end: November to February
    // gives 11 and 12 of y1, then 1 and 2 of y2.
    auto eachMonth = [&](auto&& f) {
        for (int32_t k = s.m1; k <= 12; ++k) f(s.y1, k);
        for (int32_t k = 1; k <= s.m2; ++k) f(s.y2, k);
    };
    eachMonth([&](int32_t year, int32_t month) {
        double t = monthStart(year, month);
        if (r.contains(t)) parts.veryMajor.push_back(t);
    });
    // Month names are placed on the 15th, near the middle of the month. A month whose 15th is
    // outside the range goes unnamed.
    eachMonth([&](int32_t year, int32_t month) {
        double t = dayOfMonthStart(year, month, 15);
        if (r.contains(t)) parts.label(parts.second, r.monthName(month) + " - " + numberText(year), t);
    });
    // Has to come after the Sunday walk: the major ticks must be complete before the remaining
    // days can be told apart as minor.
    walk(r, monthStart(s.y1, s.m1), kDay, [&](double t) {
        if (!parts.isMajor(t)) parts.minor.push_back(t);
    });
}

void monthScale(TwoYears& s) {
    for (int32_t year = s.y1; year <= s.y2; ++year)
        for (int32_t k = 1; k <= 12; ++k) {
            double t = monthStart(year, k);
            if (!s.r.contains(t)) continue;
            s.parts.label(s.parts.first, s.r.monthName(k), t);
            s.parts.major.push_back(t);
        }
    // If max is on 1 January, hardly anything of the second year shows, so the label with both
    // years gives way to the first year alone, centred, or to none if the raw range stays within
    // one year.
    if (s.m2 == 1 && s.d2 == 1) {
        s.parts.second.clear();
        if (s.ry1 != s.ry2) s.parts.label(s.parts.second, numberText(s.y1), s.r.middle);
    }
}

void yearsOnly(TwoYears& s) {
    const Range& r = s.r;
    // The new year must be entered as major first, so that the loop over month starts below leaves
    // it out of the minor ticks.
    if (r.contains(s.boundary)) s.parts.major.push_back(s.boundary);
    for (int32_t year : {s.y1, s.y2})
        for (int32_t k = 1; k <= 12; ++k) {
            double t = monthStart(year, k);
            if (r.contains(t) && !s.parts.isMajor(t)) s.parts.minor.push_back(t);
        }
    s.parts.second.clear();
    // Within one raw year the text is like "Mar - Nov", otherwise like "Mar 2023 - Nov 2024".
    std::string text = s.ry1 == s.ry2 ? r.monthName(s.m1) + " - " + r.monthName(s.m2)
                                      : r.monthName(s.m1) + " " + numberText(s.y1) + " - " + r.monthName(s.m2) +
                                            " " + numberText(s.y2);
    s.parts.label(s.parts.second, text, r.middle);
}

}  // namespace

KRDateAxis::Ptr KRDateAxis::twoYearsMinValueMaxValueIntervalLengthMinTickSpaceRawRangeAllowMultipleLinesLanguage(
    double min, double max, double intervalLength, double minTickSpace, const VQBoundingRange& rawRange, bool,
    int64_t language) {
    Range r(min, max, intervalLength, minTickSpace, language);
    Parts parts;
    TwoYears s{r, parts, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ConvertTimeToYearMonthDay(&s.y1, &s.m1, &s.d1, min);
    ConvertTimeToYearMonthDay(&s.y2, &s.m2, &s.d2, max);
    s.boundary = monthStart(s.y2, 1);
    // Without a usable raw range, the years of min and max stand in for it.
    s.ry1 = rawRange.couldBeFound ? YearFromDate(rawRange.minR) : s.y1;
    s.ry2 = rawRange.couldBeFound ? YearFromDate(rawRange.maxR) : s.y2;
    // A default second line. Some of the scales below clear or replace it; the day scale and the
    // majorMonths scales leave it as it is.
    if (s.ry1 != s.ry2) parts.label(parts.second, numberText(s.y1) + " - " + numberText(s.y2), s.boundary);
    // Ordered from wide days to narrow ones; the first match wins. With a day 0.2 spaces wide, 30
    // days measure 6 and give weeks; at 0.1 they measure 3 and give months; at 0.02 they measure
    // 0.6, so 60 days (1.2) give every second month.
    if (r.fits(kDay, 2.1)) aroundNewYear(s);
    else if (r.fits(kDay, 0.7)) dayScale(s);
    else if (r.fits(30 * kDay, 4)) weekScale(s);
    else if (r.fits(30 * kDay, 1)) monthScale(s);
    else if (r.fits(60 * kDay, 1)) s.majorMonths({1, 3, 5, 7, 9, 11});
    else if (r.fits(90 * kDay, 1)) s.majorMonths({1, 4, 7, 10});
    else if (r.fits(182 * kDay, 0.5)) s.majorMonths({1, 7});
    else yearsOnly(s);
    // Applied last, so it overrides the second line of whichever scale ran.
    if (std::fabs(rawRange.minR - rawRange.maxR) <= kDay) parts.second.clear();
    std::optional<Ticks> veryMajor;
    // Scales without very-major ticks pass an absent list, not an empty one, and the axis keeps
    // that difference.
    if (!parts.veryMajor.empty()) veryMajor = std::move(parts.veryMajor);
    return std::make_shared<KRDateAxis>(std::move(parts.first), std::move(parts.second), std::move(parts.major),
                                        std::move(veryMajor), std::move(parts.minor));
}
