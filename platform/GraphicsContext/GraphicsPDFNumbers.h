#pragma once
// Numbers in a PDF's content as the context writes them (inside the module
// only): a whole number of units of a power of ten, as a decimal.
#include <charconv>
#include <cstdint>

namespace platform::pdfnumbers {

// `value` in units of 10^-decimals (at most 18) as text at `out`: the
// integer part, then the decimals without their trailing zeros (no point
// when none is left). Takes at most 40 chars; returns the end.
inline char* decimal(char* out, int64_t value, int decimals) {
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    if (value < 0) *out++ = '-';
    uint64_t unit = 1;
    for (int k = 0; k < decimals; ++k) unit *= 10;
    out = std::to_chars(out, out + 20, magnitude / unit).ptr;
    uint64_t fraction = magnitude % unit;
    if (fraction == 0) return out;
    out[0] = '.';
    for (int k = decimals; k >= 1; --k, fraction /= 10) out[k] = char('0' + fraction % 10);
    int used = decimals;
    while (out[used] == '0') --used;
    return out + used + 1;
}

}  // namespace platform::pdfnumbers
