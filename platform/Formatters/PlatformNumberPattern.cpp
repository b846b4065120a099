/*
 * Writes numbers by a decimal pattern with separators chosen by the caller. The pattern and both
 * separators form the key to a bounded per-thread cache of ICU formatters, so changing a separator
 * simply leads to another entry. A pattern ICU refuses is cached as null and yields no text.
 */
#include "platform/Formatters/PlatformNumberPattern.h"

#include <memory>
#include <unordered_map>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace platform {
namespace {

// The root locale's symbols with the given separators; none when ICU
// refuses the pattern.
std::unique_ptr<icu::DecimalFormat> build(const NumberPatternStyle& s) {
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return nullptr;
    icu::UnicodeString decimal = icu::UnicodeString::fromUTF8(s.decimalSeparator);
    icu::UnicodeString grouping = icu::UnicodeString::fromUTF8(s.groupingSeparator);
    symbols->setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, decimal);
    // Patterns with a currency sign use the monetary separators, so both pairs are set alike.
    symbols->setSymbol(icu::DecimalFormatSymbols::kMonetarySeparatorSymbol, decimal);
    symbols->setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, grouping);
    symbols->setSymbol(icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol, grouping);
    // The format takes ownership of the symbols, hence the release().
    auto f = std::make_unique<icu::DecimalFormat>(icu::UnicodeString::fromUTF8(s.pattern), symbols.release(), status);
    if (U_FAILURE(status)) return nullptr;
    return f;
}

const icu::DecimalFormat* cachedFormatter(const NumberPatternStyle& s) {
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::DecimalFormat>> cache;
    std::string key = s.key();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Clearing destroys this thread's formatters: a returned pointer holds only until the next
        // call here.
        if (cache.size() >= 64) cache.clear();
        it = cache.emplace(std::move(key), build(s)).first;
    }
    return it->second.get();
}

}  // namespace

std::string NumberPatternStyle::key() const {
    // The leading length shows where the pattern ends even when it contains a '|' itself.
    return std::to_string(pattern.size()) + "|" + pattern + "|" + decimalSeparator + "|" + groupingSeparator;
}

std::optional<std::string> PlatformNumberPatternFormatter::stringFromNumber(double value) const {
    const icu::DecimalFormat* f = cachedFormatter(style_);
    if (!f) return std::nullopt;
    icu::UnicodeString text;
    f->format(value, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace platform
