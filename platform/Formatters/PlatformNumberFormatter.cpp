/*
 * Turns numbers into localised text through ICU's number formatter. A call finds the calling
 * thread's formatter by the style's key, builds it on first use, and passes the result through one
 * conversion to UTF-8, where an ICU failure becomes an empty optional. The user's locale is one
 * process-wide string behind a mutex; a style without a locale of its own asks for it at each
 * call, so a change shows in the next text. Changing it also advances a generation counter, which
 * tells the per-thread store of integer texts that its entries are stale.
 */
#include "platform/Formatters/PlatformNumberFormatter.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace platform {
namespace {

namespace num = icu::number;

std::mutex& localeLock() {
    static std::mutex m;
    return m;
}
// Hands out the shared string itself: hold localeLock() for as long as the reference is used.
std::string& localeSlot() {
    static std::string id = icu::Locale::getDefault().getName();
    return id;
}
// Counted up at every change of the user's locale: texts made before are stale.
std::atomic<uint64_t> localeGeneration{1};

num::LocalizedNumberFormatter build(const NumberFormatStyle& s) {
    std::string id = s.locale.empty() ? userLocale() : s.locale;
    num::UnlocalizedNumberFormatter f = num::NumberFormatter::with();
    f = f.grouping(s.grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF);
    switch (s.kind) {
    case NumberFormatStyle::Kind::Decimal: break;
    case NumberFormatStyle::Kind::Percent:
        // The unit only adds the percent sign; the scale does the multiplying, so 0.25 becomes
        // "25%" in English.
        f = f.unit(icu::NoUnit::percent()).scale(num::Scale::powerOfTen(2));
        break;
    case NumberFormatStyle::Kind::Scientific: f = f.notation(num::Notation::scientific()); break;
    case NumberFormatStyle::Kind::Currency: {
        UErrorCode status = U_ZERO_ERROR;
        icu::CurrencyUnit unit(icu::UnicodeString::fromUTF8(s.currencyCode.empty() ? "USD" : s.currencyCode)
                                   .getTerminatedBuffer(),
                               status);
        // A currency code ICU refuses leaves the unit unset, and the number comes out as a plain
        // decimal.
        if (U_SUCCESS(status)) f = f.unit(unit);
        break;
    }
    }
    if (s.minimumFractionDigits >= 0 || s.maximumFractionDigits >= 0) {
        int lo = s.minimumFractionDigits >= 0 ? s.minimumFractionDigits : 0;
        // A minimum alone leaves room for six digits: 2 gives 2 to 6, 8 gives 8 to 8. When both
        // are given and cross, the minimum wins: 4 and 2 give 4 to 4.
        int hi = s.maximumFractionDigits >= 0 ? s.maximumFractionDigits : (lo > 6 ? lo : 6);
        if (hi < lo) hi = lo;
        f = f.precision(num::Precision::minMaxFraction(lo, hi));
    }
    return f.locale(icu::Locale(id.c_str()));
}

// ICU formatters are built once per thread and style.
const num::LocalizedNumberFormatter& cachedFormatter(const NumberFormatStyle& s) {
    thread_local std::unordered_map<std::string, std::unique_ptr<num::LocalizedNumberFormatter>> cache;
    std::string key = s.key();
    // Without the locale in the key, a formatter built before setUserLocale() would still be found
    // after it.
    if (s.locale.empty()) key += "|" + userLocale();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, std::make_unique<num::LocalizedNumberFormatter>(build(s))).first;
    return *it->second;
}

std::optional<std::string> toText(const num::FormattedNumber& formatted, UErrorCode status) {
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

// Holds every field build() reads; a field left out would let two different styles share one
// formatter.
std::string NumberFormatStyle::key() const {
    return std::to_string(static_cast<int>(kind)) + "|" + locale + "|" + (grouping ? "g" : "n") + "|" +
           std::to_string(minimumFractionDigits) + "|" + std::to_string(maximumFractionDigits) + "|" + currencyCode;
}

std::optional<std::string> PlatformNumberFormatter::stringFromNumber(double value) const {
    UErrorCode status = U_ZERO_ERROR;
    num::FormattedNumber formatted = cachedFormatter(style_).formatDouble(value, status);
    return toText(formatted, status);
}

std::optional<std::string> PlatformNumberFormatter::stringFromInteger(int64_t value) const {
    UErrorCode status = U_ZERO_ERROR;
    num::FormattedNumber formatted = cachedFormatter(style_).formatInt(value, status);
    return toText(formatted, status);
}

std::string userLocale() {
    std::lock_guard<std::mutex> guard(localeLock());
    return localeSlot();
}

void setUserLocale(const std::string& localeId) {
    std::lock_guard<std::mutex> guard(localeLock());
    localeSlot() = localeId;
    // Advanced after the new locale is stored, so whoever sees the new generation also gets the
    // new locale from userLocale().
    localeGeneration.fetch_add(1);
}

std::string localizedDecimal(int64_t value) {
    // The same counts are asked for again and again (a table's row numbers
    // at every paint): the texts of the last ones are kept per thread, by
    // value, for the locale they were made in.
    struct Kept {
        int64_t value = 0;
        uint64_t generation = 0;  // none yet
        std::string text;
    };
    constexpr size_t kKept = 256;
    thread_local std::array<Kept, kKept> kept;
    // Read before formatting: a change of locale meanwhile leaves the text stale, made again next time.
    const uint64_t generation = localeGeneration.load();
    // Each value has one slot, and a later value takes it over: 5 and 261 both use slot 5. The
    // unsigned cast keeps negative values in range, -1 going to slot 255.
    Kept& k = kept[size_t(uint64_t(value) % kKept)];
    if (k.generation == generation && k.value == value) return k.text;
    PlatformNumberFormatter f;
    auto text = f.stringFromInteger(value);
    k.value = value, k.generation = generation, k.text = text ? *text : std::to_string(value);
    return k.text;
}

std::string localizedDecimal(double value) {
    NumberFormatStyle style;
    // With no minimum set, 2.0 gives "2" and 1234.5678 gives "1,234.568" in English.
    style.maximumFractionDigits = 3;
    PlatformNumberFormatter f(style);
    auto text = f.stringFromNumber(value);
    return text ? *text : std::string();
}

}  // namespace platform
