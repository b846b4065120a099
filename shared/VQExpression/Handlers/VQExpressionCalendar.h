#pragma once
// The calendar arithmetic that date literals and the date functions need
// (proleptic Gregorian calendar, no time zone, seconds since 1970).
#include <cstdint>
#include <optional>

#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

// Whether the calendar arithmetic is present in this build.
bool VQExpressionCalendarAvailable();
// year, month, day, week, weekyear, dayofweek and dayofyear of a finite time;
// none (after a report) when the calendar is not available.
std::optional<double> VQExpressionCalendarFunction(VQFunctionSelector f, double t);
// Whether the date is valid; none when the calendar is not available.
std::optional<bool> VQExpressionValidYearMonthDay(int32_t year, int32_t month, int32_t day);
// Seconds since 1970 of the date and time; none when not available.
std::optional<double> VQExpressionSecondsSince1970(int32_t year, int32_t month, int32_t day, int32_t hour,
                                                   int32_t minute, double seconds);
