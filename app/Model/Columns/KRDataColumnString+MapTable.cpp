// The user's edits of a text column's map table through its selection and
// the pasteboard: delete, copy, cut, paste and copy of the whole mapping.
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRMapTablePasteboard.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "platform/Undo/UndoManager.h"

namespace {

// A missing entry and one that is not a string both read as empty text, so copying can go through
// incomplete map lines.
std::string cellText(const platform::PropertyList& entry, const char* key) {
    const platform::PropertyList* v = entry.get(key);
    return v && v->isString() ? v->asString() : std::string();
}

// Leaves out the Value entry when there is none, which keeps a line without a value distinct from
// one whose value is an empty text.
platform::PropertyList entryWith(const std::string& key, const std::optional<std::string>& value) {
    platform::PropertyList e = platform::PropertyList::dictionary({{"Key", platform::PropertyList::string(key)}});
    if (value) e.set("Value", platform::PropertyList::string(*value));
    return e;
}

}  // namespace

// With a table view the selection is handed to it; without one it is stored here. Stored rows and
// columns exclude each other, because copyAndDelete looks at the columns first and a leftover
// column selection would win over the rows.
void KRDataColumnString::selectMapRows(std::set<int64_t> rows) {
    if (table_) return table_->selectRowIndexes(std::move(rows), false);
    selectedMapRows_ = std::move(rows);
    selectedMapColumns_.clear();
}

void KRDataColumnString::selectMapColumns(std::set<std::string> identifiers) {
    if (table_) return table_->selectColumnIdentifiers(std::move(identifiers));
    selectedMapColumns_ = std::move(identifiers);
    selectedMapRows_.clear();
}

// Tells whether the map must stay unchanged. A read-only document refuses silently and is tested
// first, so the alert appears just for a locked column in a writable document.
bool KRDataColumnString::mapTableRefusesEdits() {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return true;
    if (!isLocked()) return false;
    KRFloatingAlert::createAlertWithStringForViewWidth("Locked", settingsPanel().get(), 70);
    return true;
}

// Removes the selected entries as one undo step. It does not ask whether edits are allowed; both
// callers do that before.
void KRDataColumnString::removeSelectedMapRows() {
    std::set<int64_t> rows;
    for (int64_t r : selectedMapRows_)
        if (r >= 0 && r < int64_t(tableContent_.size())) rows.insert(r);  // the adding row is no entry
    if (rows.empty()) return;
    startingAnUndoStream();
    // Stores the complete list before the first erase, so undoing is a plain setMapList with the
    // old entries.
    recordUndoFor(*this, "setMapList:", platform::PropertyList::array(tableContent_));
    // Erases from the highest row down so that the remaining row numbers stay valid. Removing 1
    // and 3 in ascending order would take the old row 4 in the second step.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) tableContent_.erase(tableContent_.begin() + *it);
    refreshMap();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Remove From Map Table");
    // The stored numbers would now point to the entries that moved up.
    selectedMapRows_.clear();
    if (table_) table_->deselectAll();
    endingAnUndoStream();
}

void KRDataColumnString::deleteTableSelection() {
    if (mapTableRefusesEdits()) return;
    removeSelectedMapRows();
}

// A read-only document stops even the copying. A locked column is still copied, and the refusal
// inside copyAndDelete then keeps its rows.
void KRDataColumnString::cutFromTable() {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    copyAndDelete(true);
}

// Collects the selection both as tab-separated lines and as separate key and value lists. An entry
// a with value 1 becomes the line a, tab, 1; with just the Key column selected the line is a
// alone.
void KRDataColumnString::copyAndDelete(bool cut) {
    std::string text;
    Strings keys, values;
    bool withKeys = true, withValues = true;
    if (!selectedMapColumns_.empty()) {
        withKeys = selectedMapColumns_.count("Key") > 0;
        withValues = selectedMapColumns_.count("Value") > 0;
        for (const platform::PropertyList& e : tableContent_) {
            keys.push_back(cellText(e, "Key"));
            values.push_back(cellText(e, "Value"));
            if (withKeys && withValues) text += keys.back() + "\t" + values.back() + "\n";
            else text += (withKeys ? keys.back() : values.back()) + "\n";
        }
    } else if (!selectedMapRows_.empty()) {
        for (int64_t r : selectedMapRows_) {
            // The selection may include the row for adding a new entry, which has no content to
            // copy.
            if (r < 0 || r >= int64_t(tableContent_.size())) continue;
            keys.push_back(cellText(tableContent_[size_t(r)], "Key"));
            values.push_back(cellText(tableContent_[size_t(r)], "Value"));
            text += keys.back() + "\t" + values.back() + "\n";
        }
    } else {
        // With nothing selected the pasteboard keeps what it holds.
        return;
    }
    KRMapTablePasteboard::write(text, keys, values, withKeys, withValues);
    // A cut of table columns copies them and removes nothing.
    if (cut && selectedMapColumns_.empty() && !mapTableRefusesEdits()) removeSelectedMapRows();
}

// Reads the pairs before it opens an undo stream, so a clipboard without usable columns leaves
// neither a change nor an empty undo step.
void KRDataColumnString::pasteFromTable() {
    if (mapTableRefusesEdits()) return;
    auto columns = KRMapTablePasteboard::read(
        "The clipboard did not have the columns String (string column) and Value (numerical column).");
    if (!columns) return;
    std::vector<platform::PropertyList> pasted;
    // The keys set the number of entries: a key without a matching value gets no Value, and values
    // beyond the last key are ignored.
    for (size_t i = 0; i < columns->keys.size(); ++i)
        pasted.push_back(entryWith(columns->keys[i], i < columns->values.size()
                                                         ? std::optional<std::string>(columns->values[i])
                                                         : std::nullopt));
    startingAnUndoStream();
    recordUndoFor(*this, "setMapList:", platform::PropertyList::array(tableContent_));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Paste mapping");
    // Pasting without selected rows replaces the whole map.
    if (selectedMapRows_.empty()) {
        tableContent_ = pasted;
    } else {
        // The pairs fill the selected rows (an entry, or the end of the list);
        // the rest go in one after another after the last selected row.
        size_t next = 0;
        int64_t after = 0;
        // The selected rows come in ascending order. With entries A, B, C, D, row 1 selected and
        // X, Y, Z pasted, X replaces B, after becomes 2, and the result is A, X, Y, Z, C, D.
        for (int64_t r : selectedMapRows_) {
            if (next == pasted.size() || r < 0) break;
            if (r < int64_t(tableContent_.size())) {
                tableContent_[size_t(r)] = pasted[next++];
                after = r + 1;
            } else {
                tableContent_.push_back(pasted[next++]);
                after = int64_t(tableContent_.size());
            }
        }
        after = std::min<int64_t>(after, int64_t(tableContent_.size()));
        // Inserts nothing when the selected rows have taken up all the pairs.
        tableContent_.insert(tableContent_.begin() + after, pasted.begin() + int64_t(next), pasted.end());
    }
    refreshMap();
    endingAnUndoStream();
}

// Takes the whole table regardless of the selection, and needs no check for locked columns because
// nothing is changed.
void KRDataColumnString::copyMapping() {
    std::string text;
    Strings keys, values;
    for (const platform::PropertyList& e : tableContent_) {
        keys.push_back(cellText(e, "Key"));
        values.push_back(cellText(e, "Value"));
        text += keys.back() + "\t" + values.back() + "\n";
    }
    KRMapTablePasteboard::write(text, keys, values, true, true);
}
