/*
 * Checks the row side of a table: counting, adding, removing, editing, sorting and searching.
 * Tests build their columns through the fixture, where the row numbers hold position 0 and the
 * first added column gets position 1. Changes to rows go on the document's undo stack, so the
 * tests undo them and compare the cells with the start. Cell edits also depend on the grid: they
 * are refused until a pending sync has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace data_document_table_rows_test_file {

using namespace table_test;

namespace {
struct Rows : Fixture {};
}  // namespace

TEST_F(Rows, RowCountsFollowTheLongestColumnAndPrepareTheRowNumbers) {
    numbers("a", {"1", "2", "3"});
    auto b = numbers("b", {"1", "2", "3", "4", "5", "6", "7"});
    table().recomputeNumberOfRows();
    EXPECT_EQ(table().maximumRowNumberOverall(), 7);
    EXPECT_EQ(table().rowNumberColumn().shouldBePreparedFor(), 7);
    // Hiding the longest column lowers the displayed count to the 3 rows of a, but the overall
    // count still includes hidden columns.
    b->setShouldShow(false);
    EXPECT_EQ(table().maximumRowNumberDisplayed(), 3);
    EXPECT_EQ(table().maximumRowNumberOverall(), 7);
}

TEST_F(Rows, AddingAndRemovingRowsIsUndone) {
    auto a = numbers("a", {"1", "2", "3"});
    auto s = texts("s", {"x", "y", "z"});
    // The positions are those in the finished column: the blanks end up at rows 1 and 2. Counted
    // in the old rows they would give 1, blank, 2, blank, 3.
    table().addDataRowToColumnsAtRows({1, 2}, {1, 2});
    EXPECT_EQ(cells(*a), (std::vector<std::string>{"1", "", "", "2", "3"}));
    EXPECT_EQ(cells(*s), (std::vector<std::string>{"x", "", "", "y", "z"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Add Rows");
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(cells(*s), (std::vector<std::string>{"x", "y", "z"}));

    // Both row numbers refer to the column before the removal. Taking out row 0 and then row 2 of
    // what remains would leave the 3 behind.
    table().removeRowNumbersFromColumns({0, 2}, {1, 2});
    EXPECT_EQ(cells(*a), (std::vector<std::string>{"2"}));
    EXPECT_EQ(cells(*s), (std::vector<std::string>{"y"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(cells(*s), (std::vector<std::string>{"x", "y", "z"}));
    doc.undo.redo();
    EXPECT_EQ(cells(*s), (std::vector<std::string>{"y"}));
}

TEST_F(Rows, CellEditsAreOneUndoStepAndRefusedWhileASyncIsPending) {
    auto a = numbers("a", {"1", "2"});
    int changes = 0;
    app_test::TestOwner reader;
    reader.setDocument(&doc);
    reader.connectAsSupplier(a.get());
    const int before = reader.changes;
    EXPECT_FALSE(table().changeFromDataTableStringColumnRow("7", a.get(), 0));  // the grid is not in step yet
    table().performDataTableSync();
    EXPECT_TRUE(table().changeFromDataTableStringColumnRow("7", a.get(), 0));
    EXPECT_EQ(a->valueAtRow(0), 7.0);
    EXPECT_EQ(reader.changes, before + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Edit");
    EXPECT_TRUE(table().changeFromDataTableStringColumnRow("7", a.get(), 0));  // the same text: nothing to do
    // One undo reaches 1 again, which shows that the repeated edit left no step of its own.
    doc.undo.undo();
    EXPECT_EQ(a->valueAtRow(0), 1.0);
    doc.undo.redo();
    EXPECT_EQ(a->valueAtRow(0), 7.0);
    // A new row at the end.
    EXPECT_TRUE(table().changeFromDataTableStringColumnRow("9", a.get(), 2));
    EXPECT_EQ(a->howManyEntries(), 3);

    table().setObjectValueForColumnRowReloadData(platform::PropertyList::string("1"), 17, 0, true);
    EXPECT_TRUE(app_test::received("setObjectValue: index out of bounds"));
    reader.setDocument(nullptr);
    (void)changes;
}

TEST_F(Rows, SortingNumbersTextsAndUndo) {
    auto key = numbers("k", {"3", "", "1", "NaN", "inf", "2"});
    auto s = texts("s", {"c", "-", "a", "n", "i", "b"});
    // Entry i of the permutation names the old row that goes to place i: place 0 takes row 2,
    // which holds 1.
    auto order = table().sortPermutation(*key, false, true);
    // Valid values by value, invalid rows with the infinite ones in their old order, NaN last.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 5, 0, 1, 4, 3}));
    // Descending is the exact reverse, so the tied rows 1 and 4 swap too and NaN comes first.
    EXPECT_EQ(table().sortPermutation(*key, false, false), (std::vector<int32_t>{3, 4, 1, 0, 5, 2}));

    auto t = texts("t", {"banana", "Apple", "cherry", "apple"});
    EXPECT_EQ(table().sortPermutation(*t, true, true), (std::vector<int32_t>{1, 3, 0, 2}));

    // The key is column 1 and is sorted along with s, so the order has to be settled before the
    // key's own cells move.
    table().sortColumnsUsingColumn({1, 2}, key.get());
    EXPECT_EQ(cells(*s), (std::vector<std::string>{"a", "b", "c", "-", "i", "n"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*s), (std::vector<std::string>{"c", "-", "a", "n", "i", "b"}));

    // A locked column stops the sort.
    s->setLockColumn(true);
    app_test::clearMessages();
    table().sortColumnsUsingColumn({1, 2}, key.get());
    EXPECT_EQ(cells(*s), (std::vector<std::string>{"c", "-", "a", "n", "i", "b"}));
    EXPECT_TRUE(app_test::received("One of the columns is locked"));
}

TEST_F(Rows, SearchMapsDisplayRowsToDataRows) {
    numbers("a", {"1", "2", "3", "4", "5"});
    EXPECT_EQ(table().mapSelectedRowToUnderlyingRow(3), 3);
    // The set is read in ascending order whatever the order given: display rows 0, 1 and 2 stand
    // for data rows 1, 3 and 4.
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{4, 1, 3}; });
    EXPECT_TRUE(table().searchIsActive());
    EXPECT_EQ(table().numberOfRowsDisplayedInTable(), 3);
    EXPECT_EQ(table().mapDisplayedRowToUnderlyingRow(), (DataDocumentTable::IndexSet{1, 3, 4}));
    EXPECT_EQ(table().mapSelectedRowToUnderlyingRow(1), 3);
    EXPECT_EQ(table().mapSelectedRowToUnderlyingRow(3), DataDocumentTable::kNotFound);
    // Display rows 0 and 2 become data rows 1 and 4; 7 is past the three rows shown and is
    // dropped.
    table().selectRowIndexes({0, 2, 7});
    EXPECT_EQ(table().selectedRows(), (std::vector<int64_t>{1, 4}));
    table().setSearchRule(nullptr);
    EXPECT_FALSE(table().mapDisplayedRowToUnderlyingRow());
}

}  // namespace data_document_table_rows_test_file
