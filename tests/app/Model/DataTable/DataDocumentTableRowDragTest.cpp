/*
 * Checks how dragged rows are moved or copied within a table. The tests fill columns through the
 * shared fixture, drag rows to a drop position and compare the cell texts of the columns. The
 * first two then use the undo stack to see that one step covers the whole drag, and the third goes
 * through the conditions that refuse it. The last argument of the drag picks copying over moving.
 */
#include <gtest/gtest.h>

#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct RowDrag : Fixture {};
using Cells = std::vector<std::string>;
}  // namespace

TEST_F(RowDrag, MovedRowsLandBeforeTheDropLineInEveryShownColumn) {
    auto a = numbers("a", {"0", "1", "2", "3", "4", "5"});
    auto b = texts("b", {"p", "q", "r"});  // shorter: only its own rows move
    ASSERT_TRUE(table().dragRowsIntoRowCopyRowsInDataTable({1, 4}, 3, false));
    // The drop position counts rows as they stand before the move: position 3 lies between 2 and
    // 3, so rows 1 and 4 land there in their old order.
    EXPECT_EQ(cells(*a), (Cells{"0", "2", "1", "4", "3", "5"}));
    EXPECT_EQ(cells(*b), (Cells{"p", "r", "q"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Move Rows");
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (Cells{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(cells(*b), (Cells{"p", "q", "r"}));
    doc.undo.redo();
    EXPECT_EQ(cells(*a), (Cells{"0", "2", "1", "4", "3", "5"}));

    // To the end, and a drop that leaves the order as it is.
    ASSERT_TRUE(table().dragRowsIntoRowCopyRowsInDataTable({0}, 6, false));
    EXPECT_EQ(cells(*a), (Cells{"2", "1", "4", "3", "5", "0"}));
    EXPECT_FALSE(table().dragRowsIntoRowCopyRowsInDataTable({2}, 2, false));
}

TEST_F(RowDrag, CopiedRowsAreInsertedAndEachColumnGivesBackOnlyItsOwnOnUndo) {
    auto a = numbers("a", {"0", "1.000000000000001", "2", "3", "4", "5"});
    auto b = texts("b", {"p", "q", "r", "s", "t"});
    auto c = texts("c", {"x", "y", "z", "w"});  // holds row 1 but not row 4
    // Rows 1 and 4 go in before row 2. Column c has no row 4 and grows by one cell while a and b
    // grow by two, so undo needs the count of each column.
    ASSERT_TRUE(table().dragRowsIntoRowCopyRowsInDataTable({1, 4}, 2, true));
    EXPECT_EQ(cells(*a), (Cells{"0", "1.000000000000001", "1.000000000000001", "4", "2", "3", "4", "5"}));
    EXPECT_EQ(cells(*b), (Cells{"p", "q", "q", "t", "r", "s", "t"}));
    EXPECT_EQ(cells(*c), (Cells{"x", "y", "y", "z", "w"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Copy Rows");
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (Cells{"0", "1.000000000000001", "2", "3", "4", "5"}));
    EXPECT_EQ(cells(*b), (Cells{"p", "q", "r", "s", "t"}));
    EXPECT_EQ(cells(*c), (Cells{"x", "y", "z", "w"}));
}

TEST_F(RowDrag, RefusedWhileLockedFilteredOrReadOnly) {
    auto a = numbers("a", {"0", "1", "2"});
    a->setLockColumn(true);
    EXPECT_FALSE(table().dragRowsIntoRowCopyRowsInDataTable({0}, 2, false));
    EXPECT_TRUE(app_test::received("One of the columns is locked"));
    a->setLockColumn(false);

    // The lock is off again by now, so the refusal comes from the search rule. The drag refused
    // here is a copy.
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{0, 2}; });
    EXPECT_FALSE(table().dragRowsIntoRowCopyRowsInDataTable({0}, 2, true));
    EXPECT_TRUE(app_test::received("Can not drag rows around during sort"));
    table().setSearchRule(nullptr);

    doc.readOnly = true;
    EXPECT_FALSE(table().dragRowsIntoRowCopyRowsInDataTable({0}, 2, false));
    EXPECT_EQ(cells(*a), (Cells{"0", "1", "2"}));
}
