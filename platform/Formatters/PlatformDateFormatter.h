#pragma once
// A date formatter over ICU: reads and writes dates by a pattern in the
// Unicode date-pattern syntax ("yyyy-MM-dd HH:mm"), in a locale and a fixed
// offset from GMT. ICU formatters are not thread-safe, so each thread builds
// and keeps its own for a style: one PlatformDateFormatter may be used from
// any number of threads at once.
//
// Dates are seconds since 1970-01-01 00:00 UTC in the proleptic Gregorian
// calendar, whatever the locale's own calendar, as everywhere else in the
// program: a date before 15 October 1582 reads as the same number here as in
// the fast date parsers (ICU would otherwise count it in the Julian calendar).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DatePatternShape;

struct DateFormatStyle {
    std::string pattern;
    std::string locale;              // ICU locale id; empty = the user's locale (userLocale())
    int32_t secondsFromGMT = 0;      // the fixed time zone of the texts

    std::string key() const;         // identifies the style in the per-thread cache
};

class PlatformDateFormatter {
public:
    explicit PlatformDateFormatter(DateFormatStyle style);

    const DateFormatStyle& style() const { return style_; }
    const std::string& pattern() const { return style_.pattern; }

    // The date of a UTF-8 text, or none. The pattern must read the whole text
    // (white space after it is allowed); numeric fields may have fewer digits
    // than the pattern shows, but every field must be in range: 30 February
    // or the hour 25 give none instead of a date rolled on. A text whose
    // shape the pattern cannot read gives none before ICU is asked (so a
    // thread that meets only such texts never builds its ICU formatter). A
    // plainly written text of a pattern of numbers is read without ICU, as
    // ICU reads it (DatePatternShape::plainDate).
    std::optional<double> dateFromString(std::string_view utf8) const;
    // The same reading with ICU's own number format for every field, as
    // dateFromString gives it; slower (ICU copies that format for each field),
    // kept as the reference that dateFromString is checked against.
    std::optional<double> dateFromStringThroughICUNumbers(std::string_view utf8) const;
    // The text of a date, or none when ICU cannot write it.
    std::optional<std::string> stringFromDate(double secondsSince1970) const;

private:
    DateFormatStyle style_;
    std::string key_;
    std::shared_ptr<const DatePatternShape> shape_;
};

// The twelve abbreviated month names of a locale ("Jan", "Feb", … in
// English), as dates show them; empty when the locale has none.
std::vector<std::string> shortMonthNames(const std::string& localeId);

}  // namespace platform
