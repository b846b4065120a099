/*
 * Builds the sorted list of distinct texts and finds a text in it by binary search; both use the
 * same comparison, so a list sorted any other way gives wrong positions.
 */
#include "app/InputControllers/KRMappingTexts.h"

#include <algorithm>
#include <cstdint>

namespace {
unsigned char folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}
}  // namespace

bool KRMappingTexts::lessIgnoringCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = folded(a[i]), y = folded(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Without this tie-break "a", "A", "a" could stay interleaved after sorting, and std::unique,
    // which compares neighbours exactly, would keep a duplicate.
    return a < b;
}

std::vector<std::string> KRMappingTexts::sortedUnique(std::vector<std::string> texts) {
    std::erase(texts, std::string());
    std::sort(texts.begin(), texts.end(), lessIgnoringCase);
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

int32_t KRMappingTexts::positionIn(const std::vector<std::string>& sorted, const std::string& text) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), text, lessIgnoringCase);
    return it != sorted.end() && *it == text ? int32_t(it - sorted.begin()) : -1;
}
