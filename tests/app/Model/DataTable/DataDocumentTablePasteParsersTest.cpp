/*
 * Tests two readers of pasted text that need no table or document: one makes a property list with
 * a "Column List" out of a JSON array of records, the other cuts a nested brace list into one text
 * per inner list. Both give an empty result for text that is not theirs, and the tests check that
 * refusal as well as the split.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/DataDocumentTable.h"

namespace {

std::vector<std::string> stringsOf(const platform::PropertyList& column) {
    std::vector<std::string> out;
    for (const platform::PropertyList& s : column.get("Strings")->asArray()) out.push_back(s.asString());
    return out;
}

}  // namespace

TEST(PasteParsers, JSONRecordsBecomeOneColumnPerKeyInTheOrderOfTheRecords) {
    auto table = DataDocumentTable::parseJSONTable(
        " \n [ {\"name\": \"x\", \"value\": 1.5, \"id\": 3},\n"
        "   {\"value\": -2, \"name\": \"y\", \"flag\": true},\n"
        "   {\"name\": \"z\", \"id\": null, \"list\": [1, 2]} ]");
    ASSERT_TRUE(table);
    const auto& list = table->get("Column List")->asArray();
    ASSERT_EQ(list.size(), 5u);
    std::vector<std::string> names, types;
    for (const auto& c : list) {
        names.push_back(c.get("Name")->asString());
        types.push_back(c.get("Type")->asString());
    }
    // The first record's keys in its order, then each new key where it first appears.
    EXPECT_EQ(names, (std::vector<std::string>{"name", "value", "id", "flag", "list"}));
    // Numbers (with missing and null cells) make number columns, anything else text.
    EXPECT_EQ(types, (std::vector<std::string>{"String", "Number", "Number", "String", "String"}));
    EXPECT_EQ(stringsOf(list[0]), (std::vector<std::string>{"x", "y", "z"}));
    // The third record has no "value", yet its cell is kept as an empty text, so row 2 of each
    // column still belongs to the record named "z".
    EXPECT_EQ(stringsOf(list[1]), (std::vector<std::string>{"1.5", "-2", ""}));
    EXPECT_EQ(stringsOf(list[2]), (std::vector<std::string>{"3", "", ""}));
    EXPECT_EQ(stringsOf(list[3]), (std::vector<std::string>{"", "true", ""}));
    EXPECT_EQ(stringsOf(list[4]), (std::vector<std::string>{"", "", "[1,2]"}));
}

TEST(PasteParsers, TextsThatAreNotARecordArrayAreLeftToTheOtherReaders) {
    for (const char* text : {"", "a\tb\n1\t2", "[1, 2, 3]", "{\"a\": 1}", "[{\"a\": 1}, 2]", "[{\"a\": 1}",
                             "x [{\"a\": 1}]"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DataDocumentTable::parseJSONTable(text));
    }
}

TEST(PasteParsers, NestedBraceListsSplitIntoOneTextPerInnerList) {
    auto lines = DataDocumentTable::splitAMathematicaStringIfPossible("{{1, 2.5},\n {3,\n 4}, {{5}, 6}}");
    ASSERT_TRUE(lines);
    // Just the outer two levels of braces are taken off: {{5}, 6} keeps its inner pair, and the
    // line break in the second list does not cut it in two.
    EXPECT_EQ(*lines, (std::vector<std::string>{"1, 2.5", "3, 4", "{5}, 6"}));
    // Not a nested list, or its braces too far in.
    for (const char* text : {"{1, 2, 3}", "1\t2\n3\t4", "", "                              {{1, 2}}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DataDocumentTable::splitAMathematicaStringIfPossible(text));
    }
}
