/*
 * Keeps the decimal and thousands separators for the formatters, each as a single byte, and writes
 * the texts for NaN and infinity. Whenever one setter makes the two separators equal, the one just
 * set wins and the other moves away. The default conversion yields an empty text, so subclasses
 * supply their own.
 */
#include "shared/Inputs/VQNumberFormatterBase.h"

#include <cmath>

#include "shared/Inputs/VQFormattedText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The low byte of the first UTF-16 unit of a UTF-8 text (0 for an empty text).
char lowByteOfFirstCharacter(const std::string& text) {
    if (text.empty()) return 0;
    auto c0 = static_cast<unsigned char>(text[0]);
    uint32_t cp = c0;
    // The lead byte tells how many continuation bytes follow. If the text is too short for them,
    // the first byte is used as it is.
    int extra = c0 < 0x80 ? 0 : (c0 >> 5) == 0x6 ? 1 : (c0 >> 4) == 0xE ? 2 : (c0 >> 3) == 0x1E ? 3 : 0;
    if (extra > 0 && text.size() > static_cast<size_t>(extra)) {
        cp = c0 & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
    }
    if (cp > 0xFFFF) cp = 0xD800 + ((cp - 0x10000) >> 10);  // the high surrogate
    // "," stays ",", while "€" (U+20AC) is reduced to the byte 0xAC.
    return static_cast<char>(cp & 0xFF);
}

// The result differs from c for every input, which the setters rely on.
char otherOf(char c) { return c == ',' ? '.' : ','; }

}  // namespace

void VQNumberFormatterBase::setDecimalSeparator(const std::string& text) {
    if (text.empty()) {
        VQMessageCenter::seriousErrorMessage("Should be set");
        decimalSeparator_ = '.';
        thousandsSeparator_ = ',';
        return;
    }
    decimalSeparator_ = lowByteOfFirstCharacter(text);
    // Setting "," while thousands also use "," turns the thousands separator into ".".
    if (decimalSeparator_ == thousandsSeparator_) thousandsSeparator_ = otherOf(decimalSeparator_);
}

void VQNumberFormatterBase::setThousandsSeparator(const std::optional<std::string>& text) {
    if (!text) {
        // 0 stands for no separator, and thousandsSeparator() then returns an empty string.
        thousandsSeparator_ = 0;
        return;
    }
    if (text->empty()) {
        // The separators must stay distinct: back to the defaults.
        VQMessageCenter::seriousErrorMessage("Should be set");
        decimalSeparator_ = '.';
        thousandsSeparator_ = ',';
        return;
    }
    thousandsSeparator_ = lowByteOfFirstCharacter(*text);
    if (thousandsSeparator_ == decimalSeparator_) decimalSeparator_ = otherOf(thousandsSeparator_);
}

std::string VQNumberFormatterBase::thousandsSeparator() const {
    return thousandsSeparator_ ? std::string(1, thousandsSeparator_) : std::string();
}

void VQNumberFormatterBase::setDecimalSeparatorIsAComma(bool flag) {
    decimalSeparator_ = flag ? ',' : '.';
    if (thousandsSeparator_ == decimalSeparator_) thousandsSeparator_ = otherOf(decimalSeparator_);
}

// Returns true when the text is complete and the caller must add no digits.
bool VQNumberFormatterBase::writeNaNOrInfinity(double v, VQFormattedText& text) const {
    if (std::isnan(v)) {
        text.append("NaN");
        return true;
    }
    if (!std::isinf(v)) return false;
    if (v < 0) text.append(minusSign());
    text.append("\u221E");
    return true;
}

std::string VQNumberFormatterBase::convertNumber(double) const { return std::string(); }

int64_t VQNumberFormatterBase::lengthOfStringFor(double value) const {
    // Counts the whole text, markup included; VQNumberFormatter overrides this to count only what
    // is shown.
    return vqformat::utf16Length(convertNumber(value));
}
