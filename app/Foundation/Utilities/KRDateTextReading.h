#pragma once
// The byte-level pieces the date field parsers share. They read
// NUL-terminated text in place, stop at the first byte that does not fit and
// never look past the terminating NUL.
#include <cstdint>
#include <limits>

namespace krdate {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Widest digit runs of the fields: a longer run is no value of its field.
inline constexpr int kYearDigits = 6;
inline constexpr int kMonthDayDigits = 2;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline const char* skipSpaces(const char* p) {
    while (*p == ' ') ++p;
    return p;
}

// A run of digits (possibly none, which reads as 0). False when the run is
// longer than maxDigits (at most 9, so the value fits 32 bits).
inline bool readDigits(const char*& p, int maxDigits, int32_t& value, int& count) {
    value = 0;
    count = 0;
    while (isDigit(*p)) {
        if (++count > maxDigits) return false;
        value = value * 10 + (*p - '0');
        ++p;
    }
    return true;
}

inline bool readDigits(const char*& p, int maxDigits, int32_t& value) {
    int count = 0;
    return readDigits(p, maxDigits, value, count);
}

// Two-digit years: 0...49 are 2000...2049, 50...99 are 1950...1999, and a
// year of three or more digits' value is taken as it is.
inline int32_t twoDigitYear(int32_t v) { return v < 50 ? v + 2000 : v < 100 ? v + 1900 : v; }

// A separator; a space separator also takes the spaces after it, as does any
// separator when `spacesAfter` is set.
inline bool readSeparator(const char*& p, char separator, bool spacesAfter = false) {
    if (*p != separator) return false;
    ++p;
    if (separator == ' ' || spacesAfter) p = skipSpaces(p);
    return true;
}

// Whether the text at p starts with the NUL-terminated `prefix`; moves p behind it.
inline bool readLiteral(const char*& p, const char* prefix) {
    const char* q = p;
    for (; *prefix; ++prefix, ++q)
        if (*q != *prefix) return false;
    p = q;
    return true;
}

// "HH:mm:ss" written in full, the time most columns hold: read in one go, as
// VQParseHH_c_MM_c_SS (time tag 4) reads it, then optional spaces and the end
// (NaN when they do not follow or a field is out of range). The bytes are
// looked at in order, so nothing past the NUL is read. False when the text
// has another shape.
inline bool readFullTime(const char* p, double& time) {
    p = skipSpaces(p);
    if (!(isDigit(p[0]) && isDigit(p[1]) && p[2] == ':' && isDigit(p[3]) && isDigit(p[4]) && p[5] == ':' &&
          isDigit(p[6]) && isDigit(p[7]) && !isDigit(p[8])))
        return false;
    int h = (p[0] - '0') * 10 + (p[1] - '0'), m = (p[3] - '0') * 10 + (p[4] - '0'), s = (p[6] - '0') * 10 + (p[7] - '0');
    time = h > 23 || m > 59 || s > 59 || *skipSpaces(p + 8) != 0 ? kNaN : 3600.0 * h + 60.0 * m + s;
    return true;
}

// What follows the date: the time of day by the tag, then optional spaces and
// the end. The seconds of the time, or NaN.
double readTimeAndEnd(int64_t timeTag, const char* p);

}  // namespace krdate
