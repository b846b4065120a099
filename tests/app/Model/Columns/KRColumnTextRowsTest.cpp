// The row edits the text-holding columns share: where inserted texts land and
// where each final row came from, and the replacement an undo record makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Model/Columns/KRColumnTextRows.h"

TEST(ColumnTextRows, InsertedTextsLandAtTheirRows) {
    struct Case {
        KRRowTexts list;
        KRIndexSet rows;
        KRRowTexts texts;
        KRRowTexts after;
        std::vector<int64_t> from;
    };
    const Case cases[] = {
        {{"a", "b"}, {0}, {"x"}, {"x", "a", "b"}, {-1, 0, 1}},
        {{"a", "b"}, {1, 3}, {"x", "y"}, {"a", "x", "b", "y"}, {0, -1, 1, -1}},
        {{"a", "b"}, {2}, {"x"}, {"a", "b", "x"}, {0, 1, -1}},
        // Rows past the end: the list grows with empty fillers first.
        {{"a"}, {3}, {"x"}, {"a", "", "", "x"}, {0, 1, 2, -1}},
        {{}, {1}, {"x"}, {"", "x"}, {0, -1}},
        // More texts than rows: only one per row is taken.
        {{"a"}, {0}, {"x", "y"}, {"x", "a"}, {-1, 0}},
    };
    for (const Case& c : cases) {
        KRRowTexts list = c.list;
        EXPECT_EQ(KRInsertTextsAtRows(list, c.rows, c.texts), c.from);
        EXPECT_EQ(list, c.after);
    }
}

TEST(ColumnTextRows, ReplacedEntriesGiveTheirUndoRecord) {
    using PL = platform::PropertyList;
    KRRowTexts list = {"a", "b"};
    const PL entries = PL::dictionary({{"Entries", PL::array({PL::string("x"), PL::string("y")})},
                                       {"Indices", KRIndexSetToPropertyList({1, 3})}});
    KRIndexSet rows;
    KRRowTexts old;
    KRReplaceRowEntries(list, entries, rows, old);
    EXPECT_EQ(list, (KRRowTexts{"a", "x", "", "y"}));
    EXPECT_EQ(rows, (KRIndexSet{1, 3}));
    EXPECT_EQ(old, (KRRowTexts{"b", ""}));
    // Replaying the record puts the old texts back.
    KRReplaceRowEntries(list, KRRowEntriesRecord(old, rows), rows, old);
    EXPECT_EQ(list, (KRRowTexts{"a", "b", "", ""}));
    EXPECT_EQ(old, (KRRowTexts{"x", "y"}));
}

TEST(ColumnTextRows, RemovedCharacterReportsTheRowsItChanged) {
    KRRowTexts list = {"\"a\"", "b", "c\""};
    KRIndexSet rows;
    KRRowTexts old;
    KRRemoveCharacterFromTexts(list, '"', rows, old);
    EXPECT_EQ(list, (KRRowTexts{"a", "b", "c"}));
    EXPECT_EQ(rows, (KRIndexSet{0, 2}));
    EXPECT_EQ(old, (KRRowTexts{"\"a\"", "c\""}));
}

TEST(ColumnTextRows, RemovedRowsCloseUpTextsAndValues) {
    KRRowTexts list = {"a", "b", "c", "d"};
    KRRemoveRowsFromTexts(list, {0, 2, 9});
    EXPECT_EQ(list, (KRRowTexts{"b", "d"}));

    double values[] = {1, 2, 3, 4, 5};
    char marks[] = {1, 1, 0, 1, 1};
    KRRemoveRowsFromValues(values, marks, 5, {1, 3});
    EXPECT_EQ((std::vector<double>(values, values + 3)), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ((std::vector<char>(marks, marks + 5)), (std::vector<char>{1, 0, 1, 0, 0}));
}

TEST(ColumnTextRows, ReorderedTextsFollowTheOrder) {
    const KRRowTexts list = {"a", "b", "c"};
    EXPECT_EQ(KRReorderedTexts(list, {2, 0}), (KRRowTexts{"c", "a", "c"}));
    // A row that names no row is empty; an order longer than the list makes it longer.
    EXPECT_EQ(KRReorderedTexts(list, {-1, 1, 7, 0}), (KRRowTexts{"", "b", "", "a"}));
}

TEST(ColumnTextRows, RowsSetToOneTextGiveBackTheirOldTexts) {
    KRRowTexts list = {"a", "b"};
    EXPECT_EQ(KRSetRowsToText(list, {-1, 1, 3}, "x"), (KRRowTexts{"b", ""}));
    EXPECT_EQ(list, (KRRowTexts{"a", "x", "", "x"}));
}
