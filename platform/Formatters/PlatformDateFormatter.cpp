#include "platform/Formatters/PlatformDateFormatter.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include "platform/Formatters/PlatformNumberFormatter.h"

namespace platform {
namespace {

std::string resolvedLocale(const DateFormatStyle& s) { return s.locale.empty() ? userLocale() : s.locale; }

// Lenient about the text's shape (digit counts, white space), strict about the
// values: the calendar used for reading is not lenient (see dateFromString).
std::unique_ptr<icu::SimpleDateFormat> build(const DateFormatStyle& s) {
    UErrorCode status = U_ZERO_ERROR;
    auto f = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(s.pattern),
                                                     icu::Locale(resolvedLocale(s).c_str()), status);
    if (U_FAILURE(status)) return nullptr;
    // The proleptic Gregorian calendar, whatever the locale's own calendar,
    // in a fixed zone.
    icu::Locale locale(resolvedLocale(s).c_str());
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        new icu::SimpleTimeZone(s.secondsFromGMT * 1000, "GMT"), locale, status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setGregorianChange(U_DATE_MIN, status);
    if (U_FAILURE(status)) return nullptr;
    f->adoptCalendar(calendar.release());
    f->setLenient(true);
    f->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
    f->setBooleanAttribute(UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, status);
    if (U_FAILURE(status)) return nullptr;
    return f;
}

struct Cached {
    std::unique_ptr<icu::SimpleDateFormat> formatter;  // none when ICU refused the pattern
    std::unique_ptr<icu::Calendar> strictCalendar;
};

// The calling thread's formatter for a style. The cache is bounded: a thread
// that meets many styles starts over now and then.
Cached& cachedFormatter(const DateFormatStyle& s, const std::string& key) {
    thread_local std::unordered_map<std::string, Cached> cache;
    std::string fullKey = s.locale.empty() ? key + "|" + userLocale() : key;
    auto it = cache.find(fullKey);
    if (it == cache.end()) {
        if (cache.size() >= 64) cache.clear();
        Cached c;
        c.formatter = build(s);
        if (c.formatter) {
            c.strictCalendar.reset(c.formatter->getCalendar()->clone());
            if (c.strictCalendar) c.strictCalendar->setLenient(false);
        }
        it = cache.emplace(std::move(fullKey), std::move(c)).first;
    }
    return it->second;
}

bool onlyWhiteSpaceFrom(const icu::UnicodeString& text, int32_t index) {
    for (int32_t i = index; i < text.length(); ++i)
        if (!u_isUWhiteSpace(text.char32At(i))) return false;
    return true;
}

}  // namespace

std::string DateFormatStyle::key() const {
    return pattern + "|" + locale + "|" + std::to_string(secondsFromGMT);
}

PlatformDateFormatter::PlatformDateFormatter(DateFormatStyle style) : style_(std::move(style)), key_(style_.key()) {}

std::optional<double> PlatformDateFormatter::dateFromString(std::string_view utf8) const {
    Cached& c = cachedFormatter(style_, key_);
    if (!c.formatter || !c.strictCalendar) return std::nullopt;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (text.isBogus()) return std::nullopt;
    // The fields go into a calendar that is not lenient, so that reading its
    // time fails for fields out of range instead of rolling them on.
    // A zone read from a text may replace the calendar's own: start from the
    // formatter's zone each time.
    c.strictCalendar->setTimeZone(c.formatter->getTimeZone());
    c.strictCalendar->clear();
    icu::ParsePosition position(0);
    c.formatter->parse(text, *c.strictCalendar, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() == 0) return std::nullopt;
    if (!onlyWhiteSpaceFrom(text, position.getIndex())) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UDate ms = c.strictCalendar->getTime(status);
    if (U_FAILURE(status) || !std::isfinite(ms)) return std::nullopt;
    return ms / 1000.0;
}

std::optional<std::string> PlatformDateFormatter::stringFromDate(double secondsSince1970) const {
    if (!std::isfinite(secondsSince1970)) return std::nullopt;
    Cached& c = cachedFormatter(style_, key_);
    if (!c.formatter) return std::nullopt;
    icu::UnicodeString text;
    c.formatter->format(secondsSince1970 * 1000.0, text);
    if (text.isBogus()) return std::nullopt;
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::vector<std::string> shortMonthNames(const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(localeId.c_str()), status);
    if (U_FAILURE(status)) return {};
    int32_t count = 0;
    const icu::UnicodeString* names = symbols.getShortMonths(count);
    if (!names || count < 12) return {};
    std::vector<std::string> out(12);
    for (int k = 0; k < 12; ++k) names[k].toUTF8String(out[static_cast<size_t>(k)]);
    return out;
}

}  // namespace platform
