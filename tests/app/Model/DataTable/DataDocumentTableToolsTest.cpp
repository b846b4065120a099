/*
 * Exercises the table's editing commands on columns built by a shared fixture: grouping, reversing
 * and adding rows, changing column kind, zooming, cleaning texts and moving titles. Most tests set
 * a selection, run one command, and compare cells or column names with what is expected. Without a
 * column selection, several commands fall back to all shown columns. Undo is called between steps,
 * so later expectations in a test depend on exactly which steps are still in place.
 */
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Tools : Fixture {
    // A group is not a container but a pair of marker columns in the flat column list. This
    // appends the opening marker, so columns added next belong to the group until end() appends
    // the closing one.
    std::shared_ptr<KRDataColumnCollapserOpen> start(const std::string& name) {
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName(name);
        g->setOpenCollapser(true);
        table().addDataColumnAtLocation(g, table().numberOfColumns());
        return g;
    }
    void end() { table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns()); }
};
using Cells = std::vector<std::string>;
using Names = std::vector<std::string>;
}  // namespace

TEST_F(Tools, GroupingTheSelectionNeverCutsAGroup) {
    numbers("a", {"1"});
    start("g");
    numbers("b", {"2"});
    numbers("c", {"3"});
    end();
    numbers("d", {"4"});
    // The columns are now 0 the row numbers, 1 a, 2 the start of g, 3 b, 4 c, 5 the end of g and 6
    // d.
    const Names before = names();
    // a..b would cut g: the new group takes g in whole.
    table().selectColumnNumbers({1, 3});
    AmbrelColumn* group = table().addDataColumnCollapser();
    ASSERT_TRUE(group);
    EXPECT_EQ(table().indexOfColumn(group), 1);
    // Columns 1 to 3 were asked for and grew to 1 to 5, up to g's end. The new opening marker
    // takes place 1, the five columns move to 2 to 6, and the closing marker lands at 7. The set
    // includes both markers.
    EXPECT_EQ(table().columnsInsideCollapser(group), (DataDocumentTable::IndexSet{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(table().groupsAreBalanced());
    EXPECT_EQ(table().groupParentFor(table().columnWithName("a")), group);
    EXPECT_EQ(doc.undo.undoActionName(), "Add Group");
    doc.undo.undo();
    EXPECT_EQ(names(), before);

    // c..d: the range grows back to g's start.
    table().selectColumnNumbers({4, 6});
    group = table().addDataColumnCollapser();
    EXPECT_EQ(table().indexOfColumn(group), 2);
    // The range 4 to 6 became 2 to 6, so the markers stand at 2 and 8 with the five columns
    // between them.
    EXPECT_EQ(table().columnsInsideCollapser(group), (DataDocumentTable::IndexSet{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(table().groupsAreBalanced());
    doc.undo.undo();
    EXPECT_EQ(names(), before);

    // Without a selection: an empty group at the end.
    table().deselectAll();
    group = table().addDataColumnCollapser();
    EXPECT_EQ(table().indexOfColumn(group), int64_t(before.size()));
    // An empty group still adds two columns, its opening and its closing marker.
    EXPECT_EQ(table().numberOfColumns(), int64_t(before.size()) + 2);
}

TEST_F(Tools, ReverseAndAddRowWorkOnTheSelectionOrTheShownColumns) {
    auto a = numbers("a", {"1", "2", "3"});
    auto b = texts("b", {"x", "y"});
    table().selectColumnNumbers({2});
    table().reverseRowOrder();
    EXPECT_EQ(cells(*a), (Cells{"1", "2", "3"}));
    EXPECT_EQ(cells(*b), (Cells{"y", "x"}));
    table().deselectAll();
    table().reverseRowOrder();  // every shown column, each by its own length
    EXPECT_EQ(cells(*a), (Cells{"3", "2", "1"}));
    EXPECT_EQ(cells(*b), (Cells{"x", "y"}));
    // One undo takes back the reversal of both columns. The earlier reversal of b alone is a
    // separate step and stays, so b reads y, x.
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (Cells{"1", "2", "3"}));
    EXPECT_EQ(cells(*b), (Cells{"y", "x"}));

    // The empty row goes in at the selected index, 1, and pushes the old row 1 down, in the
    // shorter column as well.
    table().selectRowIndexes({1});
    table().addDataRow();
    EXPECT_EQ(cells(*a), (Cells{"1", "", "2", "3"}));
    EXPECT_EQ(cells(*b), (Cells{"y", "", "x"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Add Row");
    // With no row selected, adding a row changes nothing.
    table().selectRowIndexes({});
    table().addDataRow();
    EXPECT_EQ(cells(*a), (Cells{"1", "", "2", "3"}));

    // Column b is not locked, yet it must stay as it is too: the lock is found before any column
    // is reversed.
    a->setLockColumn(true);  // one locked column stops the whole reversal
    table().reverseRowOrder();
    EXPECT_EQ(cells(*a), (Cells{"1", "", "2", "3"}));
    EXPECT_EQ(cells(*b), (Cells{"y", "", "x"}));
    EXPECT_TRUE(app_test::received("One of the columns is locked"));
}

TEST_F(Tools, SelectedColumnsChangeKindAndTheZoomStaysInBounds) {
    numbers("a", {"1", "2"});
    // Column 0 is selected on purpose, to show that the change of kind passes over it.
    table().selectColumnNumbers({0, 1});
    table().changeToStringColumn();
    EXPECT_TRUE(table().columnNumber(1)->isStringColumn());
    EXPECT_FALSE(table().columnNumber(0)->isStringColumn());  // the row numbers stay
    EXPECT_EQ(cells(*table().columnNumber(1)), (Cells{"1", "2"}));

    EXPECT_DOUBLE_EQ(table().fontScale(), 1.0);
    table().zoomTableIn();
    EXPECT_DOUBLE_EQ(table().fontScale(), 1.15);
    // More steps than are needed to reach the upper limit of 4.0, so the last ones must have no
    // effect. The loop below does the same for the lower limit of 0.2.
    for (int i = 0; i < 40; ++i) table().zoomTableIn();
    EXPECT_DOUBLE_EQ(table().fontScale(), 4.0);
    for (int i = 0; i < 60; ++i) table().zoomTableOut();
    EXPECT_DOUBLE_EQ(table().fontScale(), 0.2);
    table().zoomTableActual();
    EXPECT_DOUBLE_EQ(table().fontScale(), 1.0);
}

TEST_F(Tools, TheColumnTheUserLooksAt) {
    auto a = numbers("a", {"1"});
    auto b = numbers("b", {"2"});
    EXPECT_EQ(table().userIsLookingAtColumn(), nullptr);
    table().selectColumnNumbers({0, 2});
    // Column 0 is selected first but does not count, so the answer is b.
    EXPECT_EQ(table().userIsLookingAtColumn(), b.get());
    table().selectColumnInList(a.get());
    // A selection in the column list goes before the one in the table, which still holds b.
    EXPECT_EQ(table().userIsLookingAtColumn(), a.get());
    EXPECT_EQ(table().selectedInColumnList(), (std::vector<AmbrelColumn*>{a.get()}));
    table().deselectAllColumnControllers();
    EXPECT_TRUE(table().selectedInColumnList().empty());
    // Clearing the list leaves the table's own selection alone, so b is the answer again.
    EXPECT_EQ(table().userIsLookingAtColumn(), b.get());
}

TEST_F(Tools, CleaningTextsWorksOnTheSelectionAndIsUndone) {
    auto a = numbers("a", {"1,5", "\"2\"", ""});
    auto b = numbers("b", {"3,5", "", "", "9"});
    table().selectColumnNumbers({1});
    table().changeCommaToPeriod();
    // "1,5" does not use the period as its decimal mark; once the comma is replaced the cell reads
    // as 1.5.
    EXPECT_EQ(a->valueAtRow(0), 1.5);
    EXPECT_EQ(cells(*b)[0], "3,5");  // not selected
    table().removeQuote();
    EXPECT_EQ(a->valueAtRow(1), 2);
    doc.undo.undo();
    // Only the quote removal is undone. The quoted text has no numeric value, while the comma
    // change of the step before stays.
    EXPECT_FALSE(a->valueAtRow(1));
    table().deselectAll();
    table().changeEmptyTo0();  // every shown column, up to the longest
    // Column a has three rows and b has four, so a is filled to the same length and gains a fourth
    // cell.
    EXPECT_EQ(cells(*a), (Cells{"1.5", "\"2\"", "0", "0"}));
    EXPECT_EQ(cells(*b), (Cells{"3,5", "0", "0", "9"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*b), (Cells{"3,5", "", "", "9"}));
}

TEST_F(Tools, TitlesMoveIntoTheFirstRowAndBack) {
    auto a = numbers("a", {"1", "2"});
    auto b = texts("b", {"x"});
    table().copyTitlesToFirstRow();
    // The title goes in as a new first row and the old cells move down; a number column takes the
    // text "a" as it is.
    EXPECT_EQ(cells(*a), (Cells{"a", "1", "2"}));
    EXPECT_EQ(cells(*b), (Cells{"b", "x"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (Cells{"1", "2"}));

    table().moveFirstRowToTitles();
    // The first cells become the titles and leave the columns, so b ends up with no cells. Column
    // 0 keeps its "#".
    EXPECT_EQ(names(), (Names{"#", "1", "x"}));
    EXPECT_EQ(cells(*a), (Cells{"2"}));
    EXPECT_EQ(cells(*b), (Cells{}));
    // Names and cells come back together, in one undo step.
    doc.undo.undo();
    EXPECT_EQ(names(), (Names{"#", "a", "b"}));
    EXPECT_EQ(cells(*a), (Cells{"1", "2"}));
    EXPECT_EQ(cells(*b), (Cells{"x"}));
}
