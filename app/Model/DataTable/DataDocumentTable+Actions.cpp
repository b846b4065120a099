// The grid's edit actions on the selection: removing the selected columns or
// rows, moving a column, and taking a row's texts as the column names. Each
// is one undo step with its own name.
#include <algorithm>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Highest row number accepted for titles, itself included.
constexpr int64_t kMaximumTitleRow = 1000000000;
}

// All or nothing: one locked column among the selected ones stops the whole removal before
// anything has changed.
bool DataDocumentTable::removeSelectedColumnsFromDataTable() {
    if (!allowChange()) return false;
    for (AmbrelColumn* c : selectedColumns())
        if (c->isLocked()) {
            VQMessageCenter::addMessage("Locked column");
            return false;
        }
    // A copy, because deselectAll() and the removals below change the selection while the
    // positions are still needed. Position 0, the row numbers, is dropped from it and so stays.
    IndexSet positions = selectedColumns_;
    std::erase(positions, 0);
    if (positions.empty()) return false;
    deselectAll();
    datatable::UndoGroup group(undoManager());
    removeColumns(positions);
    setActionName(positions.size() == 1 ? "Remove Column" : "Remove Columns");
    syncDataTable();
    return true;
}

// A row goes from the displayed columns together, so a single locked one refuses the removal even
// if the others could be edited.
bool DataDocumentTable::removeSelectedRowsFromDataTable() {
    if (!allowChange()) return false;
    const IndexSet shown = displayedColumnIndexesExceptRowNumber();
    for (int64_t p : shown)
        if (entryAt(p)->isLocked()) {
            VQMessageCenter::addMessage("Locked column");
            return false;
        }
    const std::vector<int64_t> rows = selectedRows();
    if (rows.empty()) return false;
    datatable::UndoGroup group(undoManager());
    removeRowNumbersFromColumns(rows, displayedAndEditableColumnIndexes());
    setActionName(rows.size() == 1 ? "Remove Row" : "Remove Rows");
    // The old numbers would now point at rows that moved up into the gap.
    selectedRows_.clear();
    return true;
}

void DataDocumentTable::moveColumnToColumnInDataTable(int64_t from, int64_t to) {
    if (from == to) return;
    datatable::UndoGroup group(undoManager());
    moveColumnFromTo(from, to);
    setActionName("Move Columns");
}

// Names are gathered first and set in one go, so a refusal changes nothing. A column too short for
// the row, or with an empty text there, keeps its name: with "Time" in column 1 and an empty text
// in column 2, only column 1 is renamed.
bool DataDocumentTable::useRowForTitles(int64_t row) {
    if (!allowChange() || row < 0 || row > kMaximumTitleRow) return false;
    const IndexSet shown = displayedColumnIndexesExceptRowNumber();
    for (int64_t p : shown)
        if (entryAt(p)->isLocked()) {
            VQMessageCenter::addMessage("One of the columns is locked");
            return false;
        }
    std::map<int64_t, std::string> names;
    for (int64_t p : shown) {
        AmbrelColumn* c = entryAt(p);
        if (row >= c->howManyEntries()) continue;
        std::string title = c->stringVersionForRow(row).value_or(std::string());
        if (!title.empty()) names[p] = title;
    }
    if (names.empty()) return false;
    datatable::UndoGroup group(undoManager());
    setColumnNames(names);
    setActionName("Use row for titles");
    recomputeNumberOfRows();
    return true;
}
