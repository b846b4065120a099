/*
 * Drives copy, cut and paste through the general pasteboard and compares both the text put there
 * and the table afterwards. Selected columns also travel as a column payload, which paste turns
 * back into columns of the same kind; selected rows copied as text carry no such payload. Paste
 * also accepts JSON records.
 */
#include <gtest/gtest.h>

#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct EditActions : Fixture {
    std::shared_ptr<platform::Pasteboard> board = platform::Pasteboard::generalPasteboard();
    std::string text() { return board->stringForType(platform::Pasteboard::kStringType).value_or("<none>"); }
};
using Cells = std::vector<std::string>;
using Names = std::vector<std::string>;
}  // namespace

TEST_F(EditActions, CopyTakesTheSelectedColumnsOrTheSelectedRowsOfTheShownColumns) {
    numbers("a", {"1", "2", "3"});
    texts("b", {"x", "y"});
    EXPECT_FALSE(table().copyAndDelete(false));  // nothing selected
    table().selectColumnNumbers({0, 2});
    ASSERT_TRUE(table().copyAndDelete(false));
    EXPECT_EQ(text(), "b\nx\ny\n");
    EXPECT_TRUE(board->hasPayloadForType(DataDocumentTable::kColumnDataType));
    table().deselectAll();
    table().selectRowIndexes({0, 2});
    ASSERT_TRUE(table().copyAsText());
    // Rows 0 and 2 are taken from both shown columns. "b" has no third entry, so the last line is
    // "3" without a tab after it.
    EXPECT_EQ(text(), "a\tb\n1\tx\n3\n");
    EXPECT_FALSE(board->hasPayloadForType(DataDocumentTable::kColumnDataType));
}

TEST_F(EditActions, CutColumnsPasteThemBackAndUndo) {
    numbers("a", {"1", "2"});
    texts("b", {"x"});
    numbers("c", {"3"});
    table().selectColumnNumbers({2});
    ASSERT_TRUE(table().copyAndDelete(true));
    EXPECT_EQ(names(), (Names{"#", "a", "c"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Cut");
    table().selectColumnNumbers({1});
    // The columns go in after the selected one: with "a" at 1 selected, "b" returns to its old
    // place at 2.
    ASSERT_TRUE(table().paste());
    EXPECT_EQ(names(), (Names{"#", "a", "b", "c"}));
    EXPECT_TRUE(table().columnNumber(2)->isStringColumn());
    EXPECT_EQ(cells(*table().columnNumber(2)), (Cells{"x"}));
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a", "c"}));
    // The first undo took back the paste and this one takes back the cut, so they are separate
    // steps.
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a", "b", "c"}));
}

TEST_F(EditActions, CutRowsIsRefusedForALockedColumnAndUndoneOtherwise) {
    auto a = numbers("a", {"1", "2", "3"});
    auto b = texts("b", {"x", "y", "z"});
    table().selectRowIndexes({1});
    b->setLockColumn(true);
    // One locked column stops the whole cut. "a" is not locked and still keeps its three entries,
    // so the rows cannot get out of line.
    EXPECT_FALSE(table().copyAndDelete(true));
    EXPECT_TRUE(app_test::received("Locked column"));
    EXPECT_EQ(cells(*a), (Cells{"1", "2", "3"}));
    b->setLockColumn(false);
    ASSERT_TRUE(table().copyAndDelete(true));
    EXPECT_EQ(cells(*a), (Cells{"1", "3"}));
    EXPECT_EQ(cells(*b), (Cells{"x", "z"}));
    EXPECT_EQ(text(), "a\tb\n2\ty\n");
    doc.undo.undo();
    EXPECT_EQ(cells(*b), (Cells{"x", "y", "z"}));
}

TEST_F(EditActions, PastedJSONRecordsBecomeColumnsAndOtherTextIsLeftAlone) {
    numbers("a", {"1"});
    board->declareTypes({platform::Pasteboard::kStringType});
    // Each key becomes a column and each record a row, so "n" gets 2 and 3.5 as numbers and "t"
    // gets two texts.
    board->setStringForType("[{\"n\": 2, \"t\": \"p\"}, {\"n\": 3.5, \"t\": \"q\"}]", platform::Pasteboard::kStringType);
    ASSERT_TRUE(table().paste());
    EXPECT_EQ(names(), (Names{"#", "a", "n", "t"}));
    EXPECT_TRUE(table().columnNumber(2)->isNumberColumn());
    EXPECT_EQ(table().columnNumber(2)->valueAtRow(1), 3.5);
    EXPECT_EQ(cells(*table().columnNumber(3)), (Cells{"p", "q"}));
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a"}));

    board->setStringForType("1\t2\n3\t4\n", platform::Pasteboard::kStringType);
    // Tab-separated text is not taken here: paste returns false and adds no columns.
    EXPECT_FALSE(table().paste());
    doc.readOnly = true;
    // These records would be accepted in a writable document, so the refusal comes from the
    // read-only state alone.
    board->setStringForType("[{\"n\": 2}]", platform::Pasteboard::kStringType);
    EXPECT_FALSE(table().paste());
    EXPECT_EQ(names(), (Names{"#", "a"}));
}
