#pragma once
// What the message centre received, for the tests of the plane containers,
// paths and drawing support.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace plane_test {

// The short texts in arrival order; a serious message's call-stack entry
// (same text with a long version right after it) is folded into one.
inline std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages()) {
        if (e.longDescription() && !out.empty() && out.back() == e.shortDescription()) continue;
        out.push_back(e.shortDescription());
    }
    return out;
}

// The long text of the last message with this short text ("" when none).
inline std::string longText(const std::string& shortText) {
    std::string found;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == shortText && e.longDescription()) found = *e.longDescription();
    return found;
}

// A fresh message centre for every test.
class PlaneTest : public ::testing::Test {
protected:
    void SetUp() override { VQMessageCenter::resetForTesting(); }
    void expectMessages(const std::vector<std::string>& expected) {
        EXPECT_EQ(messages(), expected);
        VQMessageCenter::resetForTesting();
    }
    void expectNoMessage() { EXPECT_TRUE(messages().empty()) << messages().front(); }
};

}  // namespace plane_test
