#include <gtest/gtest.h>

#include <functional>

#include "platform/UI/Dragging.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

using namespace sheet_test;
using Index = std::vector<int64_t>;

namespace {
struct Selection : SheetFixture {
    Selection() { platform::DragSession::resetForTesting(); }
    // A point of the cell view in window coordinates.
    platform::GraphicsPoint inWindow(double x, double y) { return views.content->convertPointToView({x, y}, nullptr); }
    platform::Event press(int64_t row, unsigned flags = 0) {
        return platform::Event::mouse(platform::EventType::LeftMouseDown, inWindow(20, row * 16.0 + 8), flags);
    }
    void post(platform::EventType type, double x, double y) {
        platform::EventTracking::post(platform::Event::mouse(type, inWindow(x, y)));
    }
};

struct Click {
    int64_t index;
    unsigned flags;
    Index expected;
};
}  // namespace

TEST_F(Selection, RowClicksWithShiftAndCommand) {
    columns(2, 20);
    const std::vector<Click> steps = {
        {3, 0, {3}},
        {6, kShift, {3, 4, 5, 6}},
        {1, kShift, {1, 2, 3}},  // across the anchor: the anchor row stays
        {2, kCommand, {1, 3}},   // removed: both ends are unset
        {5, kShift, {5}},        // so Shift acts as a plain click
        {8, kCommand, {5, 8}},
        {10, kShift, {5, 8, 9, 10}},
        {8, kShift, {5, 8}},
    };
    for (const Click& c : steps) {
        controller.addRowToSelection(c.index, c.flags & kShift, c.flags & kCommand);
        EXPECT_EQ(rows(), c.expected) << "row " << c.index;
    }
    // The model hears of every change.
    EXPECT_EQ(table().selectedRows(), (Index{5, 8}));
}

TEST_F(Selection, ColumnClicksAndTheCorner) {
    columns(5, 4);
    const std::vector<Click> steps = {
        {1, 0, {1}},
        {3, kShift, {1, 2, 3}},
        {0, kShift, {0, 1}},
        {-1, 0, {}},  // the corner: only the row-number column
        {2, kShift, {0, 1, 2}},  // from the row numbers: every column up to the clicked one
        {4, kCommand, {0, 1, 2, 4}},
    };
    for (const Click& c : steps) {
        controller.addColumnToSelection(c.index, c.flags & kShift, c.flags & kCommand);
        EXPECT_EQ(cols(), c.expected) << "column " << c.index;
    }
    EXPECT_TRUE(controller.rowColumnSelected());
    EXPECT_EQ(controller.numberOfSelectedColumns(), 5);
    EXPECT_EQ(controller.columnIndicesSelected(), (KRDataTable::IndexSet{0, 1, 2, 3, 5}));
    EXPECT_EQ(table().selectedColumnIndexes(), (Index{0, 1, 2, 3, 5}));

    controller.addColumnToSelection(-1, false, false);
    EXPECT_EQ(controller.numberOfSelectedColumns(), 1);
    EXPECT_EQ(controller.columnIndicesSelected(), (KRDataTable::IndexSet{0}));
    // Clicking the corner again changes nothing and repaints nothing.
    clearDirt();
    controller.addColumnToSelection(-1, false, false);
    EXPECT_TRUE(views.content->dirtyRects().empty());
    EXPECT_TRUE(views.rows->dirtyRects().empty());
    EXPECT_TRUE(controller.rowColumnSelected());

    // A row click clears the columns and the row-number column.
    controller.addRowToSelection(2, false, false);
    EXPECT_TRUE(cols().empty());
    EXPECT_FALSE(controller.rowColumnSelected());
    EXPECT_TRUE(table().selectedColumnIndexes().empty());
}

TEST_F(Selection, ArrowKeys) {
    columns(3, 5);
    const auto down = platform::Event::key(platform::KeyCode::kDownArrow);
    const auto up = platform::Event::key(platform::KeyCode::kUpArrow);
    const auto shiftDown = platform::Event::key(platform::KeyCode::kDownArrow, kShift);
    views.content->keyDown(down);  // no end yet: row 0
    EXPECT_EQ(rows(), (Index{0}));
    views.content->keyDown(shiftDown);
    views.content->keyDown(shiftDown);
    EXPECT_EQ(rows(), (Index{0, 1, 2}));
    controller.deselectAll();
    views.content->keyDown(up);  // no end: the last row
    EXPECT_EQ(rows(), (Index{4}));
    views.content->keyDown(down);  // at the last row nothing happens
    EXPECT_EQ(rows(), (Index{4}));

    const auto left = platform::Event::key(platform::KeyCode::kLeftArrow);
    const auto right = platform::Event::key(platform::KeyCode::kRightArrow);
    controller.addColumnToSelection(0, false, false);
    views.content->keyDown(left);  // never onto the row-number column
    EXPECT_EQ(cols(), (Index{0}));
    controller.addColumnToSelection(-1, false, false);
    views.content->keyDown(right);  // from the row-number column to column 0
    EXPECT_EQ(cols(), (Index{0}));
    EXPECT_FALSE(controller.rowColumnSelected());
    views.content->keyDown(right);
    views.content->keyDown(right);
    views.content->keyDown(right);  // at the last column nothing happens
    EXPECT_EQ(cols(), (Index{2}));
}

TEST_F(Selection, ArrowsUnderASearchFilterScrollToTheShownRow) {
    columns(2, 400);
    // Every 50th row is found: display row r shows data row 50 r.
    table().setSearchRule([](DataDocumentTable&) {
        DataDocumentTable::IndexSet found;
        for (int64_t r = 0; r < 400; r += 50) found.push_back(r);
        return found;
    });
    platform::RunLoop::main().drain();
    relayout();
    ASSERT_EQ(controller.numberOfRows(), 8);
    controller.addRowToSelection(0, false, false);
    views.content->keyDown(platform::Event::key(platform::KeyCode::kDownArrow));
    EXPECT_EQ(rows(), (Index{1}));
    EXPECT_EQ(controller.rowIndicesSelected(), (Index{50}));
    // The row after the new end comes into view: display row 2.
    ASSERT_TRUE(views.content->lastScrollRequest().has_value());
    EXPECT_EQ(*views.content->lastScrollRequest(), views.content->rectForRow(2));
    views.content->keyDown(platform::Event::key(platform::KeyCode::kUpArrow));
    EXPECT_EQ(*views.content->lastScrollRequest(), views.content->rectForRow(0));
    EXPECT_TRUE(app_test::messages().empty());
}

TEST_F(Selection, APressBecomesAClickADragThroughRowsOrARowDrag) {
    columns(2, 40);
    // Let go without moving: a click.
    controller.mouseInView(*views.content, press(4));
    EXPECT_EQ(rows(), (Index{4}));

    // Down and mostly vertical: the selection follows the pointer.
    post(platform::EventType::LeftMouseDragged, 21, 3 * 16.0 + 2);
    post(platform::EventType::LeftMouseDragged, 21, 6 * 16.0 + 2);
    post(platform::EventType::LeftMouseDragged, 22, 8 * 16.0 + 2);
    post(platform::EventType::LeftMouseUp, 22, 8 * 16.0 + 2);
    controller.mouseInView(*views.content, press(2));
    EXPECT_EQ(rows(), (Index{2, 3, 4, 5, 6, 7, 8}));

    // Sideways by more than 2 points: the selected rows are dragged.
    post(platform::EventType::LeftMouseDragged, 40, 4 * 16.0 + 8);
    controller.mouseInView(*views.content, press(4));
    EXPECT_EQ(platform::DragSession::dragCount(), 1);
    EXPECT_EQ(rows(), (Index{2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(platform::DragSession::lastImage());

    // Held still for more than 2 seconds: a drag too, of the pressed row
    // added to the selection.
    for (int i = 0; i < 102; ++i) platform::EventTracking::postTimeOut();
    controller.mouseInView(*views.content, press(12));
    EXPECT_EQ(platform::DragSession::dragCount(), 2);
    EXPECT_EQ(rows(), (Index{12}));
}

TEST_F(Selection, TheModelSelectsInDataRowsAndColumns) {
    // Before the first layout a column request is refused with a message.
    controller.selectColumnIndexesByExtendingSelection({1}, false);
    EXPECT_TRUE(app_test::received("Would cause a crash"));
    columns(4, 100);
    controller.selectColumnIndexesByExtendingSelection({2, 4}, false);
    EXPECT_EQ(cols(), (Index{1, 3}));
    controller.selectColumnIndexesByExtendingSelection({1}, true);
    EXPECT_EQ(cols(), (Index{0, 1, 3}));
    controller.deselectColumn(2);
    EXPECT_EQ(cols(), (Index{0, 3}));
    EXPECT_EQ(controller.columnIndicesShown(), (KRDataTable::IndexSet{1, 2, 3, 4}));
    controller.tableNeedsToBeUpdated();
    EXPECT_TRUE(controller.columnIndicesShown().empty());
    relayout();

    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{10, 20, 30}; });
    platform::RunLoop::main().drain();
    relayout();
    controller.selectRowIndexes({20, 25});  // 25 is hidden by the filter
    EXPECT_EQ(rows(), (Index{1}));
    EXPECT_TRUE(cols().empty());
    controller.selectRowIndexes({25});
    EXPECT_TRUE(rows().empty());
    controller.selectRowIndexesByExtendingSelection({10, 30}, true);
    EXPECT_EQ(rows(), (Index{0, 2}));
    EXPECT_EQ(controller.displayLocationForRow(30), 2);
    EXPECT_EQ(controller.displayLocationForRow(5), KRDataTable::kNotFound);
    EXPECT_EQ(controller.displayLocationForRow(35), KRDataTable::kNotFound);
    controller.selectAll(views.rows.get());
    EXPECT_EQ(rows(), (Index{0, 1, 2}));
    EXPECT_EQ(controller.rowIndicesSelected(), (Index{10, 20, 30}));
}

TEST_F(Selection, HitTests) {
    columns(3, 10);
    controller.setFontScale(2);
    EXPECT_EQ(controller.rowAtPoint({5, 33}), 1);
    EXPECT_EQ(controller.rowAtPoint({-1, 33}), KRDataTable::kNotFound);
    EXPECT_EQ(controller.columnAtPoint({0, 0}), 0);
    EXPECT_EQ(controller.columnAtPoint({141.9, 0}), 0);
    EXPECT_EQ(controller.columnAtPoint({142, 0}), 1);
    EXPECT_EQ(controller.columnAtPoint({426, 0}), KRDataTable::kNotFound);
    EXPECT_EQ(controller.columnAtXLocation(500), 2);  // past the last column: the last one
}

TEST_F(Selection, NotFoundIndicesNeverEnterTheSelection) {
    columns(2, 10);
    controller.addRowToSelection(KRDataTable::kNotFound, false, false);
    controller.addRowToSelection(-3, true, false);
    controller.addColumnToSelection(KRDataTable::kNotFound, false, true);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(cols().empty());
    controller.selectRowIndexes({KRDataTable::kNotFound, 2});
    EXPECT_EQ(rows(), (Index{2}));
    // In order or not, repeated or not, the grid and the table hold each row once.
    for (const Index& asked : {Index{-3, 1, 1, 4, KRDataTable::kNotFound}, Index{4, -3, 1, 4}}) {
        controller.selectRowIndexes(asked);
        EXPECT_EQ(rows(), (Index{1, 4}));
        EXPECT_EQ(table().selectedRows(), (Index{1, 4}));
    }
    controller.selectColumnIndexesByExtendingSelection({KRDataTable::kNotFound, 99, 1}, false);
    EXPECT_EQ(cols(), (Index{0}));
    controller.deselectColumn(KRDataTable::kNotFound);
    EXPECT_EQ(cols(), (Index{0}));
}

// On a table of 5 rows, however the rows are asked for (by the grid or by
// the table, fresh or added to a selection of row 0), only rows of the table
// are kept: not rows past its end, nor negative or not-found ones. A fresh
// selection may also hold the empty row after the data, where a paste adds
// rows; rows added to a selection end with the data.
TEST_F(Selection, OnlyRowsOfTheTableEnterTheSelection) {
    columns(2, 5);
    const int64_t far = int64_t(1) << 40;
    const struct {
        Index asked, kept;
    } cases[] = {
        {{far}, {}},
        {{6}, {}},
        {{0, 4, 6, far}, {0, 4}},
        {{far, 3, -1, KRDataTable::kNotFound, 1}, {1, 3}},
        {{-far, 2, 2}, {2}},
    };
    using Ask = std::function<void(const Index&)>;
    const std::pair<const char*, Ask> fresh[] = {
        {"grid", [&](const Index& r) { controller.selectRowIndexes(r); }},
        {"grid, not extending", [&](const Index& r) { controller.selectRowIndexesByExtendingSelection(r, false); }},
        {"table", [&](const Index& r) { table().selectRowIndexes(r); }},
        {"table, not extending", [&](const Index& r) { table().selectRowNumbersExtendSelection(r, false); }},
    };
    const std::pair<const char*, Ask> adding[] = {
        {"grid, extending", [&](const Index& r) { controller.selectRowIndexesByExtendingSelection(r, true); }},
        {"table, extending", [&](const Index& r) { table().selectRowNumbersExtendSelection(r, true); }},
    };
    for (const auto& c : cases) {
        for (const auto& [way, ask] : fresh) {
            SCOPED_TRACE(way);
            ask(c.asked);
            EXPECT_EQ(rows(), c.kept);
            EXPECT_EQ(table().selectedRows(), c.kept);
        }
        Index withFirst = c.kept;
        if (withFirst.empty() || withFirst[0] != 0) withFirst.insert(withFirst.begin(), 0);
        for (const auto& [way, ask] : adding) {
            SCOPED_TRACE(way);
            controller.selectRowIndexes({0});
            ask(c.asked);
            EXPECT_EQ(rows(), withFirst);
            EXPECT_EQ(table().selectedRows(), withFirst);
        }
    }
    for (const auto& [way, ask] : fresh) {
        SCOPED_TRACE(way);
        ask({5, far});
        EXPECT_EQ(rows(), (Index{5}));
        EXPECT_EQ(table().selectedRows(), (Index{5}));
    }
    // Rows added to a selection end with the data.
    for (const auto& [way, ask] : adding) {
        SCOPED_TRACE(way);
        controller.selectRowIndexes({0});
        ask({5, far});
        EXPECT_EQ(rows(), (Index{0}));
        EXPECT_EQ(table().selectedRows(), (Index{0}));
    }
}

TEST_F(Selection, TheTablesOwnSelectionChangesShowInTheGrid) {
    columns(3, 10);
    table().selectColumnNumbers({0, 2});
    EXPECT_EQ(cols(), (Index{1}));
    EXPECT_TRUE(controller.rowColumnSelected());
    table().selectRowIndexes({4, 5});
    EXPECT_EQ(rows(), (Index{4, 5}));
    clearDirt();
    table().deselectAll();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(cols().empty());
    // Only the rows and columns that changed are repainted.
    EXPECT_EQ(views.content->dirtyRects().size(), 2u);
}

TEST_F(Selection, TheTableScrollsTheGridToADataRow) {
    columns(2, 400);
    table().scrollDataRowToVisible(300);
    ASSERT_TRUE(views.content->lastScrollRequest().has_value());
    EXPECT_EQ(*views.content->lastScrollRequest(), views.content->rectForRow(300));
    // Under a search filter the data row is found at its shown place; a
    // row the filter hides leaves the grid where it is.
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{100, 300}; });
    platform::RunLoop::main().drain();
    relayout();
    table().scrollDataRowToVisible(300);
    EXPECT_EQ(*views.content->lastScrollRequest(), views.content->rectForRow(1));
    table().scrollDataRowToVisible(200);
    EXPECT_EQ(*views.content->lastScrollRequest(), views.content->rectForRow(1));
}

// Columns the table had selected before the grid was laid out (an import
// selects what it read, before its window opens) are shown selected by the
// first layout, and a click in the rows lets go of them in the table too:
// what a new command takes is what the grid shows.
TEST_F(Selection, TheFirstLayoutShowsTheTablesSelection) {
    numbers("a", {"1", "2", "3"});
    numbers("b", {"4", "5", "6"});
    platform::RunLoop::main().drain();
    table().selectColumnNumbers({1, 2});
    relayout();
    EXPECT_EQ(controller.columnIndicesSelected(), (KRDataTable::IndexSet{1, 2}));
    EXPECT_EQ(cols().size(), 2u);
    controller.addRowToSelection(1, false, false);
    EXPECT_TRUE(cols().empty());
    EXPECT_TRUE(table().selectedColumnIndexes().empty());
    // Later layouts keep the grid's own selection.
    controller.addColumnToSelection(1, false, false);
    relayout();
    EXPECT_EQ(table().selectedColumnIndexes(), (Index{2}));
}
