// Copy, cut, paste and delete of the mapping table's rows. The pasteboard
// carries the rows as text for other programs and as two columns in the
// table's column copy form ("AmbrelData": "String", a text column of the
// keys, and "Value", a number column of the values), so key and value
// columns copied from the data table paste in as rows. What a paste reads is
// outside input and is checked before the table changes.
#include "app/Settings/InputControllers/KRMapTablePasteboard.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "platform/Undo/UndoManager.h"

namespace {
std::string cellText(const platform::PropertyList& row, const char* key) {
    const platform::PropertyList* v = row.get(key);
    return v && v->isString() ? v->asString() : std::string();
}
}  // namespace

void KRStringMappingTable::removeSelectedRows() {
    std::set<int64_t> rows = selectedRows_;
    rows.erase(int64_t(tableContent_.size()));  // the extra row
    std::erase_if(rows, [&](int64_t r) { return r < 0 || r >= int64_t(tableContent_.size()); });
    if (rows.empty()) return;
    startingAnUndoStream();
    clearCache();
    recordUndoWithMethodArgument("setMapList:", platform::PropertyList::array(tableContent_));
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) tableContent_.erase(tableContent_.begin() + *it);
    recomputeUpdateTable();
    announceChange();
    reload();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Remove From Map Table");
    selectedRows_.clear();
    if (table_) table_->deselectAll();
    endingAnUndoStream();
}

void KRStringMappingTable::deleteTableSelection() {
    if (refusesEdits() || selectedRows_.empty()) return;
    removeSelectedRows();
}

void KRStringMappingTable::copyAndDelete(bool remove) {
    if (remove && refusesEdits()) return;
    if (remove) clearCache();
    std::string text;
    std::vector<std::string> keys, values;
    bool key = true, value = true;
    if (!selectedColumns_.empty()) {
        key = selectedColumns_.count(kKey) > 0;
        value = selectedColumns_.count(kValue) > 0;
        for (const platform::PropertyList& row : tableContent_) {
            keys.push_back(cellText(row, kKey));
            values.push_back(cellText(row, kValue));
            if (key && value) text += keys.back() + "\t" + values.back() + "\n";
            else text += (key ? keys.back() : values.back()) + "\n";
        }
    } else if (!selectedRows_.empty()) {
        for (int64_t r : selectedRows_) {
            if (r < 0 || r >= int64_t(tableContent_.size())) continue;
            keys.push_back(cellText(tableContent_[size_t(r)], kKey));
            values.push_back(cellText(tableContent_[size_t(r)], kValue));
            text += keys.back() + "\t" + values.back() + "\n";
        }
    } else {
        return;
    }
    KRMapTablePasteboard::write(text, keys, values, key, value);
    // Cutting columns copies them and removes nothing.
    if (remove && selectedColumns_.empty()) removeSelectedRows();
}

void KRStringMappingTable::pasteFromTable() {
    if (refusesEdits()) return;
    clearCache();
    auto columns = KRMapTablePasteboard::read(
        "The clipboard did not have the columns String (text column) and Value (numerical column).");
    if (!columns) return;
    const auto* keys = &columns->keys;
    const auto* values = &columns->values;
    startingAnUndoStream();
    recordUndoWithMethodArgument("setMapList:", platform::PropertyList::array(tableContent_));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Paste mapping");
    Rows pasted;
    for (size_t i = 0; i < keys->size(); ++i)
        pasted.push_back(rowWith((*keys)[i], i < values->size() ? std::optional((*values)[i]) : std::nullopt));
    std::set<int64_t> rows = selectedRows_;
    rows.erase(int64_t(tableContent_.size()));
    std::erase_if(rows, [&](int64_t r) { return r < 0 || r >= int64_t(tableContent_.size()); });
    if (selectedRows_.empty()) {
        tableContent_ = pasted;
    } else if (rows.empty()) {
        // Only the extra row was selected: the rows go where new rows are typed in.
        tableContent_.insert(tableContent_.end(), pasted.begin(), pasted.end());
    } else {
        size_t next = 0;
        int64_t last = 0;
        for (int64_t r : rows) {
            if (next == pasted.size()) break;
            tableContent_[size_t(r)] = pasted[next++];
            last = r;
        }
        tableContent_.insert(tableContent_.begin() + last + 1, pasted.begin() + int64_t(next), pasted.end());
    }
    recomputeUpdateTable();
    announceChange();
    reload();
    endingAnUndoStream();
}
