/*
 * Turns date texts into numbers, with NaN for whatever cannot be read, and maps language and
 * display tags to locales and patterns. The fallback converter hands its text to the platform
 * formatter, while the expression converter tries a plain number before a formula. Colon-separated
 * texts are read in two stages: readColonFields collects the fields, then colonValue decides from
 * their count what they mean. The log converter parses by itself and uses a formatter from
 * KRMakeDateFormatter for early years.
 */
#include "app/Foundation/Utilities/KRDateConverters.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "app/Foundation/Utilities/KRDateTextReading.h"
#include "platform/Formatters/PlatformText.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "shared/Support/Misc/VQTimeParsing.h"
#include "shared/VQExpression/Expression/VQExpression.h"

using namespace krdate;

namespace {

// The text from p as UTF-8 of at most the converters' length; none when it is
// longer or not UTF-8.
std::optional<std::string_view> boundedUTF8(const char* p) {
    // Looking one byte past the limit tells a text of exactly the limit from a longer one without
    // scanning all of it. The view returned points into the caller's text and must not outlive it.
    size_t length = strnlen(p, KRDateStringToNumber::kMaxTextLength + 1);
    if (length > KRDateStringToNumber::kMaxTextLength) return std::nullopt;
    std::string_view text(p, length);
    if (!platform::isValidUTF8(text)) return std::nullopt;
    return text;
}

}  // namespace

// ---- Language tags and formatters --------------------------------------------

std::optional<std::string> KRDateLocaleForLanguageTag(int64_t tag) {
    // Tag 1 is English as written in the United States; ICU knows no locale
    // "us" and would fall back to the process's default.
    static const char* const kLocales[] = {"en_US", "de", "fr", "es", "it", "sv", "pt", "nl", "ja",
                                           "no",    "fi", "da", "ko", "ru", "pl", "is", "zh"};
    // Tags count from 1 and the table from 0, so tag 17 reads entry 16, "zh". A new locale needs
    // this bound raised as well.
    if (tag < 1 || tag > 17) return std::nullopt;
    return std::string(kLocales[tag - 1]);
}

platform::PlatformDateFormatter KRMakeDateFormatter(const std::string& pattern, int64_t languageTag) {
    platform::DateFormatStyle style;
    style.pattern = pattern;
    style.locale = KRDateLocaleForLanguageTag(languageTag).value_or(std::string());
    // Reading in GMT makes the result independent of the time zone set on the machine.
    style.secondsFromGMT = 0;
    return platform::PlatformDateFormatter(std::move(style));
}

const char* KRDisplayDatePattern(int64_t tag) {
    switch (tag) {
        case 2: return "yyyy/M/d";
        case 3: return "yyyy/M";
        case 4: return "M/d";
        case 5: return "d/M";
        case 6: return "yyyy/M/d H:mm";
        case 7: return "yyyy/M/d H:mm:ss";
        case 8: return "M/d H:mm:ss";
        case 9: return "d/M H:mm:ss";
        // In ICU patterns two apostrophes stand for one literal apostrophe, so the year shows as
        // '24.
        case 10: return "d MMMM ''yy";
        case 11: return "MMMM d ''yy";
        case 12: return "d MMMM";
        case 13: return "MMMM d";
        default: return nullptr;
    }
}

// ---- The system formatter -----------------------------------------------------

KRDateStringToNumberFallback::KRDateStringToNumberFallback(platform::PlatformDateFormatter formatter,
                                                           std::optional<std::string> append, double shift)
    : formatter_(std::move(formatter)), append_(std::move(append)), shift_(shift) {}

KRDateStringToNumber::Ptr KRDateStringToNumberFallback::createForFormatterAppendShift(
    const platform::PlatformDateFormatter& formatter, std::optional<std::string> append, double shift) {
    return std::make_shared<KRDateStringToNumberFallback>(formatter, std::move(append), shift);
}

KRDateStringToNumber::Ptr KRDateStringToNumberFallback::copyIfFallback() const {
    return std::make_shared<KRDateStringToNumberFallback>(formatter_, append_, shift_);
}

double KRDateStringToNumberFallback::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    const char* p = skipSpaces(text);
    // A blank text is refused before append_ is joined on; otherwise the appended text would be
    // read by itself.
    if (*p == 0) return kNaN;
    auto rest = boundedUTF8(p);
    if (!rest) return kNaN;
    std::optional<double> date;
    // Nothing is put between the two, so append_ has to bring its own separator: "12/24" needs
    // "/2020". The length limit was applied to the text without it.
    if (append_) date = formatter_.dateFromString(std::string(*rest) + *append_);
    else date = formatter_.dateFromString(*rest);
    return date ? *date + shift_ : kNaN;
}

// ---- Counts of a unit after an origin -----------------------------------------

namespace {

// strtod in the C locale, whatever the user's locale.
double strtodC(const char* text, char** end) {
    // Made on the first call and kept for the life of the process; C++ guarantees that such a
    // static is initialized once even when threads race.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, end, c);
}

}  // namespace

// Takes the number strtodC finds if it reaches the end of the text, else evaluates the whole text
// as a formula. With scale 86400 and shift 0, "2" gives 172800, and so does "1+1" once the formula
// yields 2.
double KRDateStringToNumberFromExpression::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    auto whole = boundedUTF8(text);
    // Without the blank test an empty text would pass as the number 0, since strtod then returns 0
    // and leaves end on the NUL.
    if (!whole || whole->find_first_not_of(" \t\n\v\f\r") == std::string_view::npos) return kNaN;
    char* end = nullptr;
    double value = strtodC(text, &end);
    // Any remainder, even a trailing space, sends the whole text to the evaluator, not just the
    // part strtodC left over.
    if (*end != 0) {
        VQExprValue result = VQExpression::evaluateNumberFromString(std::string(*whole));
        if (!result.isNumber()) return kNaN;
        value = result.doubleValue();
    }
    return value * scale_ + shift_;
}

// ---- Colon-separated durations and dates --------------------------------------

double MBStr2NumFraction(const char* text) {
    if (!text || *text != '.') return kNaN;
    const char* p = text + 1;
    while (isDigit(*p)) ++p;
    if (*skipSpaces(p) != 0) return kNaN;
    // A point with no digits counts as a fraction of 0, so "5." reads as 5.
    if (p == text + 1) return 0;
    double value = 0;
    // The range starts at the point itself, so ".25" gives 0.25; from_chars takes no notice of the
    // locale.
    std::from_chars(text, p, value);
    return value;
}

namespace {

constexpr int kMaxFieldDigits = 15;  // exact in a double

struct ColonFields {
    int64_t v[6] = {};
    int count = 0;
    double fraction = 0;
    bool hasFraction = false;
};

// Each pass demands a digit, so "1::2" and a trailing colon fail. On success count lies between 1
// and 6.
bool readColonFields(const char* p, ColonFields& f) {
    for (;;) {
        if (!isDigit(*p)) return false;
        int64_t value = 0;
        for (int digits = 0; isDigit(*p); ++p) {
            // Tested before the digit is added, which keeps value far below the int64_t limit.
            // Leading zeros count as digits too.
            if (++digits > kMaxFieldDigits) return false;
            value = value * 10 + (*p - '0');
        }
        f.v[f.count++] = value;
        if (*p != ':') break;
        // A colon after the sixth field is refused here, before a seventh value could be written
        // past the end of v.
        if (f.count == 6) return false;
        ++p;
    }
    if (*p == '.') {
        // A fraction may be followed by spaces, but without one the text must end at the last
        // digit: "1:30.5 " is read and "1:30 " is not.
        f.fraction = MBStr2NumFraction(p);
        f.hasFraction = true;
        return !std::isnan(f.fraction);
    }
    return *p == 0;
}

// Days since 1970 of a year, month and day that must form a valid date.
bool dateDays(int64_t y, int64_t m, int64_t d, double& days) {
    // These bounds are checked in 64 bits because a field may hold 15 digits, which the casts to
    // int32_t below could not keep.
    if (y > 999999 || m > 12 || d > 31) return false;
    auto Y = static_cast<int32_t>(y), M = static_cast<int32_t>(m), D = static_cast<int32_t>(d);
    if (!ValidYearMonthDay(Y, M, D)) return false;
    days = ComputeDaysSinceJan1st1970(Y, M, D);
    return true;
}

double colonValue(const ColonFields& f) {
    const int64_t* v = f.v;
    double a = static_cast<double>(v[0]), frac = f.fraction, days = 0;
    switch (f.count) {
    case 1: return a + frac;
    // The leading field has no upper bound in the duration forms: "90:30" is 5430 seconds.
    case 2: return v[1] < 60 ? a * 60 + static_cast<double>(v[1]) + frac : kNaN;
    case 3:
        // Three fields may be a duration or a date. "2020:1:2" is 2 January 2020, as its first
        // field is above 1000, while "1000:1:2" is 1000 hours, 1 minute and 2 seconds, or 3600062.
        // A bad date gives NaN and is not retried as a duration.
        if (!f.hasFraction && v[0] > 1000) return dateDays(v[0], v[1], v[2], days) ? days * 86400 : kNaN;
        if (v[1] >= 60 || v[2] >= 60) return kNaN;
        return a * 3600 + static_cast<double>(v[1] * 60 + v[2]) + frac;
    case 4:
        if (v[1] > 23 || v[2] >= 60 || v[3] >= 60) return kNaN;
        // "1:02:03:04" gives 86400 + 7200 + 180 + 4 = 93784.
        return a * 86400 + static_cast<double>(v[1] * 3600 + v[2] * 60 + v[3]) + frac;
    case 5: {
        if (f.hasFraction || !dateDays(v[0], v[1], v[2], days) || v[4] >= 60 || v[3] > 24) return kNaN;
        int64_t inDay = v[3] * 3600 + v[4] * 60;
        // Hour 24 passes just as 24:00, midnight at the end of the day (86400); 24:01 makes 86460
        // and gives NaN.
        return inDay <= 86400 ? days * 86400 + static_cast<double>(inDay) : kNaN;
    }
    case 6: {
        if (!dateDays(v[0], v[1], v[2], days) || v[4] >= 60 || v[5] >= 60 || v[3] > 24) return kNaN;
        int64_t inDay = v[3] * 3600 + v[4] * 60 + v[5];
        // With a fraction even 24:00:00 is refused, since anything added to it would fall into the
        // next day.
        if (f.hasFraction ? inDay >= 86400 : inDay > 86400) return kNaN;
        return days * 86400 + static_cast<double>(inDay) + frac;
    }
    default: return kNaN;
    }
}

}  // namespace

double KRDateStringToNumberExpression::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    ColonFields fields;
    if (!readColonFields(skipSpaces(text), fields)) return kNaN;
    return colonValue(fields);
}

// ---- Web-server logs ----------------------------------------------------------

KRDateStringToNumberLog::KRDateStringToNumberLog(double shift)
    : outsideRange_(KRMakeDateFormatter("d/MMM/yyyy:k:m:s z", 1)), shift_(shift) {}

namespace {

// A field of one or two digits no larger than `limit`, then `separator` (none: 0).
bool readClockField(const char*& p, int32_t limit, char separator, int32_t& value) {
    // count tells a missing field from a field of 0, so "::" does not read as midnight.
    int count = 0;
    if (!readDigits(p, kMonthDayDigits, value, count) || count == 0 || value > limit) return false;
    if (separator == 0) return true;
    if (*p != separator) return false;
    ++p;
    return true;
}

// The zone: an optional sign and up to four digits read as hours and minutes.
bool readZone(const char* p, double& offset) {
    double sign = 1;
    if (*p == '+' || *p == '-') sign = *p++ == '-' ? -1 : 1;
    int32_t z = 0;
    int count = 0;
    if (!readDigits(p, 4, z, count) || count == 0) return false;
    // Splits the digits as hhmm: "-0700" is 700, so 7 hours and 0 minutes, giving -25200; "+0530"
    // gives 19800.
    offset = sign * ((z / 100) * 3600.0 + (z % 100) * 60.0);
    return true;
}

}  // namespace

// Reads day, month name, year, clock and zone in turn, moving p along and giving NaN at the first
// mismatch. Text behind the zone digits is not looked at.
double KRDateStringToNumberLog::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    const char* p = skipSpaces(text);
    if (!isDigit(*p)) return kNaN;
    int32_t day = *p++ - '0';
    if (isDigit(*p)) day = day * 10 + (*p++ - '0');
    if (*p++ != '/' || day < 1 || day > 31) return kNaN;
    const char* end = p;
    int32_t month = VQMonthNumberFromString(p, &end);
    if (month == 0 || *end != '/') return kNaN;
    p = end + 1;
    int32_t year = 0;
    if (!readDigits(p, kYearDigits, year) || *p++ != ':') return kNaN;
    // Must come before the test against 1581, so that the test sees the final year and not its
    // short form.
    year = twoDigitYear(year);
    if (year <= 1581) {
        // Before the Gregorian calendar: the platform formatter's calendar.
        auto whole = boundedUTF8(text);
        // The formatter starts again from the beginning of the text and reads the zone itself
        // through the pattern's "z", so no offset is subtracted on this path.
        std::optional<double> date = whole ? outsideRange_.dateFromString(*whole) : std::nullopt;
        return date ? *date + shift_ : kNaN;
    }
    if (!ValidYearMonthDay(year, month, day)) return kNaN;
    int32_t h = 0, m = 0, s = 0;
    // The calls depend on their order, each starting where the one before left p. Seconds stop at
    // 59, so a leap second written as 60 gives NaN.
    if (!readClockField(p, 23, ':', h) || !readClockField(p, 59, ':', m) || !readClockField(p, 59, 0, s))
        return kNaN;
    if (*p != ' ') return kNaN;
    double offset = 0;
    if (!readZone(skipSpaces(p), offset)) return kNaN;
    double days = ComputeDaysSinceJan1st1970(year, month, day);
    // The stamp is local time, so its offset is taken away to reach UTC: 13:55:36 -0700 becomes
    // 20:55:36.
    return days * 86400 + h * 3600.0 + m * 60.0 + s + shift_ - offset;
}
