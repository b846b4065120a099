// Date axes labelled with times of day: within one UTC day (milliseconds to
// whole days) and across several days when a day is wide on screen.
#include <cmath>
#include <map>
#include <mutex>

#include "app/Foundation/Utilities/KRDateAxis.h"
#include "app/Foundation/Utilities/KRDateAxisBuilding.h"
#include "shared/Support/Misc/VQCalendar.h"

using namespace krdateaxis;

namespace {

// 1, 2, 5 or 15 seconds, the first wider than twice minTickSpace; else 30.
double secondsStep(const Range& r) {
    // Candidates ascend, so the first that fits gives the densest labels. 30 needs no test here,
    // since both users of this function reach it only after a 30-second step has already been
    // found wide enough.
    for (double c : {1.0, 2.0, 5.0, 15.0})
        if (r.fits(c, 2)) return c;
    return 30;
}

// ".005", ".050", ".500": k × unit milliseconds.
std::string millisecondText(int64_t ms) {
    // Pads to three digits, which works for 1 to 999 only. The sub-second loop stops before the
    // next whole second, so 1000, which would come out as ".1000", is not passed.
    return (ms < 10 ? ".00" : ms < 100 ? ".0" : ".") + std::to_string(ms);
}

// The context label of an axis without a whole second in range: the time of
// the middle, rounded to the second, and the date. The texts are kept in a
// table by that second, emptied when the month names change.
std::string subSecondContext(const Range& r, int32_t month, int32_t day, int32_t year) {
    static std::mutex lock;
    static std::map<int64_t, std::string> table;
    static std::vector<std::string> namesOfTable;
    double second = std::round(r.middle);
    // The lock covers the table and the names it was built with, which must change together. The
    // text is returned by value and copied while the lock is still held.
    std::lock_guard<std::mutex> guard(lock);
    // The key is the second alone although the text also contains a month name, so a change of
    // names has to empty the table or old names would be returned. The limit of 100 entries keeps
    // it from growing while a user scrolls through time.
    if (namesOfTable != r.monthNames || table.size() >= 100) {
        table.clear();
        namesOfTable = r.monthNames;
    }
    auto key = static_cast<int64_t>(second);
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    std::string text = hourMinuteSecondText(second) + " : " + r.monthName(month) + " " + numberText(day) + " - " +
                       numberText(year);
    table.emplace(key, text);
    return text;
}

// Fills the first line with whole seconds and, if there is room, the fractions between them, then
// replaces the second line. hourStart must be a full hour: the steps 1, 2, 5, 15 and 30 all divide
// 3600, so ticks counted from it fall on round seconds.
void secondsScale(Parts& parts, const Range& r, double hourStart, int32_t y, int32_t m, int32_t d,
                  const std::string& dateLabel) {
    double step = secondsStep(r);
    // The sub-second step and the milliseconds it stands for.
    static const std::pair<double, int64_t> kSubSteps[] = {{0.001, 1}, {0.005, 5}, {0.01, 10}, {0.05, 50},
                                                           {0.1, 100}};
    double sub = 0;
    int64_t unit = 0;
    for (const auto& [l, u] : kSubSteps)
        if (r.fits(l, 1.3)) {
            sub = l;
            unit = u;
            break;
        }
    // Half seconds are tried last and need more room. With a minTickSpace of 20, a tenth of a
    // second 10 wide fails the 1.3 test (26), but half a second is then 50 wide and passes 2.2
    // (44).
    if (sub == 0 && r.fits(0.5, 2.2)) {
        sub = 0.5;
        unit = 500;
    }
    bool wholeSecond = false;
    // Starts at least a second before min, so that fractions belonging to a whole second left of
    // the range are still produced. With min 7.3 s after hourStart and step 1, k is floor(6.3) =
    // 6: second 6 yields nothing, second 7 supplies the fractions from .3 on.
    double k = r.min - 1 > hourStart ? std::floor((r.min - 1 - hourStart) / step) : 0;
    // t is recomputed from the step count, so rounding errors do not add up over many steps. The
    // test against previous ends the loop should a step ever be too small to change t.
    for (double t = hourStart + k * step, previous = -INFINITY; t <= r.max && t > previous;
         previous = t, t = hourStart + (++k) * step) {
        if (t >= r.min) {
            parts.label(parts.first, hourMinuteSecondText(t), t);
            parts.major.push_back(t);
            wholeSecond = true;
        }
        // Fractions fill just the one second after t. That leaves no gaps, because any sub that
        // fits makes one second wide enough for step to be 1.
        if (sub == 0 || t + 1 < r.min) continue;
        for (int64_t j = 1;; ++j) {
            double w = t + static_cast<double>(j) * sub;
            // Stopping half a sub-step early keeps rounding from putting a second tick on the next
            // whole second. With sub 0.1, j = 9 passes (0.9 < 0.95) and j = 10 stops.
            if (!(w < t + 1 - sub / 2) || w > r.max) break;
            if (w < r.min) continue;
            // The text comes from the integer product, not from w, so floating-point error cannot
            // turn 300 into 299.
            parts.label(parts.first, millisecondText(j * unit), w);
            parts.major.push_back(w);
        }
    }
    // The caller has already set the date label. If no whole second is in range, the first line
    // shows fractions only, so the second line must also carry the time of day.
    parts.second.clear();
    parts.label(parts.second, wholeSecond ? dateLabel : subSecondContext(r, m, d, y), r.middle);
    addMonthStartMinorTicks(parts, r, y, m, minorStep(r, MinorLevel::seconds));
}

}  // namespace

// The date of min names the whole axis, which holds because this scale is chosen only when min and
// max fall on the same UTC day. The full start and end are not used.
KRDateAxis::Ptr KRDateAxis::sameDayMinValueMaxValueIntervalLengthMinTickSpaceFullStartFullEndLanguage(
    double min, double max, double intervalLength, double minTickSpace, const KRCalendarComponents&,
    const KRCalendarComponents&, int64_t language) {
    Range r(min, max, intervalLength, minTickSpace, language);
    int32_t y = 0, m = 0, d = 0, h = 0, minute = 0;
    double seconds = 0;
    ConvertTimeToYearMonthDayHourMinuteSecond(&y, &m, &d, &h, &minute, &seconds, min);
    double midnight = midnightOf(min);
    std::string dateLabel = r.monthName(m) + " " + numberText(d) + " - " + numberText(y);
    Parts parts;
    parts.label(parts.second, dateLabel, r.middle);
    // The tests run from the finest scale to the coarsest, and the first that fits wins.
    if (r.fits(30, 2)) {
        secondsScale(parts, r, midnight + 3600.0 * h, y, m, d, dateLabel);
    } else if (r.fits(1800, 1.7)) {
        // In minutes. 30 has just been tested by the enclosing condition, so it serves as the
        // fallback. If a minute is 0.3 of minTickSpace wide, 5 minutes give 1.5 and fail, 10 give
        // 3 and are taken.
        double step = 30;
        if (r.fits(60, 1.4)) step = 1;
        else
            for (double s : {5.0, 10.0, 15.0})
                if (r.fits(60 * s, 1.7)) {
                    step = s;
                    break;
                }
        walk(r, midnight, 60 * step, [&](double t) {
            parts.label(parts.first, hourMinuteText(t), t);
            parts.major.push_back(t);
        });
        addMonthStartMinorTicks(parts, r, y, m, minorStep(r, step == 1 ? MinorLevel::seconds : MinorLevel::minutes));
    } else {
        // Used untested when even 12 hours are too narrow. It leaves at most one tick, at the
        // midnight that begins the day.
        double hours = 24;
        for (double H : {1.0, 2.0, 3.0, 6.0, 12.0})
            if (r.fits(3600 * H, 1.3)) {
                hours = H;
                break;
            }
        walk(r, midnight, 3600 * hours, [&](double t) {
            parts.label(parts.first, hourText(t), t);
            parts.major.push_back(t);
        });
        addMonthStartMinorTicks(parts, r, y, m,
                                minorStep(r, hours == 1 ? MinorLevel::quarterHours : MinorLevel::hours));
    }
    return std::make_shared<KRDateAxis>(std::move(parts.first), std::move(parts.second), std::move(parts.major),
                                        std::move(parts.minor));
}

namespace {

// The texts of the quarter-hour scale: a 12-hour clock without suffix.
std::string quarterHourText(double t) {
    // Works on the finished text: "13:45" becomes "1:45" and "0:15" becomes "12:15". It relies on
    // digits before a colon, without which stoi or substr would throw.
    std::string hm = hourMinuteText(t);
    int32_t hour = std::stoi(hm.substr(0, hm.find(':')));
    int32_t h12 = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(h12) + hm.substr(hm.find(':'));
}

// The texts of the half-hour scale: 24-hour, "0:30 AM" at 00:30.
std::string halfHourText(double t) {
    std::string hm = hourMinuteText(t);
    return hm == "0:30" ? "0:30 AM" : hm;
}

// One scale of the multi-day axis. The rows are tried in table order and the first whose test step
// fits is used, so they must stay sorted from fine to coarse.
struct DayTimeRow {
    double test;     // the step whose width is tested
    double k;        // times minTickSpace
    double step;     // 0: the seconds step
    int start;       // 0 at 11:00 of min's day, 1 at the start of min's hour, 2 at midnight
    std::string (*text)(double);
    MinorLevel minor;
};

const DayTimeRow kDayTimeRows[] = {
    {30, 2, 0, 0, hourMinuteSecondText, MinorLevel::seconds},
    {60, 1.4, 60, 1, hourMinuteText, MinorLevel::seconds},
    {300, 1.7, 300, 1, hourMinuteText, MinorLevel::minutes},
    {600, 1.7, 600, 1, hourMinuteText, MinorLevel::minutes},
    {900, 1.7, 900, 2, quarterHourText, MinorLevel::minutes},
    {1800, 1.7, 1800, 2, halfHourText, MinorLevel::minutes},
    {3600, 1.4, 3600, 2, hourText, MinorLevel::quarterHours},
    {10800, 1.5, 10800, 2, hourText, MinorLevel::hours},
    {21600, 1.5, 21600, 2, hourText, MinorLevel::hours},
    {43200, 1.5, 43200, 2, hourText, MinorLevel::hours},
};

// The second line across days: the midnights in range, or one label naming
// the day (or both days) when at most one midnight shows.
KRDateAxis::Labels dayTimeSecondLine(const Range& r, const VQBoundingRange& rawRange, bool yearsDiffer) {
    int32_t y = 0, m = 0, d = 0, y2 = 0, m2 = 0, d2 = 0;
    ConvertTimeToYearMonthDay(&y, &m, &d, r.min);
    ConvertTimeToYearMonthDay(&y2, &m2, &d2, r.max);
    KRDateAxis::Labels line;
    walk(r, monthStart(y2, m), kDay, [&](double t) {
        int32_t ty = 0, tm = 0, td = 0;
        ConvertTimeToYearMonthDay(&ty, &tm, &td, t);
        std::string text = r.monthName(tm) + " " + numberText(td);
        if (yearsDiffer) text += " " + numberText(ty);
        line.push_back({text, t});
    });
    // Two or more midnights already name the days, and with the same day number at both ends there
    // is no second day to name.
    if (line.size() > 1 || d == d2) return line;
    line.clear();
    // If the raw range spans a day or less, the second line stays empty. The negated comparison
    // gives the same result for a NaN.
    if (!(std::fabs(rawRange.maxR - rawRange.minR) > kDay)) return line;
    std::string year = yearsDiffer ? " - " + numberText(y2) : "";
    // When max is exactly midnight, nothing of its day is visible, so the first day alone is
    // named, in the middle. Mar 5 06:00 to Mar 6 00:00 gives "Mar 5"; ending at 08:00 gives "Mar 5
    // & Mar 6", placed at the midnight between them.
    if (r.max == midnightOf(r.max))
        line.push_back({r.monthName(m) + " " + numberText(d) + year, r.middle});
    else
        line.push_back({r.monthName(m) + " " + numberText(d) + " & " + r.monthName(m2) + " " + numberText(d2) + year,
                        midnightOf(r.min) + kDay});
    return line;
}

}  // namespace

KRDateAxis::Ptr KRDateAxis::fillInDayAndTimeMinValueMaxValueIntervalLengthMinTickSpaceRawRangeFullStartFullEndAllowMultipleLinesLanguage(
    double min, double max, double intervalLength, double minTickSpace, const VQBoundingRange& rawRange,
    const KRCalendarComponents& fullStart, const KRCalendarComponents& fullEnd, bool allowMultipleLines,
    int64_t language) {
    Range r(min, max, intervalLength, minTickSpace, language);
    const DayTimeRow* row = nullptr;
    for (const DayTimeRow& candidate : kDayTimeRows)
        if (r.fits(candidate.test, candidate.k)) {
            row = &candidate;
            break;
        }
    if (!row) return nullptr;
    Parts parts;
    // Whether years appear depends on the full start and end, not on the visible min and max.
    if (allowMultipleLines) parts.second = dayTimeSecondLine(r, rawRange, fullStart.year != fullEnd.year);
    int32_t y = 0, m = 0, d = 0, h = 0, minute = 0;
    double seconds = 0;
    ConvertTimeToYearMonthDayHourMinuteSecond(&y, &m, &d, &h, &minute, &seconds, min);
    double midnight = midnightOf(min);
    // The anchor fixes which times get ticks. Steps of up to ten minutes divide an hour and may
    // start at any full hour; a three-hour step begun at 5:00 would give 5, 8 and 11, so the long
    // steps start at midnight. They all divide 24 hours, so later midnights are hit too.
    double start = row->start == 0 ? midnight + 11 * 3600.0 : row->start == 1 ? midnight + 3600.0 * h : midnight;
    double step = row->step == 0 ? secondsStep(r) : row->step;
    walk(r, start, step, [&](double t) {
        parts.label(parts.first, row->text(t), t);
        parts.major.push_back(t);
    });
    addMonthStartMinorTicks(parts, r, y, m, minorStep(r, row->minor));
    return std::make_shared<KRDateAxis>(std::move(parts.first), std::move(parts.second), std::move(parts.major),
                                        std::move(parts.minor));
}
