// The row actions of a column and the context menu of a click in a grid
// row: titles and tags, the rows and columns each scope reaches, locks and
// read-only documents, and undo.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/EventQueue.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_column_row_actions_test_file {

namespace {

using Strings = std::vector<std::string>;
using platform::Menu;
using Scope = KRColumnMenus::RowScope;

Strings titles(const Menu& menu) { return app_test::menuTitles(menu); }
std::shared_ptr<platform::MenuItem> find(const Menu& menu, const std::string& title) {
    return table_test::findItem(menu, title);
}

// Each test gets a fresh table; the members below stay null unless the test calls nestedGroups().
struct RowActions : table_test::Fixture {
    // Group "A" holding x and group "B" (holding y), then z outside.
    void nestedGroups() {
        // Build order sets the nesting: B is opened before A is closed, so the first close() ends
        // B and the second ends A, and z comes after both.
        a = group("A");
        x = numbers("x", {"1", "2", "3", "4", "5"});
        b = group("B");
        y = texts("y", {"a", "b", "c", "d", "e"});
        close();
        close();
        z = numbers("z", {"9", "8", "7", "6", "5"});
        a->setOpenCollapser(true);
        b->setOpenCollapser(true);
        table().syncDataTable();
    }
    std::shared_ptr<KRDataColumnCollapserOpen> a, b;
    std::shared_ptr<KRDataColumnSpecified> x, z;
    std::shared_ptr<KRDataColumnString> y;
};

TEST_F(RowActions, ContextMenuLabelsTheRowsAndListsTheEnclosingGroupsNearestFirst) {
    nestedGroups();
    KRColumnMenus menus(table(), *y);
    // The argument counts from 0 while the titles count from 1: row 2 holds "c" and is shown as
    // row 3.
    auto menu = menus.contextMenuForColumnClickInRow(2);
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), (Strings{"Copy \"c\"", "Use row for column titles", "Add row 3", "Delete row 3", "-",
                                      "For the column \"y\"", "Remove \"c\"", "Select all rows that equal \"c\"",
                                      "Select empty rows", "Fill empty rows with previous non-empty row"}));
    auto add = find(*menu, "Add row 3")->submenu();
    EXPECT_EQ(add->title(), "Add Row");
    EXPECT_EQ(titles(*add), (Strings{"Only to parent group \"B\"", "Only to parent group \"A\"", "-",
                                     "Only to this column (y)", "Add to all columns"}));
    // A parent-group tag packs the row and the level of the group, row * 500 + level, with level 0
    // for the nearest group. Row 2 gives 1000 for B and 1001 for A.
    EXPECT_EQ(add->items()[0]->tag(), 2 * 500);
    EXPECT_EQ(add->items()[1]->tag(), 2 * 500 + 1);
    // Index 3 is the column's own entry: the two groups come first, then the separator.
    EXPECT_EQ(titles(*find(*menu, "Delete row 3")->submenu())[3], "Only from this column (y)");

    struct Case {
        DataDocumentTable::IndexSet selected;
        const char* add;
        const char* selection;
    };
    // A selection without gaps is named as a range, {2, 3, 4} as "rows 3-5"; {2, 4} has a gap and
    // is only counted. The clicked row 0 lies outside both, so the titles follow the selection
    // while the offered value "a" comes from the click.
    for (const Case& c : {Case{{2, 3, 4}, "Add rows 3-5", "Set rows to \"a\""}, Case{{2, 4}, "Add 2 rows", nullptr}}) {
        table().selectRowIndexes(c.selected);
        menu = menus.contextMenuForColumnClickInRow(0);
        EXPECT_TRUE(find(*menu, c.add)) << c.add;
        if (c.selection) {
            EXPECT_TRUE(find(*menu, "Selection for the column \"y\"")) << c.add;
        }
    }
    // An empty cell: no copy, no titles, but the row entries.
    auto empty = texts("", {"", "q"});
    KRColumnMenus emptyMenus(table(), *empty);
    // The loop left rows 2 and 4 selected, which would turn the first title into "Add 2 rows".
    table().deselectAll();
    menu = emptyMenus.contextMenuForColumnClickInRow(0);
    EXPECT_EQ(titles(*menu)[0], "Add row 1");
    // The column has no name to quote, so the heading uses a general phrase instead.
    EXPECT_TRUE(find(*menu, "For the target column"));
    EXPECT_FALSE(find(*menu, "Use row for column titles"));
}

TEST_F(RowActions, ContextMenuOfAFilteredGridCarriesTheUnderlyingRow) {
    nestedGroups();
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{1, 3}; });
    KRColumnMenus menus(table(), *z);
    // With the filter set just two rows are shown, so 5 is past the end and gives no menu.
    EXPECT_FALSE(menus.contextMenuForColumnClickInRow(5));
    auto menu = menus.contextMenuForColumnClickInRow(1);
    ASSERT_TRUE(menu);
    auto remove = find(*menu, "Delete from all columns");
    // Shown row 1 is row 3 of the table. Entries other than the parent-group ones carry the bare
    // row, with no factor of 500.
    EXPECT_EQ(remove->tag(), 3);
    remove->choose();
    EXPECT_EQ(cells(*x), (Strings{"1", "2", "3", "5"}));
    EXPECT_EQ(cells(*y), (Strings{"a", "b", "c", "e"}));
    table().setSearchRule(nullptr);
    doc.undo.undo();
    EXPECT_EQ(cells(*z), (Strings{"9", "8", "7", "6", "5"}));
}

TEST_F(RowActions, EachScopeReachesItsColumnsAndOneUndoRestoresThem) {
    nestedGroups();
    KRColumnMenus menus(table(), *y);
    // The selection wins over the clicked row.
    table().selectRowIndexes({1, 4});
    // The first argument chooses adding (true) or removing (false). The tag 0 names the first row
    // and is overruled by the selection.
    EXPECT_TRUE(menus.changeRows(true, Scope::All, 0));
    // The new rows take the target positions.
    EXPECT_EQ(cells(*y), (Strings{"a", "", "b", "c", "", "d", "e"}));
    // The empty cells end up at 1 and 4 of the grown column. The second one therefore stands
    // before the old row 3, because the first has already moved the later cells down by one. z is
    // outside both groups and is reached all the same.
    EXPECT_EQ(cells(*z), (Strings{"9", "", "8", "7", "", "6", "5"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*z), (Strings{"9", "8", "7", "6", "5"}));

    // Tag 3 * 500 + 1: the group around the nearest one (A holds x and y).
    table().deselectAll();
    EXPECT_TRUE(menus.changeRows(true, Scope::ParentGroup, 3 * 500 + 1));
    EXPECT_EQ(cells(*x), (Strings{"1", "2", "3", "", "4", "5"}));
    EXPECT_EQ(cells(*y), (Strings{"a", "b", "c", "", "d", "e"}));
    // z is not in A, so it keeps its five cells.
    EXPECT_EQ(cells(*z).size(), 5u);
    doc.undo.undo();
    // Only the nearest group B, from the row: x and z keep theirs.
    EXPECT_TRUE(menus.changeRows(false, Scope::ParentGroup, 0));
    // Tag 0 reads as row 0 and level 0, so B loses its first row, "a".
    EXPECT_EQ(cells(*y), (Strings{"b", "c", "d", "e"}));
    EXPECT_EQ(cells(*x).size(), 5u);
    doc.undo.undo();
    EXPECT_EQ(cells(*y), (Strings{"a", "b", "c", "d", "e"}));

    app_test::clearMessages();
    // Tag 2 is row 0 with level 2. B is level 0 and A is level 1, so no group is left to name; the
    // call returns false and reports it.
    EXPECT_FALSE(menus.changeRows(true, Scope::ParentGroup, 2));
    EXPECT_TRUE(app_test::received("Did not find parent group"));
}

TEST_F(RowActions, LockedColumnsKeepTheirRowsInEveryScope) {
    nestedGroups();
    x->lockColumn();
    KRColumnMenus menus(table(), *y);
    // x lies within reach of these three scopes, so it is the lock that keeps its cells.
    // Scope::Column would stop at y.
    for (Scope scope : {Scope::Displayed, Scope::All, Scope::ParentGroup}) {
        // 501 means row 1 with level 1, group A, which holds x; level 0 would be B and miss x. The
        // other scopes take 1 as the row itself.
        const int tag = scope == Scope::ParentGroup ? 1 * 500 + 1 : 1;
        // A locked column is passed over without failing the call: y still grows to six cells and
        // the result is true.
        EXPECT_TRUE(menus.changeRows(true, scope, tag)) << int(scope);
        EXPECT_EQ(cells(*x), (Strings{"1", "2", "3", "4", "5"})) << int(scope);
        EXPECT_EQ(cells(*y).size(), 6u) << int(scope);
        // Undone at once, so that removing starts from the same five rows as adding did.
        doc.undo.undo();
        EXPECT_TRUE(menus.changeRows(false, scope, tag));
        EXPECT_EQ(cells(*x), (Strings{"1", "2", "3", "4", "5"})) << int(scope);
        doc.undo.undo();
        EXPECT_EQ(cells(*y).size(), 5u);
    }
    // This column locked: the alert, nothing changes.
    KRFloatingAlert::resetForTesting();
    KRColumnMenus lockedMenus(table(), *x);
    // Here the locked column is the sole target, so nothing can change and the call returns false.
    EXPECT_FALSE(lockedMenus.changeRows(true, Scope::Column, 0));
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(cells(*x).size(), 5u);
    // A read-only document: nothing at all.
    doc.readOnly = true;
    // y is not locked, so this refusal comes from the document.
    EXPECT_FALSE(menus.changeRows(true, Scope::All, 0));
    EXPECT_EQ(cells(*y).size(), 5u);
}

TEST_F(RowActions, RemovingAValueEmptiesEveryEqualCellInOneUndoStep) {
    auto t = texts("t", {"a", "b", "a", "c"});
    KRColumnMenus menus(table(), *t);
    // The row picks the value and not the one cell: row 2 holds "a", so row 0 is emptied too. The
    // cells are blanked rather than taken out, and "b" and "c" keep their rows.
    menus.removeEntryFromColumn(2);
    EXPECT_EQ(cells(*t), (Strings{"", "b", "", "c"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Remove \"a\"");
    doc.undo.undo();
    EXPECT_EQ(cells(*t), (Strings{"a", "b", "a", "c"}));
    doc.undo.redo();
    EXPECT_EQ(cells(*t), (Strings{"", "b", "", "c"}));
}

TEST_F(RowActions, FillingTakesThePreviousNonEmptyText) {
    auto t = texts("t", {"", "x", "", "", "y", ""});
    auto n = numbers("n", {"1", "", "2"});
    KRColumnMenus menus(table(), *t);
    menus.fillWithNonEmptyRows();
    // The first cell stays empty because no text comes before it.
    EXPECT_EQ(cells(*t), (Strings{"", "x", "x", "x", "y", "y"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Fill empty rows");
    doc.undo.undo();
    // (A text column keeps no trailing empty cell.)
    EXPECT_EQ(cells(*t), (Strings{"", "x", "", "", "y"}));
    // A number column fills up to the longest shown column.
    KRColumnMenus numberMenus(table(), *n);
    numberMenus.fillWithNonEmptyRows();
    // t now has five cells and n three, so n grows by two: row 1 takes the "1" above it, rows 3
    // and 4 take the last "2".
    EXPECT_EQ(cells(*n), (Strings{"1", "1", "2", "2", "2"}));
    doc.readOnly = true;
    EXPECT_TRUE(menus.additionalMenuEntriesForContextMenuAllColumn().empty());
}

TEST_F(RowActions, SelectionsFindEqualEmptyAndInvalidRows) {
    auto n = numbers("n", {"1", "x", "2", "y", "1"});
    auto t = texts("t", {"a", "", "a", "b", "", "c"});
    KRColumnMenus numberMenus(table(), *n), textMenus(table(), *t);
    numberMenus.selectInvalidRows();
    // Rows 1 and 3 hold "x" and "y", which are not numbers.
    EXPECT_EQ(table().selectedRows(), (DataDocumentTable::IndexSet{1, 3}));
    // Row 0 supplies the value "1", found again in row 4. Without Shift the match replaces the
    // earlier selection.
    numberMenus.selectRowsThatEqualString(0);
    EXPECT_EQ(table().selectedRows(), (DataDocumentTable::IndexSet{0, 4}));
    textMenus.selectEmptyRows();
    EXPECT_EQ(table().selectedRows(), (DataDocumentTable::IndexSet{1, 4}));
    // Shift extends the selection.
    platform::EventQueue::setCurrentModifiers({.shift = true});
    textMenus.selectRowsThatEqualString(5);
    // The modifiers are set through a static call and would outlast this test, so they are put
    // back.
    platform::EventQueue::setCurrentModifiers({});
    EXPECT_EQ(table().selectedRows(), (DataDocumentTable::IndexSet{1, 4, 5}));
    // No invalid row: the selection stays.
    auto clean = numbers("clean", {"1", "2"});
    KRColumnMenus(table(), *clean).selectInvalidRows();
    EXPECT_EQ(table().selectedRows(), (DataDocumentTable::IndexSet{1, 4, 5}));

    auto menu = textMenus.contextMenuForColumnClickInRow(0);
    // The copied text is that of the clicked row 0, although rows 1, 4 and 5 are selected.
    find(*menu, "Copy \"a\"")->choose();
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType), "a");
}

}  // namespace

}  // namespace kr_column_row_actions_test_file
