/*
 * Reads numbers from the front of a word and cuts texts at a separator. Both number readers skip
 * leading blanks, stop at the first character that does not belong to the number and answer 0 when
 * there is none, so a caller cannot tell "0" from a word without digits.
 */
#include "app/Services/Streaming/KRStreamingText.h"

#include <charconv>
#include <limits>

namespace {
std::string_view withoutLeadingBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return text.substr(i);
}
}  // namespace

int32_t KRLeadingInteger(std::string_view text) {
    text = withoutLeadingBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // 2147483648 still passes, being a valid magnitude after a minus. Anything larger ends the
        // loop, which keeps the 64-bit value from overflowing and leaves the clamping to the lines
        // below.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

double KRLeadingDouble(std::string_view text) {
    text = withoutLeadingBlanks(text);
    // std::from_chars accepts a minus but no plus sign.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number outside the range of double is an error too and gives 0.
    return result.ec == std::errc() ? value : 0;
}

std::vector<std::string> KRSplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}
