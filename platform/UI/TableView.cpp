/*
 * Keeps a table's columns, row count, selection and edited cell, and asks the data source for
 * everything shown. The row count is cached in rows_, and the bounds checks rely on it, so a
 * change in the data counts only after noteNumberOfRowsChanged or reloadData. Selecting rows
 * clears selected columns and the reverse, and selection changes made here are reported through
 * selectionChanged.
 */
#include "platform/UI/TableView.h"

#include <algorithm>

#include "platform/UI/Event.h"

namespace platform {

int TableView::columnWithIdentifier(const std::string& identifier) const {
    auto it = std::find(columns_.begin(), columns_.end(), identifier);
    return it == columns_.end() ? -1 : int(it - columns_.begin());
}

void TableView::setColumnIdentifiers(std::vector<std::string> identifiers) {
    columns_ = std::move(identifiers);
    // Runs after columns_ is replaced, since the lookup must search the new list. This drop is not
    // reported as a selection change.
    std::erase_if(selectedColumns_, [&](const std::string& c) { return columnWithIdentifier(c) < 0; });
    if (editedColumn_ >= numberOfColumns()) endEditing();
}

// Refreshes the count alone; selected rows past the new end stay until reloadData() trims them.
void TableView::noteNumberOfRowsChanged() { rows_ = dataSource_ ? dataSource_->numberOfRowsInTableView(*this) : 0; }

void TableView::reloadData() {
    noteNumberOfRowsChanged();
    ++reloads_;
    // Rows that went no longer count as selected.
    const size_t before = selectedRows_.size();
    // The set is ordered, so everything from the first index not below the count goes: with 5
    // rows, {1, 4, 7} becomes {1, 4}.
    selectedRows_.erase(selectedRows_.lower_bound(rows_), selectedRows_.end());
    if (selectedRows_.size() != before) selectionChanged();
    // A table that draws its rows shows the new ones.
    setNeedsDisplay();
    didReload();
}

TableCell TableView::preparedCell(int column, int64_t row) {
    TableCell cell;
    if (!dataSource_ || column < 0 || column >= numberOfColumns() || row < 0 || row >= rows_) return cell;
    const std::string& id = columns_[size_t(column)];
    cell.text = dataSource_->tableViewObjectValue(*this, id, row);
    // Called after the value is filled in, so the data source can still alter the cell before it
    // is returned.
    dataSource_->tableViewWillDisplayCell(*this, cell, id, row);
    return cell;
}

void TableView::selectRowIndexes(std::set<int64_t> rows, bool extend) {
    if (!extend) selectedRows_.clear();
    // Rows outside the table are dropped silently. The change is reported even if the selection
    // ends up the same.
    for (int64_t r : rows)
        if (r >= 0 && r < rows_) selectedRows_.insert(r);
    selectedColumns_.clear();
    selectionChanged();
}

void TableView::selectColumnIdentifiers(std::set<std::string> identifiers) {
    selectedColumns_.clear();
    for (const std::string& id : identifiers)
        if (columnWithIdentifier(id) >= 0) selectedColumns_.insert(id);
    selectedRows_.clear();
    selectionChanged();
}

void TableView::deselectAll() {
    if (selectedRows_.empty() && selectedColumns_.empty()) return;
    selectedRows_.clear();
    selectedColumns_.clear();
    selectionChanged();
}

void TableView::selectionChanged() {
    if (dataSource_) dataSource_->tableViewSelectionDidChange(*this);
}

void TableView::keyDown(const Event& event) {
    const bool down = event.keyCode == KeyCode::kDownArrow;
    // With no rows the arrow goes to Control; further on, rows_ - 1 would give row -1.
    if ((!down && event.keyCode != KeyCode::kUpArrow) || rows_ == 0) return Control::keyDown(event);
    int64_t row = down ? 0 : rows_ - 1;
    // Down goes on from the highest selected row, Up from the lowest, held at the ends: {2, 5}
    // leads to 6 or 1. With nothing selected, Down takes the first row and Up the last. Shift adds
    // the row to the selection.
    if (!selectedRows_.empty()) row = down ? std::min(rows_ - 1, *selectedRows_.rbegin() + 1)
                                           : std::max<int64_t>(0, *selectedRows_.begin() - 1);
    selectRowIndexes({row}, event.has(ModifierFlags::kShift));
    setNeedsDisplay();
}

void TableView::userDoubleClicks(int column, int64_t row) {
    // A click outside the cells is recorded as -1, and the double action is still sent, so its
    // receiver must check for it.
    clickedColumn_ = column >= 0 && column < numberOfColumns() ? column : -1;
    clickedRow_ = row >= 0 && row < rows_ ? row : -1;
    if (target() && !doubleAction_.empty()) target()->performAction(doubleAction_, *this);
}

void TableView::editColumnRow(int column, int64_t row, bool selectText) {
    // A cell outside the table is ignored, leaving an edit already under way untouched.
    if (column < 0 || column >= numberOfColumns() || row < 0 || row >= rows_) return;
    editedColumn_ = column;
    editedRow_ = row;
    editedTextSelected_ = selectText;
}

void TableView::userEndsEditing(const std::string& text) {
    if (editedColumn_ < 0) return;
    // Copied before endEditing(), because the write below needs the cell that was being edited.
    // Ending first means the data source is called once the edit is over.
    const int column = editedColumn_;
    const int64_t row = editedRow_;
    endEditing();
    if (dataSource_) dataSource_->tableViewSetObjectValue(*this, text, columns_[size_t(column)], row);
}

}  // namespace platform
