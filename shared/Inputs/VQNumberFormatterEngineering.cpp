/*
 * Writes a double as a mantissa of one to three integer digits and a power of ten that is a
 * multiple of three. Both convertNumber and lengthOfStringFor run write on a new text, so the
 * measured length belongs to the very text that is shown. The number of digits comes from one
 * fixed count or from a map per group exponent, which formatterForList measures from a list of
 * values.
 */
#include "shared/Inputs/VQNumberFormatterEngineering.h"

#include <cmath>
#include <set>

#include "shared/Inputs/VQFormattedText.h"
#include "shared/Inputs/VQNumberFormatter.h"

using namespace vqformat;

namespace {

// Units 3 use the part of the table from femto to kilo.
const char* prefixFor(int64_t group, int64_t units) {
    // A null result tells write to spell out the power of ten instead.
    if (units != 2 && units != 3) return nullptr;
    if (units == 3 && (group < -15 || group > 3)) return nullptr;
    switch (group) {
    case 24: return "Y";
    case 21: return "Z";
    case 18: return "E";
    case 15: return "P";
    case 12: return "T";
    case 9: return "G";
    case 6: return "M";
    case 3: return "k";
    case -3: return "m";
    case -6: return "{\\micro}";
    case -9: return "n";
    case -12: return "p";
    case -15: return "f";
    case -18: return "a";
    case -21: return "z";
    case -24: return "y";
    default: return nullptr;
    }
}

}  // namespace

std::shared_ptr<VQNumberFormatterEngineering> VQNumberFormatterEngineering::initEngineeringAfterDecimal(int64_t d) {
    auto f = std::make_shared<VQNumberFormatterEngineering>();
    f->howManyDigitsAfterDecimal_ = d;
    return f;
}

std::shared_ptr<VQNumberFormatterEngineering> VQNumberFormatterEngineering::initEngineeringWithDigitsAfterDecimal(
    DigitsByGroup digits) {
    auto f = std::make_shared<VQNumberFormatterEngineering>();
    f->digitsByGroup_ = std::move(digits);
    return f;
}

int64_t VQNumberFormatterEngineering::groupExponent(double a) {
    // Values below 1e−45 keep the largest multiple of three not above their exponent too.
    int64_t f = decimalExponent(a);
    int64_t shifted = f + 45;
    int64_t q = shifted / 3;
    // Integer division truncates towards zero, so a negative remainder needs one step down:
    // exponent −47 gives shifted −2, q 0 and then −1, hence −48. Exponent 4 needs no step: 49 / 3
    // is 16, hence 3.
    if (shifted < 0 && shifted % 3 != 0) --q;
    return 3 * q - 45;
}

std::shared_ptr<VQNumberFormatterEngineering> VQNumberFormatterEngineering::formatterForList(
    const std::vector<double>& values) {
    std::map<int64_t, std::set<double>> mantissas;
    for (double x : values) {
        if (x == 0 || !std::isfinite(x)) continue;
        double a = std::fabs(x);
        int64_t G = groupExponent(a);
        // Values are collected by group without sign or power: 12000 and −3500 enter group 3 as 12
        // and 3.5. The set drops repeated mantissas.
        mantissas[G].insert(mulPow10(a, -G));
    }
    DigitsByGroup digits;
    for (const auto& [group, set] : mantissas) {
        auto chosen = VQNumberFormatter::formatterForListAfterScaleBy(std::vector<double>(set.begin(), set.end()), 1);
        digits[group] = chosen ? chosen->howManyDigitsAfterDecimal() : 0;
    }
    return initEngineeringWithDigitsAfterDecimal(std::move(digits));
}

int64_t VQNumberFormatterEngineering::digitsFor(int64_t group) const {
    // Once a map is present the fixed count is ignored, even if the map is empty; each group not
    // in it then shows no digits after the separator.
    if (!digitsByGroup_) return howManyDigitsAfterDecimal_;
    auto it = digitsByGroup_->find(group);
    return it == digitsByGroup_->end() ? 0 : it->second;
}

std::string VQNumberFormatterEngineering::convertNumber(double value) const {
    VQFormattedText text;
    write(value, text);
    return text.str();
}

int64_t VQNumberFormatterEngineering::lengthOfStringFor(double value) const {
    VQFormattedText text;
    write(value, text);
    return text.shownLength();
}

void VQNumberFormatterEngineering::write(double v, VQFormattedText& text) const {
    if (writeNaNOrInfinity(v, text)) return;
    if (v == 0) return text.append('0');
    if (v < 0) text.append(minusSign());
    double a = std::fabs(v);
    int64_t G = groupExponent(a);
    int64_t d = std::max<int64_t>(digitsFor(G), 0);
    int64_t h = 0;
    // h holds all the digits to be shown as one integer: 12340 with d = 1 has G = 3, mantissa
    // 12.34, and h = 123, written as "12.3".
    bool fits = roundToInt64(mulPow10(mulPow10(a, -G), d), h);
    // With d = 1, 999.96 gives h = 10000, which would print as "1000.0". The next group is
    // computed again from a, because its digit count may differ; with one digit there too, h
    // becomes 10 and the mantissa "1.0".
    if (fits && static_cast<double>(h) == mulPow10(1000, d)) {  // the mantissa rounded up to 1000
        G += 3;
        d = std::max<int64_t>(digitsFor(G), 0);
        fits = roundToInt64(mulPow10(mulPow10(a, -G), d), h);
    }
    if (!fits || h < 0) {
        // The minus sign may already be in the text, so it is cleared first.
        text.clear();
        return text.append("Error");
    }
    char digits[24] = {};
    int n = digitCount(static_cast<uint64_t>(h));
    for (int k = n - 1; k >= 0; --k, h /= 10) digits[k] = static_cast<char>('0' + h % 10);
    // A mantissa below 1 can follow the carry above when the higher group has more digits: 999.96
    // with one digit in group 0 and five in group 3 gives h = 99996 and "0.99996".
    if (n <= d) {
        text.append('0');
        text.append(decimalByte());
        text.appendZeros(d - n);
        for (int k = 0; k < n; ++k) text.append(digits[k]);
    } else {
        for (int64_t k = 0; k < n - d; ++k) text.append(digits[k]);
        if (d > 0) {
            text.append(decimalByte());
            for (int64_t k = n - d; k < n; ++k) text.append(digits[k]);
        }
    }
    if (G == 0) return;
    // A group without a prefix goes on to the written power: G = 6 with units 3 becomes "×10^{6}".
    if (const char* prefix = prefixFor(G, exponentUnits_)) return text.appendMarkup(prefix, 1);
    text.append("\u00D710");
    text.appendMarkup("^{");
    if (G < 0) text.append(minusSign());
    text.appendDigits(static_cast<uint64_t>(G < 0 ? -G : G));
    text.appendMarkup("}");
}
