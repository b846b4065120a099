#include "shared/Support/Misc/VQCalendar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Integer division and remainder rounding toward −∞. For the supported range
// (day numbers from 1 March of year 0 on) they equal the truncating forms;
// before it they keep the calendar proleptic instead of producing garbage.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
int64_t floorMod(int64_t a, int64_t b) { return a - b * floorDiv(a, b); }

// Times are held to about ±2.9 million years, so that their day counts, week
// dates and days since 1970 fit 32 bits; day numbers to about ±11.7 million
// years, so that every date has a 32-bit year and no step overflows.
constexpr int64_t kTimeDayLimit = int64_t{1} << 30;
constexpr int64_t kDayLimit = int64_t{1} << 32;

int64_t daysBeforeMarchYear(int64_t y) { return 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400); }

bool isLeap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

}  // namespace

int64_t VQDayOfTime(double t) {
    if (std::isnan(t)) return 0;
    double d = std::floor(t / 86400.0);
    if (!(d > -static_cast<double>(kTimeDayLimit))) return -kTimeDayLimit;
    if (!(d < static_cast<double>(kTimeDayLimit))) return kTimeDayLimit;
    auto D = static_cast<int64_t>(d);
    if (std::fabs(86400.0 * static_cast<double>(D + 1) - t) < 1e-5) ++D;
    return D;
}

void ConvertDayToYearMonthDay(int64_t g, int32_t* year, int32_t* month, int32_t* day) {
    g = std::clamp<int64_t>(g, -kDayLimit, kDayLimit);
    int64_t y = floorDiv(10000 * g + 14780, 3652425);
    int64_t r = g - daysBeforeMarchYear(y);
    if (r < 0) {
        --y;
        r = g - daysBeforeMarchYear(y);
    }
    int64_t mi = (100 * r + 52) / 3060;
    if (month) *month = static_cast<int32_t>((mi + 2) % 12 + 1);
    if (year) *year = static_cast<int32_t>(y + (mi + 2) / 12);
    if (day) *day = static_cast<int32_t>(r - (mi * 306 + 5) / 10 + 1);
}

void ConvertDaySince1970ToYearMonthDay(int64_t days, int32_t* year, int32_t* month, int32_t* day) {
    ConvertDayToYearMonthDay(std::clamp<int64_t>(days, -kDayLimit, kDayLimit - kDayNumberOf1970) + kDayNumberOf1970,
                             year, month, day);
}

void ConvertTimeToYearMonthDay(int32_t* year, int32_t* month, int32_t* day, double t) {
    ConvertDayToYearMonthDay(VQDayOfTime(t) + kDayNumberOf1970, year, month, day);
}

int32_t YearFromDate(double t) {
    int32_t y = 0;
    ConvertTimeToYearMonthDay(&y, nullptr, nullptr, t);
    return y;
}

int32_t MonthFromDate(double t) {
    int32_t m = 0;
    ConvertTimeToYearMonthDay(nullptr, &m, nullptr, t);
    return m;
}

int32_t DayFromDate(double t) {
    int32_t d = 0;
    ConvertTimeToYearMonthDay(nullptr, nullptr, &d, t);
    return d;
}

void ConvertTimeToYearMonthDayHourMinuteSecond(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                                               int32_t* minute, double* seconds, double t) {
    int64_t D = VQDayOfTime(t);
    double f = t - 86400.0 * static_cast<double>(D);
    if (!(f >= 0)) f = 0;  // just below midnight, snapped to the next day
    if (f >= 86400.0) f = 0;  // only for times outside the supported range
    ConvertDayToYearMonthDay(D + kDayNumberOf1970, year, month, day);
    auto h = static_cast<int32_t>(std::floor(f / 3600.0));
    f -= 3600.0 * h;
    auto m = static_cast<int32_t>(std::floor(f / 60.0));
    if (hour) *hour = h;
    if (minute) *minute = m;
    if (seconds) *seconds = f - 60.0 * m;
}

int32_t ComputeDaysSinceJan1st1970(int32_t year, int32_t month, int32_t day) {
    // Date columns call this for every cell: the usual months and years go
    // the short way, without the floor divisions.
    int64_t m = month >= 1 && month <= 12 ? (month + 9) % 12 : floorMod(static_cast<int64_t>(month) + 9, 12);
    int64_t y = static_cast<int64_t>(year) - m / 10;  // March is month 0 of its year
    int64_t before = y >= 0 ? 365 * y + y / 4 - y / 100 + y / 400 : daysBeforeMarchYear(y);
    int64_t days = before + (m * 306 + 5) / 10 + day - (kDayNumberOf1970 + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(days, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

double ComputeSecondsSinceJan1st1970(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                     double seconds) {
    double days = ComputeDaysSinceJan1st1970(year, month, day);
    return seconds + (60.0 * minute + (86400.0 * days + 3600.0 * hour));
}

int32_t GregorianWeekDay(double t) { return static_cast<int32_t>(floorMod(VQDayOfTime(t) + 4, 7) + 1); }

int32_t WeekDayNumber(double t) { return static_cast<int32_t>(floorMod(VQDayOfTime(t) + 3, 7) + 1); }

namespace {

// The Thursday of the ISO week of day D (days since 1970) decides its week-year.
void isoWeekDate(int64_t D, int32_t* week, int32_t* weekYear) {
    int64_t thursday = D - floorMod(D + 3, 7) + 3;
    int32_t y = 0;
    ConvertDaySince1970ToYearMonthDay(thursday, &y, nullptr, nullptr);
    int64_t jan1 = ComputeDaysSinceJan1st1970(y, 1, 1);
    if (week) *week = static_cast<int32_t>((thursday - jan1) / 7 + 1);
    if (weekYear) *weekYear = y;
}

}  // namespace

int32_t WeekNumber(double t) {
    int32_t w = 0;
    isoWeekDate(VQDayOfTime(t), &w, nullptr);
    return w;
}

int32_t WeekYearNumber(double t) {
    int32_t y = 0;
    isoWeekDate(VQDayOfTime(t), nullptr, &y);
    return y;
}

bool ValidYearMonthDay(int32_t year, int32_t month, int32_t day) {
    if (day < 1 || day > 31 || month < 1 || month > 12) return false;
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return false;
    if (month == 2) return day <= 28 || (day == 29 && isLeap(year));
    return true;
}
