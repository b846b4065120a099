/*
 * Exercises KRDataTableViewNew with a recording delegate in place of the data table: moving
 * between cells while editing, keys and commands, selection, redrawing and the drawn picture.
 * make() builds a table of the wanted size in a window, with 100-wide columns and 17-high rows,
 * and the coordinates in the tests follow from those two numbers. Editing tests go through the
 * real field editor, so a command passes from the field to the table, which stores the text with
 * the delegate and opens the next cell. Drawing tests compare dirty rectangles or single pixels.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/TableViews/DataDocumentTable_Cell.h"
#include "app/Model/DataTable/TableViews/KRDataTableField.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/app/Model/DataTable/TableViews/TableViewsTestSupport.h"

using tableviews_test::Delegate;

namespace {

// A table of `columns` columns (the first not editable unless said) in a window.
struct NewTable : ::testing::Test {
    // Must outlive the table, which is given its plain address; as the first member it is
    // destroyed last.
    Delegate delegate;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<KRDataTableViewNew> table;

    void make(int columns, int rows, std::vector<int> notEditable = {0}) {
        window->setContentView(content);
        content->setFrame({0, 0, 600, 400});
        table = std::make_shared<KRDataTableViewNew>(tableviews_test::identifiers(columns));
        table->setFrame({0, 0, 100.0 * columns, 17.0 * rows});
        content->addSubview(table);
        table->awakeFromNib();
        // The rows have to be in the delegate before reloadData, which is when the table takes
        // over their number.
        delegate.rows = tableviews_test::grid(rows, columns);
        table->setDelegate(&delegate);
        table->reloadData();
        for (int c : notEditable) table->setColumnEditable(c, false);
    }
    // Edits the cell, types the text and plays the key's editing command.
    void typeAndPress(int column, int64_t row, const std::string& text, const std::string& command) {
        table->editColumnRowWithEventSelect(column, row, true);
        KRDataTableField* field = table->editingField();
        // A failed ASSERT leaves only this helper; the calling test runs on and then sees {-1, -1}
        // from edited().
        ASSERT_TRUE(field);
        field->typeText(text);
        field->performEditingCommand(command);
    }
    // Gives {column, row} as shown, or {-1, -1} when no edit is open, even if a cell is still
    // remembered.
    std::pair<int64_t, int64_t> edited() const {
        auto* cell = table->editingCell();
        if (!cell || !table->currentlyEditing()) return {-1, -1};
        return {cell->displayColumnNumber(), cell->displayRowNumber()};
    }
    std::set<int64_t> rows() const { return table->selectedRowIndexes(); }
};

TEST_F(NewTable, TabAndBackTabWrapThroughTheEditableColumns) {
    make(4, 5);
    typeAndPress(3, 1, "x", "insertTab:");
    // Stored under the model's data column of the cell (one right of the shown one).
    EXPECT_EQ(delegate.stored.at({1, 4}), "x");
    // Column 3 was the last one, so Tab goes to the next row and skips column 0, which is not
    // editable: (3, 1) leads to (1, 2). The row selection follows.
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{1, 2}));
    EXPECT_EQ(rows(), (std::set<int64_t>{2}));

    // The exact reverse: from the first editable column of row 2 back to the last column of row 1.
    table->editingField()->performEditingCommand("insertBacktab:");
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{3, 1}));
    EXPECT_EQ(rows(), (std::set<int64_t>{1}));

    table->editingField()->performEditingCommand("insertTab:");
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{1, 2}));
    table->editingField()->performEditingCommand("insertTab:");
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{2, 2}));
    // The edit started by this view is remembered until a row selection.
    EXPECT_EQ(table->editColumn(), 2);
    EXPECT_EQ(table->editRow(), 2);
}

TEST_F(NewTable, OneEditableColumnMovesDownAndOtherCommandsStayWithTheField) {
    make(3, 4, {0, 2});
    // With only column 1 editable, the next editable cell is the one below it, so Tab acts as a
    // move down and back Tab as a move up.
    typeAndPress(1, 0, "a", "insertTab:");
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{1, 1}));
    table->editingField()->performEditingCommand("insertBacktab:");
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{1, 0}));
    // False means the table did not take the command, which leaves it to the field.
    EXPECT_FALSE(table->editingField()->doCommandBySelector("cancelOperation:"));
}

TEST_F(NewTable, ReturnFollowsASelectionOfSeveralRows) {
    make(2, 12);
    table->selectRowIndexesByExtendingSelection({2, 5, 9}, false);
    typeAndPress(1, 5, "v", "insertNewline:");
    // The row after 5 in the selection is 9, so the edit jumps there instead of to row 6, and the
    // selection stays whole.
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{1, 9}));
    EXPECT_EQ(rows(), (std::set<int64_t>{2, 5, 9}));

    table->selectRowIndexesByExtendingSelection({5}, false);
    typeAndPress(1, 5, "w", "insertNewline:");
    // A single selected row gives nothing to follow, so Return goes to the next row and takes the
    // selection along.
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{1, 6}));
    EXPECT_EQ(rows(), (std::set<int64_t>{6}));
    // The keys of stored are row first, then data column: shown column 1 is stored under 2.
    EXPECT_EQ(delegate.stored.at({5, 2}), "w");
}

TEST_F(NewTable, TabInTheLastCellReopensItOrMovesIntoANewRow) {
    make(3, 2);
    // No editable cell follows (2, 1), so the text is stored and the same cell opens again.
    typeAndPress(2, 1, "end", "insertTab:");
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{2, 1}));
    EXPECT_EQ(delegate.stored.at({1, 3}), "end");

    // The model adds a row while the last cell is opened again.
    struct Growing : Delegate {
        // Counts how often a cell of the last row is prepared. Testing for exactly 2 adds a single
        // row: afterwards the last row is the new one and the count has moved past 2.
        int preparesOfLast = 0;
        void prepareCellView(KRDataTableViewNew& t, DataDocumentTable_Cell& cell, int column, int64_t row) override {
            Delegate::prepareCellView(t, cell, column, row);
            if (row == int64_t(rows.size()) - 1 && ++preparesOfLast == 2) {
                rows.push_back({"", "", ""});
                // Tells the table the new row count from inside the callback, so that it can still
                // move the edit on instead of staying in the old last cell.
                t.noteNumberOfRowsChanged();
            }
        }
    } growing;
    growing.rows = tableviews_test::grid(2, 3);
    table->setDelegate(&growing);
    table->reloadData();
    typeAndPress(2, 1, "more", "insertTab:");
    EXPECT_EQ(table->numberOfRows(), 3);
    // The edit lands in the first editable column of the added row, not in (2, 1) as before.
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{1, 2}));
    EXPECT_EQ(rows(), (std::set<int64_t>{2}));
    // growing is a local of this test, while the table lives on into the fixture's teardown, so
    // the longer-lived delegate is put back.
    table->setDelegate(&delegate);
}

TEST_F(NewTable, BackTabBeforeTheFirstRowAndCellsWithoutAPositionAreLeftAlone) {
    make(3, 3);
    // Column 0 is not editable and there is no row above, so the edit stays where it is.
    typeAndPress(1, 0, "", "insertBacktab:");
    EXPECT_EQ(edited(), (std::pair<int64_t, int64_t>{1, 0}));
    // A shown row of -1 stands for a cell without a place in the table; there is no neighbour to
    // work out, and the table declines the Tab.
    table->editingCell()->setDisplayRowColumn(-1, 1);
    EXPECT_FALSE(table->editingField()->doCommandBySelector("insertTab:"));
}

TEST_F(NewTable, CellsOutsideTheTableAreSeriousErrors) {
    make(3, 4);
    // The message center is shared, so messages from other tests have to go first.
    VQMessageCenter::resetForTesting();
    // The three calls go one past the last column, one past the last row and below zero, the
    // nearest bad values on each side.
    table->editColumnRowWithEventSelect(3, 0, true);
    table->editColumnRowWithEventSelect(1, 4, true);
    table->editColumnRowWithEventSelect(-1, 0, true);
    auto messages = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    std::vector<std::string> texts;
    // Equal neighbours are dropped, so the check covers which errors appear and in what order, not
    // how often each is listed.
    for (const auto& m : messages)
        if (texts.empty() || texts.back() != m.shortDescription()) texts.push_back(m.shortDescription());
    EXPECT_EQ(texts, (std::vector<std::string>{"edit column: column out of bounds (3/3)",
                                               "edit column: row out of bounds (4/4) column count = 3",
                                               "edit column: column out of bounds (-1/3)"}));
    // A refused position opens no cell, and the remembered edit column keeps its -1.
    EXPECT_EQ(table->editingCell(), nullptr);
    EXPECT_EQ(table->editColumn(), -1);
}

TEST_F(NewTable, KeysAndEditCommandsGoToTheDelegate) {
    make(4, 3);
    struct Case {
        uint16_t key;
        const char* call;
    } cases[] = {{platform::KeyCode::kDelete, "deleteTableSelection"},
                 {platform::KeyCode::kForwardDelete, "deleteTableSelection"},
                 {platform::KeyCode::kLeftArrow, "hitLeftArrow"},
                 {platform::KeyCode::kRightArrow, "hitRightArrow"},
                 {platform::KeyCode::kSpace, "hitSpaceBar"}};
    for (const Case& c : cases) {
        // Cleared for each key, so that the comparison also fails when a key causes a second call.
        delegate.calls.clear();
        table->keyDown(platform::Event::key(c.key));
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{c.call})) << c.key;
    }
    delegate.calls.clear();
    table->copy();
    table->cut();
    table->paste();
    table->pasteSpecial();
    table->copyFromTable();
    table->deleteCommand();
    // Six commands leave four entries: copyFromTable and deleteCommand, when called on the table,
    // add nothing to the delegate's list.
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"copyFromTable", "cutFromTable", "pasteFromTable", "pasteSpecial"}));
    // Without the table's paste the delegate's plain paste.
    delegate.handles = false;
    delegate.calls.clear();
    table->paste();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"pasteFromTable", "paste"}));
    EXPECT_TRUE(table->acceptsFirstResponder());
}

TEST_F(NewTable, ArrowsWithoutTheDelegateMoveTheColumnSelection) {
    make(4, 3);
    // The delegate still gets the arrow keys first, but declines them, which hands the move to the
    // table.
    delegate.handles = false;
    table->selectColumnIndexesByExtendingSelection({0}, false);
    // Column 0 has nothing to its left, so the selection stays.
    table->keyDown(platform::Event::key(platform::KeyCode::kLeftArrow));
    EXPECT_EQ(table->selectedColumnIndexes(), (std::vector<int>{0}));
    // Shift keeps the old column and adds the next one.
    table->keyDown(platform::Event::key(platform::KeyCode::kRightArrow, platform::ModifierFlags::kShift));
    EXPECT_EQ(table->selectedColumnIndexes(), (std::vector<int>{0, 1}));
    // Without Shift the selection shrinks to one column, the one right of the rightmost selected:
    // {0, 1} becomes {2}.
    table->keyDown(platform::Event::key(platform::KeyCode::kRightArrow));
    EXPECT_EQ(table->selectedColumnIndexes(), (std::vector<int>{2}));
    // The first press reaches column 3, the last; the second has nowhere to go and changes
    // nothing.
    table->keyDown(platform::Event::key(platform::KeyCode::kRightArrow));
    table->keyDown(platform::Event::key(platform::KeyCode::kRightArrow));
    EXPECT_EQ(table->selectedColumnIndexes(), (std::vector<int>{3}));
    EXPECT_EQ(window->firstResponder(), table.get());
}

TEST_F(NewTable, AClickBelowTheRowsClearsTheSelectionUnlessCommandIsHeld) {
    make(2, 3);
    content->setFrame({0, 0, 600, 400});
    // Makes the table taller than its three rows (3 * 17 = 51), which leaves empty space to click
    // in.
    table->setFrame({0, 0, 200, 300});
    // The window's y runs up: the flipped table's top is at 300, its rows end at 51 below it.
    auto below = [&](unsigned flags) {
        // y = 100 is 200 below the table's top, well past the end of the rows at 51.
        return platform::Event::mouse(platform::EventType::LeftMouseDown, {50, 100}, flags);
    };
    table->selectRowIndexesByExtendingSelection({0, 2}, false);
    table->mouseDown(below(platform::ModifierFlags::kCommand));
    EXPECT_EQ(rows(), (std::set<int64_t>{0, 2}));
    table->mouseDown(below(0));
    EXPECT_TRUE(rows().empty());
    // A click on row 1.
    table->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {50, 300 - 25}));
    EXPECT_EQ(rows(), (std::set<int64_t>{1}));
}

TEST_F(NewTable, ColumnSelectionRedrawsOnlyTheColumnsConcerned) {
    make(4, 3);
    table->selectColumnIndexesByExtendingSelection({1}, false);
    // Drops the marks from the step before, so that each comparison sees the effect of one change.
    table->clearDirtyRects();
    // Column 1 stays selected and looks the same, so only the added column 2 needs drawing.
    table->selectColumnIndexesByExtendingSelection({2}, true);
    EXPECT_EQ(table->dirtyRects(), (std::vector<platform::GraphicsRect>{table->rectOfColumn(2)}));
    table->clearDirtyRects();
    table->deselectColumn(1);
    EXPECT_EQ(table->dirtyRects(), (std::vector<platform::GraphicsRect>{table->rectOfColumn(1)}));
    EXPECT_EQ(table->selectedColumnIndexes(), (std::vector<int>{2}));
    table->clearDirtyRects();
    table->deselectAll(nullptr);
    EXPECT_EQ(table->dirtyRects(), (std::vector<platform::GraphicsRect>{table->rectOfColumn(2)}));
    // Select All with nothing selected redraws the table and selects every row.
    table->clearDirtyRects();
    table->selectAll(nullptr);
    EXPECT_EQ(table->dirtyRects().size(), 1u);
    EXPECT_EQ(rows(), (std::set<int64_t>{0, 1, 2}));
}

TEST_F(NewTable, RowViewsRedisplayOnceDuringAColumnDrag) {
    make(2, 3);
    auto row0 = table->addRowView(0);
    auto row1 = table->addRowView(1);
    // No header press came before, so this call must leave the row views alone.
    table->resizingOneOfTheViews();
    EXPECT_TRUE(row0->dirtyRects().empty());
    table->mouseDownInHeader();
    table->resizingOneOfTheViews();
    // The repeated call finds the rows already marked, and each row view still has one dirty
    // rectangle.
    table->resizingOneOfTheViews();
    EXPECT_EQ(row0->dirtyRects().size(), 1u);
    EXPECT_EQ(row1->dirtyRects().size(), 1u);
    EXPECT_TRUE(table->needToDisplayRows());
    // The end of the drag clears both the drag state and the mark that rows need display.
    table->finishedDragging();
    EXPECT_FALSE(table->draggingAColumn());
    EXPECT_FALSE(table->needToDisplayRows());
}

TEST_F(NewTable, SetUpRunsOnce) {
    make(2, 2);
    EXPECT_EQ(table->registeredCellViewsFile(), "Columns for table");
    EXPECT_FALSE(table->verticalMotionCanBeginDrag());
    EXPECT_EQ(table->registeredDraggedTypes().front(), "MBRowSelection");
    // Emptying the list makes a repeated set-up visible: a second run would register the types
    // again.
    table->registerForDraggedTypes({});
    table->awakeFromNib();
    EXPECT_TRUE(table->registeredDraggedTypes().empty());
}

TEST_F(NewTable, DrawingShowsRowsBackgroundsSeparatorsReadingAndSelectedColumns) {
    make(4, 10);
    // The number 2 puts this line at the right edge of shown column 1, while the background index
    // 1 below paints that same column at x = 150. The two calls do not count columns alike.
    table->drawLinesAfterColumnsDepthInfo({2}, {{2, 3}});
    table->drawLineAfterRow(3);
    table->drawBackgroundAt({{{1}, platform::GraphicsColor{0, 1, 0, 1}}, {{3}, platform::GraphicsColor{1, 0, 0, 0}}});
    table->readColumnRow(0, 7);
    table->selectColumnIndexesByExtendingSelection({3}, false);
    tableviews_test::Picture picture(*table, table->bounds());
    EXPECT_TRUE(picture.white(50, 8));                          // row 0
    // Row 1 covers y from 17 to 34, so 25 is inside its stripe and clear of both edges.
    EXPECT_LT(picture.at(50, 25)[0], 250);                      // row 1: the second stripe
    EXPECT_EQ(picture.at(150, 8)[1], 255);                      // column 1's green background
    EXPECT_EQ(picture.at(150, 8)[0], 0);
    // The group line after column 1 (x = 199.5, 3 wide), solid at any depth in this view.
    for (int y : {1, 4, 30, 100}) EXPECT_TRUE(picture.dark(199, y)) << y;
    // A few pixels to the left the picture is light again, which shows that the line is narrow.
    EXPECT_FALSE(picture.dark(195, 30));
    // The line after row 3 (y = 67.5).
    EXPECT_TRUE(picture.dark(20, 67));
    EXPECT_FALSE(picture.dark(20, 62));
    // The read-along ring round cell (0, 7), 2.5 above its top.
    auto ring = picture.at(50, 119 - 2);
    EXPECT_GT(ring[0], 200);
    EXPECT_LT(ring[1], 80);
    // Column 3 selected: the accent band; a transparent background is not drawn.
    EXPECT_LT(picture.at(350, 100)[0], 40);
    EXPECT_GT(picture.at(350, 100)[2], 180);
    EXPECT_TRUE(table->drawingColumns());

    // Row 0 takes the line away: neither its old place at 67 nor the end of row 0, near 17, is
    // dark afterwards.
    table->drawLineAfterRow(0);
    table->stopReading();
    table->deselectAll(nullptr);
    tableviews_test::Picture plain(*table, table->bounds());
    EXPECT_FALSE(plain.dark(20, 67));
    EXPECT_FALSE(plain.dark(20, 16));
    EXPECT_FALSE(plain.at(50, 117)[0] > 200 && plain.at(50, 117)[1] < 80);
    EXPECT_FALSE(table->drawingColumns());
}

TEST_F(NewTable, TextsOnTopRepeatByTheirWidthAndFifty) {
    make(3, 40);
    table->setTextOnTop({{1, "Masked"}, {7, "no such column"}});
    const double width = VQDrawingExpressionText::sizeOfString("Masked", KRDecoratedTableView::textOnTopStyle()).x;
    // The steps below depend on a real text width, so the test stops here if measuring gives too
    // little.
    ASSERT_GT(width, 50);
    const double step = width + 50;
    // The area ends just short of 3 * step, so copies start at 0, step and 2 * step and a fourth
    // does not fit. The entry for column 7 adds none, as the table has three columns.
    auto placed = table->textOnTopPlacements({0, 0, 300, 3 * step - 1});
    ASSERT_EQ(placed.size(), 3u);
    for (size_t i = 0; i < placed.size(); ++i) {
        // 150 is the middle of column 1, which runs from 100 to 200.
        EXPECT_DOUBLE_EQ(placed[i].at.x, 150);
        EXPECT_DOUBLE_EQ(placed[i].at.y, double(i) * step);
    }
    // An area that starts further down starts at the copy above it; one off the column gets none.
    placed = table->textOnTopPlacements({0, step + 1, 300, 10});
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_DOUBLE_EQ(placed[0].at.y, step);
    // x from 210 to 260 lies wholly in column 2, which has no text.
    EXPECT_TRUE(table->textOnTopPlacements({210, 0, 50, 100}).empty());
}

}  // namespace
