// Rows dragged within the grid: moved (each column's rows reordered) or
// copied (the rows' content inserted at the drop line), one undo step.
#include <algorithm>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// The order that takes the rows out and puts them, in their order, before
// the row `target` of a column of `count` rows.
std::vector<int32_t> orderMovingRows(const std::vector<int64_t>& rows, int64_t target, int64_t count) {
    std::vector<bool> moved(size_t(count), false);
    std::vector<int32_t> taken;
    for (int64_t r : rows)
        if (r >= 0 && r < count && !moved[size_t(r)]) {
            moved[size_t(r)] = true;
            taken.push_back(int32_t(r));
        }
    std::vector<int32_t> order;
    order.reserve(size_t(count));
    for (int64_t r = 0; r < std::min(target, count); ++r)
        if (!moved[size_t(r)]) order.push_back(int32_t(r));
    order.insert(order.end(), taken.begin(), taken.end());
    for (int64_t r = std::max<int64_t>(target, 0); r < count; ++r)
        if (!moved[size_t(r)]) order.push_back(int32_t(r));
    return order;
}

}  // namespace

bool DataDocumentTable::dragRowsIntoRowCopyRowsInDataTable(const IndexSet& rows, int64_t dropRow, bool copy) {
    if (!allowChange() || rows.empty() || dropRow < 0) return false;
    const IndexSet shown = displayedColumnIndexesExceptRowNumber();
    for (int64_t p : shown)
        if (entryAt(p)->isLocked()) {
            VQMessageCenter::addMessage("One of the columns is locked");
            return false;
        }
    // Display rows and data rows part while a filter is on: a drop line
    // between found rows says nothing about where the rows should go.
    if (searchIsActive()) {
        VQMessageCenter::addMessage("Can not drag rows around during sort");
        return false;
    }
    const IndexSet positions = displayedAndEditableColumnIndexes();
    datatable::UndoGroup group(undoManager());
    const bool done = copy ? copyRowsTo(rows, dropRow, positions) : moveRowsTo(rows, dropRow, positions);
    if (!done) return false;
    setActionName(copy ? "Copy Rows" : "Move Rows");
    return true;
}

bool DataDocumentTable::moveRowsTo(const IndexSet& rows, int64_t dropRow, const IndexSet& positions) {
    std::vector<std::pair<int64_t, std::vector<int32_t>>> orders;
    for (int64_t p : positions) {
        AmbrelColumn* c = columnNumber(p);
        if (!c) continue;
        std::vector<int32_t> order = orderMovingRows(rows, dropRow, c->howManyEntries());
        bool identity = true;
        for (size_t i = 0; i < order.size() && identity; ++i) identity = order[i] == int32_t(i);
        if (!identity) orders.emplace_back(p, std::move(order));
    }
    if (orders.empty()) return false;
    reorderRowsOfEachColumn(orders);
    return true;
}

void DataDocumentTable::reorderRowsOfEachColumn(const std::vector<std::pair<int64_t, std::vector<int32_t>>>& orders) {
    std::vector<AmbrelColumn*> changed;
    std::vector<std::pair<int64_t, std::vector<int32_t>>> inverses;
    for (const auto& [p, order] : orders) {
        AmbrelColumn* c = columnNumber(p);
        if (!c) continue;
        c->reorderRows(order);
        std::vector<int32_t> inverse(order.size());
        for (size_t i = 0; i < order.size(); ++i) inverse[size_t(order[i])] = int32_t(i);
        inverses.emplace_back(p, std::move(inverse));
        changed.push_back(c);
    }
    registerUndo([inverses](DataDocumentTable& t) { t.reorderRowsOfEachColumn(inverses); });
    rowsReordered(changed);
}

bool DataDocumentTable::copyRowsTo(const IndexSet& rows, int64_t dropRow, const IndexSet& positions) {
    std::vector<AmbrelColumn*> changed;
    for (int64_t p : positions) {
        AmbrelColumn* c = columnNumber(p);
        const int64_t count = c ? c->howManyEntries() : 0;
        if (!c || dropRow > count) continue;
        IndexSet own;
        for (int64_t r : rows)
            if (r >= 0 && r < count) own.push_back(r);
        if (own.empty()) continue;
        KRRecreateDataColumn::Ptr content = c->contentOfRows(own);
        if (!content) continue;
        IndexSet newRows;
        for (size_t i = 0; i < own.size(); ++i) newRows.push_back(dropRow + int64_t(i));
        c->addRowIndicesWithDataFrom(newRows, *content);
        changed.push_back(c);
        // Columns shorter than the copied rows got fewer new rows: each
        // gives back its own.
        registerUndo([newRows, p](DataDocumentTable& t) { t.removeRowNumbersFromColumns(newRows, {p}); });
    }
    if (changed.empty()) return false;
    columnsChanged(changed);
    recomputeNumberOfRows();
    searchChanged();
    syncDataTable();
    if (document_) document_->updateGraphicWhenPossible();
    return true;
}
