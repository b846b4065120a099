/*
 * Writes a range as text and scans such text back, skipping whatever is not part of a number, so
 * brackets and spacing do not matter.
 */
#include "app/Document/KRRangeString.h"

#include <cctype>
#include <charconv>

std::string KRRangeString::text() const {
    return "{" + std::to_string(location) + ", " + std::to_string(length) + "}";
}

KRRangeString KRRangeString::fromText(const std::string& text) {
    int64_t numbers[2] = {0, 0};
    size_t found = 0, at = 0;
    while (found < 2 && at < text.size()) {
        // A minus counts only directly before a digit: "{-3, 2}" gives -3 and 2.
        const bool sign = text[at] == '-' && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1]));
        if (!sign && !std::isdigit(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), numbers[found]);
        // A number beyond 64 bits becomes 0 but keeps its place, so the next one is still the
        // length.
        if (error != std::errc()) numbers[found] = 0;
        ++found;
        at = size_t(end - text.data());
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;  // past an overflow
    }
    return {numbers[0], numbers[1]};
}
