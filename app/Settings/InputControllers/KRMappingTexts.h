#pragma once
// The mapping tables list their texts in the input helpers' order without
// regard to case (KRInputSupport::lessCaseInsensitive).
#include <cstdint>
#include <string>
#include <vector>

namespace KRMappingTexts {
// The distinct texts, the empty text removed, in that order.
std::vector<std::string> sortedUnique(std::vector<std::string> texts);
// The position of the text in a sorted list, -1 when it is not there.
int32_t positionIn(const std::vector<std::string>& sorted, const std::string& text);
}  // namespace KRMappingTexts
