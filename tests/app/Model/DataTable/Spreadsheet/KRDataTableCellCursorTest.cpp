/*
 * Checks how a sheet's cell cursor moves and how typing at it edits cells. The first two tests
 * call the cursor object directly and pass the table's size as plain numbers. The others send key
 * and mouse events to a content view in a window, then read back the cursor, the row selection,
 * the column data and the first responder. They click a cell first, because the click both places
 * the cursor and gives the view the keys. From there a typed character opens the edit field, and
 * the field's commands store or drop the text and move the cursor.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/Spreadsheet/KRDataTableCellCursor.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "platform/UI/Event.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

using namespace sheet_test;
using platform::Event;
using platform::KeyCode;
using Cells = std::vector<std::string>;

namespace {
constexpr unsigned kControl = platform::ModifierFlags::kControl;
// Lies past the start of the unnamed codes, so the event is not taken for an arrow, Return or
// another named key and its characters decide what it types.
constexpr uint16_t kLetter = KeyCode::kFirstUnnamed + 10;

Event typing(const std::string& text, unsigned flags = 0) { return Event::key(kLetter, flags, text); }
}  // namespace

// In a table of 4 columns and 50 rows with 10 rows in view, from the cell (2, 20).
TEST(CellCursor, KeysMoveItInsideTheTable) {
    // Valid columns are 0 to 3 and rows 0 to 49; a result outside them is pulled back to the edge.
    // Page Down from row 45 would reach 55 and stops at 49, Page Up from row 5 would reach -5 and
    // stops at 0.
    struct Case {
        uint16_t key;
        unsigned flags;
        KRCellPosition from, to;
    } cases[] = {
        {KeyCode::kRightArrow, 0, {2, 20}, {3, 20}},
        {KeyCode::kRightArrow, 0, {3, 20}, {3, 20}},  // the last column stops it
        {KeyCode::kLeftArrow, 0, {0, 20}, {0, 20}},   // never onto the row numbers
        {KeyCode::kUpArrow, 0, {2, 0}, {2, 0}},
        {KeyCode::kDownArrow, 0, {2, 49}, {2, 49}},
        {KeyCode::kHome, 0, {2, 20}, {0, 20}},
        {KeyCode::kEnd, 0, {2, 20}, {3, 20}},
        {KeyCode::kHome, kControl, {2, 20}, {0, 0}},
        {KeyCode::kEnd, kControl, {2, 20}, {3, 49}},
        {KeyCode::kPageDown, 0, {2, 20}, {2, 30}},
        {KeyCode::kPageDown, 0, {2, 45}, {2, 49}},
        {KeyCode::kPageUp, 0, {2, 5}, {2, 0}},
        {KeyCode::kRightArrow, 0, {9, 90}, {3, 49}},  // left outside a table that shrank: back in it
    };
    for (const Case& c : cases) {
        // A new cursor for each case, so that no case depends on where the one before it ended.
        KRDataTableCellCursor cursor;
        cursor.place(c.from);
        const auto to = cursor.destination(Event::key(c.key, c.flags), 4, 50, 10);
        ASSERT_TRUE(to.has_value()) << c.key;
        EXPECT_EQ(*to, c.to) << "key " << c.key << " from " << c.from.column << "," << c.from.row;
    }
    KRDataTableCellCursor nowhere;
    // A cursor that was never placed moves as if it stood on (0, 0), so Right gives (1, 0). An
    // empty table has no cell to go to, and a key that types is no move: both give no destination.
    EXPECT_EQ(nowhere.destination(Event::key(KeyCode::kRightArrow), 4, 50, 10), (KRCellPosition{1, 0}));
    EXPECT_FALSE(nowhere.destination(Event::key(KeyCode::kRightArrow), 0, 0, 10).has_value());
    EXPECT_FALSE(nowhere.destination(typing("a"), 4, 50, 10).has_value());
}

// An empty string means that the key types nothing. Shift is allowed because it only picks another
// character; Control and Option turn the key into a command.
TEST(CellCursor, OnlyPrintableKeysWithoutCommandModifiersType) {
    EXPECT_EQ(KRDataTableCellCursor::typedText(typing("7")), "7");
    EXPECT_EQ(KRDataTableCellCursor::typedText(typing("é")), "é");
    EXPECT_EQ(KRDataTableCellCursor::typedText(typing("A", platform::ModifierFlags::kShift)), "A");
    EXPECT_EQ(KRDataTableCellCursor::typedText(typing("＋")), "＋");  // a full-width sign is text
    EXPECT_EQ(KRDataTableCellCursor::typedText(typing("c", kControl)), "");
    EXPECT_EQ(KRDataTableCellCursor::typedText(typing("f", platform::ModifierFlags::kOption)), "");
    // Escape and Return carry characters too, so a non-empty character string alone does not make
    // a key a typing one.
    EXPECT_EQ(KRDataTableCellCursor::typedText(Event::key(KeyCode::kEscape, 0, "\x1b")), "");
    EXPECT_EQ(KRDataTableCellCursor::typedText(Event::key(KeyCode::kReturn, 0, "\r")), "");
    // The arrow and page keys bring non-ASCII bytes, just as the é above does, so they cannot be
    // told from text by their bytes being above 0x7F.
    EXPECT_EQ(KRDataTableCellCursor::typedText(Event::key(KeyCode::kRightArrow, 0, "\xef\x9c\x83")), "");
    EXPECT_EQ(KRDataTableCellCursor::typedText(Event::key(KeyCode::kPageDown, 0, "\xef\x9c\xad")), "");
}

namespace {
struct CursorKeys : SheetFixture {
    KRDataTableContentView& cells() { return *views.content; }
    void key(uint16_t code, unsigned flags = 0, std::string characters = {}) {
        cells().keyDown(Event::key(code, flags, std::move(characters)));
    }
    void type(const std::string& text) { cells().keyDown(typing(text)); }
    // The release is queued before the press is sent, so it is already waiting if mouseDown tracks
    // the mouse until the button goes up. The point lies 5 in from the cell's corner, clear of its
    // edges.
    void click(int64_t column, int64_t row) {
        const platform::GraphicsRect f = cells().frameOfCellAtColumnRow(column, row);
        platform::EventTracking::post(Event::mouse(platform::EventType::LeftMouseUp,
                                                   cells().convertPointToView({f.x + 5, f.y + 5}, nullptr)));
        cells().mouseDown(Event::mouse(platform::EventType::LeftMouseDown,
                                       cells().convertPointToView({f.x + 5, f.y + 5}, nullptr)));
    }
    // No cell has the position (-1, -1), so a missing cursor shows up as a failed comparison
    // instead of a read from an empty optional.
    KRCellPosition at() const { return views.content->cursor().value_or(KRCellPosition{-1, -1}); }
};
}  // namespace

TEST_F(CursorKeys, AClickPlacesItAndTheKeysMoveItAsTheRowSelectionFollows) {
    columns(3, 60);
    click(1, 4);
    EXPECT_EQ(at(), (KRCellPosition{1, 4}));
    EXPECT_EQ(rows(), (std::vector<int64_t>{4}));
    EXPECT_EQ(views.window->firstResponder(), &cells());
    key(KeyCode::kRightArrow);  // across: the row stays selected
    EXPECT_EQ(at(), (KRCellPosition{2, 4}));
    EXPECT_EQ(rows(), (std::vector<int64_t>{4}));
    key(KeyCode::kDownArrow);
    EXPECT_EQ(at(), (KRCellPosition{2, 5}));
    EXPECT_EQ(rows(), (std::vector<int64_t>{5}));
    key(KeyCode::kHome);
    EXPECT_EQ(at(), (KRCellPosition{0, 5}));
    // A page: the rows in view but one, kept as context.
    const int64_t page = int64_t(cells().visibleRect().height / controller.rowHeight()) - 1;
    // Makes sure that a page is a real jump. With 20 rows in view the page would be 19, and Page
    // Down would go from row 5 to row 24.
    ASSERT_GT(page, 5);
    key(KeyCode::kPageDown);
    EXPECT_EQ(at(), (KRCellPosition{0, 5 + page}));
    EXPECT_EQ(rows(), (std::vector<int64_t>{5 + page}));
    key(KeyCode::kPageUp, kShift);  // Shift extends the selection back
    EXPECT_EQ(at(), (KRCellPosition{0, 5}));
    // Both ends count: from row 5 + page back to row 5 are page + 1 rows.
    EXPECT_EQ(rows().size(), size_t(page + 1));
    key(KeyCode::kEnd, kControl);
    EXPECT_EQ(at(), (KRCellPosition{2, controller.numberOfRows() - 1}));
    // With a column selected, Left and Right move the column selection and the cursor with it.
    controller.addColumnToSelection(1, false, false);
    key(KeyCode::kLeftArrow);
    EXPECT_EQ(cols(), (std::vector<int64_t>{0}));
    EXPECT_EQ(at().column, 0);
}

TEST_F(CursorKeys, TypingEditsTheCellReturnAndTabStoreAndMoveEscapeCancels) {
    auto a = numbers("a", {"1", "2", "3"});
    auto b = numbers("b", {"4", "5", "6"});
    // Work queued on the main loop by adding the columns runs first, then the layout, so that the
    // click finds frames for the new cells.
    platform::RunLoop::main().drain();
    relayout();
    click(0, 0);
    // The typed character replaces the cell's "1". Nothing is selected in the field afterwards, or
    // the next character would overwrite the 7.
    type("7");
    ASSERT_TRUE(cells().currentlyEditing());
    EXPECT_EQ(cells().editingField()->stringValue(), "7");
    EXPECT_FALSE(cells().editingField()->isTextSelected());  // the caret after what was typed
    // typeText sets the field's whole text: the cell ends up with 70, not 770.
    cells().editingField()->typeText("70");
    cells().editingField()->performEditingCommand("insertNewline:");
    EXPECT_FALSE(cells().currentlyEditing());  // no editor opened below
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"70", "2", "3"}));
    EXPECT_EQ(at(), (KRCellPosition{0, 1}));
    EXPECT_EQ(rows(), (std::vector<int64_t>{1}));
    EXPECT_EQ(views.window->firstResponder(), &cells());

    // An edit begun by typing moves only the cursor when it ends; one begun by a double click
    // takes the editor along to the next cell.
    type("8");
    cells().editingField()->performEditingCommand("insertTab:");
    EXPECT_FALSE(cells().currentlyEditing());
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"70", "8", "3"}));
    EXPECT_EQ(at(), (KRCellPosition{1, 1}));

    type("9");
    cells().editingField()->performEditingCommand("cancelOperation:");
    EXPECT_FALSE(cells().currentlyEditing());
    EXPECT_EQ(table_test::Fixture::cells(*b), (Cells{"4", "5", "6"}));
    EXPECT_EQ(at(), (KRCellPosition{1, 1}));
    EXPECT_EQ(views.window->firstResponder(), &cells());

    // Return edits the cell as it is, its text selected; Return again stores it and moves down.
    key(KeyCode::kReturn, 0, "\r");
    ASSERT_TRUE(cells().currentlyEditing());
    EXPECT_EQ(cells().editingField()->stringValue(), "5");
    EXPECT_TRUE(cells().editingField()->isTextSelected());
    cells().editingField()->performEditingCommand("insertNewline:");
    EXPECT_EQ(at(), (KRCellPosition{1, 2}));
    // One undo takes back the 8 but leaves the 70, so each stored edit is a step of its own.
    // Return on the unchanged 5 added no step that would have to be undone first.
    doc.undo.undo();
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"70", "2", "3"}));
}

TEST_F(CursorKeys, LockedAndReadOnlyCellsAreNotTypedIn) {
    auto a = numbers("a", {"1"});
    platform::RunLoop::main().drain();
    relayout();
    // The cursor is placed while the cell can still be edited, so what is refused below is the
    // typing and not the click.
    click(0, 0);
    a->setLockColumn(true);
    type("5");
    EXPECT_FALSE(cells().currentlyEditing());
    a->setLockColumn(false);
    doc.readOnly = true;
    type("5");
    EXPECT_FALSE(cells().currentlyEditing());
    // One beep in total for the two refused keys. The count is absolute, so it has to be zero when
    // the test starts.
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"1"}));
}

TEST_F(CursorKeys, AClickBesideTheCellsTakesTheCursorOffThemAndTypingWritesNowhere) {
    auto a = numbers("a", {"1", "2"});
    auto b = numbers("b", {"3", "4"});
    platform::RunLoop::main().drain();
    relayout();
    click(1, 0);  // the cursor on a cell of the last column
    ASSERT_EQ(at(), (KRCellPosition{1, 0}));
    // Clicked and double-clicked right of the last column, in the first row's height.
    const platform::GraphicsRect last = cells().frameOfCellAtColumnRow(1, 0);
    // The point clicked is 30 past the last column; the 40 asked for here keeps it inside the view
    // with some room to spare.
    ASSERT_LT(last.x + last.width + 40, cells().width());
    const platform::GraphicsPoint beside = cells().convertPointToView({last.x + last.width + 30, last.y + 5}, nullptr);
    for (int clicks : {1, 2}) {
        auto press = Event::mouse(platform::EventType::LeftMouseDown, beside);
        press.clickCount = clicks;
        platform::EventTracking::post(Event::mouse(platform::EventType::LeftMouseUp, beside));
        cells().mouseDown(press);
    }
    // Had the cursor stayed on (1, 0), the 5 typed below would replace the 3 in b.
    EXPECT_FALSE(cells().cursor().has_value());
    EXPECT_TRUE(cells().cursorOffCells());
    // Taken after the clicks, so that only the beep of the refused key is counted.
    const int beeps = platform::Application::beepCount();
    type("5");
    EXPECT_FALSE(cells().currentlyEditing());
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1);
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"1", "2"}));
    EXPECT_EQ(table_test::Fixture::cells(*b), (Cells{"3", "4"}));
    // A click on a cell puts it back: typing edits that cell again.
    click(0, 1);
    EXPECT_FALSE(cells().cursorOffCells());
    type("6");
    EXPECT_TRUE(cells().currentlyEditing());
}

// Tab and Shift+Tab move the cursor along its row; past the last column (or
// before the first) the key leaves the table for the window's next pane.
TEST_F(CursorKeys, TabMovesAlongTheRowAndLeavesTheTableAtItsEnds) {
    columns(3, 10);
    auto other = std::make_shared<platform::View>();
    other->setFrame({0, 0, 10, 10});
    ASSERT_TRUE(views.window->contentView());
    views.window->contentView()->addSubview(other);
    // With just two panes, leaving the table forwards and leaving it backwards both end at the
    // other view.
    views.window->setKeyPanes({{[&]() -> platform::View* { return &cells(); }, nullptr},
                               {[&]() -> platform::View* { return other.get(); }, nullptr}});
    click(0, 2);
    const auto tab = [&](unsigned flags) {
        // Goes through the window and not straight to the view's keyDown, because the step from
        // pane to pane is the window's part.
        views.window->sendEvent(Event::key(KeyCode::kTab, flags, flags ? "\x19" : "\t"));
    };
    tab(0);
    EXPECT_EQ(at(), (KRCellPosition{1, 2}));
    tab(0);
    EXPECT_EQ(at(), (KRCellPosition{2, 2}));
    EXPECT_EQ(views.window->firstResponder(), &cells());
    tab(0);  // at the last column: out of the table
    EXPECT_EQ(views.window->firstResponder(), other.get());
    EXPECT_EQ(at(), (KRCellPosition{2, 2}));  // the cursor stays for the way back
    // Focus returns with the cursor still in column 2, so two Shift+Tabs bring it to column 0 and
    // the third one leaves.
    views.window->makeFirstResponder(&cells());
    tab(kShift);
    tab(kShift);
    EXPECT_EQ(at(), (KRCellPosition{0, 2}));
    tab(kShift);  // before the first column: out backwards, round to the last pane
    EXPECT_EQ(views.window->firstResponder(), other.get());
}
