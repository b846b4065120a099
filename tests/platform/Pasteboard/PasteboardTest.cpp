#include "platform/Pasteboard/Pasteboard.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/PropertyList/PropertyListCodec.h"

using platform::Pasteboard;

TEST(Pasteboard, TypedPayloadsAreDeclaredAndReplacedTogether) {
    Pasteboard board("test");
    int64_t first = board.declareTypes({"b", "a", "b"});
    EXPECT_EQ(board.types(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(board.availableTypeFromArray({"a", "b"}));  // declared, nothing written yet
    ASSERT_TRUE(board.setStringForType("text", "a"));
    ASSERT_TRUE(board.setDataForType({1, 2, 3}, "c"));  // an undeclared type joins the end
    EXPECT_EQ(board.types(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(board.availableTypeFromArray({"b", "c", "a"}), "c");
    EXPECT_EQ(board.stringForType("a"), "text");
    EXPECT_EQ(board.dataForType("c"), (Pasteboard::Bytes{1, 2, 3}));
    EXPECT_GT(board.changeCount(), first);
    board.clearContents();
    EXPECT_FALSE(board.hasPayloadForType("a"));
    EXPECT_TRUE(board.types().empty());
}

TEST(Pasteboard, TextsMustBeUTF8AndPayloadsBounded) {
    Pasteboard board("test");
    for (const auto& bad : std::vector<Pasteboard::Bytes>{{0xC0, 0x80}, {0xED, 0xA0, 0x80}, {0xE2, 0x82}, {0xFF}}) {
        board.setDataForType(bad, Pasteboard::kStringType);
        EXPECT_FALSE(board.stringForType(Pasteboard::kStringType));
    }
    board.setStringForType("\u00E9\u20AC\U0001F600", Pasteboard::kStringType);
    EXPECT_EQ(board.stringForType(Pasteboard::kStringType), "\u00E9\u20AC\U0001F600");
    EXPECT_FALSE(board.setDataForType(Pasteboard::Bytes(Pasteboard::kMaxPayloadBytes + 1), "big"));
    EXPECT_FALSE(board.hasPayloadForType("big"));
}

TEST(Pasteboard, PropertyListsAreWrittenBinary) {
    Pasteboard board("test");
    PropertyList value = PropertyList::array({PropertyList::string("a"), PropertyList::integer(3)});
    ASSERT_TRUE(board.setPropertyListForType(value, "list"));
    auto bytes = board.dataForType("list");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
    EXPECT_EQ(PropertyListCodec::fromBinary(*bytes), value);
    EXPECT_FALSE(board.setPropertyListForType(PropertyList::array({PropertyList()}), "none"));
}

TEST(Pasteboard, SharedBoardsByNameAndFromManyThreads) {
    auto general = Pasteboard::generalPasteboard();
    EXPECT_EQ(general, Pasteboard::pasteboardWithName(Pasteboard::kGeneralName));
    EXPECT_TRUE(Pasteboard::dragPasteboard()->isDragPasteboard());
    EXPECT_FALSE(general->isDragPasteboard());
    general->declareTypes({});
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([general, t] {
            for (int i = 0; i < 200; ++i) general->setStringForType(std::to_string(i), "t" + std::to_string(t));
        });
    for (auto& w : writers) w.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(general->stringForType("t" + std::to_string(t)), "199");
    Pasteboard::resetForTesting();
    EXPECT_TRUE(general->types().empty());
}
