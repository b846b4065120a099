// The grid's selection and the search filter's row map, kept as model state.
#include <algorithm>
#include <functional>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRDataTableGridLink.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Leaves the set strictly ascending, the form that both selections and the found rows are kept in.
// The equal case belongs to the test, so a repeat counts as disorder: {2, 5, 5} stops at the pair
// 5, 5.
void normalise(DataDocumentTable::IndexSet& set) {
    // The grid hands over its selection in order already, each index once:
    // one pass finds that.
    if (std::adjacent_find(set.begin(), set.end(), std::greater_equal<>()) == set.end()) return;
    // A set that is merely repetitive skips the sort: {2, 5, 5} is sorted already and goes
    // straight to the erase, which leaves {2, 5}. The erase needs equal indexes side by side, so
    // it has to come after the sort.
    if (!std::is_sorted(set.begin(), set.end())) std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
}
// Takes the set by value, so a caller that moves its vector in gets the same storage back instead
// of a copy.
DataDocumentTable::IndexSet normalised(DataDocumentTable::IndexSet set) {
    normalise(set);
    return set;
}
}  // namespace

void DataDocumentTable::selectColumnNumbers(const IndexSet& positions) {
    selectColumnIndexesByExtendingSelection(positions, false);
}

// Positions outside the table are dropped silently. The field is set before the grid link and the
// notification are told, so whoever reads the selection in response gets the new one.
void DataDocumentTable::selectColumnIndexesByExtendingSelection(const IndexSet& positions, bool extend) {
    IndexSet chosen = extend ? selectedColumns_ : IndexSet();
    for (int64_t p : positions)
        if (p >= 0 && p < numberOfColumns()) chosen.push_back(p);
    // Extending appends without looking for repeats: {1, 4} extended by {4, 2} is {1, 4, 4, 2}
    // until this turns it into {1, 2, 4}.
    selectedColumns_ = normalised(std::move(chosen));
    if (dataTableController_) dataTableController_->selectionChangedInModel();
    platform::NotificationCenter::defaultCenter().post(kUpdateQuickLookNotification, this);
}

std::vector<AmbrelColumn*> DataDocumentTable::selectedColumns() { return dataColumnsFromIndexSet(selectedColumns_); }

void DataDocumentTable::deselectColumn(int64_t position) {
    // Taking one index out keeps the rest in order, so no normalising is needed. A position that
    // was not selected changes nothing, yet the grid and the listeners are still told.
    std::erase(selectedColumns_, position);
    if (dataTableController_) dataTableController_->selectionChangedInModel();
    platform::NotificationCenter::defaultCenter().post(kUpdateQuickLookNotification, this);
}

void DataDocumentTable::deselectAll() {
    selectedColumns_.clear();
    selectedRows_.clear();
    if (dataTableController_) dataTableController_->selectionChangedInModel();
    platform::NotificationCenter::defaultCenter().post(kUpdateQuickLookNotification, this);
}

void DataDocumentTable::deselectEverythingExcept(const void* object) {
    // An object that keeps the selection passes itself; for the table that means both the grid's
    // selection and the list's stay.
    if (object == this) return;
    deselectAll();
    columnController_->deselectAll();
    columnSelectedInList_ = nullptr;
}

void DataDocumentTable::deselectAllColumnControllers() {
    columnController_->deselectAll();
    // Cleared together with the list's selection, because userIsLookingAtColumn() prefers this
    // column to those selected in the grid.
    columnSelectedInList_ = nullptr;
}

std::vector<AmbrelColumn*> DataDocumentTable::selectedInColumnList() {
    std::vector<AmbrelColumn*> out;
    for (const auto& e : columnController_->selectedControllers())
        if (auto* c = dynamic_cast<AmbrelColumn*>(e.get()); c && c->collapserType() == 0) out.push_back(c);
    return out;
}

std::vector<int64_t> DataDocumentTable::columnNumbersSelectedInList() {
    IndexSet positions;
    for (AmbrelColumn* c : selectedInColumnList())
        if (const int64_t at = indexOfColumn(c); at != kNotFound) positions.push_back(at);
    // The list gives its entries in the order of its own selection, so the positions are put in
    // ascending order here.
    return normalised(std::move(positions));
}

void DataDocumentTable::selectColumnNumbersInList(const std::vector<int64_t>& positions) {
    deselectAllColumnControllers();
    for (const auto& e : columnController_->controllers()) {
        auto* c = dynamic_cast<AmbrelColumn*>(e.get());
        // Group starts and ends stay unselected even when their positions are asked for.
        if (!c || c->collapserType() != 0) continue;
        const int64_t at = indexOfColumn(c);
        if (std::find(positions.begin(), positions.end(), at) != positions.end()) columnController_->selectEntry(e);
    }
}

// The column chosen in the list wins as long as it is still in the table. Otherwise the first
// ordinary column of the grid's selection is taken, past the row number column and group entries:
// with a group start at 3, the selection {0, 3, 4} gives column 4.
AmbrelColumn* DataDocumentTable::userIsLookingAtColumn() {
    if (columnSelectedInList_ && indexOfColumn(columnSelectedInList_) != kNotFound) return columnSelectedInList_;
    for (int64_t p : selectedColumns_)
        if (p != 0)
            if (AmbrelColumn* c = columnNumber(p)) return c;
    return nullptr;
}

// Rows a selection may take: from 0 up to the empty row after the data (a
// paste there adds rows), or only up to the data's end; the not-found index
// lies past both.
DataDocumentTable::IndexSet DataDocumentTable::rowsInTheTable(IndexSet rows, bool withTheEmptyRow) {
    // With 10 rows of data the end is 11 with the empty row, so 0 to 10 pass; without it the end
    // is 10 and row 9 is the last.
    const int64_t end = maximumRowNumberOverall() + (withTheEmptyRow ? 1 : 0);
    std::erase_if(rows, [end](int64_t r) { return r < 0 || r >= end; });
    return rows;
}

// These are rows as displayed. While a search is active they are places in the found rows, and
// selectedRows() turns them into rows of the data.
void DataDocumentTable::selectRowIndexes(const IndexSet& rows) {
    selectedRows_ = normalised(rowsInTheTable(rows, true));
    if (dataTableController_) dataTableController_->selectionChangedInModel();
}

void DataDocumentTable::selectRowNumbersExtendSelection(const IndexSet& rows, bool extend) {
    // Replacing may take the empty row, extending may not: with 10 rows, {10} replaces a selection
    // as {10}, while {5, 10} added to {3} gives {3, 5}.
    if (!extend) return selectRowIndexes(rows);
    // Rows added to a selection end with the data, as the grid's do.
    IndexSet chosen = selectedRows_;
    const IndexSet added = rowsInTheTable(rows, false);
    chosen.insert(chosen.end(), added.begin(), added.end());
    selectedRows_ = normalised(std::move(chosen));
    if (dataTableController_) dataTableController_->selectionChangedInModel();
}

void DataDocumentTable::scrollDataRowToVisible(int64_t row) {
    if (dataTableController_) dataTableController_->scrollDataRowToVisible(row);
}

// The change comes from the grid, so the grid link is not told about it again.
void DataDocumentTable::rowSelectionChangedInDataTable(const IndexSet& displayRows) {
    // Copied into the array the last selection had: a large one is not allocated afresh.
    selectedRows_.assign(displayRows.begin(), displayRows.end());
    normalise(selectedRows_);
}

void DataDocumentTable::columnSelectionChangedInDataTable(const IndexSet& dataColumns) {
    IndexSet chosen;
    for (int64_t p : dataColumns)
        if (p >= 0 && p < numberOfColumns()) chosen.push_back(p);
    selectedColumns_ = normalised(std::move(chosen));
}

// Callers get rows of the data here, not the displayed rows kept in the field.
std::vector<int64_t> DataDocumentTable::selectedRows() { return mapSelectedRowsToUnderlyingRows(selectedRows_); }

void DataDocumentTable::selectColumnInList(KRColumnLink* column) {
    if (!column) return;
    for (const auto& e : columnController_->controllers()) {
        auto* c = dynamic_cast<AmbrelColumn*>(e.get());
        if (c && static_cast<KRColumnLink*>(c) == column) {
            // The old selection is cleared after a match is found, so a column that is not in the
            // list leaves the selection as it was.
            columnController_->deselectAll();
            columnController_->selectEntry(e);
            columnSelectedInList_ = c;
            return;
        }
    }
}

// Walks the flat list with a stack of open states; a column shows when no group around it is
// closed. Take the row number column, an open group with column 2 and a closed group around column
// 4 inside it, then column 7 after both ends: the result is {0, 2, 7} if each of these wants to be
// shown.
DataDocumentTable::IndexSet DataDocumentTable::displayedColumnIndexes() {
    IndexSet out;
    std::vector<bool> open;  // the open state of each enclosing group
    const int64_t n = numberOfColumns();
    for (int64_t i = 0; i < n; ++i) {
        AmbrelColumn* c = entryAt(i);
        const bool hidden = std::find(open.begin(), open.end(), false) != open.end();
        if (c->collapserType() == 1) {
            open.push_back(c->collapserOpen());
            continue;
        }
        if (c->collapserType() == 2) {
            // An end without a start is passed over, since popping an empty stack would be
            // undefined.
            if (!open.empty()) open.pop_back();
            continue;
        }
        if (!hidden && c->shouldShow()) out.push_back(i);
    }
    return out;
}

DataDocumentTable::IndexSet DataDocumentTable::displayedColumnIndexesExceptRowNumber() {
    IndexSet out = displayedColumnIndexes();
    std::erase(out, 0);
    return out;
}

DataDocumentTable::IndexSet DataDocumentTable::specialInputTargets() {
    IndexSet targets = selectedColumnIndexes();
    // Without a selection the shown editable columns stand in, but just while no row is displayed;
    // in a table with rows the result stays empty.
    if (targets.empty() && maximumRowNumberDisplayed() == 0) targets = displayedAndEditableColumnIndexes();
    return targets;
}

bool DataDocumentTable::anyColumnLocked(const IndexSet& positions) {
    for (int64_t p : positions)
        if (AmbrelColumn* c = columnNumber(p); c && c->isLocked()) return true;
    return false;
}

DataDocumentTable::IndexSet DataDocumentTable::displayedAndEditableColumnIndexes() {
    IndexSet out;
    for (int64_t p : displayedColumnIndexesExceptRowNumber())
        if (entryAt(p)->canBeModified()) out.push_back(p);
    return out;
}

bool DataDocumentTable::allColumnsVisible() {
    for (AmbrelColumn* c : allColumns())
        if (c->collapserType() == 0 && (c->isNumberColumn() || c->isStringColumn()) && !c->shouldShow()) return false;
    return true;
}

// ---- search ---------------------------------------------------------------------------

void DataDocumentTable::setSearchRule(SearchRule rule) {
    searchRule_ = std::move(rule);
    foundRows_.clear();
    searchPending_ = searchRule_ != nullptr;
    // Selected rows are places in the displayed order, which the new rule changes, so they would
    // point at other data.
    selectedRows_.clear();
    // The rule runs before the grid is reset, so the grid finds the new rows in place. A null rule
    // leaves the found rows empty and the search inactive.
    applySearchIfNeeded();
    if (dataTableController_) dataTableController_->resetBecauseOfSearchChange();
    syncDataTable();
}

void DataDocumentTable::searchChanged() {
    // Just marks the result as old. The rule runs when the rows are next asked for, so a series of
    // changes costs one search.
    if (searchRule_) searchPending_ = true;
}

const DataDocumentTable::IndexSet& DataDocumentTable::whichIndicesWereFound() {
    applySearchIfNeeded();
    return foundRows_;
}

void DataDocumentTable::applySearchIfNeeded() {
    if (!searchPending_ || !searchRule_) return;
    // Cleared before the rule runs: the rule is given the table, and if it asks for the found rows
    // it gets the previous ones instead of starting itself again.
    searchPending_ = false;
    foundRows_ = normalised(searchRule_(*this));
    std::erase_if(foundRows_, [](int64_t r) { return r < 0; });
}

void DataDocumentTable::tellSearchThisColumnChanged(AmbrelColumn*) { searchChanged(); }

void DataDocumentTable::tellSearchThisColumnVisibilityChanged(AmbrelColumn*) { searchChanged(); }

// No value means no search, where each row stands for itself; an empty set means a search that
// found nothing.
std::optional<DataDocumentTable::IndexSet> DataDocumentTable::mapDisplayedRowToUnderlyingRow() {
    if (!searchIsActive()) return std::nullopt;
    return whichIndicesWereFound();
}

// With found rows {4, 7, 9}, displayed row 1 is row 7 of the data, and row 3 posts a message and
// gives kNotFound. Without a search the row comes back unchecked.
int64_t DataDocumentTable::mapSelectedRowToUnderlyingRow(int64_t row) {
    if (!searchIsActive()) return row;
    const IndexSet& map = whichIndicesWereFound();
    if (row < 0 || row >= int64_t(map.size())) {
        VQMessageCenter::addMessage(std::nullopt);
        return kNotFound;
    }
    return map[size_t(row)];
}

DataDocumentTable::IndexSet DataDocumentTable::mapSelectedRowsToUnderlyingRows(const IndexSet& rows) {
    if (!searchIsActive()) return rows;
    const IndexSet& map = whichIndicesWereFound();
    IndexSet out;
    for (int64_t r : rows) {
        if (r < 0) continue;
        // Stopping here relies on ascending rows, as selectedRows_ keeps them. With found rows {4,
        // 7, 9}, the rows {0, 2, 5} give {4, 9}.
        if (r >= int64_t(map.size())) break;
        out.push_back(map[size_t(r)]);
    }
    return normalised(std::move(out));
}
