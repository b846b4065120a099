#pragma once
// The bytes of one formatted number, built on the stack. Formatters append
// plain text and typesetter markup; the markup ("^", braces, "{\micro}")
// does not count towards the length a text occupies once it is typeset.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class VQFormattedText {
public:
    static constexpr size_t kCapacity = 160;

    void append(char c);
    void append(const char* s);
    void appendDigits(uint64_t value);                // no leading zeros; "0" for 0
    void appendPadded(uint64_t value, int width);     // zeros on the left up to width
    void appendZeros(int64_t count);
    void appendMarkup(const char* s, int visibleUnits = 0);

    // Removes trailing zeros after position sepEnd (the byte after a
    // separator at sepEnd - 1), then the separator when nothing follows it.
    void trimTrailingZeros(size_t sepEnd);

    void clear() { size_ = 0; hiddenUnits_ = 0; overflow_ = false; }
    size_t size() const { return size_; }
    const char* data() const { return bytes_; }
    bool overflowed() const { return overflow_; }
    bool equals(const char* s) const;
    std::string str() const { return std::string(bytes_, size_); }

    bool isValidUTF8() const;
    // UTF-16 units of the text as shown (markup not counted).
    int64_t shownLength() const;
    // UTF-16 units of the text with its markup.
    int64_t fullLength() const;

private:
    char bytes_[kCapacity];
    size_t size_ = 0;
    int64_t hiddenUnits_ = 0;
    bool overflow_ = false;
};

// Number helpers shared by the formatters.
namespace vqformat {

// x · 10^n with an exact power of ten (division for negative n).
double mulPow10(double x, int64_t n);
// Rounds halves away from zero into a signed 64-bit integer; false when it does not fit.
bool roundToInt64(double x, int64_t& out);
// ⌊log10 a⌋ for a finite a > 0. (A mantissa that rounds up to 10 is a carry the callers handle.)
int64_t decimalExponent(double a);
// a / 10^f, computed without overflow for extreme exponents.
double mantissaOf(double a, int64_t f);
// Number of decimal digits of v (0 for 0).
int digitCount(uint64_t v);
// UTF-16 units of UTF-8 text: one per character, two beyond the basic plane.
int64_t utf16Length(std::string_view utf8);

}  // namespace vqformat
