// Parsing a large array of records in pieces gives what the plain reader
// gives, wherever the cuts fall: between records, inside strings that look
// like record boundaries, inside nested arrays of records, or in text that
// is not JSON at all.
#include "app/Model/Columns/GroupFromFile/KRJSONSplitParse.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/PropertyList/PropertyListJSON.h"

namespace {
constexpr size_t kSize = 200000;  // split from this size on in these tests

// About `bytes` of records; every `trap`-th one holds a text that looks
// like a boundary between records, and a nested array of records.
std::string records(size_t bytes, size_t trap) {
    std::string text = "[\n";
    for (size_t i = 0; text.size() < bytes; ++i) {
        if (i) text += ",\n ";
        text += "{\"i\": " + std::to_string(i) + ", \"t\": \"r" + std::to_string(i) + "\"";
        if (trap && i % trap == 0) text += ", \"s\": \"x}, {\\\"y\\\": 1}, {\", \"n\": [{\"a\": 1}, {\"a\": [2, {\"b\": 3}]}]";
        text += "}";
    }
    return text + "\n]\n";
}
}  // namespace

TEST(KRJSONSplitParseTest, PiecesJoinToWhatThePlainReaderGives) {
    const struct {
        size_t trap;
        size_t pieces;
    } cases[] = {{0, 2}, {0, 7}, {3, 4}, {1, 16}};
    for (const auto& c : cases) {
        const std::string text = records(kSize + 4096, c.trap);
        SCOPED_TRACE(std::to_string(c.trap) + " " + std::to_string(c.pieces));
        const auto cuts = json_split::cutPoints(text, c.pieces);
        EXPECT_FALSE(cuts.empty());
        EXPECT_LT(cuts.size(), c.pieces);
        const auto whole = platform::PropertyListJSON::fromJSON(text);
        ASSERT_TRUE(whole);
        const auto split = json_split::parse(text, c.pieces, kSize);
        ASSERT_TRUE(split);
        EXPECT_EQ(split->asArray().size(), whole->asArray().size());
        EXPECT_TRUE(*split == *whole);
    }
}

TEST(KRJSONSplitParseTest, CutsInsideStringsOrNestedValuesFallBackToOnePiece) {
    // One record whose long text is full of boundaries: every cut lands inside it.
    std::string text = "[{\"s\": \"";
    while (text.size() < kSize + 100) text += "}, {";
    text += "\"}, {\"n\": [{\"a\": 1}, {\"a\": 2}]}]";
    EXPECT_FALSE(json_split::cutPoints(text, 4).empty());
    const auto split = json_split::parse(text, 4, kSize);
    ASSERT_TRUE(split);
    ASSERT_EQ(split->asArray().size(), 2u);
    EXPECT_TRUE(*split == *platform::PropertyListJSON::fromJSON(text));

    // Not one array, or not JSON: the plain reader's answer and error.
    for (std::string bad : {records(kSize + 10, 0) + "x",
                            "{\"a\": " + records(kSize + 10, 0) + "}"}) {
        const auto plain = platform::PropertyListJSON::fromJSON(bad);
        const std::string plainError = platform::PropertyListJSON::lastError();
        const auto split = json_split::parse(bad, 4, kSize);
        EXPECT_EQ(split.has_value(), plain.has_value());
        if (!plain) {
            EXPECT_EQ(platform::PropertyListJSON::lastError(), plainError);
        }
    }
    // A NUL byte outside a string ends the text for the plain reader: an
    // empty array before it is the whole document, and a record cut by it
    // is refused; the records after it are read in no piece.
    const std::string all = records(kSize + 4096, 0);
    std::string cutInside = all;
    cutInside.insert(cutInside.find('}', kSize / 2) + 1, 1, '\0');
    for (const std::string& ended : {std::string("[]\0", 3) + all.substr(1), cutInside}) {
        SCOPED_TRACE(ended.substr(0, 8));
        EXPECT_TRUE(json_split::cutPoints(ended, 4).empty());
        const auto plain = platform::PropertyListJSON::fromJSON(ended);
        const auto split = json_split::parse(ended, 4, kSize);
        ASSERT_EQ(split.has_value(), plain.has_value());
        if (plain) {
            EXPECT_TRUE(*split == *plain);
        }
    }
    // A record cut short in the middle of the text.
    std::string truncated = records(kSize + 4096, 0);
    truncated.erase(truncated.find('}', truncated.size() / 2), 1);
    EXPECT_FALSE(json_split::parse(truncated, 4, kSize));
    EXPECT_FALSE(platform::PropertyListJSON::lastError().empty());
}
