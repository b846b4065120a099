// The headless table view: rows counted from its data source, a selection
// that keeps only rows that exist and moves with the arrow keys, and cells
// edited only where there is one.
#include <gtest/gtest.h>

#include <set>

#include "platform/UI/Event.h"
#include "platform/UI/TableView.h"

namespace {

// Cell values are spelled from the column name and row number, so a text such as "B2" proves which
// cell the table asked for. Edits and selection changes are recorded, and a test can change count
// between reloads.
struct Rows : platform::TableViewDataSource {
    int64_t count = 3;
    int selectionChanges = 0;
    std::vector<std::string> edits;
    int64_t numberOfRowsInTableView(platform::TableView&) override { return count; }
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override {
        return column + std::to_string(row);
    }
    void tableViewSetObjectValue(platform::TableView&, const std::string& text, const std::string& column,
                                 int64_t row) override {
        // An edit is kept with its place and text, so "y" entered in column B, row 1 becomes
        // "B1=y".
        edits.push_back(column + std::to_string(row) + "=" + text);
    }
    void tableViewSelectionDidChange(platform::TableView&) override { ++selectionChanges; }
};

TEST(TableView, SelectionAndEditingKeepToTheRowsThatExist) {
    Rows rows;
    platform::TableView table({"A", "B"});
    table.setDataSource(&rows);
    table.reloadData();
    EXPECT_EQ(table.numberOfRows(), 3);
    EXPECT_EQ(table.preparedCell(1, 2).text, "B2");
    EXPECT_EQ(table.preparedCell(2, 0).text, "");  // no such column
    EXPECT_EQ(table.columnWithIdentifier("B"), 1);
    EXPECT_EQ(table.columnWithIdentifier("C"), -1);

    // With three rows the valid indexes are 0 to 2, so 9 is dropped while 0 and 2 stay.
    table.selectRowIndexes({0, 2, 9}, false);
    EXPECT_EQ(table.selectedRowIndexes(), (std::set<int64_t>{0, 2}));
    // Choosing columns also empties the row selection, which is why rows are chosen again before
    // the reload below.
    table.selectColumnIdentifiers({"B", "Z"});
    EXPECT_EQ(table.selectedColumnIdentifiers(), (std::set<std::string>{"B"}));
    EXPECT_TRUE(table.selectedRowIndexes().empty());
    table.selectRowIndexes({1, 2}, false);
    // Taken after the selections above, so the check below counts the reload's notification alone,
    // however many came earlier.
    const int changes = rows.selectionChanges;
    rows.count = 2;
    table.reloadData();  // row 2 went: it is no longer selected
    EXPECT_EQ(table.selectedRowIndexes(), (std::set<int64_t>{1}));
    EXPECT_EQ(rows.selectionChanges, changes + 1);

    // Two rows are left, so row 5 starts no edit, and text ended without an edit must not reach
    // the data source.
    table.editColumnRow(0, 5, true);
    EXPECT_EQ(table.editedRow(), -1);
    table.userEndsEditing("x");
    EXPECT_TRUE(rows.edits.empty());
    table.editColumnRow(1, 1, false);
    table.userEndsEditing("y");
    EXPECT_EQ(rows.edits, std::vector<std::string>{"B1=y"});
    EXPECT_EQ(table.editedRow(), -1);
}


TEST(TableView, UpAndDownArrowsMoveTheRowSelection) {
    using platform::Event;
    using platform::KeyCode;
    Rows rows;
    platform::TableView table({"a"});
    table.setDataSource(&rows);
    table.reloadData();
    // Three rows, 0 to 2. With nothing selected, Down starts at row 0 and Up at row 2. Shift keeps
    // the old rows and adds the next one: {1} with Down gives {1, 2}.
    struct Case {
        std::set<int64_t> before;
        uint16_t key;
        unsigned flags;
        std::set<int64_t> after;
    } cases[] = {
        {{}, KeyCode::kDownArrow, 0, {0}},
        {{}, KeyCode::kUpArrow, 0, {2}},
        {{0}, KeyCode::kDownArrow, 0, {1}},
        {{2}, KeyCode::kDownArrow, 0, {2}},  // the last row stays chosen
        {{0}, KeyCode::kUpArrow, 0, {0}},
        {{1}, KeyCode::kDownArrow, platform::ModifierFlags::kShift, {1, 2}},
        {{1, 2}, KeyCode::kUpArrow, platform::ModifierFlags::kShift, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // The cases share one table, so the selection left by the previous case has to go first.
        table.deselectAll();
        if (!c.before.empty()) table.selectRowIndexes(c.before, false);
        table.keyDown(Event::key(c.key, c.flags));
        // An empty starting selection is printed as -1, since begin() of an empty set must not be
        // dereferenced.
        EXPECT_EQ(table.selectedRowIndexes(), c.after) << c.key << " from " << (c.before.empty() ? -1 : *c.before.begin());
    }
    // Other keys are not the table's, and a table without rows chooses none.
    table.deselectAll();
    table.keyDown(Event::key(KeyCode::kLeftArrow));
    EXPECT_TRUE(table.selectedRowIndexes().empty());
    // Down with nothing selected chose row 0 in the first case; with no rows it must choose
    // nothing.
    rows.count = 0;
    table.reloadData();
    table.keyDown(Event::key(KeyCode::kDownArrow));
    EXPECT_TRUE(table.selectedRowIndexes().empty());
}

}  // namespace
