// The grouping of date columns: periods along the time line (years, months,
// quarters, days; weeks, days, hours and minutes of fixed length) and
// recurring calendar positions. Times are seconds since 1970 in GMT, days of
// exactly 86,400 seconds.
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "app/Graphs/Commands/Pivot/KRPivotGrouping.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/VQCalendar.h"

namespace krpivot {
namespace {

// Holds the column by reference and the mask as a raw pointer, so both must outlive it, as they do
// within groupDates.
struct DateRows {
    const KRPivotColumnData& column;
    const char* masked;
    int64_t n;
    int64_t valued;

    DateRows(const KRPivotColumnData& c, const char* m, int64_t count)
        : column(c), masked(m), n(count), valued(std::min({count, c.numbers.size(), c.included.size()})) {}
    // The bounds test has to come first, because the later tests index the views, which may be
    // shorter than n. A null mask keeps the row, and the finite test keeps NaN and infinity out of
    // the integer conversions that follow.
    bool usable(int64_t r) const {
        return r < valued && column.included[r] && (!masked || masked[r]) && std::isfinite(column.numbers[r]);
    }
    double time(int64_t r) const { return column.numbers[r]; }
};

// C++ integer division truncates towards zero, so a quotient with a remainder and operands of
// opposite sign needs one less. For a = −1 and b = 12, a / b is 0 and this gives −1; floorMod then
// gives −1 + 12 = 11.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

std::string slash(int64_t a, int64_t b) { return std::to_string(a) + "/" + std::to_string(b); }

std::string monthDay(double t) {
    int32_t y = 0, m = 0, d = 0;
    ConvertTimeToYearMonthDay(&y, &m, &d, t);
    return slash(m, d);
}

std::string tooManyPeriods(const KRPivotColumnData& column, int64_t count) {
    return "Too many unique values in " + column.name + " (" + VQNumberFormatter::convertToLocalizedCount(count) +
           ").  Maximum is 1 million";
}

// The period index of a time for the calendar-unit time lines.
int64_t calendarIndex(int32_t tag, double t) {
    // The floor puts times before 1970 in the right day: −1 second belongs to day −1, where a
    // plain cast would give day 0.
    if (tag == 7) return static_cast<int64_t>(std::floor(t / 86400));
    int32_t y = 0, m = 0, d = 0;
    ConvertTimeToYearMonthDay(&y, &m, &d, t);
    if (tag == 1) return y;
    // Months are numbered on one continuous scale, so December and the next January differ by 1.
    // November 2009 is 2009 × 12 + 10 = 24118, and its quarter is 2009 × 4 + 3 = 8039.
    // calendarTimeLine undoes both with floorDiv and floorMod.
    if (tag == 8) return int64_t(y) * 12 + m - 1;
    return int64_t(y) * 4 + (m - 1) / 3;
}

double secondsOf(int32_t year, int32_t month) { return double(ComputeDaysSinceJan1st1970(year, month, 1)) * 86400; }

// Works in two passes: the first finds the smallest and largest period, the second writes a row's
// distance from the smallest. Titles are then made for the whole range, gaps included, so that
// title i belongs to group i.
void calendarTimeLine(const DateRows& rows, int32_t tag, int32_t* map, KRPivotGrouping& result) {
    int64_t smallest = std::numeric_limits<int64_t>::max(), largest = std::numeric_limits<int64_t>::min();
    std::mutex lock;
    forRows(rows.n, [&](int64_t begin, int64_t end) {
        // Chunks can run at the same time, so a chunk gathers its own range and takes the lock
        // once at its end instead of once per row.
        int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
        for (int64_t r = begin; r < end; ++r) {
            if (!rows.usable(r)) continue;
            const int64_t p = calendarIndex(tag, rows.time(r));
            lo = std::min(lo, p), hi = std::max(hi, p);
        }
        std::lock_guard<std::mutex> guard(lock);
        smallest = std::min(smallest, lo), largest = std::max(largest, hi);
    });
    result.dateVersion = true;
    // Nominal widths in seconds, since calendar units vary in length: 365 days for years, 30 days
    // for months, and for quarters 7889400, a fourth of 365.25 days.
    result.width = tag == 1 ? 31536000.0 : tag == 7 ? 86400.0 : tag == 8 ? 2592000.0 : 7889400.0;
    // Without a usable row both limits keep their starting values, so smallest stays above
    // largest. The result then has an empty title list and a minimum above its maximum.
    if (smallest > largest) {
        const double start = tag == 9 ? 2'000'000'000.0 : 2'000'000.0;
        result.minValue = start, result.maxValue = -start;
        result.display = std::vector<std::string>{};
        std::fill(map, map + rows.n, -1);
        return;
    }
    // One absurd date would otherwise ask for billions of titles.
    if (largest - smallest > KRPivotGrouping::kMaximumPeriods) {
        // The map may stay unfilled on this path, because KRPivotQuantize returns an error result
        // without a map.
        result.error = tooManyPeriods(rows.column, largest - smallest);
        return;
    }
    forRows(rows.n, [&](int64_t begin, int64_t end) {
        for (int64_t r = begin; r < end; ++r)
            map[r] = rows.usable(r) ? int32_t(calendarIndex(tag, rows.time(r)) - smallest) : -1;
    });
    std::vector<std::string> titles;
    std::vector<double> values;
    for (int64_t p = smallest; p <= largest; ++p) {
        if (tag == 1) {
            titles.push_back(std::to_string(p));
            values.push_back(secondsOf(int32_t(p), 1));
        } else if (tag == 7) {
            titles.push_back(monthDay(double(p) * 86400));
            values.push_back(double(p) * 86400);
        } else if (tag == 8) {
            const int32_t year = int32_t(floorDiv(p, 12)), month = int32_t(floorMod(p, 12) + 1);
            titles.push_back(slash(year, month));
            values.push_back(secondsOf(year, month));
        } else {
            const int32_t year = int32_t(floorDiv(p, 4)), q = int32_t(floorMod(p, 4));
            titles.push_back("Q" + std::to_string(q + 1) + " " + std::to_string(year));
            // 3 × q + 1 is the quarter's first month, so q = 3 gives October. 3944700 is half the
            // quarter width 7889400 and moves the value to about the middle of the quarter; years,
            // months and days use their start.
            values.push_back(secondsOf(year, 3 * q + 1) + 3944700);
        }
    }
    result.minValue = double(smallest), result.maxValue = double(largest);
    result.display = std::move(titles);
    result.labelValues = valuesContainer(values);
}

void fixedPeriodTimeLine(const DateRows& rows, int32_t tag, int32_t* map, KRPivotGrouping& result) {
    double period = 60, origin = 0;
    if (tag == 10 || tag == 11) {
        period = 604800;
        // 1 January 1970 was a Thursday, so plain multiples of 604800 would start weeks on
        // Thursdays. The origin moves the start to a Sunday (22 November 2009) for tag 10 and to a
        // Monday (the 23rd) for tag 11.
        origin = double(ComputeDaysSinceJan1st1970(2009, 11, tag == 10 ? 22 : 23)) * 86400;
    } else if (tag == 20) {
        period = 86400;
    } else if (tag == 30) {
        period = 3600;
    }
    double min = INFINITY, max = -INFINITY;
    for (int64_t r = 0; r < rows.n; ++r)
        if (rows.usable(r)) min = std::min(min, rows.time(r)), max = std::max(max, rows.time(r));
    if (min > max) {
        result.error = "No values";
        return;
    }
    // The test runs on doubles ahead of the int32 casts and the title loop, which an extreme range
    // would overflow or flood with strings.
    if ((max - min) / period > double(KRPivotGrouping::kMaximumPeriods)) {
        result.error = tooManyPeriods(rows.column, static_cast<int64_t>((max - min) / period));
        return;
    }
    // Moves the smallest time down to a period boundary counted from the origin. For hours, a
    // minimum of 7300 gives a start of 7200; a maximum of 18100 then gives last = floor(10900 /
    // 3600) = 3, so there are four groups.
    const double start = std::floor((min - origin) / period) * period + origin;
    forRows(rows.n, [&](int64_t begin, int64_t end) {
        for (int64_t r = begin; r < end; ++r)
            map[r] = rows.usable(r) ? static_cast<int32_t>(std::floor((rows.time(r) - start) / period)) : -1;
    });
    const int64_t last = static_cast<int64_t>(std::floor((max - start) / period));
    std::vector<std::string> titles;
    std::vector<double> values;
    for (int64_t k = 0; k <= last; ++k) {
        const double from = start + double(k) * period;
        // A week's title ends on its last day, hence the minus 86400. Hour and minute titles add
        // one second before dividing, so that a start left slightly low by rounding still counts
        // to its own period: 7200 gives hour 2.
        if (tag == 10 || tag == 11)
            titles.push_back(monthDay(from) + " - " + monthDay(from + period - 86400));
        else if (tag == 20)
            titles.push_back(monthDay(from));
        else
            titles.push_back(std::to_string(floorMod(static_cast<int64_t>(std::floor((from + 1) / period)), tag == 30 ? 24 : 60)));
        values.push_back((double(k) + 0.5) * period + start);
    }
    result.minValue = 0.0, result.maxValue = double(last);
    result.dateVersion = true;
    result.width = period;
    result.display = std::move(titles);
    result.labelValues = valuesContainer(values);
}

std::vector<std::string> monthTitles(int32_t display) {
    if (display == 2) return {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
    if (display == 3) return {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::string> numbers;
    for (int m = 1; m <= 12; ++m) numbers.push_back(std::to_string(m));
    return numbers;
}

// The group of each month (−1 for months not taken) by the month selection.
std::vector<int32_t> monthGroups(const KRPivotGroupingOptions& options, std::vector<int32_t>& taken) {
    std::vector<int32_t> group(12, -1);
    if (options.whichMonths)
        for (double x : *options.whichMonths) {
            // Skips entries that are not whole months from 1 to 12, and repeats. The order of the
            // selection becomes the group order: {11, 3, 11} gives November group 0 and March
            // group 1.
            if (!std::isfinite(x) || x <= 0 || x > 12 || x != std::floor(x) || group[size_t(x - 1)] >= 0) continue;
            group[size_t(x - 1)] = int32_t(taken.size());
            taken.push_back(int32_t(x));
        }
    // An absent or empty selection means all twelve months. A selection with nothing but unusable
    // entries is different: it leaves no groups at all.
    if (!options.whichMonths || options.whichMonths->empty())
        for (int32_t m = 1; m <= 12; ++m) group[size_t(m - 1)] = m - 1, taken.push_back(m);
    return group;
}

// The recurring position of a time (0-based), for tags 2, 4, 5, 6, 12, 13, 14; month − 1 for tag 3.
int32_t recurringPosition(int32_t tag, double t) {
    // fmod keeps the sign of t, so times before 1970 need a day added: −3600 becomes 82800, which
    // is hour 23. A tiny negative remainder can round up to exactly 86400, which is why the hour
    // and half-day cases are capped.
    double s = std::fmod(t, 86400);
    if (s < 0) s += 86400;
    switch (tag) {
        case 5: return std::min(23, int32_t(s / 3600));
        case 6: return std::min(1, int32_t(s / 43200));
        case 12: return WeekNumber(t) - 1;
        // The titles fit day numbers from 1 for Monday to 7 for Sunday. Here 7 wraps to 0, so
        // Sunday comes first; tag 14 subtracts 1 so that Monday does.
        case 13: return WeekDayNumber(t) % 7;
        case 14: return (WeekDayNumber(t) - 1) % 7;
        default: break;
    }
    int32_t y = 0, m = 0, d = 0;
    ConvertTimeToYearMonthDay(&y, &m, &d, t);
    if (tag == 2) return (m - 1) / 3;
    if (tag == 4) return d - 1;
    return m - 1;
}

void recurring(const DateRows& rows, const KRPivotGroupingOptions& options, int32_t tag, int32_t* map,
               KRPivotGrouping& result) {
    std::vector<std::string> titles;
    std::vector<double> values;
    std::vector<int32_t> translate;  // position → group (tag 3 only)
    const auto numbered = [&](int from, int to) {
        for (int i = from; i <= to; ++i) titles.push_back(std::to_string(i)), values.push_back(i);
    };
    switch (tag) {
        case 2: titles = {"Q1", "Q2", "Q3", "Q4"}, values = {1, 2, 3, 4}; break;
        case 3: {
            std::vector<int32_t> taken;
            translate = monthGroups(options, taken);
            const std::vector<std::string> names = monthTitles(options.monthDisplay);
            for (int32_t m : taken) titles.push_back(names[size_t(m - 1)]), values.push_back(m);
            break;
        }
        case 4: numbered(1, 31); break;
        case 5: numbered(1, 24); break;
        case 6: titles = {"AM", "PM"}, values = {0, 1}; break;
        case 12: numbered(1, 53); break;
        case 13: titles = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, values = {1, 2, 3, 4, 5, 6, 7}; break;
        default: titles = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, values = {1, 2, 3, 4, 5, 6, 7}; break;
    }
    const int32_t count = int32_t(titles.size());
    forRows(rows.n, [&](int64_t begin, int64_t end) {
        for (int64_t r = begin; r < end; ++r) {
            int32_t g = -1;
            if (rows.usable(r)) {
                g = recurringPosition(tag, rows.time(r));
                // Months outside the selection have −1 in translate, so their rows drop out. For
                // the other tags the position itself is the group, and the next test keeps out
                // positions that have no title.
                if (tag == 3) g = g >= 0 && g < 12 ? translate[size_t(g)] : -1;
                if (g >= count) g = -1;
            }
            map[r] = g;
        }
    });
    result.display = std::move(titles);
    result.labelValues = valuesContainer(values);
    result.width = 1.0;
}

}  // namespace

void groupDates(const KRPivotColumnData& column, const char* masked, int64_t n, const KRPivotGroupingOptions& options,
                int32_t* map, KRPivotGrouping& result) {
    const DateRows rows(column, masked, n);
    const int32_t tag = options.dateOption;
    switch (tag) {
        case 1: case 7: case 8: case 9: return calendarTimeLine(rows, tag, map, result);
        case 10: case 11: case 20: case 30: case 40: return fixedPeriodTimeLine(rows, tag, map, result);
        case 2: case 3: case 4: case 5: case 6: case 12: case 13: case 14: return recurring(rows, options, tag, map, result);
        // An unknown tag is not an error: the rows get −1 and the title list is present but empty.
        default:
            std::fill(map, map + n, -1);
            result.display = std::vector<std::string>{};
    }
}

}  // namespace krpivot
