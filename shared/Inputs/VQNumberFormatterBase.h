#pragma once
// The common base of the number formatters: separators, the minus sign and
// the exponent style. Subclasses turn a double into text.
#include <cstdint>
#include <optional>
#include <string>

class VQFormattedText;

class VQNumberFormatterBase {
public:
    VQNumberFormatterBase() = default;
    virtual ~VQNumberFormatterBase() = default;

    // The separators are single bytes: the low byte of the text's first character.
    void setDecimalSeparator(const std::string& text);
    virtual void setThousandsSeparator(const std::optional<std::string>& text);
    std::string decimalSeparator() const { return std::string(1, decimalSeparator_); }
    std::string fractionSeparator() const { return decimalSeparator(); }
    std::string thousandsSeparator() const;
    bool decimalSeparatorIsAComma() const { return decimalSeparator_ == ','; }
    void setDecimalSeparatorIsAComma(bool flag);

    void setUseUnicodeMinus(bool flag) { useUnicodeMinus_ = flag; }
    bool useUnicodeMinus() const { return useUnicodeMinus_; }
    void setFancyExponent(bool flag) { useFancyExponent_ = flag; }
    bool useFancyExponent() const { return useFancyExponent_; }
    // Tick labels: a formatter with digits after the separator writes zero
    // with them too ("0.0" beside "0.5"), not as "0".
    void setZeroKeepsFixedDigits(bool keeps) { zeroKeepsFixedDigits_ = keeps; }
    bool zeroKeepsFixedDigits() const { return zeroKeepsFixedDigits_; }

    virtual std::string convertNumber(double value) const;
    std::string stringFromNumber(double value) const { return convertNumber(value); }
    // Characters (UTF-16 units) of the value's text.
    virtual int64_t lengthOfStringFor(double value) const;

protected:
    // Writes "NaN" or a signed infinity; false (nothing written) for a finite value.
    bool writeNaNOrInfinity(double value, VQFormattedText& text) const;
    const char* minusSign() const { return useUnicodeMinus_ ? "\u2212" : "-"; }
    char decimalByte() const { return decimalSeparator_; }
    char thousandsByte() const { return thousandsSeparator_; }

private:
    char decimalSeparator_ = '.';
    char thousandsSeparator_ = ',';  // 0: no thousands separator
    bool useUnicodeMinus_ = false;
    bool useFancyExponent_ = false;
    bool zeroKeepsFixedDigits_ = false;
};
