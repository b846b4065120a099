/*
 * Keeps the program's arguments in one list for the whole process and answers lookups by number or
 * by flag, where a flag's value is the argument right after it. QXSetArguments() has to run first;
 * before that the name and the list are empty. The typed lookups fetch their text through
 * QXArgumentFlagEntry() and parse it with scanners that do not depend on the locale.
 */
#include "core/Support/Arguments/QXArguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/Support/QXError.h"

namespace {

struct Arguments {
    std::string applicationName;
    std::vector<std::string> list;
};

Arguments& arguments() {
    // Created on first use, so the list exists even when a static initialiser elsewhere asks for
    // it.
    static Arguments a;
    return a;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* skipBlanks(const char* p, const char* last) {
    while (p < last && isBlank(*p)) ++p;
    return p;
}

// A number at the start of [first, last) as the C library's strtod reads it in
// the C locale: blanks, a sign, then a decimal or hexadecimal number, an
// infinity or a NaN. Answers the end of what was read, or first when nothing.
const char* scanDouble(const char* first, const char* last, double& value) {
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are consumed here.
    const char* p = skipBlanks(first, last);
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-')) negative = (*p++ == '-');
    // from_chars would take a minus of its own, so a second sign is refused first: "--5" reads
    // nothing.
    if (p < last && (*p == '+' || *p == '-')) return first;
    std::chars_format format = std::chars_format::general;
    const char* digits = p;
    // from_chars reads hexadecimal digits without their "0x", which is therefore stepped over.
    if (last - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        format = std::chars_format::hex;
        digits = p + 2;
    }
    auto [end, ec] = std::from_chars(digits, last, value, format);
    if (end == digits) {
        if (format == std::chars_format::hex) {  // "0x" without hex digits reads as 0
            value = negative ? -0.0 : 0.0;
            return p + 1;
        }
        return first;
    }
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range: an infinity, or zero when the exponent is negative
        // or the digits start after the point.
        bool tiny = (*digits == '0' || *digits == '.');
        // The sign after the exponent letter decides: "1e-999" becomes 0 and "1e999" an infinity.
        // from_chars leaves value unset when out of range, so it must be filled in here.
        for (const char* q = digits; q < end; ++q)
            if (*q == 'e' || *q == 'E' || (format == std::chars_format::hex && (*q == 'p' || *q == 'P')))
                tiny = (q + 1 < end && q[1] == '-');
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    if (negative) value = -value;
    return end;
}

// A decimal integer at the start of the text as strtol reads it, clamped to
// the 32-bit range; false when no digit could be read.
bool scanInteger(const std::string& text, int32_t& value) {
    const char* p = skipBlanks(text.data(), text.data() + text.size());
    const char* last = text.data() + text.size();
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-')) negative = (*p++ == '-');
    if (p == last || *p < '0' || *p > '9') return false;
    int64_t magnitude = 0;
    // The cap lies far beyond 32 bits, yet leaves room for one more factor of 10 in 64 bits.
    // "99999999999999" stops at 2^40 and is then clamped to 2147483647. Text after the digits is
    // ignored, so "12abc" gives 12.
    for (; p < last && *p >= '0' && *p <= '9'; ++p) magnitude = std::min<int64_t>(magnitude * 10 + (*p - '0'), 1LL << 40);
    const int64_t signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int32_t>(std::clamp<int64_t>(signedValue, INT32_MIN, INT32_MAX));
    return true;
}

constexpr const char* kInfinitySign = "\xE2\x88\x9E";  // U+221E

}  // namespace

void QXSetArguments(int count, const char* const* texts) {
    Arguments& a = arguments();
    a.list.clear();
    a.applicationName.clear();
    if (count < 1 || !texts) return;
    if (texts[0]) a.applicationName = texts[0];
    // A null text is stored as an empty one, so that later arguments keep their numbers. Number 0
    // is texts[1], the first after the program name.
    for (int i = 1; i < count; ++i) a.list.emplace_back(texts[i] ? texts[i] : "");
}

const std::string& QXApplicationName() {
    return arguments().applicationName;
}

int32_t QXHowManyArguments() {
    return static_cast<int32_t>(arguments().list.size());
}

std::string QXGetArgumentNumber(int32_t i) {
    const auto& list = arguments().list;
    if (i < 0 || static_cast<size_t>(i) >= list.size()) {
        QXErrorMessage("QXGetArgumentNumber(number)", "number out of bounds.");
        return {};
    }
    return list[static_cast<size_t>(i)];
}

bool QXArgumentIncludesFlag(const std::string& name) {
    const std::string flag = "-" + name;
    // The whole entry must match, case included: the name "v" finds "-v" but not "-verbose".
    for (const std::string& entry : arguments().list)
        if (entry == flag) return true;
    return false;
}

std::string QXArgumentFlagEntry(const std::string& name) {
    const std::string flag = "-" + name;
    const auto& list = arguments().list;
    // The first match wins, and the next argument is taken even if it begins with a dash, so "-n
    // -5" gives "-5". A missing flag, a flag at the end and an empty value all give an empty text.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == flag) return i + 1 < list.size() ? list[i + 1] : std::string();
    return {};
}

int32_t QXArgumentIntegerEntry(const std::string& name) {
    return QXArgumentIntegerEntry(name, 0);
}

int32_t QXArgumentIntegerEntry(const std::string& name, int32_t defaultValue) {
    int32_t value = 0;
    // The default also stands in for text without a leading number, such as "abc".
    return scanInteger(QXArgumentFlagEntry(name), value) ? value : defaultValue;
}

double QXArgumentNumericalEntry(const std::string& name) {
    return QXArgumentNumericalEntry(name, std::numeric_limits<double>::quiet_NaN());
}

double QXArgumentNumericalEntry(const std::string& name, double defaultValue) {
    const std::string entry = QXArgumentFlagEntry(name);
    if (entry.empty()) return defaultValue;
    const double infinity = std::numeric_limits<double>::infinity();
    // The infinity sign is matched here because from_chars knows only the spelled-out forms.
    if (entry == "Inf" || entry == kInfinitySign) return infinity;
    if (entry == "-inf" || entry == "-Inf" || entry == std::string("-") + kInfinitySign) return -infinity;
    double value = 0;
    const char* first = entry.data();
    // The default is for an empty entry only: unreadable text such as "abc" gives 0, while "2.5mm"
    // gives 2.5.
    if (scanDouble(first, first + entry.size(), value) == first) return 0;
    return value;
}

// Reads up to three numbers from one argument, with the opening bracket and the commas optional,
// so "(1,2,3)" and "1 2 3" give the same point. A coordinate that cannot be read becomes NaN
// without disturbing the others: in "(1,,3)" y is NaN and z is 3.
QXPoint3D QXArgumentPoint3D(const std::string& name) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string entry = QXArgumentFlagEntry(name);
    QXPoint3D point{nan, nan, nan};
    if (entry.empty()) return point;
    const char* p = entry.data();
    const char* last = p + entry.size();
    if (*p == '(') ++p;
    double* coordinates[3] = {&point.x, &point.y, &point.z};
    for (int c = 0; c < 3; ++c) {
        double value = 0;
        const char* end = scanDouble(p, last, value);
        *coordinates[c] = (end == p) ? nan : value;
        // When nothing was read, end equals p, so the comma after an empty place can still be
        // skipped.
        p = end;
        if (c < 2 && p < last && *p == ',') ++p;
    }
    return point;
}
