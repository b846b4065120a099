/*
 * Formats with std::to_chars to six significant digits, so 0.1234567 gives 0.123457.
 */
#include "shared/Classes/VQExtentMessages.h"

#include <charconv>

std::string VQExtentNumberText(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    // to_chars writes no terminating zero; its end pointer gives the length.
    return std::string(buf, res.ptr);
}
