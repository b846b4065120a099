/*
 * Writes a double as a mantissa rounded to a fixed number of digits, followed by its power of ten,
 * either as "e5" or as "×10^5". The text and its length both come from write, so they agree. A
 * list of values can choose the digit count through formatterForList.
 */
#include "shared/Inputs/VQNumberFormatterScientific.h"

#include <cmath>
#include <set>

#include "shared/Inputs/VQFormattedText.h"
#include "shared/Inputs/VQNumberFormatter.h"

using namespace vqformat;

std::shared_ptr<VQNumberFormatterScientific> VQNumberFormatterScientific::initScientificWithDigitsAfterDecimal(int64_t d) {
    return std::make_shared<VQNumberFormatterScientific>(d);
}

std::shared_ptr<VQNumberFormatterScientific> VQNumberFormatterScientific::formatterForList(
    const std::vector<double>& values) {
    std::set<double> mantissas;
    for (double x : values) {
        // Zero and non-finite values have no mantissa to measure. The others count without sign or
        // power: 1500 and −0.25 give 1.5 and 2.5.
        if (x == 0 || !std::isfinite(x)) continue;
        double a = std::fabs(x);
        mantissas.insert(mantissaOf(a, decimalExponent(a)));
    }
    auto chosen = VQNumberFormatter::formatterForListAfterScaleBy(std::vector<double>(mantissas.begin(), mantissas.end()), 1);
    return initScientificWithDigitsAfterDecimal(chosen ? chosen->howManyDigitsAfterDecimal() : 0);
}

std::string VQNumberFormatterScientific::convertNumber(double value) const {
    VQFormattedText text;
    write(value, text);
    return text.str();
}

int64_t VQNumberFormatterScientific::lengthOfStringFor(double value) const {
    VQFormattedText text;
    write(value, text);
    return text.shownLength();
}

void VQNumberFormatterScientific::write(double v, VQFormattedText& text) const {
    if (writeNaNOrInfinity(v, text)) return;
    if (v == 0) return text.append('0');
    if (v < 0) text.append(minusSign());
    double a = std::fabs(v);
    int64_t f = decimalExponent(a);
    int64_t d = howManyDigitsAfterDecimal_ < 0 ? 0 : howManyDigitsAfterDecimal_;
    int64_t g = 0;
    // The mantissa becomes an integer with d digits after the separator: 1234 with d = 2 gives
    // 1.234 and g = 123. On failure the text is cleared to drop a minus sign already written.
    if (!roundToInt64(mulPow10(mantissaOf(a, f), d), g) || g < 0) {
        text.clear();
        return text.append("Error");
    }
    int64_t E = f;
    if (digitCount(static_cast<uint64_t>(g)) > d + 1) {  // rounding carried: 9.9999 → 10
        // After a carry g is a power of ten, so the division loses nothing: 9.9999 with d = 2
        // gives 1000, then 100, written as "1.00e1".
        g /= 10;
        E = f + 1;
    }
    char digits[24] = {};
    int n = digitCount(static_cast<uint64_t>(g));
    for (int k = n - 1; k >= 0; --k, g /= 10) digits[k] = static_cast<char>('0' + g % 10);
    // Marks the end of the sign, so that the mantissa can be examined alone further down.
    size_t mantissaStart = text.size();
    text.append(digits[0]);
    if (d > 0) {
        text.append(decimalByte());
        size_t sepEnd = text.size();
        for (int k = 1; k < n; ++k) text.append(digits[k]);
        if (mRemoveTrailingZeros_) text.trimTrailingZeros(sepEnd);
    }
    if (E == 0) return;
    uint64_t magnitude = static_cast<uint64_t>(E < 0 ? -E : E);
    if (!useFancyExponent()) {
        text.append('e');
        if (E < 0) text.append(minusSign());
        return text.appendDigits(magnitude);
    }
    // Only a bare "1" is dropped: −1000 with d = 0 becomes the minus sign and "10^3", while "1.00"
    // keeps its digits and the times sign. The sign is copied piece by piece because the Unicode
    // minus takes several bytes.
    if (text.size() == mantissaStart + 1 && text.data()[mantissaStart] == '1') {
        VQFormattedText sign;  // the mantissa "1" is left out
        for (size_t k = 0; k < mantissaStart; ++k) sign.append(text.data()[k]);
        text = sign;
    } else {
        text.append("\u00D7");
    }
    text.append("10");
    text.appendMarkup("^");
    // A single-digit exponent without a sign needs no braces: "10^5", but "10^{12}" and "10^{-5}".
    if (E >= 0 && E <= 9) return text.appendDigits(magnitude);
    text.appendMarkup("{");
    if (E < 0) text.append(minusSign());
    text.appendDigits(magnitude);
    text.appendMarkup("}");
}
