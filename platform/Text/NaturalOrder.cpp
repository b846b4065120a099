#include "platform/Text/NaturalOrder.h"

#include <vector>

namespace platform {

namespace {

// The code points of a UTF-8 text; a byte that starts no valid sequence
// stands for itself (as U+DC00 + byte, outside every letter range).
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + size_t(k) >= n || (s[i + size_t(k)] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xDC00 + c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Full-width forms as their ASCII letters, then letter case folded.
char32_t folded(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) c = c - 0xFF01 + 0x21;
    else if (c == 0x3000) c = ' ';
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

int compareNatural(const std::string& a, const std::string& b) {
    std::vector<char32_t> x = codePoints(a), y = codePoints(b);
    for (auto& c : x) c = folded(c);
    for (auto& c : y) c = folded(c);
    int zerosTieBreak = 0;  // fewer leading zeros first when the values are equal
    size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            size_t i0 = i, j0 = j;
            while (i < x.size() && x[i] == '0') ++i;
            while (j < y.size() && y[j] == '0') ++j;
            const size_t zx = i - i0, zy = j - j0;
            size_t is = i, js = j;
            while (i < x.size() && isDigit(x[i])) ++i;
            while (j < y.size() && isDigit(y[j])) ++j;
            const size_t lx = i - is, ly = j - js;
            if (lx != ly) return lx < ly ? -1 : 1;
            for (size_t k = 0; k < lx; ++k)
                if (x[is + k] != y[js + k]) return x[is + k] < y[js + k] ? -1 : 1;
            if (zerosTieBreak == 0 && zx != zy) zerosTieBreak = zx < zy ? -1 : 1;
            continue;
        }
        if (x[i] != y[j]) return x[i] < y[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < x.size() || j < y.size()) return i < x.size() ? 1 : -1;
    if (zerosTieBreak) return zerosTieBreak;
    // Forced order: texts that differ only in case or width still differ.
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

}  // namespace platform
