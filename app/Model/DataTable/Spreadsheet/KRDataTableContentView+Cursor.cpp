// The cell view's cell cursor: where the keys move it, an edit typed into
// its cell, and its frame.
#include <algorithm>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"

namespace {
using platform::GraphicsRect;
using platform::KeyCode;

// Moves the cell cursor with the keys, opens an edit on its cell and draws its frame.
// moveCursorByKey and tabAcrossCells work out a target and hand it to placeCursor, which redraws
// the old and the new cell and brings the cursor back among the cells after leaveCells.
// startEditingCursorCell opens the editor through setUpEditForColumnRow and marks the edit as
// typed, and commitTypedEdit later closes such an edit and steps the cursor. handleCancel drops an
// edit without storing it. cursor_, offCells_, typedEdit_ and the editing members are shared with
// the mouse and editor code.
const platform::GraphicsColor kCursorColour{0.21, 0.52, 0.89, 1};

GraphicsRect outset(const GraphicsRect& r, double d) { return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; }

// True for the keys that take the cursor to another row, so that the row selection follows it.
// Home and End count only with Control or Command; without them they leave the selection alone
// unless no row is selected.
bool movesRows(const platform::Event& key) {
    const bool toCorner = key.has(platform::ModifierFlags::kControl) || key.has(platform::ModifierFlags::kCommand);
    return key.keyCode == KeyCode::kPageUp || key.keyCode == KeyCode::kPageDown ||
           ((key.keyCode == KeyCode::kHome || key.keyCode == KeyCode::kEnd) && toCorner);
}
}  // namespace

// The old cell is marked for redraw before cursor_ changes, since its frame is worked out from the
// old position. Without that the old frame would stay on screen. With scroll false the view stays
// where it is, for callers that have already scrolled.
void KRDataTableContentView::placeCursor(KRCellPosition at, bool scroll) {
    if (const auto& was = cursor_.position()) setNeedsDisplayInRect(outset(frameOfCellAtColumnRow(was->column, was->row), 3));
    cursor_.place(at);
    offCells_ = false;
    const GraphicsRect cell = frameOfCellAtColumnRow(at.column, at.row);
    setNeedsDisplayInRect(outset(cell, 3));
    if (!scroll) return;
    scrollRectToVisible(cell);
    // Scrolling changes which part of the table is shown, so the controller is told after the
    // scroll and not before.
    if (controller_) controller_->contentBoundsChanged();
}

// Used when a press lands outside the cells. offCells_ then makes typing beep and Tab fall
// through, until placeCursor sets it back to false.
void KRDataTableContentView::leaveCells() {
    if (const auto& was = cursor_.position()) setNeedsDisplayInRect(outset(frameOfCellAtColumnRow(was->column, was->row), 3));
    cursor_.clear();
    offCells_ = true;
}

// One row less than fits, so that a page step keeps a row of the old page in view. With 310 points
// visible and rows of 20, 15 whole rows fit and the step is 14. The result is at least 1, so a
// page key still moves in a very low view or when the row height is 0.
int64_t KRDataTableContentView::rowsInView() const {
    const double height = controller_ ? controller_->rowHeight() : 0;
    return height > 0 ? std::max<int64_t>(1, int64_t(visibleRect().height / height) - 1) : 1;
}

// Returns true when the key has been used up. It reads controller_ without a check, so the caller
// must have made sure of it, as keyDown does.
bool KRDataTableContentView::moveCursorByKey(const platform::Event& event) {
    const uint16_t key = event.keyCode;
    const bool across = key == KeyCode::kLeftArrow || key == KeyCode::kRightArrow;
    // With columns selected, Left and Right move the column selection.
    if (across && controller_->numberOfSelectedColumns() > 0) {
        if (key == KeyCode::kLeftArrow) controller_->arrowLeft(event);
        else controller_->arrowRight(event);
        // The controller has already moved the selection, and the cursor only follows to the
        // column it ended on, keeping its row. A negative column or kNotFound means there is no
        // column to follow.
        if (controller_->lastSelectedColumn() >= 0 && controller_->lastSelectedColumn() != kNotFound)
            placeCursor({controller_->lastSelectedColumn(), cursor_.position().value_or(KRCellPosition{}).row});
        return true;
    }
    // Up and Down select the row as they always did (Shift extends, the row
    // after the new end scrolls into view); the cursor follows.
    if (key == KeyCode::kUpArrow || key == KeyCode::kDownArrow) {
        if (key == KeyCode::kUpArrow) controller_->arrowUp(event);
        else controller_->arrowDown(event);
        // Read after the arrow call, because that call decides the new row. The cursor keeps its
        // column and does not scroll, which would compete with the scrolling the selection has
        // done.
        const int64_t row = controller_->lastSelectedRow();
        if (row != kNotFound && row >= 0) placeCursor({cursor_.position().value_or(KRCellPosition{}).column, row}, false);
        return true;
    }
    const auto to = cursor_.destination(event, controller_->numberOfColumns(), controller_->numberOfRows(), rowsInView());
    // No destination means this is not a cursor key, and keyDown goes on to try Tab, Return and
    // typing.
    if (!to) return false;
    // A sideways move leaves an existing row selection as it is. When no row is selected, even a
    // sideways move selects the cursor's row.
    if (movesRows(event) || controller_->selectedRows().empty()) {
        controller_->addRowToSelection(to->row, event.has(platform::ModifierFlags::kShift), false);
        // to->row is a display row, while this call takes a data row. The two can differ when the
        // table is filtered, so the row is translated first.
        controller_->scrollDataRowToVisible(controller_->underlyingRowFor(to->row));
    }
    placeCursor(*to);
    return true;
}

bool KRDataTableContentView::tabAcrossCells(const platform::Event& event) {
    using platform::ModifierFlags;
    if (event.keyCode != KeyCode::kTab || event.has(ModifierFlags::kCommand) || event.has(ModifierFlags::kControl) ||
        event.has(ModifierFlags::kOption))
        return false;
    const auto& at = cursor_.position();
    const int64_t columns = controller_->numberOfColumns();
    if (!at || offCells_ || columns <= 0) return false;
    // Either the Shift flag or the \x19 character means backwards, so a Tab event that carries the
    // character goes left even without the flag.
    const bool back = event.has(ModifierFlags::kShift) || event.characters == "\x19";
    // At the table's first (last) column the key leaves the table.
    const int64_t column = at->column + (back ? -1 : 1);
    // With 5 columns and the cursor in column 4, Tab gives 5 and is not handled here; Shift-Tab in
    // column 0 gives -1 and is not handled either.
    if (column < 0 || column >= columns) return false;
    placeCursor({column, at->row});
    return true;
}

void KRDataTableContentView::startEditingCursorCell(const std::string& typed) {
    if (!controller_ || controller_->numberOfColumns() == 0 || controller_->numberOfRows() == 0) return;
    // Beside the cells there is no cell to write in.
    if (offCells_) return platform::Application::beep();
    KRCellPosition at = cursor_.position().value_or(KRCellPosition{});
    // With no cursor yet, the edit starts in the row selected last, in the default position's
    // column.
    if (!cursor_.position() && controller_->lastSelectedRow() != kNotFound) at.row = controller_->lastSelectedRow();
    AmbrelColumn* column = controller_->underlyingColumnFor(at.column);
    if (!column) return;
    // A computed column's cells are not typed in.
    if (!column->canBeModified()) return platform::Application::beep();
    if (column->isLocked()) return KRFloatingAlert::createAlertWithStringForViewWidth("Locked", this, 70);
    setUpEditForColumnRow(at.column, at.row);
    // setUpEditForColumnRow may refuse, for instance in a read-only document, and then there is no
    // field to type into.
    if (!editingField_) return;
    if (!typed.empty()) {
        // The editor opens with its whole text selected, so the typed characters replace the old
        // value. The caret then goes to the end so that the next key adds to them. With typed
        // empty, as for Return, the old text stays selected.
        editingField_->typeText(typed);
        editingField_->placeCaretAtEnd();
    }
    // Must come after setUpEditForColumnRow, which sets the flag to false. It makes Tab and Return
    // commit and step the cursor instead of opening the next editor.
    typedEdit_ = true;
}

void KRDataTableContentView::commitTypedEdit(int64_t columns, int64_t rows) {
    // Taken before the edit is closed, because editingEnded resets editingColumn_ and editingRow_
    // to kNotFound.
    const KRCellPosition from = cursor_.position().value_or(KRCellPosition{editingColumn_, editingRow_});
    typedEdit_ = false;
    controller_->closeAllEdits();
    // The cells need the keys again: drawCursor shows the frame only while this view is first
    // responder.
    if (auto w = window()) w->makeFirstResponder(this);
    // Counted after the commit, so that the clamp below fits the table as it then stands.
    const int64_t lastColumn = controller_->numberOfColumns() - 1, lastRow = controller_->numberOfRows() - 1;
    if (lastColumn < 0 || lastRow < 0) return;
    // At an edge the cursor stays put: from the last of 5 columns, 4 + 1 is 5 and is clamped back
    // to 4. It does not wrap to the next row.
    const KRCellPosition to{std::clamp<int64_t>(from.column + columns, 0, lastColumn),
                            std::clamp<int64_t>(from.row + rows, 0, lastRow)};
    if (rows != 0) controller_->addRowToSelection(to.row, false, false);
    placeCursor(to);
}

bool KRDataTableContentView::handleCancel() {
    if (!editingField_ || editingRow_ == kNotFound || editingColumn_ == kNotFound) return false;
    // Worked out while the indices still name the cell; they are reset before the redraw is asked
    // for.
    const GraphicsRect cell = frameOfCellAtColumnRow(editingColumn_, editingRow_);
    // Let go of without its end of editing: nothing typed is stored.
    removeEditor();
    editingRow_ = editingColumn_ = kNotFound;
    typedEdit_ = false;
    setNeedsDisplayInRect(outset(cell, 4));
    if (auto w = window()) w->makeFirstResponder(this);
    return true;
}

void KRDataTableContentView::drawCursor(platform::GraphicsContext& context, const GraphicsRect& clip) const {
    const auto& at = cursor_.position();
    // The cursor can be left past the end when the table has shrunk, and then nothing is drawn.
    if (!at || !controller_ || at->column >= controller_->numberOfColumns() || at->row >= controller_->numberOfRows())
        return;
    // Shown while the cells have the keys.
    const std::shared_ptr<platform::Window> shown = window();
    if (!shown || shown->firstResponder() != this) return;
    const GraphicsRect cell = frameOfCellAtColumnRow(at->column, at->row);
    if (!platform::rectsIntersect(outset(cell, 2), clip)) return;
    context.setStrokeColor(platform::Appearance::legible(kCursorColour));
    context.setLineWidth(2);
    context.beginPath();
    // The path lies 1 point inside the cell and the line is 2 wide, so the stroke covers the outer
    // 2 points of the cell and does not run into its neighbours.
    context.addRect({cell.x + 1, cell.y + 1, cell.width - 2, cell.height - 2});
    context.strokePath();
}
