/*
 * Feeds hand-written link script replies to the scanner and checks the column names and the one
 * list per column that come out. The first case table covers replies that can be read, the second
 * those whose marks are missing or out of order. No server takes part.
 */
#include "app/Model/Columns/Database/KRDatabaseColumnReply.h"

#include <gtest/gtest.h>

namespace {

using Lists = std::vector<std::vector<std::string>>;

// The scanner skips the rest of the line that opens the string, so the header starts on the next
// line.
std::string reply(const std::string& content) {
    return "<?xml version=\"1.0\"?>\n<plist><dict><key>Content</key><string>ignored rest\n" + content +
           "</string></dict></plist>\n";
}

TEST(KRDatabaseColumnReply, ReadsHeaderAndRowsWithQuotedFields) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        Lists lists;
    } cases[] = {
        {"table.column names", reply("t.a,t.b\n1,x\n2,y\n"), {"a", "b"}, {{"1", "2"}, {"x", "y"}}},
        {"doubled quote and comma inside quotes", reply("a,b\n\"say \"\"hi\"\"\",\"1,5\"\n"), {"a", "b"},
         {{"say \"hi\""}, {"1,5"}}},
        {"missing and extra fields", reply("a,b\n1\n2,3,4,5\n"), {"a", "b"}, {{"1", "2"}, {"", "3"}}},
        {"trailing empty rows dropped, one kept", reply("a,b\n1,\n,\n,\n"), {"a", "b"}, {{"1"}, {""}}},
        {"CRLF line ends", reply("a,b\r\n1,2\r\n3,4\r\n"), {"a", "b"}, {{"1", "3"}, {"2", "4"}}},
        {"quoted line break", reply("a,b\n\"x\ny\",2\n"), {"a", "b"}, {{"x\ny"}, {"2"}}},
        {"last </string> ends the rows", reply("a\n</string>\n"), {"a"}, {{"</string>"}}},
        {"unclosed quote ends at the rows' end", reply("a,b\n\"open,2\n"), {"a", "b"}, {{"open,2\n"}, {""}}},
        {"header only", reply("a,b\n"), {"a", "b"}, {{}, {}}},
    };
    // Lists run by column: rows "1" and "2,3,4,5" under "a,b" give {"1","2"} and {"","3"}, the
    // short row filled up and the long one cut.
    for (const auto& c : cases) {
        auto scanned = KRDatabaseColumnReply::scan(c.text);
        EXPECT_EQ(scanned.names(), c.names) << c.name;
        EXPECT_EQ(scanned.lists(), c.lists) << c.name;
    }
}

TEST(KRDatabaseColumnReply, AReplyWithoutItsMarksYieldsNoColumns) {
    const std::string cases[] = {
        "",
        "<plist><dict><key>Error</key><string>Checksum failed</string></dict></plist>",
        "<key>Content</key>\na,b\n1,2\n</string>",
        "<key>Content</key><string>\na,b\n1,2\n",  // cut off before its end
        "</string><key>Content</key><string>\na\n1\n",
    };
    for (const auto& text : cases) EXPECT_TRUE(KRDatabaseColumnReply::scan(text).names().empty()) << text;
}

// Names lose their table prefix, so x.a and y.a both become "a" and the first list, {"1"}, answers
// for both.
TEST(KRDatabaseColumnReply, AColumnTakesTheListOfTheFirstNameEqualToIt) {
    auto scanned = KRDatabaseColumnReply::scan(reply("x.a,y.a,b\n1,2,3\n"));
    ASSERT_TRUE(scanned.listFor("a"));
    EXPECT_EQ(*scanned.listFor("a"), std::vector<std::string>{"1"});
    EXPECT_EQ(scanned.listFor("c"), nullptr);
}

}  // namespace
