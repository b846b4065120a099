// Copy, cut, paste and delete of the mapping table's rows. The pasteboard
// carries the rows as text for other programs and as two columns in the
// table's column copy form ("AmbrelData": "String", a text column of the
// keys, and "Value", a number column of the values), so key and value
// columns copied from the data table paste in as rows. What a paste reads is
// outside input and is checked before the table changes.
#include "app/InputControllers/KRStringMappingTable.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"

namespace {
// A missing key or a value that is not a string reads as an empty text, so a malformed row still
// yields one text per column and the columns stay equally long.
std::string cellText(const platform::PropertyList& row, const char* key) {
    const platform::PropertyList* v = row.get(key);
    return v && v->isString() ? v->asString() : std::string();
}

// Builds the dictionary that textsOfEntry takes apart again: the name and type under "Properties",
// the texts under "Strings". A change to the keys or to the archive form has to be made in both
// functions.
platform::PropertyList columnEntry(const char* name, const char* type, const std::vector<std::string>& texts) {
    platform::PropertyList strings = platform::PropertyList::array();
    for (const auto& t : texts) strings.push(platform::PropertyList::string(t));
    // The texts travel archived, the form other copies of columns use.
    return platform::PropertyList::dictionary(
        {{"Properties", platform::PropertyList::dictionary({{"Name", platform::PropertyList::string(name)},
                                                  {"Type", platform::PropertyList::string(type)}})},
         {"Strings", platform::PropertyList::data(platform::SequentialArchive::encode(strings))}});
}

// The texts of a column entry of the given name and type; none when the
// element is not such an entry or its texts cannot be read.
std::optional<std::vector<std::string>> textsOfEntry(const platform::PropertyList& element, const char* name, const char* type) {
    const platform::PropertyList* properties = element.isDictionary() ? element.get("Properties") : nullptr;
    if (!properties || !properties->isDictionary()) return std::nullopt;
    const platform::PropertyList* n = properties->get("Name");
    const platform::PropertyList* t = properties->get("Type");
    // Name and type must both match exactly, so a column called "Value" with a type other than
    // "Ascii" is passed over.
    if (!n || !t || !n->isString() || !t->isString() || n->asString() != name || t->asString() != type)
        return std::nullopt;
    const platform::PropertyList* stored = element.get("Strings");
    if (!stored) return std::nullopt;
    std::optional<platform::PropertyList> strings = *stored;
    // Archived texts are decoded, while a plain array stored directly under "Strings" is taken as
    // it is. A failed decode leaves the optional empty, which the next test turns into "none".
    if (stored->isData()) strings = platform::SequentialArchive::decode(stored->asData());
    if (!strings || !strings->isArray()) return std::nullopt;
    std::vector<std::string> texts;
    // An element that is not a string becomes an empty text instead of being dropped, because the
    // paste pairs keys and values by index and a gap would shift the later pairs.
    for (const platform::PropertyList& s : strings->asArray()) texts.push_back(s.isString() ? s.asString() : std::string());
    return texts;
}
}  // namespace

// Works on a filtered copy of the selection: the extra row, whose index equals the row count, and
// indices outside the table are taken out first. If nothing is left, it returns before an undo
// stream is opened, so no empty undo step appears.
void KRStringMappingTable::removeSelectedRows() {
    std::set<int64_t> rows = selectedRows_;
    rows.erase(int64_t(tableContent_.size()));  // the extra row
    std::erase_if(rows, [&](int64_t r) { return r < 0 || r >= int64_t(tableContent_.size()); });
    if (rows.empty()) return;
    startingAnUndoStream();
    clearCache();
    // The whole old list is recorded, not the single rows, and this has to happen before the first
    // erase.
    recordUndoWithMethodArgument("setMapList:", platform::PropertyList::array(tableContent_));
    // Erases from the highest index down so that the remaining indices stay valid. With rows 1 and
    // 3 selected, erasing 3 first leaves row 1 in place; the other order would move row 3 to index
    // 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) tableContent_.erase(tableContent_.begin() + *it);
    recomputeUpdateTable();
    announceChange();
    ++reloads_;
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Remove From Map Table");
    // The selected indices refer to the table before the removal, so they are dropped.
    selectedRows_.clear();
    endingAnUndoStream();
}

void KRStringMappingTable::deleteTableSelection() {
    if (refusesEdits() || selectedRows_.empty()) return;
    removeSelectedRows();
}

// Copies when remove is false and cuts when it is true; only a cut is refused on a table that
// refuses edits. Selected columns take precedence over selected rows.
void KRStringMappingTable::copyAndDelete(bool remove) {
    if (remove && refusesEdits()) return;
    if (remove) clearCache();
    auto board = platform::Pasteboard::generalPasteboard();
    board->declareTypes({kTabularTextType, platform::Pasteboard::kStringType, kColumnDataType});
    std::string text;
    std::vector<std::string> keys, values;
    platform::PropertyList entries = platform::PropertyList::array();
    if (!selectedColumns_.empty()) {
        const bool key = selectedColumns_.count(kKey) > 0, value = selectedColumns_.count(kValue) > 0;
        for (const platform::PropertyList& row : tableContent_) {
            keys.push_back(cellText(row, kKey));
            values.push_back(cellText(row, kValue));
            // With both columns selected a line is key, tab, value, as in a row copy; with one
            // column it is that column's text alone.
            if (key && value) text += keys.back() + "\t" + values.back() + "\n";
            else text += (key ? keys.back() : values.back()) + "\n";
        }
        // Only selected columns get an entry. A copy of one column therefore cannot be pasted back
        // here, since pasteFromTable asks for both.
        if (key) entries.push(columnEntry("String", "String", keys));
        if (value) entries.push(columnEntry("Value", "Ascii", values));
    } else if (!selectedRows_.empty()) {
        for (int64_t r : selectedRows_) {
            // The selection may hold the extra row, which has no entry in tableContent_.
            if (r < 0 || r >= int64_t(tableContent_.size())) continue;
            keys.push_back(cellText(tableContent_[size_t(r)], kKey));
            values.push_back(cellText(tableContent_[size_t(r)], kValue));
            text += keys.back() + "\t" + values.back() + "\n";
        }
        entries.push(columnEntry("String", "String", keys));
        entries.push(columnEntry("Value", "Ascii", values));
    } else {
        return;
    }
    board->setStringForType(text, kTabularTextType);
    board->setStringForType(text, platform::Pasteboard::kStringType);
    board->setPropertyListForType(entries, kColumnDataType);
    // Cutting columns copies them and removes nothing.
    if (remove && selectedColumns_.empty()) removeSelectedRows();
}

// Reads and checks both columns before it opens the undo stream, so a refused paste leaves the
// rows and the undo history as they were. What the pasted rows replace depends on the selection.
void KRStringMappingTable::pasteFromTable() {
    if (refusesEdits()) return;
    clearCache();
    auto board = platform::Pasteboard::generalPasteboard();
    auto data = board->dataForType(kColumnDataType);
    if (!data) {
        platform::Application::beep();
        return;
    }
    auto list = platform::PropertyListCodec::fromData(*data);
    if (!list || !list->isArray()) return;
    std::optional<std::vector<std::string>> keys, values;
    for (const platform::PropertyList& element : list->asArray()) {
        // Other columns in the list are ignored, and the order of the two does not matter. If
        // several entries match, the last one wins.
        if (auto k = textsOfEntry(element, "String", "String")) keys = std::move(k);
        if (auto v = textsOfEntry(element, "Value", "Ascii")) values = std::move(v);
    }
    if (!keys || !values) {
        KRFloatingAlert::createAlertWithStringForView(
            "The clipboard did not have the columns String (text column) and Value (numerical column).", nullptr);
        platform::Application::beep();
        return;
    }
    startingAnUndoStream();
    recordUndoWithMethodArgument("setMapList:", platform::PropertyList::array(tableContent_));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Paste mapping");
    Rows pasted;
    // The keys decide the number of rows. With 3 keys and 2 values the third row is built without
    // a value; with 2 keys and 3 values the third value is ignored.
    for (size_t i = 0; i < keys->size(); ++i)
        pasted.push_back(rowWith((*keys)[i], i < values->size() ? std::optional((*values)[i]) : std::nullopt));
    std::set<int64_t> rows = selectedRows_;
    rows.erase(int64_t(tableContent_.size()));
    std::erase_if(rows, [&](int64_t r) { return r < 0 || r >= int64_t(tableContent_.size()); });
    // Tests the unfiltered selection on purpose: no selection at all replaces the whole table,
    // whereas a selection that filtering has emptied reaches the next branch and appends.
    if (selectedRows_.empty()) {
        tableContent_ = pasted;
    } else if (rows.empty()) {
        // Only the extra row was selected: the rows go where new rows are typed in.
        tableContent_.insert(tableContent_.end(), pasted.begin(), pasted.end());
    } else {
        // Selected rows are overwritten in ascending order and surplus pasted rows go in after the
        // last one overwritten. With rows 1 and 3 selected and 4 rows pasted, the first two
        // replace rows 1 and 3 and the other two are inserted at index 4. With 1 row pasted, only
        // row 1 changes and nothing is inserted.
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
    ++reloads_;
    endingAnUndoStream();
}
