/*
 * Turns a double into text in one of three forms and can also tell the length or the numeric value
 * of that text. Text and length both come from write, which fills a stack buffer: it settles NaN,
 * infinity, zero and the sign, then passes the magnitude to the fixed or the significant-digit
 * writer. The fixed writer can decline, and the other one then takes over. valueAfterConversion
 * works with numbers only and repeats the digit choice, so a change to the rounding rules has to
 * be made in both places.
 */
#include "shared/Inputs/VQNumberFormatter.h"

#include <algorithm>
#include <cmath>

#include "core/Support/QXError.h"
#include "shared/Inputs/VQFormattedText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace vqformat;

namespace {
// 18 digits is the most that always fits a signed 64-bit integer, which is how writeSignificant
// holds them.
int32_t clampDigits(int32_t n) { return std::clamp<int32_t>(n, 1, 18); }
}  // namespace

VQNumberFormatter::VQNumberFormatter(int64_t type, int64_t significant, bool removeTrails, int64_t afterDecimal,
                                     int64_t exponentAfter)
    : formatType_(type), mSignificantDigits_(significant), mRemoveTrailingZeros_(removeTrails),
      howManyDigitsAfterDecimal_(afterDecimal), exponentAfter_(exponentAfter) {}

std::shared_ptr<VQNumberFormatter> VQNumberFormatter::initWithSignificantDigitsRemoveTrails(int32_t n, bool flag) {
    // make_shared could not reach the private constructor.
    return std::shared_ptr<VQNumberFormatter>(new VQNumberFormatter(kSignificant, clampDigits(n), flag, 0, 5));
}
std::shared_ptr<VQNumberFormatter> VQNumberFormatter::createWithSignificantDigits(int32_t n) {
    return initWithSignificantDigitsRemoveTrails(n, true);
}
std::shared_ptr<VQNumberFormatter> VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(int32_t n,
                                                                                                  bool flag) {
    return initWithSignificantDigitsRemoveTrails(n, flag);
}
std::shared_ptr<VQNumberFormatter> VQNumberFormatter::initWithFixed(int64_t d) {
    // The 14 significant digits and the exponent limit 5 come into play when a value is outside
    // the range of the fixed form.
    return std::shared_ptr<VQNumberFormatter>(new VQNumberFormatter(kFixed, 14, true, d, 5));
}
std::shared_ptr<VQNumberFormatter> VQNumberFormatter::createWithFixedDigitsAfterDecimal(int64_t d) {
    return initWithFixed(d);
}
std::shared_ptr<VQNumberFormatter> VQNumberFormatter::initWithScientific(int64_t n) {
    // Trailing zeros are kept, so three digits of 2 read "2.00". n is not clamped here;
    // writeSignificant raises values below 1 to 1.
    return std::shared_ptr<VQNumberFormatter>(new VQNumberFormatter(kScientific, n, false, 0, -1));
}
std::shared_ptr<VQNumberFormatter> VQNumberFormatter::createWithScientificNotationDigits(int64_t n) {
    return initWithScientific(n);
}

// A failed conversion is reported and gives an empty string; lengthOfStringFor gives 0 in that
// case, without a report.
std::string VQNumberFormatter::convertNumber(double value) const {
    VQFormattedText text;
    if (!write(value, text)) {
        VQMessageCenter::seriousErrorMessage("Invalid number - " + QXFloat2StringShort(std::fabs(value)));
        return std::string();
    }
    return text.str();
}

int64_t VQNumberFormatter::lengthOfStringFor(double value) const {
    VQFormattedText text;
    return write(value, text) ? text.shownLength() : 0;
}

bool VQNumberFormatter::write(double v, VQFormattedText& text) const {
    if (writeNaNOrInfinity(v, text)) return true;
    // Rounding first lets -0.3 with no decimals reach the zero branch and read "0", without a sign
    // or a dangling separator.
    if (formatType_ == kFixed && howManyDigitsAfterDecimal_ <= 0) v = std::round(v);
    if (v == 0) {
        if (zeroKeepsFixedDigits() && formatType_ == kFixed && howManyDigitsAfterDecimal_ > 0) return writeFixed(0, text);
        text.append('0');
        return true;
    }
    if (v < 0) text.append(minusSign());
    double a = std::fabs(v);
    // writeFixed appends nothing before it returns false, so the sign already in the buffer stays
    // valid for writeSignificant.
    if (!(formatType_ == kFixed && a > 1e-12 && a < 1e8 && writeFixed(a, text))) writeSignificant(a, text);
    return text.isValidUTF8();
}

// Fixed digits after the separator; false when the scaled value does not fit
// 64 bits, and the significant-digit form is used instead.
bool VQNumberFormatter::writeFixed(double a, VQFormattedText& text) const {
    // Rounds a · 10^d to an integer and places the separator d digits from its end. 3.14159 with d
    // = 2 gives 314, one digit before the separator: "3.14". 0.05 with d = 3 gives 50, two digits
    // for three places, so one zero is filled in: "0.050".
    int64_t d = std::max<int64_t>(howManyDigitsAfterDecimal_, 0);
    int64_t g = 0;
    if (!roundToInt64(mulPow10(a, d), g)) return false;
    char digits[24] = {};
    int i = g == 0 ? 0 : digitCount(static_cast<uint64_t>(g));
    for (int k = i - 1, rest = 0; k >= 0; --k, ++rest) {
        digits[k] = static_cast<char>('0' + g % 10);
        g /= 10;
        (void)rest;
    }
    int64_t j = i - d;
    if (j <= 0) {
        if (!skipLeadingZero_) text.append('0');
        text.append(decimalByte());
        text.appendZeros(-j);
        for (int k = 0; k < i; ++k) text.append(digits[k]);
    } else {
        for (int64_t k = 0; k < j; ++k) text.append(digits[k]);
        if (d > 0) {
            text.append(decimalByte());
            for (int64_t k = j; k < i; ++k) text.append(digits[k]);
        }
    }
    return true;
}

// Gets s digits as one rounded integer L, then lays them out plainly or with an exponent. The sign
// is already in the buffer and a must be finite and above 0, because the logarithm is taken of it.
void VQNumberFormatter::writeSignificant(double a, VQFormattedText& text) const {
    int64_t s = std::max<int64_t>(mSignificantDigits_, 1);
    int64_t f = decimalExponent(a);
    // By default plain notation covers 0.0001 up to 999999; smaller or larger magnitudes get an
    // exponent.
    bool exponent = f < -4 || exponentAfter_ < f;
    if (formatType_ == kScientific) exponent = true;
    else if (f - s > 1) exponent = true;
    else if (f >= 0 && f <= exponentAfter_ && f >= s) {
        exponent = false;
        // A number with more integer digits than s is widened to show them all: 123456 with s = 5
        // stays "123456" and does not become "123460".
        s = f + 1;
    }
    int64_t L = 0;
    if (!roundToInt64(mulPow10(mantissaOf(a, f), s - 1), L) || L < 0) {
        // Clears the sign as well, so the text is just "Error". This happens when L does not fit
        // 64 bits, as with 20 scientific digits.
        text.clear();
        text.append("Error");
        return;
    }
    char digits[24] = {};
    int i = digitCount(static_cast<uint64_t>(L));
    if (i == 0) digits[i++] = '0';
    else
        for (int k = i - 1; k >= 0; --k, L /= 10) digits[k] = static_cast<char>('0' + L % 10);

    if (exponent) {
        // Rounding can add a digit: 9999996 with s = 5 has f = 6 and gives L = 100000, six digits,
        // so the exponent rises to 7.
        int64_t E = f + (i - s);
        size_t mantissaStart = text.size();
        text.append(digits[0]);
        size_t sepEnd = 0;
        if (i > 1) {
            text.append(decimalByte());
            sepEnd = text.size();
            for (int k = 1; k < i; ++k) text.append(digits[k]);
        }
        // Must run before the exponent is appended, as trimming works from the end of the text.
        if (mRemoveTrailingZeros_ && sepEnd) text.trimTrailingZeros(sepEnd);
        if (E == 0) return;
        uint64_t magnitude = static_cast<uint64_t>(E < 0 ? -E : E);
        if (!useFancyExponent()) {
            text.append('e');
            if (E < 0) text.append(minusSign());
            text.appendDigits(magnitude);
            return;
        }
        // A mantissa of just "1" is dropped: 10000000 becomes "10^{7}", 20000000 becomes
        // "2×10^{7}". mantissaStart lies after the sign, so a minus survives.
        bool loneOne = text.size() == mantissaStart + 1 && text.data()[mantissaStart] == '1';
        if (loneOne) {
            VQFormattedText rest;  // drop the mantissa "1"
            for (size_t k = 0; k < mantissaStart; ++k) rest.append(text.data()[k]);
            text = rest;
        } else {
            text.append("\u00D7");
        }
        text.append("10");
        text.appendMarkup("^{");
        if (E < 0) text.append(minusSign());
        text.appendDigits(magnitude);
        text.appendMarkup("}");
        return;
    }

    int64_t k = s - f - 1;  // digits after the separator
    // j is taken from the real digit count i, so a carry lands before the separator: 9.99996 with
    // s = 5 gives 100000, k = 4 and j = 2, "10.0000", trimmed to "10".
    int64_t j = i - k;      // digits before it
    size_t sepEnd = 0;
    if (k <= 0) {
        for (int q = 0; q < i; ++q) text.append(digits[q]);
        text.appendZeros(-k);
    } else if (j <= 0) {
        if (!skipLeadingZero_) text.append('0');
        text.append(decimalByte());
        sepEnd = text.size();
        text.appendZeros(-j);
        for (int q = 0; q < i; ++q) text.append(digits[q]);
    } else {
        for (int64_t q = 0; q < j; ++q) text.append(digits[q]);
        text.append(decimalByte());
        sepEnd = text.size();
        for (int64_t q = j; q < i; ++q) text.append(digits[q]);
    }
    if (mRemoveTrailingZeros_ && sepEnd) text.trimTrailingZeros(sepEnd);
}

double VQNumberFormatter::valueAfterConversion(double v) const {
    if (std::isnan(v) || std::isinf(v) || v == 0) return v;
    double a = std::fabs(v);
    double sigma = v >= 0 ? 1.0 : -1.0;
    if (formatType_ == kFixed && a > 1e-9 && a < 1e8) {
        int64_t d = std::max<int64_t>(howManyDigitsAfterDecimal_, 0);
        return sigma * mulPow10(std::round(mulPow10(a, d)), -d);
    }
    int64_t s = std::max<int64_t>(mSignificantDigits_, 1);
    int64_t f = decimalExponent(a);
    // The same widening as in writeSignificant; without it 123456 at 5 digits would return 123460
    // while the text shows 123456.
    if (formatType_ != kScientific && f - s < 2 && f >= 0 && f <= exponentAfter_ && f >= s) s = f + 1;
    // The final power undoes both scalings: 1234567 with s = 5 rounds to 12346 and is multiplied
    // by 10^2, giving 1234600.
    return mulPow10(sigma * std::round(mulPow10(mantissaOf(a, f), s - 1)), f - s + 1);
}
