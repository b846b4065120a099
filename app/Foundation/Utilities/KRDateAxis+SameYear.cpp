// Date axes over several days of one calendar year: times of day when a day
// is wide, else days, weeks, months, two months, quarters, half-years or
// month starts only, with the months named on the second line.
#include <cmath>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "app/Foundation/Utilities/KRDateAxisBuilding.h"
#include "shared/Support/Misc/VQCalendar.h"

using namespace krdateaxis;

namespace {

// The state shared by the scale functions, which read the range and write their ticks and labels
// through the reference to the caller's parts. The year y holds for the whole axis, and m1, d1 and
// m2, d2 are the month and day of min and max. yearsDiffer speaks of the full range, not of min
// and max.
struct SameYear {
    const Range& r;
    Parts& parts;
    int32_t y, m1, d1, m2, d2;
    bool yearsDiffer;

    // "%@" or "%@ - %d".
    std::string monthLabel(int32_t month) const {
        return yearsDiffer ? r.monthName(month) + " - " + numberText(y) : r.monthName(month);
    }
    // "%@<joint>%@" or "%@<joint>%@<yearJoint>%d" with the months of min and max.
    std::string twoMonths(const char* joint, const char* yearJoint) const {
        // The joints ", " and " - " give "March, April - 2021", and " - " and ", " give "March -
        // April, 2021".
        std::string text = r.monthName(m1) + joint + r.monthName(m2);
        return yearsDiffer ? text + yearJoint + numberText(y) : text;
    }
    void majorWithName(int32_t month) {
        double t = monthStart(y, month);
        if (!r.contains(t)) return;
        parts.label(parts.first, r.monthName(month), t);
        parts.major.push_back(t);
    }
    // With skipMajors the majors must already be in parts, or their months would get a second,
    // minor tick.
    void monthStartMinors(bool skipMajors) {
        for (int32_t k = 1; k <= 12; ++k) {
            double t = monthStart(y, k);
            if (r.contains(t) && !(skipMajors && parts.isMajor(t))) parts.minor.push_back(t);
        }
    }
    // Replaces everything on the second line, including a year label placed there earlier.
    void oneSecondLineLabel(std::string text) {
        parts.second.clear();
        parts.label(parts.second, std::move(text), r.middle);
    }

    void dayScale();
};

void SameYear::dayScale() {
    // Drops the caller's year label, since monthLabel adds the year itself when it is needed.
    parts.second.clear();
    if (m1 == m2) {
        parts.label(parts.second, monthLabel(m1), r.middle);
    } else {
        // The least tick spacing turned into time: a spacing of 40 at a scale of 0.001 per second
        // is 40000 seconds.
        double room = r.minTickSpace / r.scale;
        for (int32_t i = m1; i <= m2; ++i) {
            // A range ending on the 1st shows at most one day of that month, so 10 March to 1
            // April names March only.
            if (i == m2 && d2 == 1) break;
            double t = dayOfMonthStart(y, i, 15);
            // Labels aim at the 15th but are kept one spacing inside both ends. For a range
            // starting on 20 March, the March label moves to just after min.
            if (t < r.min + room) t = r.min + room;
            if (t > r.max - room) t = r.max - room;
            parts.label(parts.second, monthLabel(i), t);
        }
    }
    walk(r, monthStart(y, m1), kDay, [&](double t) {
        parts.label(parts.first, numberText(DayFromDate(t)), t);
        parts.major.push_back(t);
    });
    // Tries 1, 3, 6 and 12 hours and stops at the first that fits, so only one set of minor ticks
    // is added, or none.
    for (double b : {3600.0, 10800.0, 21600.0, 43200.0})
        if (r.fits(b, 0.25)) {
            addMonthStartMinorTicks(parts, r, y, m1, b);
            break;
        }
}

// The month labels of the week scale, at the middle of the part of each month in range.
void placeWeekMonthLabels(SameYear& s) {
    const Range& r = s.r;
    double room = r.minTickSpace / r.scale;
    for (int32_t i = s.m1; i <= s.m2; ++i) {
        if (i == s.m2 && s.d2 == 1) break;
        double t;
        if (s.m1 == s.m2) {
            t = r.middle;
        } else if (i == s.m1) {
            // The middle of the visible part of the first month: from 21 March to 1 April it is
            // noon on 26 March. If that is too near the edge, the label goes half a spacing
            // inside. The last month mirrors this.
            t = (r.min + monthStart(s.y, s.m1 + 1)) / 2;
            if (!(t > r.min + room)) t = r.min + 0.5 * room;
        } else if (i == s.m2) {
            t = (monthStart(s.y, s.m2) + r.max) / 2;
            if (!(t < r.max - room)) t = r.max - 0.5 * room;
        } else {
            t = dayOfMonthStart(s.y, i, 15);
        }
        if (r.contains(t)) s.parts.label(s.parts.second, s.monthLabel(i), t);
    }
}

// Month labels closer than 1.6 × minTickSpace are merged or pushed apart.
void spaceWeekMonthLabels(SameYear& s) {
    const Range& r = s.r;
    KRDateAxis::Labels& line = s.parts.second;
    // Measured along the axis, not in time, hence the factor r.scale in the test and the division
    // by it when a label is moved.
    double gap = 1.6 * r.minTickSpace;
    auto tooClose = [&](const KRDateAxisLabel& a, const KRDateAxisLabel& b) {
        return std::fabs(b.time - a.time) * r.scale < gap;
    };
    if (line.size() == 2 && tooClose(line[0], line[1])) {
        s.oneSecondLineLabel(s.twoMonths(", ", " - "));
    } else if (line.size() >= 3) {
        // The outer labels stay and their neighbours move inwards. With three labels both tests
        // act on the middle one, and the second has the last word.
        if (tooClose(line[0], line[1])) line[1].time = line[0].time + gap / r.scale;
        size_t n = line.size();
        if (tooClose(line[n - 2], line[n - 1])) line[n - 2].time = line[n - 1].time - gap / r.scale;
    } else if (line.empty()) {
        s.parts.label(line, s.twoMonths(" & ", " - "), monthStart(s.y, s.m2));
    }
}

}  // namespace

namespace {

void weekScale(SameYear& s) {
    const Range& r = s.r;
    Parts& parts = s.parts;
    // Goes back to the first day of min's week: weekday number 4 means three days are subtracted
    // from midnight.
    double sunday = midnightOf(r.min) - kDay * (GregorianWeekDay(r.min) - 1);
    walk(r, sunday - 7 * kDay, 7 * kDay, [&](double t) {
        parts.label(parts.first, numberText(DayFromDate(t)), t);
        parts.major.push_back(t);
    });
    parts.second.clear();
    // m1 can exceed m2 when a late start was moved into the next month while max is still in the
    // old one. The second line then stays empty.
    if (s.m1 <= s.m2) {
        placeWeekMonthLabels(s);
        spaceWeekMonthLabels(s);
    }
    // Must follow the weekly walk, because isMajor looks up the ticks stored there.
    walk(r, monthStart(s.y, s.m1), kDay, [&](double t) {
        if (!parts.isMajor(t)) parts.minor.push_back(t);
    });
}

// Lines stand at the month starts but names at the 15th, so each name sits within its month. A
// range starting on 20 March has no March label and its first line at 1 April.
void monthScale(SameYear& s) {
    for (int32_t k = 1; k <= 12; ++k) {
        double start = monthStart(s.y, k);
        if (s.r.contains(start)) s.parts.veryMajor.push_back(start);
    }
    for (int32_t k = 1; k <= 12; ++k) {
        double middle = dayOfMonthStart(s.y, k, 15);
        if (s.r.contains(middle)) s.parts.label(s.parts.first, s.r.monthName(k), middle);
    }
}

// The starts of the months after min's, up to the one after max's.
void followingMonthStarts(SameYear& s) {
    for (int32_t k = s.m1 + 1; k <= s.m2 + 1; ++k) {
        double t = monthStart(s.y, k);
        if (s.r.contains(t)) s.parts.major.push_back(t);
    }
}

// A tick for each month start but a name for every second one, counted from min's month. From 10
// February to 20 July the ticks run from March to July and the names are April and June.
void twoMonthScale(SameYear& s) {
    followingMonthStarts(s);
    for (int32_t k = s.m1; k <= 12 && k <= s.m2 + 1; k += 2) {
        double t = monthStart(s.y, k);
        if (s.r.contains(t)) s.parts.label(s.parts.first, s.r.monthName(k), t);
    }
    // One name alone would not show the span, so both end months are written in the middle
    // instead. The ticks stay.
    if (s.parts.first.size() == 1) {
        s.parts.first.clear();
        s.oneSecondLineLabel(s.twoMonths(" - ", ", "));
    }
}

void quarterScale(SameYear& s) {
    for (int32_t k : {1, 4, 7, 10}) s.majorWithName(k);
    if (s.parts.first.size() == 1) {
        // Unlike the two-month scale this also clears the ticks, as month starts take over as
        // majors. The early return then avoids adding them again as minors.
        s.parts.first.clear();
        s.parts.major.clear();
        followingMonthStarts(s);
        s.oneSecondLineLabel(s.twoMonths(" - ", ", "));
        return;
    }
    s.monthStartMinors(true);
}

}  // namespace

// Settles the dates first, then tries the scales from the widest day to the narrowest month. The
// chosen scale fills parts, which is moved into the axis at the end.
KRDateAxis::Ptr KRDateAxis::sameYearDifferentDaysMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
    double min, double max, double intervalLength, double minTickSpace, const VQBoundingRange& rawRange,
    const KRCalendarComponents& fullStart, const KRCalendarComponents& fullEnd, bool allowMultipleLines,
    int64_t language) {
    Range r(min, max, intervalLength, minTickSpace, language);
    Parts parts;
    int32_t y1 = 0, m1 = 0, d1 = 0, y = 0, m2 = 0, d2 = 0;
    ConvertTimeToYearMonthDay(&y1, &m1, &d1, min);
    ConvertTimeToYearMonthDay(&y, &m2, &d2, max);
    // A range that starts late on the 30th or 31st is treated as starting on
    // the first of the next month.
    if (d1 >= 30) {
        int32_t ys = 0, ms = 0, ds = 0;
        // 50400 seconds are 14 hours, so a start from 10:00 on the last day of the month counts as
        // the 1st. On the 30th of a longer month the sum stays in that month and nothing changes.
        // From 31 December the year moves on too.
        ConvertTimeToYearMonthDay(&ys, &ms, &ds, min + 50400);
        if (ds == 1) {
            d1 = 1;
            m1 = ms;
            y = ys;
        }
    }
    bool yearsDiffer = fullStart.year != fullEnd.year;
    if (yearsDiffer && allowMultipleLines) parts.label(parts.second, numberText(y), r.middle);
    if (r.fits(kDay, 1.8)) {
        // A null result is not an error here: the scales below are tried instead.
        if (Ptr axis = fillInDayAndTimeMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
                min, max, intervalLength, minTickSpace, rawRange, fullStart, fullEnd, allowMultipleLines,
                language))
            return axis;
    }
    SameYear s{r, parts, y, m1, d1, m2, d2, yearsDiffer};
    if (r.fits(kDay, 0.7)) {
        s.dayScale();
    } else if (r.fits(30 * kDay, 4)) {
        weekScale(s);
    } else if (r.fits(30 * kDay, 1)) {
        monthScale(s);
    } else if (r.fits(60 * kDay, 1)) {
        twoMonthScale(s);
    } else if (r.fits(90 * kDay, 1)) {
        quarterScale(s);
    } else if (r.fits(182 * kDay, 1)) {
        // The two majors come first so that the remaining months can be told apart as minors.
        for (int32_t k : {1, 7}) s.majorWithName(k);
        s.monthStartMinors(true);
    } else {
        // The coarsest case has no labelled ticks, only minor month starts and one text naming the
        // end months.
        s.monthStartMinors(false);
        s.oneSecondLineLabel(s.twoMonths(" - ", ", "));
    }
    // Applies after every scale: a raw range of a day or less gets no second line, whichever of
    // its ends is larger.
    if (std::fabs(rawRange.minR - rawRange.maxR) <= kDay) parts.second.clear();
    // Left unset, not set to an empty list, when the scale made no very-major ticks. monthScale is
    // the one that fills them.
    std::optional<Ticks> veryMajor;
    if (!parts.veryMajor.empty()) veryMajor = std::move(parts.veryMajor);
    return std::make_shared<KRDateAxis>(std::move(parts.first), std::move(parts.second), std::move(parts.major),
                                        std::move(veryMajor), std::move(parts.minor));
}
