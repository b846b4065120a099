#pragma once
// Letter case of ASCII text: only 'A' to 'Z' and 'a' to 'z' change or match
// across case, every other byte (UTF-8 sequences included) stays as it is,
// whatever the user's locale. For file-name endings, keywords, header and
// font names, and the case-blind text order of columns.
#include <string>
#include <string_view>

namespace platform {

inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// -1, 0 or 1: the byte order of the two texts with ASCII letters lower-cased.
inline int asciiCompareIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(asciiLower(a[i]));
        const auto y = static_cast<unsigned char>(asciiLower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool asciiEqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && asciiCompareIgnoringCase(a, b) == 0;
}

}  // namespace platform
