/*
 * Turns the text of a literal into one double, once, when the leaf is built; evaluation then just
 * hands that value back. Text without a colon is a plain decimal, while text with colons is split
 * into fields whose count selects minutes and seconds, time of day or date, duration, or date with
 * time. Dates go through the calendar functions and become seconds since 1970. Invalid dates and
 * times travel as NaN rather than as an error, so callers must test for it.
 */
#include "shared/VQExpression/Expression/VQExpressionValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "core/Support/QXCheckedConversion.h"
#include "shared/VQExpression/Handlers/VQExpressionCalendar.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reads a decimal number the way number texts are read everywhere: leading
// blanks skipped, reading stops where the number stops, no number gives 0.
double readDouble(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // A digit or point must follow the optional sign. Without this test from_chars would accept
    // words such as "inf" and "nan", and its own minus sign, so "--5" would be read as 5 instead
    // of 0.
    if (i >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) return 0;
    double value = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow; a huge literal is infinite.
        value = std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

// A field read as a whole number, truncated toward zero (saturated).
int32_t readWhole(std::string_view s) { return QXClampToInt32(readDouble(s)); }

// The finite test is needed because an infinity equals its own rounding and would otherwise pass
// as whole.
bool isWhole(double d) { return std::isfinite(d) && d == std::round(d); }

// The fields are views into s, so the text must outlive them. There is always one field more than
// there are colons, and neighbouring colons give an empty field: "1::2" gives three.
std::vector<std::string_view> splitAtColons(std::string_view s) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t c = s.find(':', start);
        if (c == std::string_view::npos) {
            fields.push_back(s.substr(start));
            return fields;
        }
        fields.push_back(s.substr(start, c - start));
        start = c + 1;
    }
}

bool endsInBC(std::string_view f) { return f.size() >= 2 && f.substr(f.size() - 2) == "BC"; }

// The year of a date field: "44BC" is year -43; "0BC" is invalid.
std::optional<double> yearOfField(std::string_view f) {
    if (!endsInBC(f)) return readDouble(f);
    const double n = readDouble(f.substr(0, f.size() - 2));
    // This also catches a field that is just "BC" or has no number before it.
    if (n == 0) return std::nullopt;
    return 1 - n;
}

double dateValue(double year, double month, double day, double hour, double minute, double second) {
    // Only the seconds may carry a fraction. A minute of 30.5 passes the caller's range test and
    // is turned into NaN here.
    if (!isWhole(year) || !isWhole(month) || !isWhole(day) || !isWhole(hour) || !isWhole(minute)) return kNaN;
    // Converting a double outside the int32 range is undefined, so this must come before the
    // casts. Hour and minute need no such test because callers pass zero or values already limited
    // to a day and an hour.
    if (!QXFitsInt32(year) || !QXFitsInt32(month) || !QXFitsInt32(day)) return kNaN;
    auto valid = VQExpressionValidYearMonthDay(int32_t(year), int32_t(month), int32_t(day));
    // Two different failures: an empty result means the calendar gave no answer, a false one that
    // the day does not exist.
    if (!valid) {
        VQExpressionSecondsSince1970(0, 1, 1, 0, 0, 0);  // reports that the calendar is missing
        return kNaN;
    }
    if (!*valid) return kNaN;
    auto r = VQExpressionSecondsSince1970(int32_t(year), int32_t(month), int32_t(day), int32_t(hour),
                                          int32_t(minute), second);
    return r ? *r : kNaN;
}

}  // namespace

// The members are initialised in the order the class declares them, and each one reads the one
// before, so reordering the declarations would break this. The parameter has been moved from by
// then; only token_ may be used.
VQExpressionValue::VQExpressionValue(VQTokenPtr token)
    : token_(std::move(token)),
      numberString_(token_ ? token_->tokenName() : std::string()),
      numberValue_(valueOfLiteral(numberString_)) {
    setSimplified(true);
}

// token_ stays null, which the text writer uses to tell a computed NaN from one that was written
// as a literal.
VQExpressionValue::VQExpressionValue(VQExprValue value) : numberValue_(std::move(value)) { setSimplified(true); }

double VQExpressionValue::valueOfLiteral(const std::string& text) {
    if (text.find(':') == std::string::npos) return readDouble(text);
    const auto f = splitAtColons(text);
    switch (f.size()) {
        // Minutes and seconds without an upper limit: "90:15" gives 90 * 60 + 15 = 5415.
        case 2: return double(readWhole(f[0])) * 60 + readDouble(f[1]);
        case 3: {
            const bool leadingZero = !f[0].empty() && f[0][0] == '0';
            // Three fields are a time of day when the first is below 24, otherwise a date.
            // "12:30:15" gives 43200 + 1800 + 15 = 45015, and "2024:1:31" is a date. An early year
            // needs a leading zero and at least three characters: "0012:3:4" is a day in year 12,
            // while "08:15:00" stays a time.
            if (!endsInBC(f[0]) && (!leadingZero || f[0].size() < 3) && readWhole(f[0]) < 24) {
                const int32_t hour = readWhole(f[0]), minute = readWhole(f[1]);
                const double seconds = readDouble(f[2]);
                if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || !(seconds >= 0 && seconds < 60))
                    return kNaN;
                return hour * 3600.0 + minute * 60.0 + seconds;
            }
            auto year = yearOfField(f[0]);
            if (!year) return kNaN;
            return dateValue(*year, readDouble(f[1]), readDouble(f[2]), 0, 0, 0);
        }
        case 4: {
            // A duration: "1:2:3:4" gives 86400 + 7200 + 180 + 4 = 93784. Days have no upper limit
            // and fields may have fractions, so "1.5:0:0:0" gives 129600.
            const double days = readDouble(f[0]), hours = readDouble(f[1]), minutes = readDouble(f[2]),
                         seconds = readDouble(f[3]);
            if (!(days >= 0) || !(hours >= 0 && hours < 24) || !(minutes >= 0 && minutes < 60) ||
                !(seconds >= 0 && seconds < 60))
                return kNaN;
            return days * 86400 + hours * 3600 + minutes * 60 + seconds;
        }
        case 5:
        case 6: {
            auto year = yearOfField(f[0]);
            if (!year) return kNaN;
            double hour = readDouble(f[3]);
            if (hour == 24) hour = 0;
            const double minute = readDouble(f[4]);
            const double second = f.size() == 6 ? readDouble(f[5]) : 0;
            if (!(minute >= 0 && minute < 60) || !(hour >= 0 && hour < 24) || !(second >= 0 && second < 60))
                return kNaN;
            return dateValue(*year, readDouble(f[1]), readDouble(f[2]), hour, minute, second);
        }
        // Seven or more fields; fewer than two cannot get here, since the text has a colon.
        default: return kNaN;
    }
}

bool VQExpressionValue::isADate(const std::string& text) {
    if (text.find(':') == std::string::npos) return false;
    const auto f = splitAtColons(text);
    // Two fields are minutes and seconds and four are a duration; neither names a calendar day.
    if (f.size() < 3 || f.size() == 4 || f.size() > 6) return false;
    auto valid = VQExpressionValidYearMonthDay(readWhole(f[0]), readWhole(f[1]), readWhole(f[2]));
    // A calendar that gives no answer counts as no date.
    if (!valid || !*valid) return false;
    if (f.size() == 3) return true;
    const int32_t hour = readWhole(f[3]), minute = readWhole(f[4]);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    if (f.size() == 5) return true;
    const double seconds = readDouble(f[5]);
    return seconds >= 0 && seconds < 60;
}

VQNodePtr VQExpressionValue::partial(const std::string&) const {
    return createWithValue(VQExprValue(0.0));
}
