#include "app/Model/Columns/KRColumnText.h"

#include <algorithm>
#include <cstdint>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

double KRStrtodC(const char* text, char** end) {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, end, c);
}

namespace {

bool onlySpaces(const char* p, const char* end) {
    for (; p < end; ++p)
        if (*p != ' ') return false;
    return true;
}

bool isSpaceC(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The digits of a decimal with at most one point, from p on: their value
// (exact up to 19 digits), how many there were and how many followed the
// point. Answers where they stop.
struct DecimalDigits {
    uint64_t digits = 0;
    int count = 0, decimals = 0;
};
const char* readDecimalDigits(const char* p, const char* end, DecimalDigits& out) {
    bool point = false;
    for (; p < end; ++p) {
        const unsigned d = unsigned(*p) - '0';
        if (d <= 9) {
            out.digits = out.digits * 10 + d;
            ++out.count;
            out.decimals += point;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return p;
}

// A short decimal with an exponent ("1.25e+06", as numbers are often
// written out): at most 15 digits and a net power of ten within 10^±22, so
// the digits and the power are exact and their one product or quotient
// rounds once, as a correct reading does. Answers where the exponent stops,
// or null for anything else.
const char* readShortScientific(const char* p, const char* end, double& value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    DecimalDigits read;
    p = readDecimalDigits(p, end, read);
    const auto [digits, count, decimals] = read;
    if (count == 0 || count > 15 || p == end || (*p != 'e' && *p != 'E')) return nullptr;
    ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    int exponent = 0, exponentDigits = 0;
    for (; p < end && unsigned(*p) - '0' <= 9 && exponentDigits < 4; ++p, ++exponentDigits)
        exponent = exponent * 10 + (*p - '0');
    if (exponentDigits == 0 || (p < end && unsigned(*p) - '0' <= 9)) return nullptr;
    const int scale = (negative ? -exponent : exponent) - decimals;
    if (scale < -22 || scale > 22) return nullptr;
    const double x = double(digits);
    value = scale >= 0 ? x * kPowers[scale] : x / kPowers[-scale];
    return p;
}

}  // namespace

const char* KRReadShortDecimal(const char* text, const char* end, double& value) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    if (p == end) return nullptr;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    DecimalDigits read;
    p = readDecimalDigits(p, end, read);
    const auto [digits, count, decimals] = read;
    // An exponent or a letter after the digits is left to the full reading.
    if (count == 0 || count > 15 || (p < end && (*p == 'e' || *p == 'E' || *p == '.' || (*p >= '0' && *p <= '9'))))
        return nullptr;
    const double v = double(digits) / kPowers[decimals];
    value = negative ? -v : v;
    return p;
}

bool KRReadWholeNumber(const char* text, const char* end, double& value) {
    const char* p = text;
    while (p < end && isSpaceC(*p)) ++p;
    if (p == end) return false;
    // The common case: plain decimal digits, straight from the bytes.
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-') {
        negative = *q == '-';
        ++q;
    }
    if (q < end && ((*q >= '0' && *q <= '9') || *q == '.')) {
        bool hex = q + 1 < end && q[0] == '0' && (q[1] == 'x' || q[1] == 'X');
        double v = 0;
        if (const char* stop = hex ? nullptr : KRReadShortDecimal(q, end, v); stop && onlySpaces(stop, end)) {
            value = negative ? -v : v;
            return true;
        }
        if (!hex) {
            if (const char* stop = readShortScientific(q, end, v); stop && onlySpaces(stop, end)) {
                value = negative ? -v : v;
                return true;
            }
            auto r = std::from_chars(q, end, v, std::chars_format::general);
            if (r.ec == std::errc() && onlySpaces(r.ptr, end)) {
                value = negative ? -v : v;
                return true;
            }
            if (r.ec == std::errc()) return false;  // something else follows the number
        }
    }
    // Everything else (hexadecimal, inf, nan, out of range) goes to strtod on a bounded copy.
    size_t n = size_t(end - p);
    if (n > 4096) return false;
    char buffer[4100];
    std::memcpy(buffer, p, n);
    buffer[n] = 0;
    char* stop = nullptr;
    double v = KRStrtodC(buffer, &stop);
    if (stop == buffer) return false;
    if (!onlySpaces(stop, buffer + n)) return false;
    value = v;
    return true;
}

bool KRReadWholeNumberAllowingUnicodeMinus(std::string_view text, double& value) {
    if (KRReadWholeNumber(text, value)) return true;
    static const std::string_view minus = "\xE2\x88\x92";
    if (text.substr(0, 3) != minus) return false;
    std::string_view rest = text.substr(3);
    if (rest.empty() || rest[0] == '-' || rest[0] == '+') return false;
    double v;
    if (!KRReadWholeNumber(rest, v)) return false;
    value = -v;
    return true;
}

std::string KRFormatG(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    // %g with the C locale's point: snprintf follows LC_NUMERIC, so the
    // separator is put right afterwards.
    int n = std::snprintf(buffer, sizeof buffer, "%g", value);
    const size_t length = n > 0 ? std::min(size_t(n), sizeof buffer - 1) : 0;
    const char* point = std::localeconv()->decimal_point;
    const size_t pointLength = point && std::strcmp(point, ".") != 0 ? std::strlen(point) : 0;
    // Copied character by character: the text is short, and GCC warns
    // falsely about overlap on an in-place std::string::replace here.
    std::string s;
    s.reserve(length);
    for (size_t i = 0; i < length;) {
        if (pointLength && std::strncmp(buffer + i, point, pointLength) == 0) {
            s.push_back('.');
            i += pointLength;
        } else {
            s.push_back(buffer[i++]);
        }
    }
    return s;
}
