/*
 * Runs the table's actions on whole columns and rows: removing a selection, turning a row into
 * titles, and moving a column. Results are read back as column names and cells, along with the
 * name of the undo step. The removals and the titles are undone before the next action, so later
 * indices count on the restored table.
 */
#include <gtest/gtest.h>

#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Actions : Fixture {};
}  // namespace

TEST_F(Actions, RemovingSelectedColumnsAndRows) {
    auto a = numbers("a", {"1", "2", "3"});
    auto b = texts("b", {"x", "y", "z"});
    auto c = numbers("c", {"7"});
    // Column 0, the "#" column, is selected too but is not removed; just a and c go.
    table().selectColumnNumbers({0, 1, 3});
    ASSERT_TRUE(table().removeSelectedColumnsFromDataTable());
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "b"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Remove Columns");
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "b", "c"}));

    table().selectRowIndexes({0, 2});
    ASSERT_TRUE(table().removeSelectedRowsFromDataTable());
    EXPECT_EQ(cells(*a), (std::vector<std::string>{"2"}));
    EXPECT_EQ(cells(*b), (std::vector<std::string>{"y"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Remove Rows");
    doc.undo.undo();
    EXPECT_EQ(cells(*b), (std::vector<std::string>{"x", "y", "z"}));

    // A locked column stops both.
    b->setLockColumn(true);
    table().selectColumnNumbers({2});
    EXPECT_FALSE(table().removeSelectedColumnsFromDataTable());
    EXPECT_TRUE(app_test::received("Locked column"));
    table().selectRowIndexes({1});
    // One locked column stops the removal for the whole table: a is not locked and still keeps its
    // three cells.
    EXPECT_FALSE(table().removeSelectedRowsFromDataTable());
    EXPECT_EQ(cells(*a).size(), 3u);
    (void)c;
}

TEST_F(Actions, ARowBecomesTheTitles) {
    numbers("a", {"1", "2"});
    texts("b", {"x", "speed"});
    numbers("c", {"5"});
    ASSERT_TRUE(table().useRowForTitles(1));
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "2", "speed", "c"}));  // c has no row 1
    EXPECT_EQ(doc.undo.undoActionName(), "Use row for titles");
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "a", "b", "c"}));
    EXPECT_FALSE(table().useRowForTitles(2000000000));

    table().moveColumnToColumnInDataTable(3, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"#", "c", "a", "b"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Move Columns");
}
