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

bool isASCIIDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Whether a minus sign, or anything outside ASCII (another minus, a digit of
// another script, a bidi mark), stands between `from` and the first ASCII
// digit: only there may the two copies read differently.
bool mayReadAMinusSign(const icu::UnicodeString& text, int32_t from) {
    for (int32_t i = from < 0 ? 0 : from; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (isASCIIDigit(c)) return false;
        if (c == u'-' || c > 0x7F) return true;
    }
    return false;
}

// The common field, read without ICU's number parser: one to nine ASCII
// digits from `from`, then the end or an ASCII character that is no digit and
// no exponent sign. ICU's decimal format, lenient, integers only, without
// grouping, reads such a field as the same number ending at the same place
// whatever follows, in every locale the program offers (checked against it
// character by character).
bool readPlainDigits(const icu::UnicodeString& text, int32_t from, icu::Formattable& result,
                     icu::ParsePosition& position) {
    constexpr int32_t kMaxDigits = 9;  // always an int32_t
    const int32_t length = text.length();
    int32_t i = from, value = 0;
    while (i < length && i - from < kMaxDigits && isASCIIDigit(text.charAt(i))) value = value * 10 + (text.charAt(i++) - u'0');
    if (i == from) return false;
    if (i < length) {
        const char16_t next = text.charAt(i);
        if (isASCIIDigit(next) || next > 0x7F || next == u'e' || next == u'E') return false;
    }
    result.setLong(value);
    position.setIndex(i);
    return true;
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
    if (position.getIndex() >= 0 && readPlainDigits(text, position.getIndex(), result, position)) return;
    const bool negativeAllowed = &text == text_ || !mayReadAMinusSign(text, position.getIndex());
    (negativeAllowed ? plain_ : noMinus_)->parse(text, result, position);
}

UClassID DateFieldNumbers::getStaticClassID() {
    static char id = 0;
    return &id;
}

UClassID DateFieldNumbers::getDynamicClassID() const { return getStaticClassID(); }

}  // namespace platform
