// The table's menu tools that rearrange shown columns: hiding and showing
// the chosen ones, combining texts, flattening wide columns into long ones,
// sorting only some columns, shifting the cells of rows sideways, and the
// find field that filters the rows.
#include <algorithm>
#include <set>

#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "app/Model/DataTable/KRDataTableGridLink.h"
#include "platform/Formatters/PlatformText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A cell as it is stored: the number column's own text (an expression stays
// an expression), else what the column shows.
std::string storedCell(AmbrelColumn& column, int64_t row) {
    // Columns differ in length, so a row past this column's end reads as empty text and the
    // callers can loop to the longest column.
    if (row >= column.howManyEntries()) return {};
    const platform::PropertyList value = column.objectValueForRow(row);
    if (value.isString()) return value.asString();
    return column.stringVersionForRow(row).value_or(std::string());
}

// Combining and finding read this one, so an expression takes part with its result. Flattening and
// shifting use storedCell, which keeps the expression itself.
std::string shownCell(AmbrelColumn& column, int64_t row) {
    if (row >= column.howManyEntries()) return {};
    return column.stringVersionForRow(row).value_or(std::string());
}

// Entries that hide and show: not the row numbers, not a group's end.
bool canHide(AmbrelColumn* column) {
    // Null answers false, so callers can pass entryAt() straight in and use the entry once this
    // has answered true.
    return column && !column->isRowNumberColumn() && column->collapserType() != 2;
}

// The kinds whose rows flattening copies: the stored ones.
bool isStoredKind(const AmbrelColumn* column) {
    const std::string type = column->type();
    return type == "Ascii" || type == "String" || type == "Date" || type == "Binary";
}

// A new column with the texts in its rows, of the template's kind and
// settings (a date column keeps its format); of the text kind without one.
std::shared_ptr<AmbrelColumn> columnLike(AmbrelColumn* like, const std::string& name,
                                         const std::vector<std::string>& cells, KRDocumentLink* document) {
    // The template is copied with an empty row list, as just its kind and settings are wanted; the
    // cells come from the texts below.
    std::shared_ptr<AmbrelColumn> column =
        like ? AmbrelColumn::createCopyColumnForDocument(like->versionForCopyForRows({}), document)
             : KRColumnRegistry::shared().create("String", document, false);
    if (!column) return nullptr;
    column->setName(name);
    // The texts fill the rows from 0 up: three cells go to rows 0, 1 and 2.
    KRIndexSet rows(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) rows[i] = int64_t(i);
    if (!cells.empty()) column->addRowIndicesWithStrings(rows, cells);
    return column;
}

// The find text and the cells both go through this, which is what makes the search ignore case.
std::u32string folded(const std::string& text) {
    if (auto f = platform::foldCaseToCodePoints(text)) return *f;
    return std::u32string(text.begin(), text.end());  // not UTF-8: byte by byte
}

}  // namespace

// ---- hiding and showing -----------------------------------------------------------------

void DataDocumentTable::setColumnShownRecordUndo(int64_t position, bool shown) {
    AmbrelColumn* column = entryAt(position);
    // An entry already in the wanted state returns here, so it leaves no empty step on the undo
    // stack.
    if (!column || column->shouldShow() == shown) return;
    column->setShouldShow(shown);
    // Undo calls this same method with the opposite flag, which registers the next reversal in
    // turn; that is how redo works.
    registerUndo([position, shown](DataDocumentTable& t) { t.setColumnShownRecordUndo(position, !shown); });
    tellSearchThisColumnVisibilityChanged(column);
    syncDataTable();
}

bool DataDocumentTable::hideSelectedColumns() {
    IndexSet positions;
    // The column list wins over the grid as soon as anything is chosen in it. If none of those
    // entries can be hidden, the method returns false and does not fall back to the grid.
    const std::vector<AmbrelColumn*> listed = selectedInColumnList();
    for (AmbrelColumn* c : listed)
        if (canHide(c) && c->shouldShow()) positions.push_back(indexOfColumn(c));
    // Without a choice in the column list, the grid's selection.
    if (listed.empty())
        for (int64_t p : selectedColumnsExceptRowNumber())
            if (canHide(entryAt(p)) && entryAt(p)->shouldShow()) positions.push_back(p);
    if (positions.empty()) return false;
    // Each column registers its own undo; the group makes them one step, which the action name
    // below then labels.
    datatable::UndoGroup group(undoManager());
    for (int64_t p : positions) setColumnShownRecordUndo(p, false);
    setActionName(positions.size() == 1 ? "Hide Column" : "Hide Columns");
    deselectAll();
    return true;
}

bool DataDocumentTable::showSelectedColumns() {
    IndexSet positions;
    // Unlike hiding, this has no fallback to the grid's selection, since a hidden column is not
    // there to be selected.
    for (AmbrelColumn* c : selectedInColumnList())
        if (canHide(c) && !c->shouldShow()) positions.push_back(indexOfColumn(c));
    if (positions.empty()) return false;
    datatable::UndoGroup group(undoManager());
    for (int64_t p : positions) setColumnShownRecordUndo(p, true);
    setActionName(positions.size() == 1 ? "Show Column" : "Show Columns");
    return true;
}

// ---- combining and flattening -------------------------------------------------------------

AmbrelColumn* DataDocumentTable::combineSelectedColumns() {
    if (!allowChange()) return nullptr;
    std::vector<AmbrelColumn*> columns = dataColumnsFromIndexSet(selectedColumnsExceptRowNumber());
    if (columns.size() < 2) return nullptr;
    int64_t rows = 0;
    std::string name;
    for (AmbrelColumn* c : columns) {
        rows = std::max(rows, c->howManyEntries());
        name += (name.empty() ? "" : " ") + c->name().value_or(std::string());
    }
    // Sized by the longest column; shorter ones add nothing to the later rows. Empty cells are
    // skipped together with their space, so "a", "" and "c" combine to "a c" and not to a text
    // with two spaces.
    std::vector<std::string> cells(static_cast<size_t>(rows));
    for (int64_t r = 0; r < rows; ++r)
        for (AmbrelColumn* c : columns)
            if (std::string text = shownCell(*c, r); !text.empty())
                cells[size_t(r)] += (cells[size_t(r)].empty() ? "" : " ") + text;
    // Created before the undo group opens, so a failure returns with the table and the undo stack
    // untouched.
    auto combined = KRDataColumnString::createFromListForDocument(cells, document_);
    if (!combined) return nullptr;
    combined->setName(name);
    datatable::UndoGroup group(undoManager());
    addDataColumnAfterSelectionPutAfter(combined, columns.back());
    setActionName("Combine Columns");
    syncDataTable();
    return combined.get();
}

bool DataDocumentTable::flattenColumns() {
    if (!allowChange()) return false;
    const IndexSet chosen = selectedColumnsExceptRowNumber();
    std::vector<AmbrelColumn*> stacked = dataColumnsFromIndexSet(chosen);
    // Dropped columns stay in `chosen`, so a selected column of another kind is neither stacked
    // nor repeated beside the values.
    std::erase_if(stacked, [](AmbrelColumn* c) { return !isStoredKind(c); });
    if (stacked.size() < 2) return false;
    // The shown columns that were not chosen are repeated next to the values. The binary search
    // relies on `chosen` being in ascending order.
    std::vector<AmbrelColumn*> repeated;
    for (int64_t p : displayedColumnIndexesExceptRowNumber())
        if (!std::binary_search(chosen.begin(), chosen.end(), p) && isStoredKind(entryAt(p)))
            repeated.push_back(entryAt(p));
    // Only the stacked columns set the row count; a repeated column that is longer has its further
    // rows left out.
    int64_t rows = 0;
    std::set<std::string> kinds;
    for (AmbrelColumn* c : stacked) {
        rows = std::max(rows, c->howManyEntries());
        kinds.insert(c->type());
    }
    const size_t k = stacked.size();
    std::vector<std::string> from, values;
    std::vector<std::vector<std::string>> copies(repeated.size());
    // Each source row becomes k neighbouring rows, so the row loop must be the outer one. With A =
    // 1, 2 and B = 3, 4 stacked and ID = x, y repeated, "Column" gets A, B, A, B, "Value" gets 1,
    // 3, 2, 4 and ID gets x, x, y, y.
    for (int64_t r = 0; r < rows; ++r)
        for (size_t j = 0; j < k; ++j) {
            from.push_back(stacked[j]->name().value_or(std::string()));
            values.push_back(storedCell(*stacked[j], r));
            for (size_t o = 0; o < repeated.size(); ++o) copies[o].push_back(storedCell(*repeated[o], r));
        }
    std::vector<ColumnPtr> added;
    for (size_t o = 0; o < repeated.size(); ++o)
        added.push_back(columnLike(repeated[o], repeated[o]->name().value_or(std::string()), copies[o], document_));
    added.push_back(columnLike(nullptr, "Column", from, document_));
    // When the stacked columns share one kind, the values take the settings of the first. Mixed
    // kinds, such as Ascii with Date, have no common template and become text, as they do when the
    // copy cannot be made.
    ColumnPtr value = kinds.size() == 1 ? columnLike(stacked.front(), "Value", values, document_) : nullptr;
    added.push_back(value ? value : columnLike(nullptr, "Value", values, document_));
    // A column that could not be created is left out, and the others are still added.
    std::erase(added, nullptr);
    datatable::UndoGroup group(undoManager());
    appendColumnsRecordUndo(added, true);
    setActionName("Flatten Columns");
    syncDataTable();
    return true;
}

// ---- rows -------------------------------------------------------------------------------

void DataDocumentTable::sortRowsInParticularColumns() {
    // The first chosen column is the key, and just the chosen columns are reordered. The others
    // keep their rows, so cells that shared a row before may no longer do so.
    const IndexSet positions = selectedColumnsExceptRowNumber();
    AmbrelColumn* key = positions.empty() ? nullptr : columnNumber(positions.front());
    if (!key || !allowChange()) return;
    datatable::UndoGroup group(undoManager());
    sortColumnsUsingColumn(positions, key);
    setActionName("Sort Rows");
}

bool DataDocumentTable::shiftRowsInColumnsRight() { return shiftSelectedRows(1, "Shift Right"); }
bool DataDocumentTable::shiftRowsInColumnsLeft() { return shiftSelectedRows(-1, "Shift Left"); }

// Moves the cells of each selected row by one shown column, +1 to the right and -1 to the left.
// Hidden columns are passed over and keep their cells.
bool DataDocumentTable::shiftSelectedRows(int direction, const std::string& actionName) {
    if (!allowChange()) return false;
    const IndexSet shown = displayedColumnIndexesExceptRowNumber();
    const IndexSet rows = selectedRows();
    if (shown.size() < 2 || rows.empty()) return false;
    // Checked before the first write, so a locked column refuses the whole shift and no row is
    // left half moved.
    if (anyColumnLocked(shown)) {
        VQMessageCenter::addMessage("One of the columns is locked");
        return false;
    }
    const int64_t n = int64_t(shown.size());
    datatable::UndoGroup group(undoManager());
    for (int64_t r : rows) {
        // The row is read in full before anything is written; otherwise a shift to the right would
        // copy the first cell into each of the following ones.
        std::vector<std::string> before(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) before[size_t(i)] = storedCell(*entryAt(shown[size_t(i)]), r);
        for (int64_t i = 0; i < n; ++i) {
            // The column the new content comes from. For a, b, c and direction 1 the sources are
            // -1, 0 and 1, giving empty, a, b, and c falls off the end; direction -1 gives b, c,
            // empty.
            const int64_t source = i - direction;
            const std::string after = source >= 0 && source < n ? before[size_t(source)] : std::string();
            // An unchanged cell is left alone, so short columns do not grow.
            if (after != before[size_t(i)])
                setObjectValueForColumnRowReloadData(platform::PropertyList::string(after), shown[size_t(i)], r, true);
        }
    }
    setActionName(actionName);
    return true;
}

// ---- finding ----------------------------------------------------------------------------

void DataDocumentTable::findRows() { findFieldOpen_ = true; }

void DataDocumentTable::setFindText(const std::string& text) {
    findText_ = text;
    if (text.empty()) {
        setSearchRule(nullptr);
        return;
    }
    // The rule holds the folded text by value and is handed the table, so it reads the columns as
    // they stand when it runs.
    setSearchRule([needle = folded(text)](DataDocumentTable& table) {
        IndexSet found;
        const IndexSet shown = table.displayedColumnIndexesExceptRowNumber();
        // This count includes hidden columns and can exceed the shown ones. The extra rows read as
        // empty text, which cannot match because an empty find text never gets this far.
        const int64_t rows = table.maximumRowNumberOverall();
        for (int64_t r = 0; r < rows; ++r)
            for (int64_t p : shown)
                if (folded(shownCell(*table.entryAt(p), r)).find(needle) != std::u32string::npos) {
                    // One matching cell is enough. Leaving the inner loop keeps a row from being
                    // listed twice, and the outer loop leaves the list ascending.
                    found.push_back(r);
                    break;
                }
        return found;
    });
}

void DataDocumentTable::addHelp() {
    if (dataTableController_) dataTableController_->addHelp();
}
