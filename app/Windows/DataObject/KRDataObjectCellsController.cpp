/*
 * Connects the document's cell table to keys, clicks and a field for typing. The table asks this
 * object for its rows and values, and these calls are passed on to the document, which owns the
 * data. An edit starts in beginEditing(), where the document decides whether the cell takes
 * typing, and ends in commit() or cancelEditing(); a stored text comes back through
 * tableViewSetObjectValue(), which reloads the table. Column 0 of the table holds the row numbers,
 * so the cursor kept in keys_ counts columns one lower than the table does.
 */
#include "app/Windows/DataObject/KRDataObjectCellsController.h"

#include <algorithm>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/TableViews/KRDataTableView.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::KeyCode;

namespace {
// Either the key code or the character is enough, so an event that carries just one of them counts
// too.
bool erases(const platform::Event& key) {
    return key.keyCode == KeyCode::kDelete || key.keyCode == KeyCode::kForwardDelete || key.characters == "\x7f" ||
           key.characters == "\b";
}
}  // namespace

KRDataObjectCellsController::KRDataObjectCellsController(KRDataObjectDocument& document) : document_(document) {
    table_ = dynamic_cast<KRDataTableView*>(document_.cellTable().get());
    scroll_ = std::dynamic_pointer_cast<platform::ScrollView>(document_.cellTableHolder());
    if (!table_ || !scroll_) {
        VQMessageCenter::seriousErrorMessage("The data object's cells have no data table to show them");
        // Both are cleared even if just one is missing, so a test of table_ alone tells the other
        // methods whether there is anything to work on.
        table_ = nullptr;
        scroll_ = nullptr;
        return;
    }
    table_->setDelegate(this);
    table_->setRowHeight(kRowHeight);
    table_->setTitleHeight(kRowHeight);
    table_->setKeepsEdgesInSight(true);
    reload();
}

KRDataObjectCellsController::~KRDataObjectCellsController() {
    // The open field's callbacks point to this object, so the field goes first, while the table is
    // still connected.
    editor_.end();
    if (!table_) return;
    table_->setDelegate(nullptr);
    // The editor's table outlives this window: its rows come from the editor again.
    table_->setDataSource(&document_);
}

void KRDataObjectCellsController::reload() {
    if (!table_) return;
    const std::vector<std::string>& columns = document_.cellColumnIdentifiers();
    // Columns are set only when they differ; titles, widths and editability are set every time.
    // The column with an empty identifier is the one for the row numbers.
    if (table_->columnIdentifiers() != columns) table_->setColumnIdentifiers(columns);
    for (int c = 0; c < table_->numberOfColumns(); ++c) {
        const std::string& name = columns[size_t(c)];
        table_->setColumnTitle(c, name.empty() ? std::string("#") : name);
        table_->setColumnWidth(c, name.empty() ? kNumberWidth : kColumnWidth);
        // The row numbers are labels; Tab passes over them.
        table_->setColumnEditable(c, !name.empty());
    }
    table_->reloadData();
    table_->sizeToContent();
    // The cursor keeps its place while the table shrinks and grows again; it is framed inside the table.
    const std::optional<KRCellPosition> at = cursor();
    // Must follow reloadData(), since cursor() limits the position by the table's current row
    // count. The pair -1, -1 takes the frame away.
    table_->setFramedCell(at ? int(at->column) : -1, at ? at->row : -1);
    table_->setNeedsDisplay();
    if (scroll_) scroll_->setNeedsDisplay();
}

// ---- the cell cursor ----

std::optional<KRCellPosition> KRDataObjectCellsController::cursor() const {
    const std::optional<KRCellPosition>& at = keys_.position();
    if (!at || !table_) return std::nullopt;
    const int64_t columns = table_->numberOfColumns() - 1, rows = table_->numberOfRows();
    if (columns <= 0 || rows <= 0) return std::nullopt;
    // The stored position is limited for the answer but not changed. With 3 data columns and 5
    // rows left, a stored column 2 and row 9 are answered as table column 3 and row 4; once there
    // are 10 rows again, the answer is row 9.
    return KRCellPosition{std::min(at->column, columns - 1) + 1, std::min(at->row, rows - 1)};
}

void KRDataObjectCellsController::placeCursor(int column, int64_t row) {
    if (!table_) return;
    const int64_t columns = table_->numberOfColumns() - 1, rows = table_->numberOfRows();
    if (columns <= 0 || rows <= 0) {
        keys_.clear();
        table_->setFramedCell(-1, -1);
        return;
    }
    // Any column and row may be passed in. In a table of 4 columns and 5 rows, column 0 and row 7
    // become data column 0 and row 4, framed as table column 1.
    const KRCellPosition at{std::clamp<int64_t>(column - 1, 0, columns - 1), std::clamp<int64_t>(row, 0, rows - 1)};
    keys_.place(at);
    table_->setFramedCell(int(at.column + 1), at.row);
}

int64_t KRDataObjectCellsController::rowsInView() const {
    if (!table_) return 1;
    const double shown = table_->shownRect().height - table_->titleHeight();
    // One less than the whole rows that fit below the titles, and at least 1 so that a page key
    // still moves in a very low view. A view 200 high with a title of 17 has room for 10 rows of
    // 17, which gives 9.
    return std::max<int64_t>(1, int64_t(shown / table_->rowHeight()) - 1);
}

void KRDataObjectCellsController::scrollToCursor() {
    const std::optional<KRCellPosition> at = cursor();
    if (!table_ || !at) return;
    // The cell in sight beside the row numbers and under the titles, which stay at the edges.
    const platform::GraphicsRect cell = table_->frameOfCellAtColumnRow(int(at->column), at->row);
    const double left = table_->columnWidth(0), top = table_->titleHeight();
    // The rectangle is extended left and up by the parts that stay at the edges, or the cell could
    // end up underneath them. With row numbers 44 wide, a cell at x 164 and 120 wide asks for 120
    // to 284.
    if (table_->scrollRectToVisible({cell.x - left, cell.y - top, cell.width + left, cell.height + top}) && scroll_)
        scroll_->setNeedsDisplay();
}

// Needs table_, which keyDownInTable() has checked. False means the key is no cursor move and may
// still be typing.
bool KRDataObjectCellsController::moveCursorByKey(const platform::Event& key) {
    const int64_t columns = table_->numberOfColumns() - 1, rows = table_->numberOfRows();
    const std::optional<KRCellPosition> to = keys_.destination(key, columns, rows, rowsInView());
    if (!to) return false;
    const bool shift = key.has(platform::ModifierFlags::kShift);
    const bool upDown = key.keyCode == KeyCode::kUpArrow || key.keyCode == KeyCode::kDownArrow;
    const bool toCorner = key.has(platform::ModifierFlags::kControl) || key.has(platform::ModifierFlags::kCommand);
    const bool movesRows = upDown || key.keyCode == KeyCode::kPageUp || key.keyCode == KeyCode::kPageDown ||
                           ((key.keyCode == KeyCode::kHome || key.keyCode == KeyCode::kEnd) && toCorner);
    // The rows chosen follow the cursor up and down, as in the document's table (Shift extends them).
    if (movesRows || table_->selectedRowIndexes().empty()) table_->selectRowIndexes({to->row}, shift);
    placeCursor(int(to->column + 1), to->row);
    scrollToCursor();
    return true;
}

// ---- editing ----

bool KRDataObjectCellsController::beginEditing(int column, int64_t row, const std::string& typed) {
    if (!table_) return false;
    // An earlier edit is closed first, because the table's edited cell is read below as the
    // document's answer.
    cancelEditing();
    // The editor says which cells take typing (none of the row numbers, nothing of an older version).
    document_.doubleClickedOnTable(column, row);
    // The document gives no result of its own. It has accepted the cell if the table now names
    // exactly this one as being edited.
    if (table_->editedColumn() != column || table_->editedRow() != row) return false;
    placeCursor(column, row);
    scrollToCursor();
    // Typed text replaces the cell's text and gets the caret after it, so the next key continues
    // the word. Without any, the present text is shown selected.
    const std::string text = typed.empty() ? table_->preparedCell(column, row).text : typed;
    table_->setFieldEditorText(text);
    editor_.begin(
        *table_, table_->frameOfCellAtColumnRow(column, row), text,
        [this](const std::string& entered) { commit(entered); },
        [this](const std::string& command, const std::string& entered) { return fieldCommand(command, entered); },
        !typed.empty());
    return true;
}

void KRDataObjectCellsController::cancelEditing() {
    editor_.end();
    if (!table_) return;
    table_->endEditing();
    table_->setNeedsDisplay();
}

void KRDataObjectCellsController::commit(const std::string& text) {
    // With no cell being edited there is nowhere to store the text, so it is dropped.
    if (!table_ || table_->editedColumn() < 0) return;
    table_->setFieldEditorText(text);
    // The table hands the text to its data source, this, which hands it to the editor.
    table_->endFieldEditing();
    // The table gets the keys back, so that arrows and typing go on from the cursor.
    if (const std::shared_ptr<platform::Window> shown = table_->window()) shown->makeFirstResponder(table_);
}

// True tells the field that the command was dealt with here; any other command stays with the
// field.
bool KRDataObjectCellsController::fieldCommand(const std::string& command, const std::string& text) {
    if (!table_) return false;
    if (command == "cancelOperation:") {
        cancelEditing();
        if (const std::shared_ptr<platform::Window> shown = table_->window()) shown->makeFirstResponder(table_);
        return true;
    }
    int columns = 0, rows = 0;
    if (command == "insertNewline:") rows = 1;
    else if (command == "insertTab:") columns = 1;
    else if (command == "insertBacktab:") columns = -1;
    else return false;
    // Read before commit(), which ends the table's edit and with it the record of the cell.
    const int column = table_->editedColumn();
    const int64_t row = table_->editedRow();
    // end() does not hand the text on, so the commit() after it stores it exactly once.
    editor_.end();
    commit(text);
    // A text typed into the empty last row makes a new one, which the cursor may go to.
    const int64_t below = std::min<int64_t>(row + rows, table_->numberOfRows() - 1);
    // Return in row 4 of 5 goes to row 5 if storing the text added a row, and otherwise stays on
    // row 4. Tab and Back Tab leave the chosen rows as they are.
    if (rows != 0 && below >= 0) table_->selectRowIndexes({below}, false);
    // Back Tab in column 1 stays there instead of reaching the row numbers; Tab in the last column
    // is held back by placeCursor().
    placeCursor(std::max(1, column + columns), below);
    scrollToCursor();
    return true;
}

// ---- the rows chosen ----

std::vector<int64_t> KRDataObjectCellsController::selectedRows() const {
    if (!table_) return {};
    // A copy, so the list stays valid while the table's own selection changes.
    return {table_->selectedRowIndexes().begin(), table_->selectedRowIndexes().end()};
}

void KRDataObjectCellsController::clearSelection() {
    if (!table_) return;
    table_->deselectAll();
    table_->setNeedsDisplay();
}

bool KRDataObjectCellsController::deleteSelectedRows() {
    const std::vector<int64_t> rows = selectedRows();
    if (rows.empty()) return false;
    cancelEditing();
    document_.deleteTableSelection(rows);
    // The row numbers chosen would now point at whatever rows moved up into their place.
    clearSelection();
    reload();
    return true;
}

// ---- the table's data source and delegate ----

int64_t KRDataObjectCellsController::numberOfRowsInTableView(platform::TableView& table) {
    return document_.numberOfRowsInTableView(table);
}

std::string KRDataObjectCellsController::tableViewObjectValue(platform::TableView& table, const std::string& column,
                                                              int64_t row) {
    return document_.tableViewObjectValue(table, column, row);
}

void KRDataObjectCellsController::tableViewSetObjectValue(platform::TableView& table, const std::string& text,
                                                          const std::string& column, int64_t row) {
    document_.tableViewSetObjectValue(table, text, column, row);
    // A stored text can add a row, so the table is read again and the cursor's frame renewed.
    reload();
}

bool KRDataObjectCellsController::keyDownInTable(KRTableViewBase&, const platform::Event& key) {
    // While a field is open the keys belong to it.
    if (!table_ || field()) return false;
    if (erases(key)) {
        // The key counts as handled even with no row chosen, so it never reaches the typing below.
        deleteSelectedRows();
        return true;
    }
    const std::optional<KRCellPosition> at = cursor();
    // Return edits the cursor's cell with its text selected; typing replaces the text.
    // A cell that takes no typing (an older version's) answers with the beep.
    if (key.keyCode == KeyCode::kReturn && key.modifierFlags == 0 && at) {
        if (!beginEditing(int(at->column), at->row)) platform::Application::beep();
        return true;
    }
    if (moveCursorByKey(key)) return true;
    const std::string typed = KRDataTableCellCursor::typedText(key);
    if (typed.empty()) return false;
    const std::vector<int64_t> chosen = selectedRows();
    // Without a cursor, typing starts in the first data column, on the first row chosen or else on
    // row 0.
    const KRCellPosition cell = at.value_or(KRCellPosition{1, chosen.empty() ? 0 : chosen.front()});
    if (!beginEditing(int(cell.column), cell.row, typed)) platform::Application::beep();
    return true;
}

void KRDataObjectCellsController::clickedInTable(KRTableViewBase&, int column, int64_t row) {
    cancelEditing();
    // A click on the row numbers puts the cursor in the first data column. One outside the cells
    // ends the edit but leaves the cursor.
    if (column >= 0 && row >= 0) placeCursor(std::max(1, column), row);
}

// Row comes before column here, the reverse of beginEditing(). A refused cell still counts as
// handled, and its row stays chosen.
bool KRDataObjectCellsController::doubleClickInTableForRowColumn(KRTableViewBase&, int64_t row, int column) {
    // A cell being typed into is not a row chosen for deleting.
    if (beginEditing(column, row)) clearSelection();
    return true;
}
