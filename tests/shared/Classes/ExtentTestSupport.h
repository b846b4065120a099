#pragma once
// Reading back what the message centre received, for the extent tests.
#include <gtest/gtest.h>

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

// A fresh message centre for each test, and checks of what it received.
class ExtentTest : public ::testing::Test {
protected:
    void SetUp() override { VQMessageCenter::resetForTesting(); }
    // Exactly one message with this text and seriousness; the centre is cleared after.
    void expectOneMessage(const char* text, bool serious) {
        auto messages = reportedMessages();
        ASSERT_EQ(messages.size(), 1u) << text;
        EXPECT_EQ(messages[0].text, text);
        EXPECT_EQ(messages[0].serious, serious) << text;
        VQMessageCenter::resetForTesting();
    }
    void expectNoMessage() { EXPECT_TRUE(reportedMessages().empty()); }
};

}  // namespace ambrel_test
