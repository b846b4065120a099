#pragma once
// Message capture for the array tests: the texts the message centre received
// since the last reset.
#include <algorithm>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace arraytest {

inline void clearMessages() { VQMessageCenter::resetForTesting(); }

// Distinct short texts in arrival order (a serious message may leave two entries).
inline std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() != "empty" &&
            std::find(texts.begin(), texts.end(), e.shortDescription()) == texts.end())
            texts.push_back(e.shortDescription());
    return texts;
}

inline bool reported(const std::string& text) {
    auto all = messages();
    return std::find(all.begin(), all.end(), text) != all.end();
}

}  // namespace arraytest
