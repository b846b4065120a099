#pragma once
// Calendar arithmetic on times counted in seconds since 1970-01-01 00:00,
// without time zones or leap seconds (a day has exactly 86,400 seconds), in the
// proleptic Gregorian calendar. Pure functions: no state, no allocation.
#include <cstdint>

// Day numbers count from 0 on 1 March of year 0; 1970-01-01 is this day.
constexpr int64_t kDayNumberOf1970 = 719468;

void ConvertDayToYearMonthDay(int64_t dayNumber, int32_t* year, int32_t* month, int32_t* day);
void ConvertDaySince1970ToYearMonthDay(int64_t daysSince1970, int32_t* year, int32_t* month, int32_t* day);
void ConvertTimeToYearMonthDay(int32_t* year, int32_t* month, int32_t* day, double t);
int32_t YearFromDate(double t);
int32_t MonthFromDate(double t);
int32_t DayFromDate(double t);
void ConvertTimeToYearMonthDayHourMinuteSecond(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                                               int32_t* minute, double* seconds, double t);

// A day past the end of its month runs on into the next; a month outside
// 1...12 is taken modulo 12 within the same year.
int32_t ComputeDaysSinceJan1st1970(int32_t year, int32_t month, int32_t day);
double ComputeSecondsSinceJan1st1970(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                     double seconds);

// Weekday 1 (Monday) ... 7 (Sunday).
int32_t WeekDayNumber(double t);
// Weekday 1 (Sunday) ... 7 (Saturday).
int32_t GregorianWeekDay(double t);
// ISO 8601 week number (1...53) and week-numbering year.
int32_t WeekNumber(double t);
int32_t WeekYearNumber(double t);

bool ValidYearMonthDay(int32_t year, int32_t month, int32_t day);

// The day of a time: ⌊t/86,400⌋, a time less than 10 µs before midnight
// belonging to the next day. Non-finite and far-off times are held to a
// range whose dates fit a 32-bit year.
int64_t VQDayOfTime(double t);
