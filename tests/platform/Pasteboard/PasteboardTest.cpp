/*
 * Checks a pasteboard as a list of declared types with payloads that may or may not be there:
 * direct writes of bytes, strings and property lists, writer objects that supply several types,
 * and the shared boards found by name. Most tests use a board of their own; the last one works on
 * the shared general board, which it empties first and resets at the end.
 */
#include "platform/Pasteboard/Pasteboard.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/Pasteboard/PasteboardWriting.h"
#include "platform/PropertyList/PropertyListCodec.h"


TEST(Pasteboard, TypedPayloadsAreDeclaredAndReplacedTogether) {
    platform::Pasteboard board("test");
    // A repeated type keeps its first place, so three names leave two types.
    int64_t first = board.declareTypes({"b", "a", "b"});
    EXPECT_EQ(board.types(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(board.availableTypeFromArray({"a", "b"}));  // declared, nothing written yet
    ASSERT_TRUE(board.setStringForType("text", "a"));
    ASSERT_TRUE(board.setDataForType({1, 2, 3}, "c"));  // an undeclared type joins the end
    EXPECT_EQ(board.types(), (std::vector<std::string>{"b", "a", "c"}));
    // The order of the question decides, not that of the declaration: "b" has no payload and is
    // passed over, and "c" wins over "a" because it is asked for first.
    EXPECT_EQ(board.availableTypeFromArray({"b", "c", "a"}), "c");
    EXPECT_EQ(board.stringForType("a"), "text");
    EXPECT_EQ(board.dataForType("c"), (platform::Pasteboard::Bytes{1, 2, 3}));
    EXPECT_GT(board.changeCount(), first);
    board.clearContents();
    EXPECT_FALSE(board.hasPayloadForType("a"));
    EXPECT_TRUE(board.types().empty());
}

TEST(Pasteboard, TextsMustBeUTF8AndPayloadsBounded) {
    platform::Pasteboard board("test");
    // Malformed in different ways: an overlong form, a surrogate, a sequence cut short and a byte
    // that UTF-8 never uses. Raw data is not judged when it is set; reading it as a string is what
    // fails.
    for (const auto& bad : std::vector<platform::Pasteboard::Bytes>{{0xC0, 0x80}, {0xED, 0xA0, 0x80}, {0xE2, 0x82}, {0xFF}}) {
        board.setDataForType(bad, platform::Pasteboard::kStringType);
        EXPECT_FALSE(board.stringForType(platform::Pasteboard::kStringType));
    }
    // Characters of two, three and four bytes, which must come back unchanged.
    board.setStringForType("\u00E9\u20AC\U0001F600", platform::Pasteboard::kStringType);
    EXPECT_EQ(board.stringForType(platform::Pasteboard::kStringType), "\u00E9\u20AC\U0001F600");
    // One byte over the limit is refused whole: the type gets no payload, not a shortened one.
    EXPECT_FALSE(board.setDataForType(platform::Pasteboard::Bytes(platform::Pasteboard::kMaxPayloadBytes + 1), "big"));
    EXPECT_FALSE(board.hasPayloadForType("big"));
}

TEST(Pasteboard, PropertyListsAreWrittenBinary) {
    platform::Pasteboard board("test");
    platform::PropertyList value = platform::PropertyList::array({platform::PropertyList::string("a"), platform::PropertyList::integer(3)});
    ASSERT_TRUE(board.setPropertyListForType(value, "list"));
    auto bytes = board.dataForType("list");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
    EXPECT_EQ(platform::PropertyListCodec::fromBinary(*bytes), value);
    // A default-constructed value cannot be stored, and one inside an array makes the whole write
    // fail.
    EXPECT_FALSE(board.setPropertyListForType(platform::PropertyList::array({platform::PropertyList()}), "none"));
}

namespace {
// Offers a fixed list of types and gives the same value for each of them; nullopt means it has no
// payload to give. It records the types it is asked for, which shows which writer the board turned
// to.
struct Writer : platform::PasteboardWriting {
    Writer(std::vector<std::string> types, std::optional<platform::PropertyList> value)
        : types(std::move(types)), value(std::move(value)) {}
    std::vector<std::string> writableTypesForPasteboard(const platform::Pasteboard&) const override { return types; }
    std::optional<platform::PropertyList> pasteboardPropertyListForType(const std::string& type) const override {
        asked.push_back(type);
        return value;
    }
    std::vector<std::string> types;
    std::optional<platform::PropertyList> value;
    // Mutable because the board asks through a const method.
    mutable std::vector<std::string> asked;
};
}  // namespace

TEST(Pasteboard, WritersReplaceTheContentsWithTheirTypesAndPropertyLists) {
    platform::Pasteboard board("test");
    board.setStringForType("old", "stale");
    Writer first({"a", "b"}, platform::PropertyList::string("one"));
    Writer second({"b", "c"}, platform::PropertyList::integer(2));
    Writer silent({"d"}, std::nullopt);
    // The null entry is skipped and does not make the write fail, and neither does a writer
    // without a value.
    ASSERT_TRUE(board.writeObjects({&first, nullptr, &second, &silent}));
    EXPECT_EQ(board.types(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A type two writers name is written by the first of them.
    EXPECT_EQ(first.asked, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(second.asked, (std::vector<std::string>{"c"}));
    EXPECT_EQ(platform::PropertyListCodec::fromBinary(*board.dataForType("b")), platform::PropertyList::string("one"));
    EXPECT_EQ(platform::PropertyListCodec::fromBinary(*board.dataForType("c")), platform::PropertyList::integer(2));
    EXPECT_FALSE(board.hasPayloadForType("d"));  // declared, without a payload
    EXPECT_FALSE(board.hasPayloadForType("stale"));
    // A value that is no property list is not written, and says so.
    Writer broken({"e"}, platform::PropertyList::array({platform::PropertyList()}));
    // The failed write still replaces the contents: the type stays declared, as the next check
    // shows.
    EXPECT_FALSE(board.writeObjects({&broken}));
    EXPECT_EQ(board.types(), (std::vector<std::string>{"e"}));
}

TEST(Pasteboard, SharedBoardsByNameAndFromManyThreads) {
    auto general = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(general, platform::Pasteboard::pasteboardWithName(platform::Pasteboard::kGeneralName));
    EXPECT_TRUE(platform::Pasteboard::dragPasteboard()->isDragPasteboard());
    EXPECT_FALSE(general->isDragPasteboard());
    // The general board is shared by the whole process, so whatever earlier code left on it is
    // cleared first.
    general->declareTypes({});
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([general, t] {
            // Each thread writes to its own type, in rising order, so the last value for each must
            // be "199" however the threads interleave.
            for (int i = 0; i < 200; ++i) general->setStringForType(std::to_string(i), "t" + std::to_string(t));
        });
    for (auto& w : writers) w.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(general->stringForType("t" + std::to_string(t)), "199");
    // The reset also empties a board that is still held through an earlier pointer.
    platform::Pasteboard::resetForTesting();
    EXPECT_TRUE(general->types().empty());
}
