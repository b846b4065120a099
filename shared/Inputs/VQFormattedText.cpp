/*
 * Collects the bytes of one number in a fixed buffer and supplies the arithmetic that turns a
 * double into decimal digits. All text passes through append(char), so the capacity check sits in
 * one place. Lengths are counted in UTF-16 units, and the markup units noted while appending are
 * subtracted to get the shown length.
 */
#include "shared/Inputs/VQFormattedText.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/Formatters/PlatformText.h"

void VQFormattedText::append(char c) {
    // Bytes past the capacity are dropped, and overflow_ stays set until clear().
    if (size_ >= kCapacity) {
        overflow_ = true;
        return;
    }
    bytes_[size_++] = c;
}

void VQFormattedText::append(const char* s) {
    for (; *s; ++s) append(*s);
}

void VQFormattedText::appendDigits(uint64_t value) {
    char tmp[24];
    auto res = std::to_chars(tmp, tmp + sizeof tmp, value);
    for (char* p = tmp; p < res.ptr; ++p) append(*p);
}

void VQFormattedText::appendPadded(uint64_t value, int width) {
    // digitCount(0) is 0 although "0" takes one place. 7 at width 3 gives "007"; a value wider
    // than width is written whole.
    int n = value == 0 ? 1 : vqformat::digitCount(value);
    appendZeros(width - n);
    appendDigits(value);
}

void VQFormattedText::appendZeros(int64_t count) {
    for (int64_t i = 0; i < count; ++i) append('0');
}

void VQFormattedText::appendMarkup(const char* s, int visibleUnits) {
    size_t before = size_;
    append(s);
    // Counts stored bytes as units, which holds for ASCII markup: "^{" adds 2.
    hiddenUnits_ += static_cast<int64_t>(size_ - before) - visibleUnits;
}

void VQFormattedText::trimTrailingZeros(size_t sepEnd) {
    if (sepEnd == 0 || sepEnd > size_) return;
    while (size_ > sepEnd && bytes_[size_ - 1] == '0') --size_;
    // With sepEnd 2, "1.500" becomes "1.5" and "2.000" becomes "2".
    if (size_ == sepEnd) --size_;
}

bool VQFormattedText::equals(const char* s) const {
    return std::strlen(s) == size_ && std::memcmp(s, bytes_, size_) == 0;
}

bool VQFormattedText::isValidUTF8() const { return platform::isValidUTF8(std::string_view(bytes_, size_)); }

int64_t VQFormattedText::fullLength() const { return vqformat::utf16Length(std::string_view(bytes_, size_)); }

int64_t VQFormattedText::shownLength() const { return fullLength() - hiddenUnits_; }

namespace vqformat {

namespace {
const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double pow10(int64_t n) { return n <= 22 ? kPowers[n] : std::pow(10.0, static_cast<double>(n)); }
}  // namespace

double mulPow10(double x, int64_t n) {
    // Beyond 10^300 the power itself would overflow: scale in two steps.
    if (n > 300) return mulPow10(x * pow10(n - 300), 300);
    if (n < -300) return mulPow10(x / pow10(-n - 300), -300);
    return n >= 0 ? x * pow10(n) : x / pow10(-n);
}

bool roundToInt64(double x, int64_t& out) {
    // The negated test also refuses NaN, and it comes first because casting an out-of-range double
    // is undefined.
    if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) return false;
    out = static_cast<int64_t>(std::round(x));
    return true;
}

int64_t decimalExponent(double a) { return static_cast<int64_t>(std::floor(std::log10(a))); }

double mantissaOf(double a, int64_t f) {
    // For f = -310 the factor 10^310 would overflow, so 10^100 is applied first and 10^210 after
    // it.
    if (f < -200) return mulPow10(a * 1e100, -f - 100);
    if (f > 200) return mulPow10(a, 100 - f) * 1e-100;
    return mulPow10(a, -f);
}

int digitCount(uint64_t v) {
    int n = 0;
    while (v > 0) {
        ++n;
        v /= 10;
    }
    return n;
}

int64_t utf16Length(std::string_view utf8) {
    int64_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++units;  // one unit per character ...
        if (c >= 0xF0) ++units;            // ... two beyond the basic plane
    }
    return units;
}

}  // namespace vqformat
