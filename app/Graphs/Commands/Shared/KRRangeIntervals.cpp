/*
 * Builds lists of alternating intervals, by strides from a start or along the calendar. Calendar
 * requests pass through one switch: years, decades and centuries share a loop over year numbers,
 * months step a year and month pair, and weeks, days and hours step a fixed number of seconds.
 * Each path checks its cap before it fills the list, then moves two units at a time to keep the
 * parity it started with. KROfferedInterval stands apart and only narrows a range.
 */
#include "app/Graphs/Commands/Shared/KRRangeIntervals.h"

#include <cmath>

#include "shared/Support/Misc/VQCalendar.h"

namespace {

constexpr int kMaxStrides = 10000;

double yearStart(double year) { return ComputeSecondsSinceJan1st1970(static_cast<int32_t>(year), 1, 1, 0, 0, 0); }
double monthStart(int32_t year, int32_t month) { return ComputeSecondsSinceJan1st1970(year, month, 1, 0, 0, 0); }

// Bands of `width` years every `step` years from the year s while s <= y1.
KRRangeIntervals yearBands(double s, double y1, double width, double step, double cap, const char* message) {
    KRRangeIntervals out;
    // The callers' caps all allow 10,000 bands: 19999 with a step of 2, 199999 with 20, 1999999
    // with 200.
    if (y1 - s > cap) {
        out.message = message;
        return out;
    }
    for (; s <= y1; s += step) out.intervals.emplace_back(yearStart(s), yearStart(s + width));
    return out;
}

// The first year of a band of `width` years, alternating every 2·width from year 0.
double alternateStart(int32_t y0, double width, bool odd) {
    const double c = std::floor(y0 / width) * width;
    const bool onEvenBoundary = std::fmod(c, 2 * width) == 0;
    // For 1995 and a width of 10, c is 1990, no multiple of 20, so odd keeps 1990 and even moves
    // on to 2000.
    return odd == onEvenBoundary ? c + width : c;
}

KRRangeIntervals months(bool odd, double t0, int32_t y0, int32_t y1) {
    KRRangeIntervals out;
    int32_t year = y0, month = MonthFromDate(t0);
    if ((month % 2 == 1) != odd) {
        if (++month > 12) month = 1, ++year;
    }
    // Counts whole years as 12 months each, on and off months alike, so at most 10,000 bands pass.
    if (static_cast<double>(y1 - year) * 12 + 12 >= 20001) {
        out.message = "Too many months in this range.";
        return out;
    }
    while (year <= y1) {
        const int32_t nextYear = month == 12 ? year + 1 : year, next = month == 12 ? 1 : month + 1;
        out.intervals.emplace_back(monthStart(year, month), monthStart(nextYear, next));
        month += 2;
        // Taking off 12 keeps the parity: 13 becomes January and 14 February of the next year.
        if (month > 12) month -= 12, ++year;
    }
    return out;
}

KRRangeIntervals fixedLength(double reference, double length, bool odd, double t0, double t1) {
    KRRangeIntervals out;
    if ((t1 - t0) / length > 20000) {
        out.message = "Too many weeks in this range.";
        return out;
    }
    const double n = std::floor((t0 - reference) / length);
    double start = n * length + reference;
    // The parity of n, taken without a 32-bit conversion that far-off dates would overflow.
    const bool nEven = std::fmod(n, 2) == 0;
    // With days and t0 = 129600, n is 1 and start 86400; odd keeps that band, which began before
    // t0, and even moves on to 172800.
    if (odd == nEven) start += length;
    for (; start < t1; start += 2 * length) out.intervals.emplace_back(start, start + length);
    return out;
}

}  // namespace

KRRangeIntervals KRRangeOnOffIntervals(double s, double d, double lo, double hi) {
    KRRangeIntervals out;
    if (!std::isfinite(s) || d == 0 || !std::isfinite(d)) return out;
    // A negative stride counts downwards, so the ends swap to keep k0 the lower stride number.
    // With s = 10, d = -2 and a box of 0 to 6, k0 is 2 and k1 is 5, giving [4, 6] and [0, 2].
    if (d < 0) std::swap(lo, hi);
    // The stride numbers stay in double until the cap is met: on a date axis
    // (seconds) the quotients are far beyond a 32-bit integer.
    double k0 = std::floor((lo - s) / d);
    // Written as a negation so that NaN also becomes 0, as do strides before the start.
    if (!(k0 > 0)) k0 = 0;
    // Drawn strides are the even ones, so 3 goes down to 2 and the loop's step of 2 stays on them.
    k0 = 2 * std::floor(k0 / 2);
    const double k1 = std::ceil((hi - s) / d);
    if (!std::isfinite(k1)) return out;
    if (k1 - k0 >= kMaxStrides + 1) {
        out.message = "More than 10,000 intervals";
        return out;
    }
    // The whole box lies before the start, as with s = 100, d = 10 and a box of 0 to 50, where k1
    // is -5 and k0 is 0.
    if (k1 < k0) {
        out.keepExplanation = true;
        return out;
    }
    for (double k = k0; k < k1; k += 2) {
        const double a = s + k * d, b = s + (k + 1) * d;
        out.intervals.emplace_back(std::min(a, b), std::max(a, b));
    }
    return out;
}

KRRangeIntervals KRRangeCalendarIntervals(int unit, bool odd, double t0, double t1) {
    if (!std::isfinite(t1 - t0) || t0 == t1) return {};
    const int32_t y0 = YearFromDate(t0), y1 = YearFromDate(t1);
    switch (unit) {
    case kRangeYears: {
        const double s = (y0 % 2 != 0) == odd ? y0 : y0 + 1.0;
        return yearBands(s, y1, 1, 2, 19999, "Too many years in this range.");
    }
    case kRangeMonths: return months(odd, t0, y0, y1);
    // The reference date is a Sunday, and the week that starts on it has number 0, so it counts as
    // even.
    case kRangeWeeksFromSunday: return fixedLength(ComputeSecondsSinceJan1st1970(2007, 4, 22, 0, 0, 0), 604800, odd, t0, t1);
    case kRangeWeeksFromMonday: return fixedLength(ComputeSecondsSinceJan1st1970(2007, 4, 23, 0, 0, 0), 604800, odd, t0, t1);
    case kRangeDays: return fixedLength(0, 86400, odd, t0, t1);
    case kRangeHours: return fixedLength(0, 3600, odd, t0, t1);
    case kRangeDecades:
        return yearBands(alternateStart(y0, 10, odd), y1, 10, 20, 199999, "Too many decades in this range.");
    case kRangeCenturies:
        return yearBands(alternateStart(y0, 100, odd), y1, 100, 200, 1999999, "Too many centuries in this range.");
    default: return {};
    }
}

VQBoundingRange KROfferedInterval(const VQBoundingRange& r, bool linear) {
    if (!r.couldBeFound) return r;
    // The logarithm of zero is infinite and that of a negative number is NaN, so one test rejects
    // both.
    auto usable = [linear](double v) { return linear ? std::isfinite(v) : std::isfinite(std::log(v)); };
    const bool lo = usable(r.minR), hi = usable(r.maxR);
    if (lo && hi) return r;
    if (lo) return VQBoundingRangeCreate(r.minR, r.minR);
    if (hi) return VQBoundingRangeCreate(r.maxR, r.maxR);
    return VQBoundingRangeCreateInvalid();
}
