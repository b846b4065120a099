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

#include "platform/Formatters/DateFieldNumbers.h"
#include "platform/Formatters/DatePatternShape.h"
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

// The formatter for reading, when its numeric fields can be read through
// DateFieldNumbers: every field uses the formatter's one decimal format (no
// format of its own for some fields, as some locales' numbering systems give).
std::unique_ptr<icu::SimpleDateFormat> buildReader(const DateFormatStyle& s, const DateFieldNumbers*& numbers) {
    std::unique_ptr<icu::SimpleDateFormat> f = build(s);
    if (!f) return nullptr;
    const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(f->getNumberFormat());
    if (!decimal) return nullptr;
    for (char16_t c = u'A'; c <= u'z'; ++c) {
        const icu::NumberFormat* own = f->getNumberFormatForField(c);  // none: not a pattern letter
        if (own && own != decimal) return nullptr;
    }
    auto fields = std::make_unique<DateFieldNumbers>(*decimal);
    numbers = fields.get();
    f->adoptNumberFormat(fields.release());
    return f;
}

struct Cached {
    bool built = false, readerTried = false;
    std::unique_ptr<icu::SimpleDateFormat> formatter;  // ICU's own; none when ICU refused the pattern
    std::unique_ptr<icu::SimpleDateFormat> reader;     // none: read with `formatter`
    const DateFieldNumbers* readerNumbers = nullptr;   // owned by `reader`
    std::unique_ptr<icu::Calendar> strictCalendar;
};

// The calling thread's formatters for a style. The cache is bounded: a
// thread that meets many styles starts over now and then. The formatter with
// ICU's own number format is built only when something needs it.
Cached& cachedFormatter(const DateFormatStyle& s, const std::string& key) {
    thread_local std::unordered_map<std::string, Cached> cache;
    auto it = s.locale.empty() ? cache.find(key + "|" + userLocale()) : cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= 64) cache.clear();
        it = cache.emplace(s.locale.empty() ? key + "|" + userLocale() : key, Cached()).first;
    }
    return it->second;
}

icu::SimpleDateFormat* ownFormatter(const DateFormatStyle& s, Cached& c) {
    if (!c.built) {
        c.built = true;
        c.formatter = build(s);
    }
    return c.formatter.get();
}

icu::Calendar* strictCalendar(const icu::SimpleDateFormat& f, Cached& c) {
    if (!c.strictCalendar) {
        c.strictCalendar.reset(f.getCalendar()->clone());
        if (c.strictCalendar) c.strictCalendar->setLenient(false);
    }
    return c.strictCalendar.get();
}

// The formatter dateFromString reads with.
icu::SimpleDateFormat* readingFormatter(const DateFormatStyle& s, Cached& c) {
    if (!c.readerTried) {
        c.readerTried = true;
        c.reader = buildReader(s, c.readerNumbers);
        if (!c.reader) c.readerNumbers = nullptr;
    }
    return c.reader ? c.reader.get() : ownFormatter(s, c);
}

bool onlyWhiteSpaceFrom(const icu::UnicodeString& text, int32_t index) {
    for (int32_t i = index; i < text.length(); ++i)
        if (!u_isUWhiteSpace(text.char32At(i))) return false;
    return true;
}

// The date of a text by one formatter: the fields go into a calendar that is
// not lenient, so that reading its time fails for fields out of range instead
// of rolling them on. A zone read from a text may replace the calendar's own:
// start from the formatter's zone each time.
std::optional<double> readDate(const icu::SimpleDateFormat& f, icu::Calendar& calendar, const icu::UnicodeString& text) {
    calendar.setTimeZone(f.getTimeZone());
    calendar.clear();
    icu::ParsePosition position(0);
    f.parse(text, calendar, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() == 0) return std::nullopt;
    if (!onlyWhiteSpaceFrom(text, position.getIndex())) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UDate ms = calendar.getTime(status);
    if (U_FAILURE(status) || !std::isfinite(ms)) return std::nullopt;
    return ms / 1000.0;
}

// Whether ICU writes the locale's names in English. A locale with keywords
// (another calendar or numbering system) counts as unknown.
bool namesAreEnglish(const std::string& locale) {
    return locale.size() >= 2 && locale.compare(0, 2, "en") == 0 && (locale.size() == 2 || locale[2] == '_');
}

std::shared_ptr<const DatePatternShape> shapeOf(const DateFormatStyle& s) {
    if (resolvedLocale(s).find('@') != std::string::npos) return nullptr;
    return std::make_shared<const DatePatternShape>(s.pattern, namesAreEnglish(s.locale));
}

icu::UnicodeString unicodeOf(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

}  // namespace

std::string DateFormatStyle::key() const {
    return pattern + "|" + locale + "|" + std::to_string(secondsFromGMT);
}

PlatformDateFormatter::PlatformDateFormatter(DateFormatStyle style)
    : style_(std::move(style)), key_(style_.key()), shape_(shapeOf(style_)) {}

std::optional<double> PlatformDateFormatter::dateFromString(std::string_view utf8) const {
    if (shape_) {
        if (std::optional<double> date = shape_->plainDate(utf8, style_.secondsFromGMT)) return date;
        if (shape_->cannotRead(utf8)) return std::nullopt;
    }
    Cached& c = cachedFormatter(style_, key_);
    icu::SimpleDateFormat* f = readingFormatter(style_, c);
    if (!f) return std::nullopt;
    icu::Calendar* calendar = strictCalendar(*f, c);
    if (!calendar) return std::nullopt;
    icu::UnicodeString text = unicodeOf(utf8);
    if (text.isBogus()) return std::nullopt;
    if (c.readerNumbers) c.readerNumbers->readingText(&text);
    std::optional<double> date = readDate(*f, *calendar, text);
    if (c.readerNumbers) c.readerNumbers->readingText(nullptr);
    return date;
}

std::optional<double> PlatformDateFormatter::dateFromStringThroughICUNumbers(std::string_view utf8) const {
    Cached& c = cachedFormatter(style_, key_);
    icu::SimpleDateFormat* f = ownFormatter(style_, c);
    if (!f) return std::nullopt;
    icu::Calendar* calendar = strictCalendar(*f, c);
    icu::UnicodeString text = unicodeOf(utf8);
    if (!calendar || text.isBogus()) return std::nullopt;
    return readDate(*f, *calendar, text);
}

std::optional<std::string> PlatformDateFormatter::stringFromDate(double secondsSince1970) const {
    if (!std::isfinite(secondsSince1970)) return std::nullopt;
    Cached& c = cachedFormatter(style_, key_);
    icu::SimpleDateFormat* f = ownFormatter(style_, c);
    if (!f) return std::nullopt;
    icu::UnicodeString text;
    f->format(secondsSince1970 * 1000.0, text);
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
