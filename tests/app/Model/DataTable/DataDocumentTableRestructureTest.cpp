// The menu tools that rearrange shown columns: hide and show, combine,
// flatten, sorting some columns, shifting rows sideways, and the find field.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
using Cells = std::vector<std::string>;
using Names = std::vector<std::string>;
using Rows = DataDocumentTable::IndexSet;

struct Restructure : Fixture {
    void chooseInColumnList(const std::vector<size_t>& positions) {
        auto& list = table().columnController();
        // Selecting entries adds to what is selected, so the list is emptied first. Positions
        // count the row number column as 0, which makes 1 the first data column.
        list.deselectAll();
        for (size_t p : positions) list.selectEntry(list.controllers()[p]);
    }
    Names shownNames() {
        Names out;
        for (int64_t p : table().displayedColumnIndexesExceptRowNumber())
            out.push_back(table().columnNumber(p)->name().value_or("?"));
        return out;
    }
};
}  // namespace

TEST_F(Restructure, HidingAndShowingTakeTheColumnListBeforeTheGridAsOneUndoStep) {
    numbers("a", {"1"});
    numbers("b", {"2"});
    texts("c", {"x"});
    // The grid's selection; the row numbers are never hidden.
    table().selectColumnNumbers({0, 1, 2});
    ASSERT_TRUE(table().hideSelectedColumns());
    EXPECT_EQ(shownNames(), (Names{"c"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Hide Columns");
    doc.undo.undo();
    EXPECT_EQ(shownNames(), (Names{"a", "b", "c"}));
    doc.undo.redo();
    EXPECT_EQ(shownNames(), (Names{"c"}));

    // A choice in the column list wins over the grid's selection.
    table().selectColumnNumbers({3});
    chooseInColumnList({1});
    // Had the grid's selection been used, c would have been hidden and the result true. False
    // means that no column changed.
    EXPECT_FALSE(table().hideSelectedColumns());  // a is hidden already
    EXPECT_EQ(shownNames(), (Names{"c"}));
    chooseInColumnList({1, 2});
    ASSERT_TRUE(table().showSelectedColumns());
    EXPECT_EQ(shownNames(), (Names{"a", "b", "c"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Show Columns");
    // Everything chosen is already shown, so this call returns false and records no undo step: the
    // undo that follows takes back the earlier showing of a and b.
    EXPECT_FALSE(table().showSelectedColumns());
    doc.undo.undo();
    EXPECT_EQ(shownNames(), (Names{"c"}));
}

TEST_F(Restructure, CombiningJoinsTheShownTextsOfEachRowInANewColumn) {
    auto a = texts("a", {"x", "", "z"});
    numbers("b", {"1", "2"});
    numbers("after", {"9"});
    table().selectColumnNumbers({1, 2});
    // The new column goes right after the last chosen one, before "after", and its name joins the
    // two names with a space.
    AmbrelColumn* combined = table().combineSelectedColumns();
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(names(), (Names{"#", "a", "b", "a b", "after"}));
    EXPECT_NE(dynamic_cast<KRDataColumnString*>(combined), nullptr);
    // Empty or absent cells add no space: row 1 has no text in a and gives "2", and row 2 lies
    // past the end of b and gives "z".
    EXPECT_EQ(cells(*combined), (Cells{"x 1", "2", "z"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Combine Columns");
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a", "b", "after"}));
    // One column is nothing to combine.
    table().selectColumnNumbers({1});
    EXPECT_EQ(table().combineSelectedColumns(), nullptr);
}

TEST_F(Restructure, FlatteningStacksTheChosenColumnsAndRepeatsTheOthers) {
    texts("id", {"p", "q"});
    numbers("x", {"1", "2"});
    numbers("y", {"3", "4"});
    // Column 0, the row numbers, is selected as well but is not stacked; x and y are.
    table().selectColumnNumbers({0, 2, 3});
    ASSERT_TRUE(table().flattenColumns());
    EXPECT_EQ(names(), (Names{"#", "id", "x", "y", "id", "Column", "Value"}));
    // Each row yields one new row per stacked column before the next row begins. Row p gives x 1
    // and y 3, row q gives x 2 and y 4, so two rows become four and each id appears twice.
    EXPECT_EQ(cells(*table().columnNumber(4)), (Cells{"p", "p", "q", "q"}));
    EXPECT_NE(dynamic_cast<KRDataColumnString*>(table().columnNumber(4)), nullptr);  // its kind kept
    EXPECT_EQ(cells(*table().columnNumber(5)), (Cells{"x", "y", "x", "y"}));
    EXPECT_EQ(cells(*table().columnNumber(6)), (Cells{"1", "3", "2", "4"}));
    // Values of one kind keep it.
    EXPECT_NE(dynamic_cast<KRDataColumnSpecified*>(table().columnNumber(6)), nullptr);
    EXPECT_EQ(doc.undo.undoActionName(), "Flatten Columns");
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "id", "x", "y"}));

    // Mixed kinds give text values; a short column gives empty cells (a
    // text column keeps no empty cells at its end).
    texts("t", {"u"});
    // After the undo t stands at position 4. Stacking x (1, 2) with t (u) gives 1, u, 2 and an
    // empty cell; the text column drops that last one, while the "Column" column still has all
    // four.
    table().selectColumnNumbers({2, 4});
    ASSERT_TRUE(table().flattenColumns());
    AmbrelColumn* values = table().columnNumber(table().numberOfColumns() - 1);
    EXPECT_NE(dynamic_cast<KRDataColumnString*>(values), nullptr);
    EXPECT_EQ(cells(*values), (Cells{"1", "u", "2"}));
    EXPECT_EQ(cells(*table().columnNumber(table().numberOfColumns() - 2)), (Cells{"x", "t", "x", "t"}));
}

TEST_F(Restructure, SortingInParticularColumnsLeavesTheOtherColumnsAlone) {
    auto key = numbers("k", {"3", "1", "2"});
    auto follows = texts("f", {"c", "a", "b"});
    auto other = texts("o", {"x", "y", "z"});
    table().selectColumnNumbers({1, 2});
    // The cells of f travel with those of k: a stood beside 1, b beside 2 and c beside 3. Column o
    // was not selected, so its cells stay in place and no longer line up with their old
    // neighbours.
    table().sortRowsInParticularColumns();
    EXPECT_EQ(cells(*key), (Cells{"1", "2", "3"}));
    EXPECT_EQ(cells(*follows), (Cells{"a", "b", "c"}));
    EXPECT_EQ(cells(*other), (Cells{"x", "y", "z"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*key), (Cells{"3", "1", "2"}));
}

TEST_F(Restructure, ShiftsMoveTheSelectedRowsOneShownColumnSideways) {
    struct Case {
        const char* what;
        bool right;
        Rows rows;
        std::vector<Cells> expected;  // per column
        const char* undoName;
    };
    // Shifting row 0 right moves t's 1 into n and n's 2 into s; the 3 in s is pushed out and t is
    // left empty. Shifting left does the reverse, so t loses its own cells and takes 2 and 6 from
    // n. Values cross between text and number columns both ways.
    const Case cases[] = {
        {"right, row 0", true, {0}, {{"", "5"}, {"1", "6"}, {"2", "7"}}, "Shift Right"},
        // The last column's cells all become empty: a text column then holds none.
        {"left, rows 0 and 1", false, {0, 1}, {{"2", "6"}, {"3", "7"}, {}}, "Shift Left"},
    };
    auto t = texts("t", {"1", "5"});
    auto n = numbers("n", {"2", "6"});
    auto s = texts("s", {"3", "7"});
    // The cases share one set of columns, so each has to be undone fully before the next one
    // starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table().selectRowIndexes(c.rows);
        ASSERT_TRUE(c.right ? table().shiftRowsInColumnsRight() : table().shiftRowsInColumnsLeft());
        EXPECT_EQ(cells(*t), c.expected[0]);
        EXPECT_EQ(cells(*n), c.expected[1]);
        EXPECT_EQ(cells(*s), c.expected[2]);
        EXPECT_EQ(doc.undo.undoActionName(), c.undoName);
        // One step brings every cell back.
        doc.undo.undo();
        EXPECT_EQ(cells(*t), (Cells{"1", "5"}));
        EXPECT_EQ(cells(*n), (Cells{"2", "6"}));
        EXPECT_EQ(cells(*s), (Cells{"3", "7"}));
    }
    table().selectRowIndexes({});
    // With no row selected there is nothing to shift, and the call returns false.
    EXPECT_FALSE(table().shiftRowsInColumnsRight());
}

TEST_F(Restructure, TheFindTextKeepsTheRowsWhereAShownColumnHoldsIt) {
    texts("name", {"Anna", "Bob", "Änne", "carl"});
    numbers("n", {"10", "21", "3", "1"});
    table().findRows();
    EXPECT_TRUE(table().findFieldOpen());
    table().setFindText("AN");
    EXPECT_TRUE(table().searchIsActive());
    // "AN" finds Anna because case is ignored, but not Änne: Ä does not count as A.
    EXPECT_EQ(table().whichIndicesWereFound(), (Rows{0}));
    table().setFindText("änn");  // case-blind beyond ASCII
    EXPECT_EQ(table().whichIndicesWereFound(), (Rows{2}));
    table().setFindText("1");  // numbers as shown
    // The text may stand anywhere in the shown number: 10, 21 and 1 contain a 1, and 3 in row 2
    // does not.
    EXPECT_EQ(table().whichIndicesWereFound(), (Rows{0, 1, 3}));
    table().setFindText("");
    // An empty text ends the search instead of matching every row.
    EXPECT_FALSE(table().searchIsActive());
}
