/*
 * Forwards date questions to the calendar routines and wraps their answers in optionals. In this
 * implementation the calendar is present, so an empty result comes only from a selector that is
 * not a calendar function.
 */
#include "shared/VQExpression/Handlers/VQExpressionCalendar.h"

#include <cmath>

#include "shared/Support/Misc/VQCalendar.h"

bool VQExpressionCalendarAvailable() { return true; }

std::optional<double> VQExpressionCalendarFunction(VQFunctionSelector f, double t) {
    using F = VQFunctionSelector;
    switch (f) {
        case F::year: return YearFromDate(t);
        case F::month: return MonthFromDate(t);
        case F::day: return DayFromDate(t);
        case F::week: return WeekNumber(t);
        case F::weekyear: return WeekYearNumber(t);
        case F::dayofweek: return WeekDayNumber(t);
        case F::dayofyear: {
            // The day number of 1 January is taken from the time in days, and 1 is added because
            // counting starts at 1. For t = 2721600 in 1970, t / 86400 is 31.5 and start is 0,
            // which gives day 32, 1 February.
            const double start = ComputeDaysSinceJan1st1970(YearFromDate(t), 1, 1);
            return 1 + std::floor(t / 86400 - start);
        }
        default: return std::nullopt;
    }
}

std::optional<bool> VQExpressionValidYearMonthDay(int32_t year, int32_t month, int32_t day) {
    return ValidYearMonthDay(year, month, day);
}

std::optional<double> VQExpressionSecondsSince1970(int32_t year, int32_t month, int32_t day, int32_t hour,
                                                   int32_t minute, double seconds) {
    return ComputeSecondsSinceJan1st1970(year, month, day, hour, minute, seconds);
}
