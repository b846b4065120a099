#pragma once
// How the streamed commands read numbers out of their words, whatever the
// user's locale.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The leading decimal integer: blanks skipped, an optional sign, the digits;
// no digits give 0, and values beyond 32 bits stop at the nearest end.
int32_t KRLeadingInteger(std::string_view text);
// The leading decimal number ("144", "2.5e1"); no number gives 0.
double KRLeadingDouble(std::string_view text);

// The pieces between the separators, in order: one more than there are
// separators (an empty text is one empty piece).
std::vector<std::string> KRSplitAt(std::string_view text, char separator);

inline bool KRBeginsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}
