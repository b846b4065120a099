#pragma once
// The interval lists of the range command that do not come from columns:
// on/off strides from a start and a stride, and alternate calendar units
// (years, months, weeks from Sunday or Monday, days, hours, decades,
// centuries) in the Gregorian calendar at GMT. Each list is capped: a span
// that would give too many bands gives none, with the message to show.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/Classes/VQBoundingRange.h"

struct KRRangeIntervals {
    std::vector<std::pair<double, double>> intervals;  // start <= end
    // Set when a cap was exceeded: the command's error explanation.
    std::optional<std::string> message;
    // Drawing nothing for a reason that leaves the explanation as it was.
    bool keepExplanation = false;
};

enum KRRangeCalendarUnit : int {
    kRangeYears = 1,
    kRangeMonths,
    kRangeWeeksFromSunday,
    kRangeWeeksFromMonday,
    kRangeDays,
    kRangeHours,
    kRangeDecades,
    kRangeCenturies
};

// The even-numbered strides [s + k·d, s + (k + 1)·d] counted from the start
// that meet [lo, hi] (lo <= hi, the visible box), none before the start; at
// most 10,000 strides ("More than 10,000 intervals").
KRRangeIntervals KRRangeOnOffIntervals(double start, double stride, double lo, double hi);

// Every other calendar unit over [t0, t1] (seconds since 1970, GMT); `odd`
// picks the alternation (odd years, odd months, odd-numbered weeks …).
KRRangeIntervals KRRangeCalendarIntervals(int unit, bool odd, double t0, double t1);

// What an interval setting offers an axis: the range when both ends can be
// shown (finite; positive too on a logarithmic axis), the one end that can
// as a single value, else not found. A range not found is passed on as it is.
VQBoundingRange KROfferedInterval(const VQBoundingRange& range, bool linear);
