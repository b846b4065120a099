// Time, date and byte-size texts, and the snapping of a time under the mouse
// to a round value. Dates are seconds since 1970 in the calendar of
// VQCalendar.h, taken as they are (no time zone).
#include <cmath>
#include <cstdio>

#include "platform/Formatters/PlatformNumberFormatter.h"
#include "shared/Inputs/VQFormattedText.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/VQCalendar.h"

using namespace vqformat;

namespace {

const char* const kNotADate = "Not a date";
const char* const kInfinity = "\u221E";

// Returns true when out already holds the finished text for NaN or an infinity. The callers leave
// at once then, since the divisions and integer casts that follow need a finite value.
bool specialTimeText(double v, const char* negativeInfinity, std::string& out) {
    if (std::isnan(v)) out = kNotADate;
    else if (v == INFINITY) out = kInfinity;
    else if (v == -INFINITY) out = negativeInfinity;
    else return false;
    return true;
}

// Seconds as an unsigned 64-bit count of units, saturating (times far beyond
// any calendar).
uint64_t toUnits(double x) {
    // The negated comparison sends NaN to the maximum as well. The limit lies just below 2^64, so
    // the cast that follows stays in range.
    if (!(x < 1.8e19)) return UINT64_MAX;
    return x > 0 ? static_cast<uint64_t>(x) : 0;
}

void appendInt(VQFormattedText& t, int64_t v) {
    if (v < 0) {
        t.append('-');
        // Adding 1 before the negation and again afterwards keeps the lowest int64_t from
        // overflowing, as its magnitude has no signed counterpart.
        t.appendDigits(static_cast<uint64_t>(-(v + 1)) + 1);
    } else {
        t.appendDigits(static_cast<uint64_t>(v));
    }
}

}  // namespace

std::string VQNumberFormatter::convertToMinuteSeconds(double v) {
    std::string special;
    if (specialTimeText(v, "\u2212\u221E", special)) return special;
    // Rounding to whole microseconds comes before the split into minutes and seconds, so
    // 59.9999999 reads "1:00" and cannot show 60 seconds. 75.5 becomes 75500000 units: 1 minute,
    // 15 seconds and 500000 left over, written "1:15.500000".
    uint64_t u = toUnits(std::round(std::fabs(v) * 1e6));
    VQFormattedText t;
    if (v < 0) t.append('-');
    t.appendDigits(u / 60000000);
    t.append(':');
    uint64_t w = u % 60000000;
    t.appendPadded(w / 1000000, 2);
    if (uint64_t f = w % 1000000) {
        t.append('.');
        t.appendPadded(f, 6);
    }
    return t.str();
}

std::string VQNumberFormatter::convertToHourMinuteSeconds(double v) {
    std::string special;
    if (specialTimeText(v, "\u2212\u221E", special)) return special;
    double c = std::fabs(v);
    // A time less than about 1e-5 s short of a whole second moves up to it: 59.999995 reads
    // "0:01:00", not "0:00:59.999". This must happen before the day test and the split, so that
    // all parts come from the same value.
    if (std::floor(c + 1e-5) != std::floor(c)) c = std::floor(c + 1e-5);
    // A value that reaches a whole day once snapped is a date, like the day itself:
    // the text never wraps back to "0:00:00" as the value grows.
    if (c >= 86400) return convertFromDate(std::fabs(v) >= 86400 ? v : std::copysign(c, v));
    auto H = static_cast<int64_t>(std::floor(c / 3600));
    c -= 3600.0 * static_cast<double>(H);
    if (c < 0) c = 0;
    auto M = static_cast<int64_t>(std::floor(c / 60));
    c -= 60.0 * static_cast<double>(M);
    double S = std::floor(c);
    // The 0.01 makes up for binary rounding: 1.001 - 1 comes out slightly below 0.001, and plain
    // truncation would show 0 ms. The cap below keeps the fraction at three digits.
    auto ms = static_cast<int64_t>(std::floor((c - S) * 1000 + 0.01));
    if (ms > 999) ms = 999;
    VQFormattedText t;
    if (v < 0) t.append('-');
    t.appendDigits(static_cast<uint64_t>(H));
    t.append(':');
    t.appendPadded(static_cast<uint64_t>(M), 2);
    t.append(':');
    t.appendPadded(static_cast<uint64_t>(S), 2);
    if (ms != 0) {
        t.append('.');
        t.appendPadded(static_cast<uint64_t>(ms), 3);
    }
    return t.str();
}

// Writes year:month:day and adds the time only when it is not midnight. Seconds are left out when
// they are zero, and milliseconds likewise, so the text has as many parts as the value needs.
std::string VQNumberFormatter::convertFromDate(double v) {
    std::string special;
    if (specialTimeText(v, "-\u221E", special)) return special;
    // Snapped before the day is split off, so that the calendar call and the time of day work from
    // the same second.
    if (std::floor(v + 1e-4) != std::floor(v)) v = std::floor(v + 1e-4);
    // floor, not truncation, keeps the time of day positive before 1970: -3600 gives day -1 and
    // 82800 s into it, hence hour 23.
    double D = std::floor(v / 86400);
    int32_t year = 0, month = 0, day = 0;
    ConvertTimeToYearMonthDay(&year, &month, &day, v);
    double inDay = v - 86400 * D;
    double H = std::floor(inDay / 3600);
    double r = inDay - 3600 * H;
    if (r < 0) r = 0;
    double M = std::floor(r / 60);
    r -= 60 * M;
    double S = std::floor(r);
    double x = (r - S) * 1000;
    auto ms = static_cast<int64_t>(std::floor(x + 0.01));
    if (ms > 999) ms = 999;

    VQFormattedText t;
    // The calendar counts a year 0, the text does not: year 0 is written "1BC" and year -43
    // "44BC".
    if (year <= 0) {
        appendInt(t, 1 - static_cast<int64_t>(year));
        t.append("BC");
    } else {
        // Years after that are padded to at least three digits: 5 becomes "005" and 79 becomes
        // "079".
        if (year <= 9) t.append("00");
        else if (year <= 99) t.append('0');
        appendInt(t, year);
    }
    t.append(':');
    appendInt(t, month);
    t.append(':');
    appendInt(t, day);
    // r now holds only the seconds left after hours and minutes, and x their fraction in
    // milliseconds.
    if (H == 0 && M == 0 && r == 0 && x == 0) return t.str();
    t.append(':');
    t.appendDigits(toUnits(H));
    t.append(':');
    t.appendPadded(toUnits(M), 2);
    if (r != 0 || x != 0) {
        t.append(':');
        t.appendPadded(toUnits(S), 2);
        if (ms != 0) {
            t.append('.');
            t.appendPadded(static_cast<uint64_t>(ms), 3);
        }
    }
    return t.str();
}

namespace {

enum class Snap { nearest, down, up };

// Finds the roundest time that still falls close to the same pixel. The value is mapped to the
// position p = (a + c) * b, and the whole pixels around it are mapped back to the limits lo and
// hi. Units are tried from days down to milliseconds, and the first multiple strictly between the
// limits wins. With b = 0.01 and c = 0, 3590 sits at 35.9, the limits are 3500 and 3700, and the
// hour 3600 is returned. If nothing fits, a comes back unchanged.
double snapDateValue(double a, double b, double c, Snap how) {
    double p = (a + c) * b;
    // The margin of 0.3 keeps the window open when p is a whole pixel: 36 gives 35 to 37, where
    // floor and ceil alone would both give 36.
    double lo = std::floor(p - 0.3) / b - c;
    double hi = std::ceil(p + 0.3) / b - c;
    static const double kUnits[] = {86400, 3600, 60, 1, 0.001};
    for (double unit : kUnits) {
        // 0.001 has no exact double, so milliseconds are scaled by 1000 instead of being divided
        // by the unit.
        double q = unit >= 1 ? a / unit : a * 1000;
        q = how == Snap::nearest ? std::round(q) : how == Snap::down ? std::floor(q) : std::ceil(q);
        double candidate = unit >= 1 ? q * unit : q / 1000;
        if (candidate > lo && candidate < hi) return candidate;
    }
    return a;
}

}  // namespace

double VQNumberFormatter::snapToNiceDateValueScaleShift(double value, double scale, double shift) {
    return snapDateValue(value, scale, shift, Snap::nearest);
}
double VQNumberFormatter::snapDownToNiceDateValueScaleShift(double value, double scale, double shift) {
    return snapDateValue(value, scale, shift, Snap::down);
}
// With scale 0.01 and shift 0, 3620 snaps up to the minute 3660, because the next hour, 7200, is
// outside the window; snapping down gives 3600.
double VQNumberFormatter::snapUpToNiceDateValueScaleShift(double value, double scale, double shift) {
    return snapDateValue(value, scale, shift, Snap::up);
}

namespace {

// n / divisor rounded to the nearest, halves up (n ≥ 0; no overflow near the top of the range).
int64_t roundedQuotient(int64_t n, int64_t divisor) {
    int64_t q = n / divisor;
    // Comparing the doubled remainder avoids adding half the divisor to n, which could overflow.
    return (n % divisor) * 2 >= divisor ? q + 1 : q;
}

// "%d.%d%d" with x ÷ 100, the tens and the units digit of x.
std::string oneAndTwo(int64_t x, const char* unit) {
    return std::to_string(x / 100) + "." + std::to_string(x / 10 % 10) + std::to_string(x % 10) + unit;
}
// "%d%d.%d" with x ÷ 100 (the tens), the tens and units digits of x.
std::string twoAndOne(int64_t x, const char* unit) {
    return std::to_string(x / 100) + std::to_string(x / 10 % 10) + "." + std::to_string(x % 10) + unit;
}

}  // namespace

// Units are powers of 1000. The unit changes where rounding would, so 999499 reads "999 K" and
// 999500 already "1.0 MB". Negative counts fall into the plain byte branch.
std::string VQNumberFormatter::sizeString(int64_t n) {
    if (n == 0) return "Empty";
    if (n == 1) return "1 byte";
    if (n < 1000) return std::to_string(n) + " B";
    if (n < 999500) return platform::localizedDecimal((n + 500) / 1000) + " K";
    if (n < 9950000) {
        int64_t tenths = roundedQuotient(n, 100000);
        if (tenths % 10 != 0) return platform::localizedDecimal(static_cast<double>(tenths) / 10) + " MB";
        return platform::localizedDecimal(tenths / 10) + ".0 MB";
    }
    if (n < 999500000) return platform::localizedDecimal(roundedQuotient(n, 1000000)) + " MB";
    // x must stay below 1000 to keep one digit before the point; from 9995000000 on it would round
    // to 1000, so the next branch takes over with "10.0 GB".
    if (n < 9995000000) return oneAndTwo(roundedQuotient(n, 10000000), " GB");
    if (n < 99950000000) return twoAndOne(roundedQuotient(n, 100000000), " GB");
    // Whole gigabytes, rounded; from 999.5 GB on the count reads in terabytes.
    if (n < 999500000000) return platform::localizedDecimal(roundedQuotient(n, 1000000000)) + " GB";
    if (n < 10000000000000) return oneAndTwo(roundedQuotient(n, 10000000000), " TB");
    if (n < 99950000000000) return twoAndOne(roundedQuotient(n, 100000000000), " TB");
    return platform::localizedDecimal(roundedQuotient(n, 1000000000000)) + " TB";
}

std::string VQNumberFormatter::convertToLocalizedCount(int64_t count) { return platform::localizedDecimal(count); }
