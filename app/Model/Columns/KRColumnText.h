#pragma once
// Text helpers the columns share: reading the number a cell starts with (the
// syntax of the C library's strtod, in the C locale whatever the user's),
// and the case-insensitive order of texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Text/AsciiCase.h"

// The number at the start of [text, end) when only spaces (0x20) follow it:
// leading white space, a sign, decimal or hexadecimal digits, a fraction, an
// exponent, or inf, infinity and nan in any case. The text need not end in NUL.
bool KRReadWholeNumber(const char* text, const char* end, double& value);
inline bool KRReadWholeNumber(std::string_view text, double& value) {
    return KRReadWholeNumber(text.data(), text.data() + text.size(), value);
}
// A short plain decimal at the start of [text, end): an optional sign and at
// most 15 digits with at most one point among them, no exponent. The digits
// form an integer below 2^53 and the power of ten is exact, so their one
// division rounds to the same double as any correct reading. Answers where
// the digits stop, or null for anything else (no digit, too many, no end).
const char* KRReadShortDecimal(const char* text, const char* end, double& value);
// The same after a leading U+2212 MINUS SIGN, negated.
bool KRReadWholeNumberAllowingUnicodeMinus(std::string_view text, double& value);
// The C library's strtod in the C locale on a NUL-terminated text.
double KRStrtodC(const char* text, char** end);

// The case-blind text order: ASCII letters folded, other bytes as they are.
inline bool KRLessCaseInsensitive(const std::string& a, const std::string& b) {
    return platform::asciiCompareIgnoringCase(a, b) < 0;
}

// A number written with "%g" (locale-independent).
std::string KRFormatG(double value);
