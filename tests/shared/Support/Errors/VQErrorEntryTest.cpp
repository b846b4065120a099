#include "shared/Support/Errors/VQErrorEntry.h"

#include <gtest/gtest.h>

#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

class VQErrorEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().drain();
        VQMessageCenter::resetForTesting();
    }
    std::vector<VQMessageCenter_Entry> entries() { return VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages(); }
    // The plain entries (the call-stack companions have the same short text).
    std::vector<std::string> shortTexts() {
        std::vector<std::string> texts;
        for (const auto& e : entries()) texts.push_back(e.shortDescription());
        return texts;
    }
};

TEST_F(VQErrorEntryTest, ExactTexts) {
    struct Case {
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {[] { VQPutErrorMessage("plain text"); }, "plain text"},
        {[] { VQPutOutOfRangeError1D(7, 0); }, "Out of range error A(7) when valid range is [0,-1]"},
        {[] { VQPutOutOfRangeError1D(3, 10); }, "Out of range error A(3) when valid range is [0,9]"},
        {[] { VQErrorMessage("ExtractRows", "out of bounds"); }, "ExtractRows : out of bounds"},
        {[] { VQErrorOutOfRange("A", 5, 5); }, "Internal error : A(5) is not valid, needs to be lie in [0,4]."},
        {[] { VQErrorOutOfRange("B", 1, -2, 3, 4); }, "Internal error : B(1,-2) is not valid, needs to lie in [0,2]x[0,3]."},
        {[] { VQErrorOutOfRange("C", 1, 2, 3, 4, 5, 6); },
         "Internal error : C(1,2,3) is not valid, needs to lie in [0,3]x[0,4]x[0,5]."},
        // Numbers are written as signed 32-bit decimals: 2^32 + 3 reads 3.
        {[] { VQErrorOutOfRange("A", (1L << 32) + 3, (1L << 32) + 1); },
         "Internal error : A(3) is not valid, needs to be lie in [0,0]."},
    };
    for (const auto& c : cases) {
        VQMessageCenter::resetForTesting();
        c.call();
        auto all = entries();
        ASSERT_GE(all.size(), 1u) << c.text;
        EXPECT_EQ(all[0].shortDescription(), c.text);
        EXPECT_FALSE(all[0].longDescription());
        // Serious: the second entry carries the call stack (where the platform has one).
        ASSERT_EQ(all.size(), 2u) << c.text;
        EXPECT_EQ(all[1].shortDescription(), c.text);
    }
}

TEST_F(VQErrorEntryTest, MissingOrEmptyTextsLeaveNoMessage) {
    VQPutErrorMessage(nullptr);
    VQErrorMessage("", "what");
    VQErrorMessage("where", "");
    VQErrorMessage(nullptr, "what");
    VQErrorMessage("where", nullptr);
    EXPECT_TRUE(entries().empty());
}

TEST_F(VQErrorEntryTest, TextThatIsNotUTF8LeavesOnlyTheCallStackEntry) {
    VQPutErrorMessage("bad \xff\xfe bytes");
    auto all = entries();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].shortDescription(), "empty");
    EXPECT_TRUE(all[0].longDescription());
}

TEST_F(VQErrorEntryTest, IntegerText) {
    EXPECT_EQ(VQInt2String(-42), "-42");
    EXPECT_EQ(VQInt2String(2147483647), "2147483647");
}

}  // namespace
