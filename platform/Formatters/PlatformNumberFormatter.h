#pragma once
// A locale-aware number formatter over ICU. ICU formatter objects are not
// shared between threads: each thread builds and caches its own, keyed by the
// style, so one PlatformNumberFormatter may be used from any thread.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct NumberFormatStyle {
    enum class Kind { Decimal, Percent, Scientific, Currency };
    Kind kind = Kind::Decimal;
    std::string locale;             // ICU locale id; empty = the user's locale (see userLocale())
    bool grouping = true;           // thousands grouping as the locale does it
    int minimumFractionDigits = -1; // -1 = the style's default
    int maximumFractionDigits = -1; // -1 = the style's default
    std::string currencyCode;       // ISO 4217 code for Kind::Currency ("USD")

    std::string key() const;        // identifies the style in the per-thread cache
};

class PlatformNumberFormatter {
public:
    PlatformNumberFormatter() = default;
    explicit PlatformNumberFormatter(NumberFormatStyle style) : style_(std::move(style)) {}

    const NumberFormatStyle& style() const { return style_; }

    // The text of the number, or none when ICU cannot format it.
    std::optional<std::string> stringFromNumber(double value) const;
    std::optional<std::string> stringFromInteger(int64_t value) const;

private:
    NumberFormatStyle style_;
};

// The locale of the user's number texts. Starts as ICU's default locale (from
// the environment); the application (and every test) may pin it.
std::string userLocale();
void setUserLocale(const std::string& localeId);

// A count in the user's localised decimal style ("1,234" in English).
std::string localizedDecimal(int64_t value);
// A double in the user's localised decimal style, at most three fraction digits.
std::string localizedDecimal(double value);

}  // namespace platform
