// The class operations that choose a formatter for a list of values or an axis.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "shared/Inputs/VQNumberFormatter.h"

// Prints each scaled value with up to 11 significant digits, trailing zeros trimmed, and lets the
// longest result set the digits for the whole list: 0.5 and 0.25 give two decimals. One value that
// needs an exponent makes the whole list scientific.
std::shared_ptr<VQNumberFormatter> VQNumberFormatter::formatterForListAfterScaleBy(const std::vector<double>& values,
                                                                                   double scale) {
    if (values.empty()) return nullptr;
    auto trial = createWithSignificantDigits(11);
    trial->setExponentAfter(5);
    bool scientific = false;
    int64_t n = 0;
    for (double x : values) {
        std::string text = trial->convertNumber(std::fabs(x * scale));
        int64_t count = 0;
        size_t e = text.find('e');
        if (e != std::string::npos) {
            scientific = true;
            // Here the digits of the mantissa count, the leading one included: "1.25e7" has 'e' at
            // index 4, less one for the separator, so 3.
            count = static_cast<int64_t>(e) - (text.substr(0, e).find('.') != std::string::npos ? 1 : 0);
        } else if (size_t dot = text.find('.'); dot != std::string::npos) {
            count = static_cast<int64_t>(text.size() - dot - 1);
        }
        n = std::max(n, count);
    }
    return scientific ? createWithScientificNotationDigits(n) : createWithFixedDigitsAfterDecimal(n);
}

std::shared_ptr<VQNumberFormatter> VQNumberFormatter::formatterForTickLabels(const std::vector<double>& values,
                                                                             double scale) {
    auto f = formatterForListAfterScaleBy(values, scale);
    // The null result of an empty list is passed on. With two decimals a zero tick then reads
    // "0.00" instead of "0".
    if (f) f->setZeroKeepsFixedDigits(true);
    return f;
}

std::shared_ptr<VQNumberFormatter> VQNumberFormatter::createBasedOnMinValueMaxValueDistanceInPixels(double minValue,
                                                                                                  double maxValue,
                                                                                                  double pixels) {
    double perPixel = std::log10(std::fabs((maxValue - minValue) / pixels));
    int64_t d = 2;  // an empty or undefined range
    // 10 units over 500 pixels is 0.02 per pixel, log10 about -1.7, so 2 decimals. Equal bounds or
    // zero pixels give an infinity or NaN, which must not reach the integer cast.
    if (std::isfinite(perPixel)) d = std::clamp<int64_t>(-static_cast<int64_t>(std::round(perPixel)), 2, 15);
    return createWithFixedDigitsAfterDecimal(d);
}

std::string VQNumberFormatter::convert(double value) {
    static const std::shared_ptr<VQNumberFormatter> shared = [] {
        auto f = createWithSignificantDigits(15);
        // Raises the limit from 5, so that 123456789 is written in full and not with an exponent.
        f->setExponentAfter(15);
        return f;
    }();
    return shared->convertNumber(value);
}

std::string VQNumberFormatter::shortDouble(double value) { return createWithSignificantDigits(5)->convertNumber(value); }
