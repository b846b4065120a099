/*
 * Parses times of day, zone offsets and month names from NUL-terminated text. The time and zone
 * parsers move a local pointer through small readers, check the ranges and return through finish,
 * so the caller's end pointer moves only on success. The zoned form gets its offset from
 * VQParseTimeZone, which leaves signed offsets to VQParseTimeZoneTime. A failed time or zone is
 * NaN, which must be tested with isnan because it never compares equal.
 */
#include "shared/Support/Misc/VQTimeParsing.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Text/AsciiCase.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpaces(const char* p) {
    while (*p == ' ') ++p;
    return p;
}

// A run of digits of any length; false when there is none. Long runs saturate
// (they exceed every limit anyway).
bool readNumber(const char*& p, int64_t& value) {
    if (!isDigit(*p)) return false;
    value = 0;
    // The value stops growing after ten significant digits, at most 9999999999, which fits
    // int64_t, while the pointer still passes the rest of the run.
    for (; isDigit(*p); ++p)
        if (value < 1000000000) value = value * 10 + (*p - '0');
    return true;
}

// An optional run of digits: 0 when there is none.
int64_t readOptionalNumber(const char*& p) {
    // readNumber leaves v alone when there is no digit, so this start value becomes the answer.
    int64_t v = 0;
    readNumber(p, v);
    return v;
}

// Exactly n digits.
bool readFixedDigits(const char*& p, int n, int64_t& value) {
    value = 0;
    // The terminating NUL is not a digit, so the loop cannot run past the end of the text; p moves
    // only when all n digits are there.
    for (int k = 0; k < n; ++k) {
        if (!isDigit(p[k])) return false;
        value = value * 10 + (p[k] - '0');
    }
    p += n;
    return true;
}

// A floating-point number as strtod reads one (leading white space, sign,
// fraction, exponent), but independent of the locale.
bool readDouble(const char*& p, double& value) {
    const char* q = p;
    while (*q == ' ' || (*q >= '\t' && *q <= '\r')) ++q;
    // from_chars takes a minus sign but no plus, so the plus is skipped by hand. A second sign is
    // refused, or "+-5" would be read as -5.
    if (*q == '+') {
        ++q;
        if (*q == '+' || *q == '-') return false;
    }
    auto res = std::from_chars(q, q + std::strlen(q), value, std::chars_format::general);
    if (res.ec != std::errc()) return false;
    p = res.ptr;
    return true;
}

double hms(int64_t h, int64_t m, double s) { return 3600.0 * static_cast<double>(h) + 60.0 * static_cast<double>(m) + s; }

// hours ":" minutes ":" — the common start of several forms.
bool readHoursMinutes(const char*& p, int64_t& h, int64_t& m) {
    if (!readNumber(p, h) || *p != ':') return false;
    ++p;
    if (!readNumber(p, m) || *p != ':') return false;
    ++p;
    return true;
}

// Hours, the separator (':' or spaces) and optional minutes.
bool readHoursThenMinutes(const char*& p, char separator, int64_t& h, int64_t& m) {
    if (!readNumber(p, h) || *p != separator) return false;
    // With a space as separator the whole run of spaces is passed, with a colon just the one
    // character. Missing minutes count as 0, so "7:" is seven o'clock.
    p = separator == ' ' ? skipSpaces(p) : p + 1;
    m = readOptionalNumber(p);
    return true;
}

double finish(double value, const char* p, const char** end) {
    if (end) *end = p;
    return value;
}

double secondsForm(const char* text, const char** end, int64_t maxHours) {
    if (end) *end = text;
    const char* p = skipSpaces(text);
    int64_t h = 0, m = 0;
    double s = 0;
    if (!readHoursMinutes(p, h, m) || !readDouble(p, s)) return kNaN;
    // The seconds test is a negated range so that NaN, which from_chars can read from the text
    // "nan", is refused too.
    if (h > maxHours || m > 59 || !(s >= 0 && s < 60)) return kNaN;
    // Reached with 24 only when maxHours is 24. Minutes and seconds are kept, so "24:30:00" gives
    // 1800.
    if (h == 24) h = 0;
    return finish(hms(h, m, s), p, end);
}

// The AM/PM marker after optional spaces; 'A', 'P' or 0. Moves p past the
// marker: two characters, but never beyond the end of the text.
char readMarker(const char*& p) {
    // Spaces are passed even when no marker follows; the callers then return NaN without handing p
    // on.
    p = skipSpaces(p);
    char c = *p;
    char marker = (c == 'A' || c == 'a') ? 'A' : (c == 'P' || c == 'p') ? 'P' : 0;
    if (!marker) return 0;
    ++p;
    if (*p) ++p;
    return marker;
}

// 12 AM becomes 0 and 12 PM stays 12, while 1 to 11 PM gain 12. Hours from 13 up pass unchanged
// with either marker, which matters to VQParseHHMMAMPM because it admits hours up to 23.
int64_t applyMarker(int64_t h, char marker) {
    if (marker == 'A') return h == 12 ? 0 : h;
    return h < 12 ? h + 12 : h;
}

}  // namespace

double VQParseHH_c_MM_c_SSS(const char* text, const char** end) { return secondsForm(text, end, 23); }

double VQParseKKMMSSS(const char* text, const char** end) { return secondsForm(text, end, 24); }

double VQParseHH_c_MM_c_SS(const char* text, const char** end) {
    if (end) *end = text;
    const char* p = skipSpaces(text);
    int64_t h = 0, m = 0;
    if (!readHoursMinutes(p, h, m)) return kNaN;
    int64_t s = readOptionalNumber(p);
    if (h > 23 || m > 59 || s > 59) return kNaN;
    return finish(hms(h, m, static_cast<double>(s)), p, end);
}

double VQParseHHMM(const char* text, const char** end) {
    if (end) *end = text;
    const char* p = skipSpaces(text);
    int64_t h = 0, m = 0;
    if (!readHoursThenMinutes(p, ':', h, m) || h > 23 || m > 59) return kNaN;
    return finish(hms(h, m, 0), p, end);
}

double VQParseHH_s_MM(const char* text, const char** end) {
    if (end) *end = text;
    const char* p = skipSpaces(text);
    int64_t h = 0, m = 0;
    if (!readHoursThenMinutes(p, ' ', h, m) || h > 23 || m > 59) return kNaN;
    return finish(hms(h, m, 0), p, end);
}

double VQParseHHMMSS(const char* text, const char** end) {
    if (end) *end = text;
    const char* p = skipSpaces(text);
    // Counting to seven is enough to tell that a run is too long.
    int n = 0;
    while (n < 7 && isDigit(p[n])) ++n;
    if (n != 5 && n != 6) return kNaN;
    int64_t h = 0, m = 0, s = 0;
    // The count has already shown that these digits exist, so the results need no check. For
    // "93015", n is 5, the hour takes one digit, and 9:30:15 gives 34215.
    readFixedDigits(p, n - 4, h);
    readFixedDigits(p, 2, m);
    readFixedDigits(p, 2, s);
    if (h > 23 || m > 59 || s > 59) return kNaN;
    return finish(hms(h, m, static_cast<double>(s)), p, end);
}

double VQParseHH_c_MM_c_SSAMPM(const char* text, const char** end) {
    if (end) *end = text;
    const char* p = skipSpaces(text);
    int64_t h = 0, m = 0;
    if (!readHoursMinutes(p, h, m)) return kNaN;
    int64_t s = readOptionalNumber(p);
    char marker = readMarker(p);
    if (!marker || h < 1 || h > 12 || m > 59 || s > 59) return kNaN;
    return finish(hms(applyMarker(h, marker), m, static_cast<double>(s)), p, end);
}

double VQParseHHMMAMPM(const char* text, const char** end) {
    if (end) *end = text;
    const char* p = skipSpaces(text);
    int64_t h = 0, m = 0;
    if (!readHoursThenMinutes(p, ':', h, m)) return kNaN;
    char marker = readMarker(p);
    if (!marker || h > 23 || m > 59) return kNaN;
    return finish(hms(applyMarker(h, marker), m, 0), p, end);
}

double VQParseKKMMSSZ(const char* text, const char** end) {
    if (end) *end = text;
    const char* p = skipSpaces(text);
    int64_t h = 0, m = 0;
    if (!readNumber(p, h) || *p != ':') return kNaN;
    ++p;
    // The start is kept so that the number of digits can be checked: minutes need at least two
    // here, unlike in the other colon forms.
    const char* minutesStart = p;
    if (!readNumber(p, m) || p - minutesStart < 2 || *p != ':') return kNaN;
    ++p;
    // The extent of the seconds is found by hand, so from_chars sees digits and a fraction but
    // never a sign or an exponent.
    const char* secondsStart = p;
    while (isDigit(*p)) ++p;
    if (p == secondsStart) return kNaN;
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) ++p;
    }
    double s = 0;
    if (std::from_chars(secondsStart, p, s).ec != std::errc()) return kNaN;
    if (h > 24 || m >= 60 || !(s < 60)) return kNaN;
    if (h == 24) h = 0;
    const char* zoneEnd = p;
    // No spaces are skipped before the zone; it has to follow the seconds directly.
    double offset = VQParseTimeZone(p, &zoneEnd);
    if (std::isnan(offset)) return kNaN;
    // The result is not wrapped into one day: "01:00:00+02:00" gives 3600 - 7200 = -3600, an hour
    // before midnight UTC.
    return finish(hms(h, m, s) - offset, zoneEnd, end);
}

double VQParseTimeZone(const char* text, const char** end) {
    if (end) *end = text;
    if (text[0] == 'Z') return finish(0, text + 1, end);
    if (text[0] == '+' || text[0] == '-') return VQParseTimeZoneTime(text, end);
    if (std::strncmp(text, "GMT", 3) == 0 && (text[3] == '+' || text[3] == '-')) {
        // VQParseTimeZoneTime sets its end pointer to the sign even when it fails. The local
        // pointer keeps that from the caller, whose end must then stay at the start of "GMT".
        const char* zoneEnd = text;
        double offset = VQParseTimeZoneTime(text + 3, &zoneEnd);
        if (std::isnan(offset)) return kNaN;
        return finish(offset, zoneEnd, end);
    }
    return kNaN;
}

double VQParseTimeZoneTime(const char* text, const char** end) {
    if (end) *end = text;
    double sign = text[0] == '-' ? -1.0 : text[0] == '+' ? 1.0 : 0.0;
    if (sign == 0) return kNaN;
    const char* p = text + 1;
    int64_t h = 0, m = 0, s = 0;
    // The tests run from left to right and stop at the NUL, so p[2] is read only when p[1] is a
    // character.
    bool colonForm = p[0] && p[1] && (p[1] == ':' || (p[2] == ':'));
    if (colonForm) {
        int hourDigits = p[1] == ':' ? 1 : 2;
        if (!readFixedDigits(p, hourDigits, h) || *p != ':') return kNaN;
        ++p;
        // Minutes have exactly two digits in this form; a third one makes the whole offset
        // invalid.
        if (!readFixedDigits(p, 2, m) || isDigit(*p)) return kNaN;
        if (*p == ':') {
            ++p;
            if (!readFixedDigits(p, 2, s) || isDigit(*p) || *p == ':') return kNaN;
        }
    } else {
        int n = 0;
        while (n < 7 && isDigit(p[n])) ++n;
        if (n == 0 || n == 7) return kNaN;
        // An odd count means a one-digit hour, and the rest is read in pairs: "+123" is 1:23, or
        // 4980 seconds, and "+0530" is 5:30, or 19800. A part that is absent stays 0.
        int hourDigits = (n % 2 == 1) ? 1 : 2;
        readFixedDigits(p, hourDigits, h);
        if (n >= 3) readFixedDigits(p, 2, m);
        if (n >= 5) readFixedDigits(p, 2, s);
    }
    if (h > 23 || m > 59 || s > 59) return kNaN;
    // The sign covers the whole sum, so "-5:30:15" gives -19815.
    return finish(sign * hms(h, m, static_cast<double>(s)), p, end);
}

int32_t VQMonthNumberFromString(const char* text, const char** end) {
    if (end) *end = text;
    static const char* const kNames[12][2] = {
        {"jan", "january"}, {"feb", "february"}, {"mar", "march"},     {"apr", "april"},
        {"may", "may"},     {"jun", "june"},     {"jul", "july"},      {"aug", "august"},
        {"sep", "september"}, {"oct", "october"}, {"nov", "november"}, {"dec", "december"}};
    // Room for the nine letters of "september" and the NUL. Longer runs are counted but not
    // stored, and are then refused.
    char run[10];
    size_t n = 0;
    const char* p = text;
    for (; (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'); ++p, ++n)
        if (n < sizeof run - 1) run[n] = platform::asciiLower(*p);
    if (n == 0 || n >= sizeof run) return 0;
    run[n] = 0;
    // The whole run of letters has to match: "Mar" and "March" give 3, "Marc" gives 0.
    for (int32_t k = 0; k < 12; ++k)
        if (std::strcmp(run, kNames[k][0]) == 0 || std::strcmp(run, kNames[k][1]) == 0) {
            if (end) *end = p;
            return k + 1;
        }
    return 0;
}
