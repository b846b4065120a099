// The table's tool actions on the selection: grouping columns, adding a
// row, reversing and sorting rows, changing the kind and cleaning the texts
// of the selected columns, titles and the first row, the grid's zoom and
// the memory report.
#include <algorithm>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "app/Model/DataTable/KRDataTableGridLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Steps multiply and divide by the same factor, so one in and one out cancel between the limits.
// From 1.0 the tenth step in would be about 4.05 and is held at 4.0; a step out from there gives
// about 3.48, not the 3.52 of the ninth step.
constexpr double kZoomStep = 1.15;
constexpr double kSmallestZoom = 0.2;
constexpr double kLargestZoom = 4.0;
}  // namespace

// ---- zoom ----------------------------------------------------------------------------

double DataDocumentTable::fontScale() const {
    // With a grid attached the grid holds the scale, and the zoom actions go to it as well;
    // fontScale_ counts for a table without one.
    return dataTableController_ ? dataTableController_->fontScale() : fontScale_;
}

void DataDocumentTable::zoomTableIn() {
    if (dataTableController_) return dataTableController_->zoomTableIn();
    setFontScale(fontScale_ * kZoomStep);
}

void DataDocumentTable::zoomTableOut() {
    if (dataTableController_) return dataTableController_->zoomTableOut();
    setFontScale(fontScale_ / kZoomStep);
}

void DataDocumentTable::zoomTableActual() {
    if (dataTableController_) return dataTableController_->zoomTableActual();
    setFontScale(1.0);
}

void DataDocumentTable::setFontScale(double scale) {
    scale = std::clamp(scale, kSmallestZoom, kLargestZoom);
    // Compared after clamping, so a further step at a limit ends here and does not sync the grid.
    if (scale == fontScale_) return;
    fontScale_ = scale;
    syncDataTable();
}

// ---- groups --------------------------------------------------------------------------

std::pair<int64_t, int64_t> DataDocumentTable::balancedRange(int64_t first, int64_t last) {
    // Scans the range again after each growth, until a pass finds every start and end paired
    // inside it. With a group from 1 to 4, the range 3 to 5 becomes 1 to 5, while 2 to 3 stays as
    // it is and makes a nested group.
    for (bool grown = true; grown;) {
        grown = false;
        std::vector<int64_t> open;
        for (int64_t i = first; i <= last && !grown; ++i) {
            const int32_t kind = entryAt(i)->collapserType();
            if (kind == 1) open.push_back(i);
            if (kind == 2 && !open.empty()) open.pop_back();
            else if (kind == 2) {
                // An end whose start lies before the range: take the whole group in.
                int64_t depth = 0, at = first - 1;
                // Going back, each end passed adds a group whose start must be skipped. The start
                // met at depth 0 is the one sought; a start met deeper just lowers the depth.
                for (; at > 0; --at) {
                    const int32_t k = entryAt(at)->collapserType();
                    if (k == 2) ++depth;
                    if (k == 1 && depth-- == 0) break;
                }
                // If no start is found the walk ends at 0, and the range still begins at 1, behind
                // the row number column.
                first = std::max<int64_t>(at, 1);
                grown = true;
            }
        }
        if (!grown && !open.empty()) {
            // The first start left open is the outermost, so its end also takes in the groups
            // nested in it. With a group from 1 to 4, the range 1 to 2 becomes 1 to 4.
            last = matchingEnd(open.front());
            grown = true;
        }
    }
    return {first, last};
}

// Gives back the group's start entry, which the list keeps alive, or null when the document is
// read-only.
AmbrelColumn* DataDocumentTable::addDataColumnCollapser() {
    if (!allowChange()) return nullptr;
    IndexSet chosen = selectedColumns_;
    // The row number column has to stay first and outside of groups.
    std::erase(chosen, 0);
    auto start = KRDataColumnCollapserOpen::createEmptyFor(document_);
    start->setOpenCollapser(true);
    auto end = KRDataColumnCollapserClose::createEmptyFor(document_);
    datatable::UndoGroup group(undoManager());
    if (chosen.empty()) {
        // The count is asked again for the end, since it has grown by one: in a table of 5 entries
        // the start goes to 5 and the end to 6.
        insertColumnAt(start, numberOfColumns(), true);
        insertColumnAt(end, numberOfColumns(), true);
    } else {
        // The group must not cut another group: the range grows to whole groups.
        auto [first, last] = balancedRange(chosen.front(), chosen.back());
        // The end goes in first, because inserting the start would move the range by one. For the
        // range 2 to 3 the end goes to 4, then the start to 2, which leaves the columns at 3 and 4
        // and the end at 5.
        insertColumnAt(end, last + 1, true);
        insertColumnAt(start, first, true);
    }
    setActionName("Add Group");
    markHierarchyOutOfDate();
    return start.get();
}

// ---- rows ----------------------------------------------------------------------------

void DataDocumentTable::addDataRow() {
    // Without a selected row there is nothing to insert before: the grid's
    // empty line past the last row already takes a new row.
    const IndexSet rows = selectedRows();
    // Just the lowest selected row counts, and it is already a row of the data, mapped through an
    // active search.
    if (!rows.empty()) addDataRowToColumnsAtRows(displayedAndEditableColumnIndexes(), {rows.front()});
}

// The shown columns are also used when a selection exists but holds nothing editable, such as a
// lone group start. Locked columns are not sorted out here; each caller deals with them in its own
// way.
DataDocumentTable::IndexSet DataDocumentTable::selectedOrShownEditableColumns() {
    IndexSet chosen;
    for (int64_t p : selectedColumns_)
        if (AmbrelColumn* c = columnNumber(p); c && p != 0 && c->canBeModified()) chosen.push_back(p);
    return chosen.empty() ? displayedAndEditableColumnIndexes() : chosen;
}

void DataDocumentTable::reverseRowOrder() {
    if (!allowChange()) return;
    // The orders are gathered for all columns before a row moves, so a locked column met late
    // stops the action with nothing changed.
    std::vector<std::pair<int64_t, std::vector<int32_t>>> orders;
    for (int64_t p : selectedOrShownEditableColumns()) {
        AmbrelColumn* c = columnNumber(p);
        if (c->isLocked()) {
            VQMessageCenter::addMessage("One of the columns is locked");
            return;
        }
        const int64_t n = c->howManyEntries();
        if (n < 2) continue;
        std::vector<int32_t> order(static_cast<size_t>(n));
        // Each column is reversed within its own length: one of 5 rows gets 4, 3, 2, 1, 0 and one
        // of 3 rows gets 2, 1, 0.
        for (int64_t i = 0; i < n; ++i) order[size_t(i)] = int32_t(n - 1 - i);
        orders.emplace_back(p, std::move(order));
    }
    if (orders.empty()) return;
    datatable::UndoGroup group(undoManager());
    reorderRowsOfEachColumn(orders);
    setActionName("Reverse Row Order");
}

void DataDocumentTable::sortRowsByThisColumn() {
    if (selectedColumns_.size() != 1) return;
    AmbrelColumn* key = columnNumber(selectedColumns_.front());
    if (!key) return;
    datatable::UndoGroup group(undoManager());
    // The selected column is just the key. The shown editable columns are sorted by it together,
    // so that a row's values stay side by side.
    sortColumnsUsingColumn(displayedAndEditableColumnIndexes(), key);
    setActionName("Sort Rows");
}

// ---- the kind of the selected columns ------------------------------------------------

DataDocumentTable::IndexSet DataDocumentTable::selectedColumnsExceptRowNumber() const {
    IndexSet chosen = selectedColumns_;
    // The row number column takes no part in a change of kind, even when it is selected.
    std::erase(chosen, 0);
    return chosen;
}

void DataDocumentTable::changeToNumberColumn() { changeColumnsToNumberColumn(selectedColumnsExceptRowNumber()); }
void DataDocumentTable::changeToStringColumn() { changeColumnsToStringColumn(selectedColumnsExceptRowNumber()); }
void DataDocumentTable::changeToDateColumn() { changeColumnsToDateColumn(selectedColumnsExceptRowNumber()); }
void DataDocumentTable::changeToBinaryColumn() { changeColumnsToBinaryColumn(selectedColumnsExceptRowNumber()); }

// ---- memory --------------------------------------------------------------------------

std::string DataDocumentTable::memoryReport(const std::string& indent) {
    int64_t total = 0;
    // The column lines are gathered first, since the heading before them gives their total.
    std::string lines;
    for (AmbrelColumn* c : allColumns()) {
        if (c->collapserType() != 0) continue;
        const int64_t used = c->memoryUsed();
        total += used;
        lines += indent + "  " + c->name().value_or(c->type()) + ": " + std::to_string(used) + " bytes, " +
                 std::to_string(c->howManyEntries()) + " rows\n";
    }
    return indent + "Data table: " + std::to_string(numberOfColumns() - 1) + " columns, " + std::to_string(total) +
           " bytes\n" + lines;
}

// ---- cleaning the texts of the selected columns ----------------------------------------

void DataDocumentTable::cleanSelectedColumns(const std::string& actionName,
                                             const std::function<void(AmbrelColumn&)>& clean) {
    // The shared frame of the cleaning actions: it picks the columns, runs the given step on each
    // inside one undo group and then brings the table up to date. Locked columns are left out, and
    // the others are still cleaned, unlike in reverseRowOrder().
    if (!allowChange()) return;
    std::vector<AmbrelColumn*> columns;
    for (int64_t p : selectedOrShownEditableColumns())
        if (AmbrelColumn* c = columnNumber(p); c && !c->isLocked()) columns.push_back(c);
    if (columns.empty()) return;
    datatable::UndoGroup group(undoManager());
    for (AmbrelColumn* c : columns) clean(*c);
    setActionName(actionName);
    columnsChanged(columns);
    // The cleaning can change column lengths, so the row count is renewed and the search marked as
    // old before the grid is synced to them.
    recomputeNumberOfRows();
    searchChanged();
    syncDataTable();
}

void DataDocumentTable::removeComma() {
    cleanSelectedColumns("Remove Comma", [](AmbrelColumn& c) { c.removeComma(); });
}
void DataDocumentTable::removePeriodChangeCommaToPeriod() {
    cleanSelectedColumns("Change Comma to Period", [](AmbrelColumn& c) { c.removePeriodChangeCommaToPeriod(); });
}
void DataDocumentTable::changeCommaToPeriod() {
    cleanSelectedColumns("Change Comma to Period", [](AmbrelColumn& c) { c.changeCommaToPeriod(); });
}
void DataDocumentTable::removeQuote() {
    cleanSelectedColumns("Remove Quote", [](AmbrelColumn& c) { c.removeQuote(); });
}
void DataDocumentTable::changeEmptyTo0() {
    // Up to the longest shown column: the empty cells the grid shows are filled too.
    const int64_t rows = maximumRowNumberDisplayed();
    // The length is measured before the first column is filled and captured by value, so the
    // columns all fill up to the same row.
    cleanSelectedColumns("Change Empty to 0", [rows](AmbrelColumn& c) {
        if (auto* numbers = dynamic_cast<KRDataColumnSpecified*>(&c)) numbers->changeEmptyValuesTo0UpToLength(rows);
    });
}
void DataDocumentTable::changeEmptyToNaN() {
    const int64_t rows = maximumRowNumberDisplayed();
    cleanSelectedColumns("Change Empty to NaN", [rows](AmbrelColumn& c) {
        // Columns of another kind are left as they are, though they still count among the changed
        // ones.
        if (auto* numbers = dynamic_cast<KRDataColumnSpecified*>(&c)) numbers->changeEmptyValuesToNaNUpToLength(rows);
    });
}

// ---- titles and the first row ----------------------------------------------------------

void DataDocumentTable::copyTitlesToFirstRow() {
    if (!allowChange()) return;
    IndexSet positions;
    std::vector<AmbrelColumn*> changed;
    datatable::UndoGroup group(undoManager());
    for (int64_t p : displayedAndEditableColumnIndexes()) {
        AmbrelColumn* c = columnNumber(p);
        if (!c || c->isLocked()) continue;
        // A column without a name still gets a row, with an empty text, so its values move down in
        // step with the others.
        c->addRowIndicesWithStrings({0}, {c->name().value_or(std::string())});
        positions.push_back(p);
        changed.push_back(c);
    }
    if (changed.empty()) return;
    // The step keeps positions, not column pointers. Undo runs steps backwards, so later moves of
    // columns are taken back before this one and the positions fit again.
    registerUndo([positions](DataDocumentTable& t) { t.removeRowNumbersFromColumns({0}, positions); });
    setActionName("Copy Titles to First Row");
    columnsChanged(changed);
    recomputeNumberOfRows();
    searchChanged();
    syncDataTable();
}

void DataDocumentTable::moveFirstRowToTitles() {
    // Opened before the titles are set, so that the new titles and the removed row are undone
    // together.
    datatable::UndoGroup group(undoManager());
    // The row is removed after its texts have become titles; if that fails, it stays in the table.
    if (!useRowForTitles(0)) return;
    removeRowNumbersFromColumns({0}, displayedAndEditableColumnIndexes());
    setActionName("Move First Row to Titles");
}
