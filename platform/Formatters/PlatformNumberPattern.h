#pragma once
// A number formatter by pattern, in the Unicode decimal-pattern syntax
// ("0.#", "#,##0.00", "0.00E0"), with the decimal and grouping separators
// given whatever the locale: settings choose them, not the user's language.
// ICU formatters are not thread-safe, so each thread builds and keeps its
// own per style; one PlatformNumberPatternFormatter may be used from any
// number of threads at once.
#include <optional>
#include <string>

namespace platform {

struct NumberPatternStyle {
    std::string pattern;
    std::string decimalSeparator = ".";
    std::string groupingSeparator = ",";

    std::string key() const;  // identifies the style in the per-thread cache
};

class PlatformNumberPatternFormatter {
public:
    explicit PlatformNumberPatternFormatter(NumberPatternStyle style) : style_(std::move(style)) {}

    const NumberPatternStyle& style() const { return style_; }
    const std::string& pattern() const { return style_.pattern; }
    const std::string& decimalSeparator() const { return style_.decimalSeparator; }
    const std::string& groupingSeparator() const { return style_.groupingSeparator; }
    void setDecimalSeparator(std::string separator) { style_.decimalSeparator = std::move(separator); }
    void setGroupingSeparator(std::string separator) { style_.groupingSeparator = std::move(separator); }

    // The text of the number; none when ICU refuses the pattern.
    std::optional<std::string> stringFromNumber(double value) const;

private:
    NumberPatternStyle style_;
};

}  // namespace platform
