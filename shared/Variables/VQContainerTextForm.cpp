/*
 * Converts numbers to text and back through to_chars and from_chars, which ignore the process
 * locale. The scanners collect a number one character at a time and hand the gathered text to
 * from_chars at the end. They look one character ahead and return that one to the stream, since C
 * guarantees only a single ungetc, so characters accepted before a failure stay consumed.
 */
#include "shared/Variables/VQContainerTextForm.h"

#include "platform/Text/AsciiCase.h"
#include "shared/Inputs/VQNumberFormatter.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

std::string formatted(double value, std::chars_format format, int precision) {
    // The sign bit is asked for because a NaN compares false with 0, so value < 0 could not find
    // it.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // At 16 general digits the longest text has 23 characters, as in -1.234567890123456e-308.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

// The character returned has already been taken from the stream; a caller that cannot use it must
// push it back.
int skipSpace(FILE* stream) {
    int c;
    do c = std::fgetc(stream);
    while (c != EOF && std::isspace(c));
    return c;
}

// EOF is tested before the cast to char, which would turn it into an ordinary character. The
// wanted letter must be lower case.
bool lowerIs(int c, char want) { return c != EOF && platform::asciiLower(static_cast<char>(c)) == want; }

// Reads the rest of a word ("nf", "an", ...) case-insensitively; true when all matched.
bool readWord(FILE* stream, std::string& text, const char* rest) {
    for (const char* p = rest; *p; ++p) {
        int c = std::fgetc(stream);
        if (!lowerIs(c, *p)) {
            // Only the character that did not match goes back; the letters matched before it
            // remain consumed and stay in the text.
            if (c != EOF) std::ungetc(c, stream);
            return false;
        }
        text.push_back(static_cast<char>(c));
    }
    return true;
}

// Appends a run of decimal digits; answers how many.
int readDigits(FILE* stream, std::string& text) {
    int n = 0, c;
    while ((c = std::fgetc(stream)) != EOF && std::isdigit(c)) {
        text.push_back(static_cast<char>(c));
        ++n;
    }
    if (c != EOF) std::ungetc(c, stream);
    return n;
}

}  // namespace

std::string VQTextG(double value, int precision) { return formatted(value, std::chars_format::general, precision); }

std::string VQTextE(double value, int precision) { return formatted(value, std::chars_format::scientific, precision); }

bool VQWriteText(FILE* stream, const std::string& text) {
    if (!stream) return false;
    // An empty text counts as written, since 0 bytes were asked for and 0 reported.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// Throughout, c is the next character, already read but not yet used. The value is assigned only
// on the paths that return true.
bool VQScanDouble(FILE* stream, double& value) {
    if (!stream) return false;
    int c = skipSpace(stream);
    if (c == EOF) return false;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(stream);
    }
    // The sign is kept out of this text: from_chars accepts no plus, and negating at the end turns
    // "-0" into negative zero.
    std::string text;
    if (lowerIs(c, 'i')) {
        if (!readWord(stream, text, "nf")) return false;
        // "infinity" is taken whole when it is there; "inf" alone is enough.
        int d = std::fgetc(stream);
        if (lowerIs(d, 'i')) {
            std::string rest;
            readWord(stream, rest, "nity");
        } else if (d != EOF) {
            std::ungetc(d, stream);
        }
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (lowerIs(c, 'n')) {
        if (!readWord(stream, text, "an")) return false;
        value = std::numeric_limits<double>::quiet_NaN();
        // Negation flips the sign bit, so a written "-nan" keeps its sign when read back.
        if (negative) value = -value;
        return true;
    }
    int digits = 0;
    if (c != EOF && std::isdigit(c)) {
        text.push_back(static_cast<char>(c));
        digits = 1 + readDigits(stream, text);
        c = std::fgetc(stream);
    }
    if (c == '.') {
        text.push_back('.');
        // Digits on both sides of the point are counted together, so "5." and ".5" are numbers and
        // a lone "." is not.
        digits += readDigits(stream, text);
        c = std::fgetc(stream);
    }
    if (digits == 0) {
        if (c != EOF) std::ungetc(c, stream);
        return false;
    }
    if (lowerIs(c, 'e')) {
        std::string exponent = "e";
        int s = std::fgetc(stream);
        if (s == '+' || s == '-')
            exponent.push_back(static_cast<char>(s));
        else if (s != EOF)
            std::ungetc(s, stream);
        // The exponent is gathered apart and joined only when a digit followed, so the text never
        // ends in a bare "e" or "e+".
        if (readDigits(stream, exponent) > 0) text += exponent;
    } else if (c != EOF) {
        std::ungetc(c, stream);
    }
    double parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        // As strtod: overflow gives infinity, underflow zero.
        bool large = text.find_first_of("eE") != std::string::npos &&
                     text[text.find_first_of("eE") + 1] != '-';
        parsed = large ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

bool VQScanInt(FILE* stream, int& value) {
    if (!stream) return false;
    int c = skipSpace(stream);
    if (c == EOF) return false;
    std::string text;
    if (c == '+' || c == '-') {
        // A plus is dropped because from_chars would refuse it; a minus is kept and parsed with
        // the digits.
        if (c == '-') text.push_back('-');
        c = std::fgetc(stream);
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF) std::ungetc(c, stream);
        return false;
    }
    text.push_back(static_cast<char>(c));
    readDigits(stream, text);
    // Parsing in 64 bits lets the range test see the real number: 3000000000 is read correctly and
    // then refused. Longer numbers fail in from_chars itself, and either way the digits are
    // consumed.
    int64_t parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The size is found by seeking to the end and back, so the position is unchanged afterwards. A
// position beyond the end also answers -1.
long VQBytesLeftInStream(FILE* stream) {
    const long here = std::ftell(stream);
    if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return end < here ? -1 : end - here;
}

bool VQScanDoubles(FILE* stream, double* values, int count) {
    // Numbers read before the missing one have already been stored in values.
    for (int i = 0; i < count; ++i)
        if (!VQScanDouble(stream, values[i])) return false;
    return true;
}

int VQRangeSignificantDigits(double min, double max) {
    const double w = max - min;
    if (w == 0 || !std::isfinite(w)) return 3;
    // For 100 to 101 the ratio is 1/201, its negated logarithm about 2.3, rounded up to 3, and the
    // answer 5. For 0 to 1 the ratio is 1, which gives 2 and is raised to 3 below.
    double d = std::ceil(-std::log10(std::fabs(w) / (std::fabs(min) + std::fabs(max)))) + 2;
    if (!(d >= 3)) return 3;
    return d > 15 ? 15 : static_cast<int>(d);
}

std::string VQRangeText(double min, double max) {
    auto f = VQNumberFormatter::createWithSignificantDigits(VQRangeSignificantDigits(min, max));
    return "[" + f->convertNumber(min) + "," + f->convertNumber(max) + "]";
}
