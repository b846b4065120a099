/*
 * Prepares text lists for the mapping tables and finds texts in them by binary search. Both
 * functions use the same comparison, so a list given to the search must already be in that order.
 */
#include "app/Settings/InputControllers/KRMappingTexts.h"

#include <algorithm>
#include <cstdint>

#include "app/Settings/InputControllers/KRInputSupport.h"

std::vector<std::string> KRMappingTexts::sortedUnique(std::vector<std::string> texts) {
    std::erase(texts, std::string());
    std::sort(texts.begin(), texts.end(), KRInputSupport::lessCaseInsensitive);
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

int32_t KRMappingTexts::positionIn(const std::vector<std::string>& sorted, const std::string& text) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), text, KRInputSupport::lessCaseInsensitive);
    // The search gives only the place where the text would fit, so equality is checked exactly:
    // "c" in "b", "d" lands on "d" and gives -1.
    return it != sorted.end() && *it == text ? int32_t(it - sorted.begin()) : -1;
}
