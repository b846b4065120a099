#pragma once
// Reading back what the message centre received, for the extent tests.
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace ambrel_test {

struct Reported {
    std::string text;
    bool serious;  // a serious message leaves a second entry with a (call-stack) long text
};

inline std::vector<Reported> reportedMessages() {
    std::vector<Reported> out;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages()) {
        if (e.longDescription() && !out.empty() && out.back().text == e.shortDescription()) {
            out.back().serious = true;
            continue;
        }
        out.push_back({e.shortDescription(), false});
    }
    return out;
}

}  // namespace ambrel_test
