// A column's menus as data: titles, order and enabled state, and what the
// items do, with undo.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileText.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "platform/Workspace/Workspace.h"
#include "app/Foundation/Utilities/Dependency/KRColumnShortcutsLink.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using platform::Menu;

Strings titles(const Menu& menu) { return app_test::menuTitles(menu); }
// Searches submenus too: the tests find "Sort all columns in the same group" from the top-level
// gear menu. The result is null when no item has that title, and the absence checks rely on this.
std::shared_ptr<platform::MenuItem> find(const Menu& menu, const std::string& title) {
    return table_test::findItem(menu, title);
}

// Gives the suite its name and adds nothing to the shared fixture. gtest builds a new fixture
// object for each test, so columns and undo steps don't carry over. The table starts with one
// column at index 0, so the first column a test adds gets number 1.
struct ColumnMenus : table_test::Fixture {};

TEST_F(ColumnMenus, NumberColumnGearAndContextMenusInOrder) {
    auto x = numbers("x", {"3", "1", "2"});
    KRColumnMenus menus(table(), *x);
    // The flag is static, so it belongs to no single menus object and would stay set beyond this
    // scope. It is read when a menu is built, so the checks after it is turned off have to ask for
    // new gear menus.
    KRColumnMenus::setPreReleaseBuild(true);
    auto gear = menus.gearMenuFor(true);
    EXPECT_EQ(titles(*gear), (Strings{"Convert to Text column", "Convert to Date column", "Convert to Binary column", "-",
                                      "Convert units", "-", "Sort (Increasing)", "Sort (Decreasing)", "-",
                                      "Fill empty rows with previous non-empty row", "-", "Expression shortcuts", "Number from column", "-", "No Clients", "-",
                                      "Lock Column", "Add Note", "Help"}));
    EXPECT_EQ(titles(*find(*gear, "Sort (Increasing)")->submenu()),
              (Strings{"Sort this column only", "Sort displayed columns", "Sort all columns in the same group",
                       "Sort all columns"}));
    // x stands in no group, so the item stays in the list but is disabled. In the sorting test
    // below, x lies between a group's two ends and the same item can be chosen.
    EXPECT_FALSE(find(*gear, "Sort all columns in the same group")->isEnabled());
    EXPECT_EQ(titles(*find(*gear, "Expression shortcuts")->submenu()).size(), 10u);
    // Turning units on and off is offered by pre-release builds only.
    KRColumnMenus::setPreReleaseBuild(false);
    EXPECT_FALSE(find(*menus.gearMenuFor(true), "Convert units"));
    EXPECT_FALSE(find(*menus.gearMenuFor(true), "Do not convert units"));

    // The context menu: the row items act only on selected rows.
    auto context = menus.gearMenuFor(false);
    // No row is selected yet. The item is present but disabled, unlike "Add Note", which is left
    // out of this menu altogether.
    EXPECT_FALSE(find(*context, "Set selected rows to 0")->isEnabled());
    EXPECT_FALSE(find(*context, "Add Note"));
    EXPECT_TRUE(find(*context, "Hide Column"));
    // The context menu is asked for again after the selection changes, because the one built
    // earlier reflects an empty selection.
    table().selectRowIndexes({0, 1, 2});
    context = menus.gearMenuFor(false);
    EXPECT_TRUE(find(*context, "Set selected rows to 0")->isEnabled());
    // The quoted value is that of row 0, the first selected row: "3" here and "a10" in the text
    // column test.
    EXPECT_TRUE(find(*context, "Set selected rows to \"3\""));
    EXPECT_TRUE(find(*context, "Set selected rows to 3,1,-1,..."));
    // The choice is made between the start and the end of an undo stream, and the single undo that
    // follows brings back all three cells: 1, 1, 1 becomes 3, 1, 2 again.
    doc.startingAnUndoStream();
    find(*context, "Set selected rows to 1")->choose();
    doc.endingAnUndoStream();
    EXPECT_EQ(cells(*x), (Strings{"1", "1", "1"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*x), (Strings{"3", "1", "2"}));
}

// A binary column's menus convert it back to numbers and mask out its NaN
// values; its row items set numbers only (it keeps no texts), one undo step each.
TEST_F(ColumnMenus, BinaryColumnMenusMaskNaNsAndSetRowsWithUndo) {
    // No mask is passed, and all four rows then count as having a value, the two NaN rows
    // included. That is the 1, 1, 1, 1 that the undo has to return to.
    auto b = KRDataColumnBinary::createWithNumbersMaskLength(krcol::numbersFrom({1, NAN, 3, NAN}), nullptr, 4, &doc);
    table().addDataColumnAtLocation(b, table().numberOfColumns());
    b->setName("b");
    KRColumnMenus menus(table(), *b);
    auto gear = menus.gearMenuFor(true);
    const Strings shown = titles(*gear);
    // Compares the first five titles only, the part that is particular to a binary column.
    EXPECT_EQ(Strings(shown.begin(), shown.begin() + 5),
              (Strings{"Convert to Number column", "Convert to Text column", "Convert to Date column", "-",
                       "Remove NaN's (mask out)"}));
    EXPECT_FALSE(find(*gear, "Convert to Binary column"));
    // Reads the mask through the optional returned for each row. An unmasked NaN still gives 1,
    // because the optional holds a value; a masked row gives 0.
    auto mask = [&] {
        std::vector<int> out;
        for (int64_t i = 0; i < b->howManyEntries(); ++i) out.push_back(b->valueAtRow(i).has_value());
        return out;
    };
    find(*gear, "Remove NaN's (mask out)")->choose();
    // Masking out keeps the rows in place: the length stays 4 and rows 1 and 3 merely lose their
    // value. Rows therefore stay aligned with the other columns.
    EXPECT_EQ(b->howManyEntries(), 4);
    EXPECT_EQ(mask(), (std::vector<int>{1, 0, 1, 0}));
    doc.undo.undo();
    EXPECT_EQ(mask(), (std::vector<int>{1, 1, 1, 1}));
    // A locked column says so and keeps its values.
    b->lockColumn();
    // Clears any alert left from before, so that the one seen next must come from choosing the
    // item on the locked column.
    KRFloatingAlert::removeAlert();
    find(*menus.gearMenuFor(true), "Remove NaN's (mask out)")->choose();
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(mask(), (std::vector<int>{1, 1, 1, 1}));
    // The row edits and the conversion below change or replace this column's data, so the lock
    // must be off again first.
    b->unlockColumn();

    table().selectRowIndexes({0, 2});
    auto context = menus.gearMenuFor(false);
    EXPECT_FALSE(find(*context, "Empty selected rows"));
    EXPECT_FALSE(find(*context, "Set selected rows to \"1\""));
    find(*context, "Set selected rows to 0")->choose();
    EXPECT_EQ(b->valueAtRow(0), 0.0);
    EXPECT_EQ(b->valueAtRow(2), 0.0);
    EXPECT_EQ(doc.undo.undoActionName(), "Set rows to 0");
    // One undo restores both selected rows, 0 and 2, without the test opening an undo stream
    // around the choice.
    doc.undo.undo();
    EXPECT_EQ(b->valueAtRow(0), 1.0);
    EXPECT_EQ(b->valueAtRow(2), 3.0);

    find(*menus.gearMenuFor(true), "Convert to Number column")->choose();
    // b was added as the last column, so its converted form is looked for at the back. The check
    // is fatal because the next line reads a value from that column. Row 2 holds 3 again after the
    // undo above.
    ASSERT_EQ(table().allColumns().back()->className(), "KRDataColumnSpecified");
    EXPECT_EQ(table().allColumns().back()->valueAtRow(2), 3.0);
}

// The order of insertion builds the group: the opening column goes to 1, x and y are appended as 2
// and 3, and the closing column goes at the end. Adding the closing column earlier would leave x
// and y outside the group.
TEST_F(ColumnMenus, SortingFollowsTheLockAndTheGroups) {
    auto open = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    table().addDataColumnAtLocation(open, 1);
    auto x = numbers("x", {"3", "1", "2"});
    // The letters serve as row labels: they show whether y's rows moved together with x's.
    auto y = numbers("y", {"a", "b", "c"});
    table().addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), table().numberOfColumns());
    KRColumnMenus menus(table(), *x);
    Menu menu;
    menus.addSortingShortcuts(menu);
    // The sorting shortcuts are appended to the menu passed in, increasing first and decreasing
    // second, so in an empty menu index 1 is the decreasing one.
    auto decreasing = menu.items()[1]->submenu();
    EXPECT_EQ(titles(*decreasing), (Strings{"Sort this column only", "Sort displayed columns", "-",
                                            "Sort all columns in the same group", "Sort all columns"}));
    find(*decreasing, "Sort all columns in the same group")->choose();
    // Sorting 3, 1, 2 downwards takes the rows in the order 0, 2, 1. Applied to y, the same order
    // turns a, b, c into a, c, b.
    EXPECT_EQ(cells(*x), (Strings{"3", "2", "1"}));
    EXPECT_EQ(cells(*y), (Strings{"a", "c", "b"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*x), (Strings{"3", "1", "2"}));

    x->lockColumn();
    // The lock is seen when the menu is filled, so a new menu is needed. Both sort entries remain
    // in it, with the first item of the increasing submenu disabled.
    Menu locked;
    menus.addSortingShortcuts(locked);
    EXPECT_FALSE(locked.items()[0]->submenu()->items()[0]->isEnabled());
    EXPECT_EQ(titles(locked).size(), 2u);
}

TEST_F(ColumnMenus, ShortcutsAndMapMakeColumnsAfterThisOne) {
    auto x = numbers("my x", {"1", "2"});
    KRColumnMenus menus(table(), *x);
    Menu menu;
    menus.addMappingShortcuts(menu);
    find(menu, "Scale to [0,1]")->choose();
    // x is column 1, so a column made right after it is number 2. The cast gives null for a column
    // of another class, which the assertion then reports.
    auto* made = dynamic_cast<KRDataColumnExpression*>(table().columnNumber(2));
    ASSERT_TRUE(made);
    // The name contains a space, so it is put in quotes, and the suffix goes inside them: "my
    // x.min". A name without spaces is left bare, as in when.delta in the date test.
    EXPECT_EQ(made->expressionString(), "(\"my x\"-\"my x.min\")/\"my x.range\"");
    // Without the document's parameters the statistics are listed, not offered.
    EXPECT_FALSE(find(menu, "Sum")->isEnabled());

    // No key column of the same name: no "Map".
    Menu none;
    menus.addMapColumnShortcuts(none);
    EXPECT_EQ(none.numberOfItems(), 0);
    // Text columns get no expression shortcuts.
    auto t = texts("t", {"a"});
    KRColumnMenus textMenus(table(), *t);
    Menu textMenu;
    textMenus.addMappingShortcuts(textMenu);
    EXPECT_EQ(textMenu.numberOfItems(), 0);
}

TEST_F(ColumnMenus, ColumnsAndGroupsAddedNextToThisOneInOneUndoStep) {
    auto x = numbers("x", {"1"});
    auto y = numbers("y", {"2"});
    KRColumnMenus menus(table(), *x);
    // The argument selects the kind of column: 5 makes an expression column. For 9, further down,
    // nothing is made, the result is null and the table keeps its three columns.
    auto made = menus.addColumnAfterThisOne(5);
    ASSERT_TRUE(made);
    EXPECT_EQ(table().columnNumber(2), made.get());
    EXPECT_EQ(doc.undo.undoActionName(), "Add Expression Column");
    doc.undo.undo();
    EXPECT_FALSE(menus.addColumnAfterThisOne(9));
    EXPECT_EQ(table().numberOfColumns(), 3);

    // Despite its name, the call wraps this column: the opening end goes in front of x and the
    // closing end behind it. The entries become 1 open, 2 x, 3 close, 4 y. A collapserType of 1
    // marks an opening end and 2 a closing one.
    menus.addGroupAfterThisOne();
    EXPECT_EQ(table().entryAt(1)->collapserType(), 1);
    EXPECT_EQ(table().entryAt(2), x.get());
    EXPECT_EQ(table().entryAt(3)->collapserType(), 2);
    EXPECT_EQ(table().entryAt(4), y.get());
    // From a group start, the new group encloses the whole group.
    KRColumnMenus groupMenus(table(), *table().entryAt(1));
    groupMenus.addGroupAfterThisOne();
    // The entries are now 1 open, 2 open, 3 x, 4 close, 5 close. The new pair lies outside the old
    // one, so the nesting stays balanced.
    EXPECT_EQ(table().entryAt(1)->collapserType(), 1);
    EXPECT_EQ(table().entryAt(2)->collapserType(), 1);
    EXPECT_EQ(table().entryAt(4)->collapserType(), 2);
    EXPECT_EQ(table().entryAt(5)->collapserType(), 2);
    // Two undos take back two groups, so both ends of a group are added in a single step. What
    // remains is the starting column, x and y.
    doc.undo.undo();
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), 3);
    // The page name is the type in lower case with a hyphen for the space, after the prefix
    // "column-".
    EXPECT_EQ(AmbrelColumn::helpPageForType("Map Text"), "column-map-text");
}

TEST_F(ColumnMenus, HelpOpensThePageOfTheColumnsKindAndSaysWhenItCannot) {
    auto x = numbers("x", {"1"});
    auto group = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    std::vector<std::string> opened;
    bool takes = true;
    // The handler is installed for the whole workspace and captures two locals by reference. It
    // records the address and answers with the current value of takes, which stands for whether
    // the address could be opened.
    platform::Workspace::setOpenHandler([&](const std::string& address, const std::string&) {
        opened.push_back(address);
        return takes;
    });
    // Builds the gear menu and then the context menu, so the first two recorded addresses both
    // come from x and must be equal.
    for (bool gear : {true, false}) find(*KRColumnMenus(table(), *x).gearMenuFor(gear), "Help")->choose();
    // The group column is never added to the table; its menu is built from the column object
    // alone.
    find(*KRColumnGroupMenus(table(), *group).gearMenuFor(), "Help")->choose();
    const std::string base = "https://help.ambrel.app/ambrel/knowledge-base/";
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], base + AmbrelColumn::helpPageForType(x->type()));
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_EQ(opened[2], base + AmbrelColumn::helpPageForType(group->type()));
    EXPECT_NE(opened[2], opened[0]);
    // Changes the answer of the handler already installed, since takes was captured by reference.
    // Messages are cleared next, so the exact comparison below sees nothing older.
    takes = false;
    app_test::clearMessages();
    find(*KRColumnMenus(table(), *x).gearMenuFor(true), "Help")->choose();
    EXPECT_EQ(app_test::messages(), std::vector<std::string>{"Could not open " + opened[0]});
    // The handler must be removed before the test returns, because it refers to locals that end
    // here and a later opened address would reach them.
    platform::Workspace::setOpenHandler(nullptr);
}

TEST_F(ColumnMenus, TheTailLocksAndUnlocksWithUndo) {
    auto x = numbers("x", {"1"});
    KRColumnMenus menus(table(), *x);
    Menu menu;
    menus.addMenuForClientsFromGearButton(menu, true);
    find(menu, "Lock Column")->choose();
    EXPECT_TRUE(x->isLocked());
    // A second menu is filled because the title follows the lock state at the time of building.
    // The undo afterwards shows that locking from the menu is an undoable step.
    Menu again;
    menus.addMenuForClientsFromGearButton(again, true);
    EXPECT_TRUE(find(again, "Unlock Column"));
    doc.undo.undo();
    EXPECT_FALSE(x->isLocked());
}

TEST_F(ColumnMenus, TextColumnMenuSortsNaturallyAndCopiesItsUniqueTexts) {
    // Natural order compares the digits as numbers, so a2 comes before a10, while a plain
    // character comparison would put a10 first. The repeated a10 also tests ties and the unique
    // copy.
    auto t = texts("t", {"a10", "a2", "a10"});
    auto n = numbers("n", {"1", "2", "3"});
    KRColumnMenus menus(table(), *t);
    auto gear = menus.gearMenuFor(true);
    EXPECT_EQ(titles(*gear), (Strings{"Convert to Number column", "Convert to Date column", "-", "Sort (Increasing)",
                                      "Sort (Decreasing)", "Sort by last word", "Natural Sort", "-",
                                      "Copy unique entries", "-", "Fill empty rows with previous non-empty row",
                                      "-", "No Clients", "-", "Lock Column", "Add Note",
                                      "Help"}));
    EXPECT_EQ(titles(*find(*gear, "Natural Sort")->submenu()),
              (Strings{"Sort this column only", "Sort displayed columns", "Sort all columns in the same group",
                       "Sort all columns in table"}));
    // Index 3 is "Sort all columns in table", so n moves too. The rows are taken in the order 1,
    // 0, 2, which gives n as 2, 1, 3: the two equal a10 rows keep their relative order.
    find(*gear, "Natural Sort")->submenu()->items()[3]->choose();
    EXPECT_EQ(cells(*t), (Strings{"a2", "a10", "a10"}));
    EXPECT_EQ(cells(*n), (Strings{"2", "1", "3"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*t), (Strings{"a10", "a2", "a10"}));

    // The gear menu built before the sort and its undo is still used here. The copied texts are in
    // order of first appearance, one per line, with the second a10 dropped and no newline at the
    // end.
    find(*gear, "Copy unique entries")->choose();
    auto board = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType).value_or(""), "a10\na2");

    // The context menu empties selected rows, refused on a locked column.
    table().selectRowIndexes({0, 1});
    auto context = menus.gearMenuFor(false);
    EXPECT_TRUE(find(*context, "Set selected rows to \"a10\""));
    // The context menu was built while the column was unlocked, and the same item is chosen twice.
    // It is refused and later accepted, so the lock is tested when the item is chosen.
    t->lockColumn();
    find(*context, "Empty selected rows")->choose();
    EXPECT_EQ(cells(*t), (Strings{"a10", "a2", "a10"}));
    t->unlockColumn();
    find(*context, "Empty selected rows")->choose();
    EXPECT_EQ(cells(*t), (Strings{"", "", "a10"}));
}

TEST_F(ColumnMenus, DateColumnMenuRewritesInOneUndoStepAndMakesDateShortcuts) {
    auto d = KRDataColumnDate::createFromListForDocument({"3/15/08", "nonsense"}, &doc);
    d->setName("when");
    table().addDataColumnAtLocation(d, 1);
    // Kept to show later that the conversion rewrites the text of the date but not the moment it
    // stands for.
    const double seconds = *d->valueAtRow(0);
    KRColumnMenus menus(table(), *d);
    auto gear = menus.gearMenuFor(true);
    const Strings all = titles(*gear);
    const Strings head(all.begin(), all.begin() + 4);
    EXPECT_EQ(head, (Strings{"Convert to Number column", "Convert to Text column", "Convert to MB Format", "-"}));
    EXPECT_FALSE(find(*gear, "Select invalid rows"));
    EXPECT_TRUE(find(*menus.gearMenuFor(false), "Select invalid rows"));
    EXPECT_EQ(titles(*find(*gear, "Mapping shortcuts")->submenu()),
              (Strings{"Shift time zone", "Change between rows (hours)", "Change between rows (days)", "Extract Hour",
                       "Extract Minute", "Check if AM"}));

    // A locked column is refused with its message.
    KRFloatingAlert::resetForTesting();
    d->lockColumn();
    find(*gear, "Convert to MB Format")->choose();
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(cells(*d)[0], "3/15/08");
    d->unlockColumn();

    find(*gear, "Convert to MB Format")->choose();
    // Only the readable date is left: 3/15/08 becomes 2008:3:15, and "nonsense" has no entry in
    // the new list.
    EXPECT_EQ(cells(*d), (Strings{"2008:3:15"}));
    EXPECT_EQ(d->menu("Date Type")->whichTagSelected(), 7);
    EXPECT_DOUBLE_EQ(*d->valueAtRow(0), seconds);
    // A single undo has to restore both the cell texts, including "nonsense", and the date type
    // that the conversion set to 7.
    doc.undo.undo();
    EXPECT_EQ(cells(*d), (Strings{"3/15/08", "nonsense"}));
    EXPECT_NE(d->menu("Date Type")->whichTagSelected(), 7);

    find(*gear, "Change between rows (days)")->choose();
    auto* made = dynamic_cast<KRDataColumnExpression*>(table().columnNumber(2));
    ASSERT_TRUE(made);
    // The day has 24*3600 = 86400 seconds, so a step of 172800 seconds between two rows comes out
    // as 2.
    EXPECT_EQ(made->expressionString(), "when.delta/(24*3600)");
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), 2);

    // Without a name there are no date shortcuts.
    d->setName("");
    EXPECT_FALSE(find(*menus.gearMenuFor(true), "Mapping shortcuts"));
}

TEST_F(ColumnMenus, DataStoreTextColumnOffersTheFormatsItFoundAndConversions) {
    auto empty = KRDataColumnDataObjectString::createFromListForDocument({}, &doc);
    table().addDataColumnAtLocation(empty, 1);
    KRColumnMenus emptyMenus(table(), *empty);
    EXPECT_EQ(titles(*emptyMenus.gearMenuFor(true)), (Strings{"Convert to Number column", "Convert to Text column",
                                                              "Convert to Date column", "-", "No entries in column"}));

    auto d = KRDataColumnDataObjectString::createFromListForDocument({"3/15/08", "nonsense"}, &doc);
    d->setName("when");
    table().addDataColumnAtLocation(d, 2);
    KRColumnMenus menus(table(), *d);
    // Read as numbers, no formats are looked for.
    EXPECT_FALSE(find(*menus.gearMenuFor(true), "M/d/yy   : 1/2"));
    // Passing false keeps these two settings out of the undo history. The undo further down
    // therefore takes back just the chosen format and returns to tag 2.
    d->columnTypeInput()->setTagRecordUndo(KRDataColumnDataObjectString::Date, false);
    d->menu("Date Type")->setTagRecordUndo(2, false);
    auto gear = menus.gearMenuFor(true);
    // The title ends with how many entries the format can read: 3/15/08 fits and "nonsense" does
    // not, so 1 of 2.
    auto found = find(*gear, "M/d/yy   : 1/2");
    ASSERT_TRUE(found);
    EXPECT_TRUE(find(*gear, "Expression shortcuts"));
    found->choose();
    EXPECT_EQ(d->menu("Date Type")->whichTagSelected(), 1);
    ASSERT_TRUE(d->valueAtRow(0));
    doc.undo.undo();
    EXPECT_EQ(d->menu("Date Type")->whichTagSelected(), 2);

    find(*gear, "Convert to Text column")->choose();
    // The converted column takes over number 2 and keeps both texts, also the one that is no date.
    EXPECT_EQ(table().columnNumber(2)->type(), "String");
    EXPECT_EQ(cells(*table().columnNumber(2)), (Strings{"3/15/08", "nonsense"}));
}

}  // namespace

namespace {

// The document's side of the column shortcuts, recording what it is asked.
struct RecordingShortcuts : KRColumnShortcutsLink {
    // Each override notes its arguments as a short text and returns true, as if the document had
    // accepted the request. A category on the first x axis from column x is noted as "x1 x".
    bool selectCategoryColumnForAxis(Axis axis, int64_t n, KRColumnLink& column) override {
        calls.push_back(std::string(axis == Axis::X ? "x" : "y") + std::to_string(n) + " " + column.name());
        return true;
    }
    bool selectAutomaticAxis(Axis axis, int64_t n) override {
        calls.push_back(std::string(axis == Axis::X ? "x" : "y") + std::to_string(n) + " automatic");
        return true;
    }
    // The column itself is not noted, since the parameter name already contains its name: "mean x"
    // with code 5 gives "mean x 5".
    bool createNumberFromColumnParameter(const std::string& name, KRColumnLink& column, int code) override {
        calls.push_back(name + " " + std::to_string(code));
        return true;
    }
    std::vector<std::string> calls;
};

struct ShortcutsDocument : table_test::TableDocument {
    // Supplying this link is what makes the statistics items selectable; with the plain fixture
    // document "Sum" is disabled.
    KRColumnShortcutsLink* columnShortcuts() override { return &shortcuts; }
    RecordingShortcuts shortcuts;
};

// Uses its own document in place of the fixture's, as the requests have to arrive at the recording
// link.
TEST(ColumnMenuShortcuts, CategoryAxesAndNumbersFromColumnsGoToTheDocument) {
    ShortcutsDocument doc;
    auto x = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, &doc);
    x->setName("x");
    doc.dataTable.addDataColumnAtLocation(x, 1);
    KRColumnMenus menus(doc.dataTable, *x);
    platform::Menu menu;
    menus.addMappingShortcuts(menu);
    auto mean = find(menu, "Mean");
    ASSERT_TRUE(mean && mean->isEnabled());
    mean->choose();
    find(menu, "Specific row value")->choose();
    // The name is emptied after the menu was built, yet the parameter is called "untitled". So the
    // name is read when the item is chosen.
    x->setName("");
    find(menu, "\xCF\x83")->choose();
    x->setName("x");
    // Sends the actions by name, without a menu. The item is built with 1, and the recorded axes
    // are x1 and y1.
    for (const char* action : {"setXCategory:", "removeYCategory:"}) {
        platform::MenuItem item("", 1);
        item.setAction(action);
        menus.performAction(action, item);
    }
    EXPECT_EQ(doc.shortcuts.calls,
              (Strings{"mean x 5", "row x 8", "\xCF\x83 untitled 9", "x1 x", "y1 automatic"}));
    // A read-only document: nothing is asked.
    doc.readOnly = true;
    // Both calls report false, and the record still has its five earlier entries, so the refusal
    // comes before the document's link is used.
    EXPECT_FALSE(menus.setCategory(true, true, 0));
    EXPECT_FALSE(menus.createValueFromColumn(1));
    EXPECT_EQ(doc.shortcuts.calls.size(), 5u);
}

}  // namespace

// The read-only columns of a file group offer nothing to convert or sort:
// the map and mapping shortcuts (numbers only) and the common entries.
TEST_F(ColumnMenus, FileGroupColumnsOfferShortcutsAndTheCommonEntries) {
    auto number = KRDataColumnFromFileNumber::createEmptyFor(&doc);
    number->setName("x");
    auto text = KRDataColumnFromFileText::createEmptyFor(&doc);
    text->setName("t");
    table().addDataColumnAtLocation(number, table().numberOfColumns());
    table().addDataColumnAtLocation(text, table().numberOfColumns());
    // Pairs a column with whether it should offer expression shortcuts. The explicit base pointer
    // type lets both classes share the loop; the pointers own nothing and rely on the two shared
    // pointers above.
    for (const auto& [column, mapping] : {std::pair<AmbrelColumn*, bool>{number.get(), true}, {text.get(), false}}) {
        const Strings all = titles(*KRColumnMenus(table(), *column).gearMenuFor(true));
        // Adds the column's type to failure messages, as both passes run the same checks.
        SCOPED_TRACE(column->type());
        // A result of 0 from rfind with start position 0 means that the title begins with
        // "Convert", so conversions to any kind are covered.
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& t) { return t.rfind("Convert", 0) == 0; }), 0);
        EXPECT_EQ(std::count(all.begin(), all.end(), "Sort (Increasing)"), 0);
        EXPECT_EQ(std::count(all.begin(), all.end(), "Expression shortcuts"), mapping ? 1 : 0);
        // Must be fatal, because calling back() on an empty vector is undefined.
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back(), "Help");
        EXPECT_EQ(std::count(all.begin(), all.end(), "Lock Column"), 1);
    }
}
