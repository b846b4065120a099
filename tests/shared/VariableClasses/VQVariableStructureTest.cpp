/*
 * Reads descriptions of nested groups, tables and series from an in-memory storage, builds the
 * same kind of structure by hand, and checks equality, printed form and error reports. A
 * description starts at the entry "Seq_" plus the variable's name, which holds the type word; the
 * details sit under "SeqInfo_" plus that name, and nested types extend the key further. Bad input
 * gives null or an empty answer, often with a message, so the tests check both the result and the
 * message center.
 */
#include "shared/VariableClasses/VQVariableStructure.h"

#include <gtest/gtest.h>

#include <functional>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"

namespace {

// Searches all messages for an exact text, not just the last one. A text posted earlier in the
// same test still matches, so tests reset the center where that matters.
bool hasMessage(const std::string& text) {
    for (auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return true;
    return false;
}

using S = VQVariableStructure;

// GoogleTest makes a new fixture for each test, so the storage starts empty each time. The message
// center is shared by the process and has to be reset explicitly.
class VQVariableStructureTest : public ::testing::Test {
protected:
    void SetUp() override { VQMessageCenter::resetForTesting(); }
    // Takes the name first, while the storage takes the value first. A failed ASSERT in a helper
    // leaves only the helper, not the calling test.
    void text(const std::string& name, const std::string& value) { ASSERT_TRUE(storage.writeString(value, name)); }
    void number(const std::string& name, double value) { ASSERT_TRUE(storage.writeNumber(value, name)); }
    VQMemoryStorage storage;
};

TEST_F(VQVariableStructureTest, ReadsNestedDescriptions) {
    // V is a group of a number and a series of tables; the table's second
    // column is kept in the older form (no "T" at the end of its word entry).
    text("Seq_V", "Group");
    // Members are numbered from 1: "_N" holds their count, "_1N" the first one's name and "_1T"
    // its type word.
    number("SeqInfo_V_N", 2);
    text("SeqInfo_V_1N", "scale");
    text("SeqInfo_V_1T", "Real Number");
    text("SeqInfo_V_2N", "runs");
    text("SeqInfo_V_2T", "Series");
    // A series has one element type and no count, so its word stands alone under "_type". The
    // table's own entries then continue from that key, as in "SeqInfo_V_2T_type_N".
    text("SeqInfo_V_2T_type", "Table");
    number("SeqInfo_V_2T_type_N", 2);
    text("SeqInfo_V_2T_type_1N", "x");
    text("SeqInfo_V_2T_type_1T", "Array");
    text("SeqInfo_V_2T_type_2N", "tags");
    // In the older form the key of the word ends in "_2" instead of "_2T", and the nested group's
    // entries continue from that shorter key: "_2_N", "_2_1N".
    text("SeqInfo_V_2T_type_2", "Group");
    number("SeqInfo_V_2T_type_2_N", 1);
    text("SeqInfo_V_2T_type_2_1N", "label");
    text("SeqInfo_V_2T_type_2_1T", "String");

    auto s = S::readVariableStructureFor("V", storage);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isAGroup());
    EXPECT_EQ(s->groupNames(), (std::vector<std::string>{"scale", "runs"}));
    auto runs = s->groupTypes()[1];
    ASSERT_TRUE(runs->isASeries());
    auto table = runs->seriesType();
    ASSERT_TRUE(table && table->isATable());
    EXPECT_EQ(*table->tableNames(), (std::vector<std::string>{"x", "tags"}));
    auto tags = table->typeForTableName("tags");
    ASSERT_TRUE(tags && tags->isAGroup());
    EXPECT_EQ(tags->groupNames(), (std::vector<std::string>{"label"}));

    // Each level of nesting indents by four spaces. The series and its table are two levels
    // although they share a line, so the columns stand at 12, eight deeper than "runs", and
    // "label" at 16.
    EXPECT_EQ(s->description(),
              "Group\n"
              "    scale = Real Number\n"
              "    runs = Series of Table\n"
              "            x = Array\n"
              "            tags = Group\n"
              "                label = String\n");

    // The same shape built by hand is equal to it.
    auto built = S::createWithGroupNames(
        {"scale", "runs"},
        {S::createWithType("Real Number"),
         S::createSeriesWithType(S::createWithTableNames(
             {"x", "tags"}, {S::createWithType("Array"),
                             S::createWithGroupNames({"label"}, {S::createWithType("String")})}))});
    ASSERT_TRUE(built);
    EXPECT_TRUE(s->isEqual(built.get()));
}

TEST_F(VQVariableStructureTest, MissingEntriesShortenOrEndTheDescription) {
    // The five entries separate the outcomes: a plain type needs no details, a group stops at the
    // first member without a name, a table without a count is empty but valid, and a group without
    // a count gives null.
    text("Seq_plain", "Real Number");
    text("Seq_G", "Group");
    number("SeqInfo_G_N", 2);
    text("SeqInfo_G_1N", "a");
    text("SeqInfo_G_1T", "Array");
    text("SeqInfo_G_2T", "Array");  // no name entry for member 2
    text("Seq_T", "Table");         // no count: an empty table
    text("Seq_E", "Group");         // no count: nothing
    text("Seq_S", "Series");        // no element word

    auto plain = S::readVariableStructureFor("plain", storage);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->type(), "Real Number");
    EXPECT_EQ(plain->description(), "Real Number");
    EXPECT_EQ(S::readVariableStructureFor("G", storage)->groupNames(), (std::vector<std::string>{"a"}));
    auto T = S::readVariableStructureFor("T", storage);
    ASSERT_TRUE(T && T->isATable());
    EXPECT_EQ(T->description(), "Table (empty)");
    EXPECT_EQ(S::readVariableStructureFor("E", storage), nullptr);
    EXPECT_EQ(S::readVariableStructureFor("absent", storage), nullptr);
    // This has to come before "S" is read. A group without a count and an absent variable give
    // null silently, whereas a series without an element word also posts this message, which would
    // then stay in the list.
    EXPECT_FALSE(hasMessage("Internal error, invalid variable structure definition"));
    EXPECT_EQ(S::readVariableStructureFor("S", storage), nullptr);
    EXPECT_TRUE(hasMessage("Internal error, invalid variable structure definition"));
}

TEST_F(VQVariableStructureTest, InvalidDefinitionsAreReported) {
    struct Case {
        // The definition is a function so that it runs inside the loop, after the reset. Built
        // directly in the table, all the messages would be posted before the first case and then
        // wiped.
        std::function<S::Ptr()> make;
        const char* message;
    };
    // The cases cover an empty value, a value that is not a string, names and types that differ in
    // number (2 against 1, 0 against 1), and a null member type.
    const Case cases[] = {
        {[] { return S::createWithType(VQValue()); }, "Internal error, invalid variable structure definition"},
        {[] { return S::createWithType(VQValue(VQNumber::integer(3))); }, "Wrong type (needs to be a string)"},
        {[] { return S::createWithGroupNames({"a", "b"}, {S::createWithType("x")}); },
         "Internal error, invalid group structure definition"},
        {[] { return S::createWithGroupNames({"a"}, {nullptr}); },
         "Internal error, invalid type in group structure definition"},
        {[] { return S::createWithTableNames({}, {S::createWithType("x")}); },
         "Internal error, invalid table structure definition"},
        {[] { return S::createWithTableNames({"a"}, {nullptr}); },
         "Internal error, invalid type in table structure definition"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        VQMessageCenter::resetForTesting();
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_TRUE(hasMessage(c.message));
    }
    VQMessageCenter::resetForTesting();
    // A series made from a plain string is reported but not refused: the string becomes the
    // element type. A message therefore does not always mean a null result.
    auto series = S::createSeriesWithType(std::string("Array"));
    ASSERT_TRUE(series);
    EXPECT_TRUE(hasMessage("Invalid series type definition"));
    EXPECT_EQ(series->seriesType()->type(), "Array");
}

TEST_F(VQVariableStructureTest, EqualityAndMisuse) {
    // t2 has the same name and type pairs as t1 in another order, which is enough to make the
    // tables differ. g1 matches t1 in names and types, so only the kind separates them.
    auto t1 = S::createWithTableNames({"a", "b"}, {S::createWithType("X"), S::createWithType("Y")});
    auto t2 = S::createWithTableNames({"b", "a"}, {S::createWithType("Y"), S::createWithType("X")});
    auto g1 = S::createWithGroupNames({"a", "b"}, {S::createWithType("X"), S::createWithType("Y")});
    EXPECT_FALSE(t1->isEqual(t2.get()));
    EXPECT_FALSE(t1->isEqual(g1.get()));
    EXPECT_FALSE(t1->isEqual(nullptr));
    // Built directly, a series may lack an element type, unlike one read from storage. Two such
    // series are equal, and neither equals a series that has one.
    auto empty1 = S::createWithType("Series"), empty2 = S::createWithType("Series");
    EXPECT_TRUE(empty1->isEqual(empty2.get()));
    EXPECT_FALSE(empty1->isEqual(S::createSeriesWithType(S::createWithType("X")).get()));
    EXPECT_EQ(empty1->description(), "Series of (nothing)");

    VQMessageCenter::resetForTesting();
    EXPECT_TRUE(t1->groupNames().empty());
    EXPECT_TRUE(hasMessage("Calling groupNames for a variableStructure that is not a Group"));
    // nullopt means "not a table" and so stays distinct from a table without columns, whereas
    // groupNames above answers misuse with an empty list.
    EXPECT_EQ(g1->tableNames(), std::nullopt);
    EXPECT_TRUE(hasMessage("Calling tableNames for a variableStructure that is not a Table"));
    EXPECT_EQ(t1->typeForTableName("zzz"), nullptr);
    EXPECT_TRUE(hasMessage("Internal, in typeForTableName an unexpected table name."));
    EXPECT_EQ(g1->seriesType(), nullptr);
    EXPECT_TRUE(hasMessage("Calling seriesType for a variableStructure that is not a Series"));
}

}  // namespace
