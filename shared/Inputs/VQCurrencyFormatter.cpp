/*
 * Turns a number into currency text: it divides by the unit, rounds to cents or whole units,
 * writes the digits backwards, reverses them and then adds the currency sign, the minus or
 * parentheses and the red mark, from the inside out. Zero, NaN and infinity return before these
 * steps.
 */
#include "shared/Inputs/VQCurrencyFormatter.h"

#include <cmath>

#include "core/Support/QXError.h"
#include "platform/Formatters/PlatformText.h"
#include "shared/Inputs/VQFormattedText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

const char* currencySign(int32_t type) {
    switch (type) {
    case 1: return "$";
    case 2: return "\u20AC";
    case 3: return "\u00A3";
    case 4: return "\u00A5";
    case 5: return "\u20A3";
    default: return "";
    }
}

constexpr size_t kLongestText = 100;

}  // namespace

std::shared_ptr<VQCurrencyFormatter> VQCurrencyFormatter::initWithCurrencyType(int32_t type) {
    return std::make_shared<VQCurrencyFormatter>(type);
}

std::shared_ptr<VQCurrencyFormatter> VQCurrencyFormatter::createForCurrencyType(int32_t type) {
    return initWithCurrencyType(type);
}

void VQCurrencyFormatter::setDrawCommaBetweenThousands(bool flag) {
    if (flag) setThousandsSeparator(std::string(","));
    else setThousandsSeparator(std::nullopt);
}

std::string VQCurrencyFormatter::convertNumber(double v) const {
    double x = (unit_ != 1 && unit_ != 0) ? v / unit_ : v;
    if (x == 0) return "0";
    if (VQFormattedText special; writeNaNOrInfinity(x, special)) return special.str();

    double a = drawCents_ ? std::round(std::fabs(x) * 100) / 100 : std::round(std::fabs(x));
    // Built right to left: cents, then groups of three digits.
    std::string reversed;
    if (drawCents_) {
        // The remainder is inexact in binary, so it is rounded to whole cents again.
        auto c = static_cast<int>(std::round(std::fmod(a, 1.0) * 100));
        if (c > 99) c = 99;
        reversed += static_cast<char>('0' + c % 10);
        reversed += static_cast<char>('0' + c / 10);
        reversed += decimalByte();
        a = std::floor(a);
    }
    if (a == 0) reversed += '0';
    while (a > 0) {
        // For 1234.5 with cents and a comma, g is 234 and a becomes 1: 4, 3, 2 and the comma are
        // added, then 1, which reversed reads 1,234.50.
        double g = std::round(std::fmod(a, 1000));
        a = std::round((a - g) / 1000);
        auto group = static_cast<int>(g);
        // While higher groups remain, all three digits are written, zeros included: 1005 gives 005
        // and then 1.
        for (int k = 0; k < 3 && (a > 0 || group > 0 || k == 0); ++k) {
            reversed += static_cast<char>('0' + group % 10);
            group /= 10;
        }
        if (a > 0 && thousandsByte()) reversed += thousandsByte();
        if (reversed.size() > kLongestText) {
            VQMessageCenter::addMessage("Failed to convert - " + QXFloat2StringShort(std::fabs(x)));
            return "NaN";
        }
    }
    std::string text(reversed.rbegin(), reversed.rend());
    text.insert(0, currencySign(currencyType_));
    if (x < 0) {
        if (negativeInParenthesis_) text = "(" + text + ")";
        else text.insert(0, "-");
    }
    // The mark goes in front of the sign or parenthesis, as in \red-$5 or \red($5).
    if (negativeRed_ && x < 0) text.insert(0, "\\red");
    // The separators are added as single bytes, so one outside ASCII can make the text invalid;
    // the result is then empty.
    if (!platform::isValidUTF8(text)) {
        VQMessageCenter::seriousErrorMessage("Invalid currency");
        return std::string();
    }
    return text;
}
