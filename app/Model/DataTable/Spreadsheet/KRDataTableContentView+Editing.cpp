// The cell view's in-place editor, reading-aloud frame, presses, keys and
// drops.
#include <algorithm>
#include <chrono>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRRowDoubleClick.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTablePainting.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"

namespace {
using platform::GraphicsRect;

// Runs the in-place editor and takes the view's mouse, key and drag events. setUpEditForColumnRow
// closes earlier edits, then puts a text field in a container over the cell; editingEnded stores
// the text, while removeEditor tears the field down without storing. Tab and Return in the field
// go to commitTypedEdit for an edit begun by typing, and otherwise open the next editor. An edit
// counts as running only while editingField_, editingRow_ and editingColumn_ are all set. Drags
// share currentDraggingRect_ and draggingOntoFrame_, which tell the painting code whether and
// where to draw the drop frame.
GraphicsRect outset(const GraphicsRect& r, double d) { return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; }
}  // namespace

// ---- starting, moving and ending an edit -------------------------------------------------------

void KRDataTableContentView::setUpEditForColumnRow(int64_t c, int64_t r) {
    if (!controller_ || !controller_->dataTable()) return;
    KRDocumentLink* document = controller_->dataTable()->document();
    if (document && document->isReadOnly()) return platform::Application::beep();
    if (c == kNotFound || r == kNotFound || c < 0 || r < 0) return;
    AmbrelColumn* column = controller_->underlyingColumnFor(c);
    // The grid counts display rows and the column stores data rows, so the text must be read by
    // the translated row. editingRow_ below keeps the display row.
    const int64_t dataRow = controller_->underlyingRowFor(r);
    if (!column) return;
    if (dataRow == kNotFound) return platform::Application::beep();
    const std::string text = column->editStringVersionForRow(dataRow);
    controller_->closeAllEdits();

    GraphicsRect f = frameOfCellAtColumnRow(c, r);
    platform::GraphicsFont::Ptr font = controller_->fontAttribute().font;
    double s = controller_->fontScale();
    if (s < 0.8) {
        // Too small to type in: the editor keeps the 11-point font, centred on the cell.
        font = DataDocumentTable::tableFont();
        // A 16-point editor is centred on the cell: for a cell at y 100 with height 10 it starts
        // at 97 and ends at 113, both centred on 105.
        f.y += f.height * 0.5 - 8;
        f.height = 16;
        // Dividing by the scale gives the column's unscaled width, which suits the unscaled font:
        // 60 points at scale 0.5 become 120. s is then 1, so that the sizes below match that font.
        f.width /= s;
        s = 1;
    }
    if (text.size() >= 2 && font) {
        // The measured width gets a fifth more, as room to type before the text fills the editor.
        const double need = 1.2 * platform::GraphicsContext::measureText(text, *font).width;
        if (f.width < need) {
            // Long text widens the editor up to a limit, then wraps. At scale 1 an 80-point cell
            // has a limit of 200: text needing 150 gets a 150-point editor, while text needing 300
            // gets 200 points and a height measured for lines of 196.
            double limit = std::max(f.width, 200 * s);
            // Close to the view's right edge the limit shrinks to the space left, less 3 points,
            // but not below the cell's own width.
            if (width() < limit + f.x) limit = std::max(f.width, width() - f.x - 3);
            f.width = need;
            if (need > limit) {
                f.height = 11 * s + platform::GraphicsContext::measureWrappedTextHeight(text, *font, limit - 4);
                f.width = limit;
            }
        }
    }
    // Keeps the editor from starting wider than the space between the cell and the view's right
    // edge.
    const double w = width() < f.x + f.width ? width() - f.x : f.width;
    const GraphicsRect editor{f.x - 1, f.y - 2, w + 4, f.height + 3};

    // From here on drawTextContent leaves this cell's text out, so the old value does not show
    // behind the editor. These are set after closeAllEdits, because ending the earlier edit resets
    // them.
    editingRow_ = r;
    editingColumn_ = c;
    editingField_ = std::make_shared<KRDataTableEditField>();
    // The field fills its container and so starts at 0, 0; the container carries the position
    // within the grid.
    editingField_->setFrame({0, 0, editor.width, editor.height});
    editingField_->setFont(font);
    editingField_->setStringValue(text);
    editingField_->setDelegate(this);
    editorContainer_ = std::make_shared<platform::View>();
    editorContainer_->setFrame(editor);
    addSubview(editorContainer_);
    editorContainer_->addSubview(editingField_);
    scrollRectToVisible(editor);
    setNeedsDisplayInRect(editor);
    editingField_->beginEditing();
    // With everything selected, the first key typed replaces the old value. startEditingCursorCell
    // relies on this.
    editingField_->selectText();
    // The cell cursor is where the edit is.
    typedEdit_ = false;
    // This also clears offCells_, so after the edit the keys work from this cell.
    placeCursor({c, r});
}

GraphicsRect KRDataTableContentView::editorFrame() const { return editorContainer_ ? editorContainer_->frame() : GraphicsRect{}; }

void KRDataTableContentView::controlTextDidEndEditing(platform::TextField&) { editingEnded(); }

// Ends the edit and stores its text. Calling it with no edit running does nothing, so several
// routes may lead here for the same edit.
void KRDataTableContentView::editingEnded() {
    if (!editingField_ || editingRow_ == kNotFound || editingColumn_ == kNotFound) return;
    // Cleared first, so that the end of editing that removing the editor causes does nothing.
    std::shared_ptr<KRDataTableEditField> field = std::move(editingField_);
    const int64_t row = editingRow_, column = editingColumn_;
    // The text is handed over with its display row and column, taken from the local copies.
    if (controller_) controller_->entryChanged(field->stringValue(), row, column);
    // With no delegate, aborting the field can no longer call back into this view.
    field->setDelegate(nullptr);
    // Put back only so that removeEditor can find the field, abort it and let it go.
    editingField_ = std::move(field);
    removeEditor();
    setNeedsDisplayInRect(outset(frameOfCellAtColumnRow(column, row), 4));
    editingRow_ = editingColumn_ = kNotFound;
}

// Takes the editor off the screen without storing its text. The field leaves the member before it
// is aborted, so a nested end of editing finds no field and returns. editingRow_ and
// editingColumn_ are not touched here, and a caller that ends the edit resets them itself. Calling
// it with no editor does nothing.
void KRDataTableContentView::removeEditor() {
    std::shared_ptr<KRDataTableEditField> field = std::move(editingField_);
    if (field) {
        field->setDelegate(nullptr);
        field->abortEditing();
    }
    if (editorContainer_) editorContainer_->removeFromSuperview();
    editorContainer_ = nullptr;
}

void KRDataTableContentView::clearUpEditing() {
    if (editingColumn_ != kNotFound && editingField_) editingEnded();
}

void KRDataTableContentView::columnWidthChanged(int64_t column) {
    // A change to a column right of the edited one does not move the edited cell. A change to the
    // edited column or one to its left does, and the editor must follow.
    if (!editingField_ || editingColumn_ < column || !editorContainer_) return;
    GraphicsRect f = frameOfCellAtColumnRow(editingColumn_, editingRow_);
    // The editor takes the cell's new frame but is kept at least 100 points wide, so a narrow
    // column still leaves room to type.
    f.width = std::max(f.width, 100.0);
    editorContainer_->setFrame(f);
    editingField_->setFrame({0, 0, f.width, f.height});
}

// Looks for the next cell that can be typed in, going in the direction of step and passing over
// columns that are computed or locked. It returns without closing the present edit when it runs
// out of rows.
void KRDataTableContentView::moveEditByColumns(int step) {
    const int64_t columns = controller_->numberOfColumns(), rows = controller_->numberOfRows();
    int64_t c = editingColumn_ + step, r = editingRow_;
    for (;;) {
        // Past either end the search wraps to the neighbouring row. With 4 columns, +1 from column
        // 3 gives column 0 one row down, and -1 from column 0 gives column 3 one row up.
        if (c >= columns) c = 0, ++r;
        if (c < 0) c = columns - 1, --r;
        // Also what ends the loop when no column can be edited: each wrap changes the row, so a
        // bound is reached in the end.
        if (r < 0 || r >= rows + 2) return;
        AmbrelColumn* column = controller_->underlyingColumnFor(c);
        if (!column) return;
        // Opening the new editor closes the old one, so the text typed so far is committed on the
        // way.
        if (column->canBeModified() && !column->isLocked()) return setUpEditForColumnRow(c, r);
        c += step;
    }
}

void KRDataTableContentView::handleTab() {
    if (!editingField_ || !controller_) return;
    // An edit begun by typing moves the cursor one cell on and opens no editor there. An edit
    // opened by a double click carries on into the next editable cell.
    if (typedEdit_) return commitTypedEdit(+1, 0);
    // A filtered grid commits and opens nothing: the next display row may be far away in the data.
    if (controller_->dataTable() && controller_->dataTable()->searchIsActive()) return controller_->closeAllEdits();
    moveEditByColumns(+1);
}

void KRDataTableContentView::handleBackTab() {
    if (!editingField_ || !controller_) return;
    if (typedEdit_) return commitTypedEdit(-1, 0);
    if (controller_->dataTable() && controller_->dataTable()->searchIsActive()) return controller_->closeAllEdits();
    moveEditByColumns(-1);
}

void KRDataTableContentView::handleNewLine() {
    if (!editingField_ || !controller_) return;
    // This method is given no event, so the state of Shift is asked of the event queue.
    const bool shift = platform::EventQueue::currentModifiers().shift;
    // Return goes one row down and Shift-Return one row up, in the same column.
    if (typedEdit_) return commitTypedEdit(0, shift ? -1 : +1);
    if (controller_->dataTable() && controller_->dataTable()->searchIsActive()) return controller_->closeAllEdits();
    // There is no row above the first, so the edit stays open.
    if (shift && editingRow_ == 0) return;
    setUpEditForColumnRow(editingColumn_, shift ? editingRow_ - 1 : editingRow_ + 1);
}

// ---- reading aloud ---------------------------------------------------------------------------------

void KRDataTableContentView::readColumnRow(int64_t column, int64_t row) {
    if (readRow_ != kNotFound && readColumn_ != kNotFound)
        setNeedsDisplayInRect(outset(frameOfCellAtColumnRow(readColumn_, readRow_), 5));
    readRow_ = row;
    readColumn_ = column;
    if (readRow_ != kNotFound && readColumn_ != kNotFound)
        setNeedsDisplayInRect(outset(frameOfCellAtColumnRow(readColumn_, readRow_), 5));
}

void KRDataTableContentView::stopReading() {
    if (readRow_ == kNotFound || readColumn_ == kNotFound) return;
    // Kept before the reset, since afterwards the members no longer name a cell.
    const GraphicsRect old = outset(frameOfCellAtColumnRow(readColumn_, readRow_), 5);
    readRow_ = readColumn_ = kNotFound;
    setNeedsDisplayInRect(old);
}

// ---- presses and keys ----------------------------------------------------------------------------

std::shared_ptr<platform::Menu> KRDataTableContentView::contextMenuAt(platform::GraphicsPoint p) {
    if (!controller_) return nullptr;
    const int64_t row = controller_->rowAtPoint(p), c = controller_->columnAtPoint(p);
    // A press beside the columns gives kNotFound, which is not looked up as an index; column then
    // stays null and the short menu is used.
    AmbrelColumn* column = c == kNotFound ? nullptr : controller_->underlyingColumnFor(c);
    DataDocumentTable* table = controller_->dataTable();
    // Below the last row there is no data row either.
    if (row == kNotFound || row >= controller_->numberOfRows() || !column || !table) {
        auto menu = std::make_shared<platform::Menu>("Context");
        menu->addItem(platform::MenuItem::createWithAction("Paste", nullptr, "paste:"));
        return menu;
    }
    // Held in a member so that it outlives this call, as the menu made from it is still to be
    // shown. The next menu for a cell replaces it.
    menuTarget_ = std::make_shared<KRColumnMenus>(*table, *column);
    return menuTarget_->contextMenuForColumnClickInRow(row);
}

void KRDataTableContentView::showContextMenu(const platform::Event& event) {
    if (auto menu = contextMenuAt(convertPointFromView(event.locationInWindow, nullptr)))
        platform::Menu::popUpContextMenu(menu, this, spreadsheet_paint::kSmallControlFontSize);
}

// A press with Control opens the context menu. A single click selects and moves the cursor, and a
// second click edits the cell, opens its source or shows its column's settings, depending on the
// column.
void KRDataTableContentView::mouseDown(const platform::Event& event) {
    if (!controller_) return;
    if (event.has(platform::ModifierFlags::kControl)) return showContextMenu(event);
    if (event.clickCount < 2) {
        // The controller handles the press first, and the cell is looked up after it, against the
        // table as the press has left it.
        controller_->mouseInView(*this, event);
        // The click puts the cell cursor on the cell it was in.
        const platform::GraphicsPoint p = convertPointFromView(event.locationInWindow, nullptr);
        const int64_t c = controller_->columnAtPoint(p), r = controller_->rowAtPoint(p);
        // The lookups may give an index outside the table as well as kNotFound, so both ends are
        // checked before the cursor is placed.
        if (c != kNotFound && c >= 0 && c < controller_->numberOfColumns() && r != kNotFound && r >= 0 &&
            r < controller_->numberOfRows())
            placeCursor({c, r});
        else
            leaveCells();
        return;
    }
    if (controller_->numberOfColumns() == 0) return;
    if (auto w = window()) w->makeFirstResponder(this);
    const platform::GraphicsPoint p = convertPointFromView(event.locationInWindow, nullptr);
    const int64_t c = controller_->columnAtPoint(p);
    AmbrelColumn* column = controller_->underlyingColumnFor(c);
    if (!column) return;
    if (!column->canBeModified()) {
        // A column that knows where its cells come from opens that place.
        if (auto* opener = dynamic_cast<KRRowDoubleClickHandler*>(column)) {
            const int64_t r = controller_->rowAtPoint(p);
            const int64_t dataRow = r == kNotFound || r < 0 ? kNotFound : controller_->underlyingRowFor(r);
            // When the column declines the row, the double click falls through to the column's
            // settings.
            if (dataRow != kNotFound && opener->handleDoubleClickOnRow(dataRow)) return;
        }
        // A computed column: its settings instead of an editor.
        if (controller_->dataTable()) controller_->dataTable()->selectColumnInList(column);
        return;
    }
    if (column->isLocked()) return KRFloatingAlert::createAlertWithStringForViewWidth("Locked", this, 70);
    // The row may be kNotFound here; setUpEditForColumnRow then returns without opening anything.
    setUpEditForColumnRow(c, controller_->rowAtPoint(p));
}

bool KRDataTableContentView::magnifyWithEvent(const platform::Event& event) {
    if (!controller_) return false;
    // The time comes from the run loop's clock and is passed on as seconds in a double.
    const auto now = platform::RunLoop::main().now().time_since_epoch();
    controller_->magnifyWithEvent(event.magnification, convertPointFromView(event.locationInWindow, nullptr),
                                  std::chrono::duration<double>(now).count());
    return true;
}

// The order decides who gets a key. Delete and Space are taken first, so Space does not start an
// edit; then come the cursor keys, Tab, a plain Return and typed text. What nobody wants goes to
// the base view.
void KRDataTableContentView::keyDown(const platform::Event& event) {
    if (!controller_) return View::keyDown(event);
    switch (event.keyCode) {
        case platform::KeyCode::kDelete:
        case platform::KeyCode::kForwardDelete: return controller_->deleteSelection();
        case platform::KeyCode::kSpace: return controller_->hitSpaceBar();
        default: break;
    }
    if (moveCursorByKey(event)) return;
    if (tabAcrossCells(event)) return;
    // Return edits the cursor's cell, its text selected; typing replaces it.
    if (event.keyCode == platform::KeyCode::kReturn && event.modifierFlags == 0 && cursor_.position()) {
        return startEditingCursorCell("");
    }
    if (const std::string typed = KRDataTableCellCursor::typedText(event); !typed.empty())
        return startEditingCursorCell(typed);
    View::keyDown(event);
}

// ---- drops -------------------------------------------------------------------------------------------

namespace {
// A drag without a pasteboard offers nothing, so the callers need no check of their own.
bool offers(const platform::DraggingInfo& info, const char* type) {
    return info.pasteboard && info.pasteboard->availableTypeFromArray({type}).has_value();
}
bool offersFilesOrText(const platform::DraggingInfo& info) {
    return offers(info, KRDataTable::kFileNamesType) || offers(info, platform::Pasteboard::kStringType);
}
}  // namespace

unsigned KRDataTableContentView::draggingEntered(platform::DraggingInfo& info) {
    // Another spreadsheet's drag is refused; a drag from outside the program is welcome.
    if (info.source && (!controller_ || !controller_->isOwnDragSource(info.source))) return platform::DragOperation::kNone;
    if (offersFilesOrText(info)) {
        draggingOntoFrame_ = true;
        // The rectangle is remembered because the view may scroll during the drag, and the frame
        // must be erased where it was drawn.
        currentDraggingRect_ = visibleRect();
        refreshDragRectangle(currentDraggingRect_);
    }
    return platform::DragOperation::kGeneric;
}

unsigned KRDataTableContentView::draggingUpdated(platform::DraggingInfo& info) {
    // A null source means the drag comes from outside the program; a source that is set must be
    // the controller's own.
    if (!controller_ || (info.source && !controller_->isOwnDragSource(info.source))) return platform::DragOperation::kNone;
    const platform::GraphicsPoint p = convertPointFromView(info.locationInWindow, nullptr);
    const unsigned moveOrCopy = info.modifierFlags & platform::ModifierFlags::kOption ? platform::DragOperation::kCopy
                                                                                       : platform::DragOperation::kGeneric;
    // Rows and columns are tested before files and text, so a drag that also carries text still
    // gets its insertion line rather than the drop frame. With Option held the answer is copy.
    if (offers(info, KRDataTable::kTableRowsType)) {
        controller_->updateRowDivision(p);
        return moveOrCopy;
    }
    if (offers(info, KRDataTable::kTableColumnsType)) {
        controller_->updateColumnDivision(p);
        return moveOrCopy;
    }
    if (!offersFilesOrText(info)) return platform::DragOperation::kNone;
    draggingOntoFrame_ = true;
    // draggingUpdated comes again and again during a drag, so the frame is moved only when the
    // visible part has changed.
    redrawDragFrame();
    return platform::DragOperation::kGeneric;
}

// Clears both kinds of feedback, the drop frame and the insertion lines, whichever was showing.
void KRDataTableContentView::draggingExited(platform::DraggingInfo&) {
    if (draggingOntoFrame_) {
        refreshDragRectangle(currentDraggingRect_);
        draggingOntoFrame_ = false;
    }
    if (controller_) {
        controller_->removeRowDraggingLine();
        controller_->removeColumnDraggingLine();
    }
}

bool KRDataTableContentView::performDragOperation(platform::DraggingInfo& info) {
    // The frame is taken down before the drop is carried out, so it goes away even if the
    // controller refuses the drop.
    if (draggingOntoFrame_) {
        refreshDragRectangle(currentDraggingRect_);
        draggingOntoFrame_ = false;
    }
    return controller_ && controller_->performDragOperation(info);
}

// Redraws only four strips, 3 points wide, along the edges and not the whole visible area. The
// frame is stroked 3 wide on a path 1 point inside the rectangle, so it reaches 2.5 points inwards
// and the strips cover that.
void KRDataTableContentView::refreshDragRectangle(const GraphicsRect& r) {
    if (r.height == 0) return;
    setNeedsDisplayInRect({r.x, r.y, 3, r.height});
    setNeedsDisplayInRect({r.x + r.width - 3, r.y, 3, r.height});
    setNeedsDisplayInRect({r.x, r.y, r.width, 3});
    setNeedsDisplayInRect({r.x, r.y + r.height - 3, r.width, 3});
}

void KRDataTableContentView::redrawDragFrame() {
    const GraphicsRect visible = visibleRect();
    if (visible == currentDraggingRect_) return;
    // The old place is marked first, then the new one, so that scrolling leaves no stale frame
    // behind.
    refreshDragRectangle(currentDraggingRect_);
    currentDraggingRect_ = visible;
    refreshDragRectangle(currentDraggingRect_);
}
