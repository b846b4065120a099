/*
 * Maps points to cells of a fixed grid and back, keeps a set of selected rows with an anchor row,
 * and passes edits and deletions on to the document. A press first ends the cell edit, then either
 * changes the selection or asks the document to start editing a cell; beginEditingCell then reads
 * the document's edited cell and opens the field there. The selection holds plain row numbers, so
 * it is dropped once its rows are deleted.
 */
#include "app/Windows/DataObject/KRDataObjectCellsView.h"

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

KRDataObjectCellsView::KRDataObjectCellsView(KRDataObjectDocument& document, KRDataObjectListSource& cells)
    : KRSheetPreview(cells), document_(document) {
    // An empty identifier marks the row-number column, which gets the narrow width. cellRect and
    // cellAt take the narrow column to be at position 0, so the order and widths set here must
    // agree with their arithmetic.
    std::vector<Column> columns;
    for (const std::string& identifier : document_.cellColumnIdentifiers())
        columns.push_back({identifier, identifier.empty() ? std::string("#") : identifier,
                           identifier.empty() ? kNumberWidth : kColumnWidth});
    setColumns(std::move(columns));
    reload();
}

platform::GraphicsRect KRDataObjectCellsView::cellRect(int column, int64_t row) const {
    // Column 3, for example, starts at 44 + 120 * 2 = 284.
    const double x = column == 0 ? 0 : kNumberWidth + kColumnWidth * (column - 1);
    const double w = column == 0 ? kNumberWidth : kColumnWidth;
    // y grows upward and the header fills the top band, so the bottom edge of row 0 lies two row
    // heights below the top, hence row + 2.
    return {x, height() - kRowHeight * double(row + 2), w, kRowHeight};
}

std::optional<std::pair<int, int64_t>> KRDataObjectCellsView::cellAt(platform::GraphicsPoint p) const {
    const int columns = int(document_.cellColumnIdentifiers().size());
    const int64_t row = int64_t((height() - p.y) / kRowHeight) - 1;
    if (p.x < 0 || row < 0 || row >= document_.numberOfRows(KRDataObjectDocument::List::Cells)) return std::nullopt;
    // x = 170 gives 1 + int(126 / 120) = 2, the column that spans 164 to 284.
    const int column = p.x < kNumberWidth ? 0 : 1 + int((p.x - kNumberWidth) / kColumnWidth);
    if (column >= columns) return std::nullopt;
    return std::make_pair(column, row);
}

void KRDataObjectCellsView::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    endEditingCell();
    // Key presses go to the first responder, so this lets Delete reach keyDown after a click.
    if (const std::shared_ptr<platform::Window> shown = window()) shown->makeFirstResponder(this);
    const std::optional<std::pair<int, int64_t>> cell = cellAt(at);
    if (!cell) return;
    if (event.clickCount < 2) return clickRow(cell->second, event.modifierFlags);
    // A cell being typed into is not a row chosen for deleting.
    clearSelection();
    document_.doubleClickedOnTable(cell->first, cell->second);
    beginEditingCell();
}

void KRDataObjectCellsView::clickRow(int64_t row, unsigned modifiers) {
    using Flags = platform::ModifierFlags;
    // With the anchor at 5, Shift and a click on 2 select rows 2 to 5. The anchor stays put, so a
    // further Shift click on 8 selects 5 to 8 instead.
    if ((modifiers & Flags::kShift) && anchor_) {
        selected_.clear();
        for (int64_t r = std::min(*anchor_, row); r <= std::max(*anchor_, row); ++r) selected_.insert(r);
    } else if (modifiers & Flags::kCommand) {  // the Ctrl key on this desktop
        // erase returns 0 when the row was not selected, and only then is it inserted.
        if (!selected_.erase(row)) selected_.insert(row);
        anchor_ = row;
    } else {
        selected_ = {row};
        anchor_ = row;
    }
    setNeedsDisplay();
}

void KRDataObjectCellsView::clearSelection() {
    selected_.clear();
    anchor_.reset();
    setNeedsDisplay();
}

bool KRDataObjectCellsView::deleteSelectedRows() {
    if (selected_.empty()) return false;
    document_.deleteTableSelection(selectedRows());
    clearSelection();
    reload();
    return true;
}

void KRDataObjectCellsView::keyDown(const platform::Event& event) {
    using Key = platform::KeyCode;
    const bool erase = event.keyCode == Key::kDelete || event.keyCode == Key::kForwardDelete ||
                       event.characters == "\x7f" || event.characters == "\b";
    // The order of the tests matters: with a field open nothing is deleted, and with no row
    // selected the key goes on to the base class.
    if (erase && !field() && deleteSelectedRows()) {
        if (platform::View* above = superview()) above->setNeedsDisplay();
        return;
    }
    KRSheetPreview::keyDown(event);
}

void KRDataObjectCellsView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    // The tint is translucent and painted after the base drawing, so the cell text shows through
    // it.
    KRSheetPreview::drawRect(context, dirty);
    if (selected_.empty()) return;
    context.saveGState();
    context.setFillColor({0.25, 0.5, 1.0, 0.3});
    for (int64_t row : selected_) {
        const platform::GraphicsRect r = cellRect(0, row);
        // Rows wholly below the view's bottom edge are skipped.
        if (r.y + r.height > 0) context.fillRect({0, r.y, width(), r.height});
    }
    context.restoreGState();
}

void KRDataObjectCellsView::beginEditingCell() {
    const auto& edited = document_.editedCell();
    if (!edited) return;
    const std::vector<std::string>& columns = document_.cellColumnIdentifiers();
    const auto at = std::find(columns.begin(), columns.end(), edited->first);
    if (at == columns.end()) return;
    // The callback runs later, when the document may be editing another cell, so it captures
    // copies of the column and row.
    const std::string column = edited->first;
    const int64_t row = edited->second;
    editor_.begin(*this, cellRect(int(at - columns.begin()), row),
                  document_.objectValue(KRDataObjectDocument::List::Cells, column, row).value_or(""),
                  [this, column, row](const std::string& text) {
                      if (const std::shared_ptr<platform::TableView>& table = document_.cellTable())
                          document_.tableViewSetObjectValue(*table, text, column, row);
                      reload();
                  });
}
