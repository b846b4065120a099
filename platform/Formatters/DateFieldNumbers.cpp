#include "platform/Formatters/DateFieldNumbers.h"

#include <unicode/fieldpos.h>
#include <unicode/fmtable.h>
#include <unicode/parsepos.h>
#include <unicode/unistr.h>

namespace platform {
namespace {

// The negative prefix ICU gives its copy of the format for fields that may
// not be negative: a character no date text holds.
constexpr char16_t kSuppressedNegativePrefix[] = u"\uAB00";

// Whether a minus sign, or anything outside ASCII (another minus, a digit of
// another script, a bidi mark), stands between `from` and the first ASCII
// digit: only there may the two copies read differently.
bool mayReadAMinusSign(const icu::UnicodeString& text, int32_t from) {
    for (int32_t i = from < 0 ? 0 : from; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (c >= u'0' && c <= u'9') return false;
        if (c == u'-' || c > 0x7F) return true;
    }
    return false;
}

std::unique_ptr<icu::DecimalFormat> withoutMinus(const icu::DecimalFormat& model) {
    std::unique_ptr<icu::DecimalFormat> f(model.clone());
    if (f) f->setNegativePrefix(icu::UnicodeString(true, kSuppressedNegativePrefix, -1));
    return f;
}

}  // namespace

DateFieldNumbers::DateFieldNumbers(const icu::DecimalFormat& model)
    : icu::NumberFormat(model), plain_(model.clone()), noMinus_(withoutMinus(model)) {}

DateFieldNumbers::DateFieldNumbers(const DateFieldNumbers& other)
    : icu::NumberFormat(other), plain_(other.plain_->clone()), noMinus_(other.noMinus_->clone()) {}

DateFieldNumbers* DateFieldNumbers::clone() const {
    auto* copy = new DateFieldNumbers(*this);
    if (!copy->plain_ || !copy->noMinus_) {
        delete copy;
        return nullptr;
    }
    return copy;
}

icu::UnicodeString& DateFieldNumbers::format(double number, icu::UnicodeString& appendTo,
                                             icu::FieldPosition& pos) const {
    return plain_->format(number, appendTo, pos);
}

icu::UnicodeString& DateFieldNumbers::format(int32_t number, icu::UnicodeString& appendTo,
                                             icu::FieldPosition& pos) const {
    return plain_->format(number, appendTo, pos);
}

icu::UnicodeString& DateFieldNumbers::format(int64_t number, icu::UnicodeString& appendTo,
                                             icu::FieldPosition& pos) const {
    return plain_->format(number, appendTo, pos);
}

void DateFieldNumbers::parse(const icu::UnicodeString& text, icu::Formattable& result,
                             icu::ParsePosition& position) const {
    const bool negativeAllowed = &text == text_ || !mayReadAMinusSign(text, position.getIndex());
    (negativeAllowed ? plain_ : noMinus_)->parse(text, result, position);
}

UClassID DateFieldNumbers::getStaticClassID() {
    static char id = 0;
    return &id;
}

UClassID DateFieldNumbers::getDynamicClassID() const { return getStaticClassID(); }

}  // namespace platform
