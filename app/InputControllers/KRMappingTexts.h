#pragma once
// The order in which the mapping tables list their texts: by comparison
// without regard to case; texts equal that way keep byte order, so the order
// is total and the same on every run.
#include <cstdint>
#include <string>
#include <vector>

namespace KRMappingTexts {
bool lessIgnoringCase(const std::string& a, const std::string& b);
// The distinct texts, the empty text removed, in that order.
std::vector<std::string> sortedUnique(std::vector<std::string> texts);
// The position of the text in a sorted list, -1 when it is not there.
int32_t positionIn(const std::vector<std::string>& sorted, const std::string& text);
}  // namespace KRMappingTexts
