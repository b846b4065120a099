/*
 * Writes a double in fixed-point form, with a separator between groups of three integer digits.
 * formatterForListType settles the digit count, measuring it from the values for one of the types.
 * convertNumber first snaps near-integers, passes very large and very small values to a shared
 * formatter with significant digits, and splits the others into integer part and fraction in
 * 64-bit arithmetic.
 */
#include "shared/Inputs/VQNumberFormatterThousands.h"

#include <algorithm>
#include <cmath>

#include "shared/Inputs/VQFormattedText.h"
#include "shared/Inputs/VQNumberFormatter.h"

using namespace vqformat;

namespace {

// A value within 1e−4 and a relative 1e−12 of an integer is that integer.
double snapToInteger(double v) {
    double r = std::round(v);
    // Both limits must hold: 1000000000.00005 snaps, but 5.00001 stays, being off by a relative
    // 2e−6. For zero the quotient is NaN, the test fails and v comes back unchanged.
    if (std::fabs(v - r) < 1e-4 && std::fabs((v - r) / v) < 1e-12) return r;
    return v;
}

// Very large and very small values: 10 significant digits with the fancy exponent.
const VQNumberFormatter& fallbackFormatter() {
    static const std::shared_ptr<VQNumberFormatter> shared = [] {
        auto f = VQNumberFormatter::createWithSignificantDigits(10);
        f->setFancyExponent(true);
        return f;
    }();
    return *shared;
}

}  // namespace

std::shared_ptr<VQNumberFormatterThousands> VQNumberFormatterThousands::initWithTypeNumberOfDigits(int64_t type,
                                                                                                  int64_t digits) {
    return std::make_shared<VQNumberFormatterThousands>(type, digits);
}

std::shared_ptr<VQNumberFormatterThousands> VQNumberFormatterThousands::formatterForListType(
    const std::vector<double>& values, int64_t type) {
    if (values.empty()) return nullptr;
    int64_t digits = 0;
    if (type == kTwoDigits) {
        digits = 2;
    } else if (type == kMeasured) {
        auto trial = VQNumberFormatter::createWithSignificantDigits(11);
        for (double x : values) {
            double a = snapToInteger(std::fabs(x));
            // Adding 1 to the fractional part keeps the number between 1 and 2, so large integer
            // parts use up none of the 11 significant digits: 1234.25 is measured as "1.25" and
            // counts two digits.
            std::string text = trial->convertNumber(std::fmod(a, 1.0) + 1);
            size_t dot = text.find('.');
            if (dot != std::string::npos) digits = std::max<int64_t>(digits, static_cast<int64_t>(text.size() - dot - 1));
        }
    }
    return initWithTypeNumberOfDigits(type, digits);
}

void VQNumberFormatterThousands::setThousandsSeparator(const std::optional<std::string>& text) {
    if (!text) useThousandsSeparator_ = false;
    VQNumberFormatterBase::setThousandsSeparator(text);
}

std::string VQNumberFormatterThousands::convertNumber(double v) const {
    v = snapToInteger(v);
    if (VQFormattedText special; writeNaNOrInfinity(v, special)) return special.str();
    // Negative zero also ends here and so gets no minus sign.
    if (v == 0) {
        if (type_ == kTwoDigits) return "0.00";
        if (!zeroKeepsFixedDigits() || numberOfDigits_ < 1) return "0";
        return "0" + decimalSeparator() + std::string(static_cast<size_t>(std::min<int64_t>(numberOfDigits_, 15)), '0');
    }
    double a = std::fabs(v);
    double h = type_ == kWholeNumbers ? std::round(a)
               : type_ == kTwoDigits  ? std::round(a * 100) / 100
                                      : std::round(a * 1e14) / 1e14;
    // The rounded h only decides the range; the other formatter receives the snapped value with
    // its sign.
    if (h > 1e15 || h < 1e-7) return fallbackFormatter().convertNumber(v);

    // Fewer digits after the separator when the fixed-point number would not fit 64 bits.
    int64_t p = numberOfDigits_ < 1 ? 0 : std::min<int64_t>(numberOfDigits_, 15);
    while (p > 0 && !(mulPow10(h, p) < 1.8e19)) --p;
    // The whole number is held as one integer: 1234.5 with p = 2 gives u = 123450, which the scale
    // of 100 splits into 1234 and 50. For 1e15 with ten digits wanted, p has dropped to 4, as 1e19
    // is below the limit and 1e20 is not.
    auto u = static_cast<uint64_t>(std::round(mulPow10(h, p)));
    uint64_t scale = 1;
    for (int64_t k = 0; k < p; ++k) scale *= 10;
    uint64_t integerPart = u / scale, fraction = u % scale;

    VQFormattedText text;
    if (v < 0) text.append(minusSign());
    char digits[24] = {};
    int n = integerPart == 0 ? 1 : digitCount(integerPart);
    for (int k = n - 1; k >= 0; --k, integerPart /= 10) digits[k] = static_cast<char>('0' + integerPart % 10);
    bool group = useThousandsSeparator_ && thousandsByte() != 0;
    for (int k = 0; k < n; ++k) {
        // A separator goes before a digit when a multiple of three digits remains: with seven
        // digits that is at k = 1 and k = 4, as in "1,234,567".
        if (group && k > 0 && (n - k) % 3 == 0) text.append(thousandsByte());
        text.append(digits[k]);
    }
    if (numberOfDigits_ >= 1) {
        text.append(decimalByte());
        // As an integer the fraction has lost its leading zeros (1.05 with p = 2 leaves 5), so it
        // is padded to p places.
        if (p > 0) text.appendPadded(fraction, static_cast<int>(p));
    }
    return text.str();
}
