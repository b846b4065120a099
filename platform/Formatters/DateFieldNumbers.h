#pragma once
// The number format a date formatter reads its numeric fields with, in place
// of the decimal format ICU gives it. ICU copies its decimal format for every
// field it may not read as negative (and rebuilds the copy's parser), which
// costs far more than the reading itself; this format reads with two copies
// made once: the decimal format as it is and one that reads no minus sign.
// A field of plain ASCII digits, the common case, is read without either.
//
// Both copies read alike unless a minus sign or a character outside ASCII
// stands before the field's first digit. Only then does it matter which one
// ICU would have used: ICU reads a field without a minus sign when the field
// abuts the next numeric field ("yyyyMMdd"), and it reads such a field from a
// copy of the text cut behind the field, every other field from the text
// itself. So the caller names the text it reads, and a field read from
// another string is read without a minus sign.
#include <memory>

#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

namespace platform {

class DateFieldNumbers final : public icu::NumberFormat {
public:
    // A format over copies of `model`, the date formatter's decimal format.
    explicit DateFieldNumbers(const icu::DecimalFormat& model);
    DateFieldNumbers(const DateFieldNumbers& other);
    DateFieldNumbers& operator=(const DateFieldNumbers&) = delete;

    // The text the date formatter is about to read (kept until the next call).
    void readingText(const icu::UnicodeString* text) const { text_ = text; }

    DateFieldNumbers* clone() const override;
    using icu::NumberFormat::format;
    icu::UnicodeString& format(double number, icu::UnicodeString& appendTo, icu::FieldPosition& pos) const override;
    icu::UnicodeString& format(int32_t number, icu::UnicodeString& appendTo, icu::FieldPosition& pos) const override;
    icu::UnicodeString& format(int64_t number, icu::UnicodeString& appendTo, icu::FieldPosition& pos) const override;
    using icu::NumberFormat::parse;
    void parse(const icu::UnicodeString& text, icu::Formattable& result, icu::ParsePosition& position) const override;

    static UClassID getStaticClassID();
    UClassID getDynamicClassID() const override;

private:
    std::unique_ptr<icu::DecimalFormat> plain_;    // as ICU made it
    std::unique_ptr<icu::DecimalFormat> noMinus_;  // as ICU's copy for a field that may not be negative
    mutable const icu::UnicodeString* text_ = nullptr;
};

}  // namespace platform
