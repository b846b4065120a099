// Rows and cells: the row counts, adding and removing rows, cell edits and
// sorting, each with undo.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRDataTableGridLink.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Hidden columns count too, while group entries do not: with columns of 5 and 8 rows this gives 8
// even if the longer one is hidden. The result is also stored in the table.
int64_t DataDocumentTable::maximumRowNumberOverall() {
    int64_t most = 0;
    for (AmbrelColumn* c : allColumns())
        if (c->collapserType() == 0) most = std::max(most, c->howManyEntries());
    maximumRowsOverall_ = most;
    return most;
}

int64_t DataDocumentTable::maximumRowNumberDisplayed() {
    int64_t most = 0;
    for (int64_t p : displayedColumnIndexes())
        if (AmbrelColumn* c = entryAt(p)) most = std::max(most, c->howManyEntries());
    maximumRowsDisplayed_ = most;
    return most;
}

// During a search the grid has one line per found row, so 3 matches among 100 rows give 3 lines,
// and a display row is then not a data row.
int64_t DataDocumentTable::numberOfRowsDisplayedInTable() {
    if (searchIsActive()) return int64_t(whichIndicesWereFound().size());
    return maximumRowNumberDisplayed();
}

// To be called after anything that may change a column's length. The first call is made for the
// count it stores, not for its result. The row numbers are prepared for the overall count, and the
// grid is told last, when both are up to date.
void DataDocumentTable::recomputeNumberOfRows() {
    maximumRowNumberDisplayed();
    rowNumberColumn_->prepareForLength(maximumRowNumberOverall());
    if (dataTableController_) dataTableController_->numberOfRowsMightHaveChanged();
}

void DataDocumentTable::columnsChanged(const std::vector<AmbrelColumn*>& columns) {
    if (columns.empty()) return;
    // The dependents hear of the changed columns in one call with the whole list, not once per
    // column; the document is then told of each column separately.
    std::vector<KRDependencyBase*> nodes(columns.begin(), columns.end());
    KRDependencyBase::listOfControllersChanged(nodes);
    if (document_)
        for (AmbrelColumn* c : columns) document_->dataColumnChanged(c);
}

void DataDocumentTable::addDataRowToColumnsAtRows(const IndexSet& positions, const IndexSet& rows) {
    if (!allowChange() || rows.empty() || positions.empty()) return;
    // The new rows take the given positions: a run of rows gets a run of new rows.
    const IndexSet& newRows = rows;
    std::vector<AmbrelColumn*> changed;
    for (int64_t p : positions) {
        AmbrelColumn* c = columnNumber(p);
        // Entries that cannot take rows are skipped, not treated as an error, so a mixed selection
        // still gets its rows where possible.
        if (!c || !c->canBeModified() || c->isRowNumberColumn()) continue;
        c->addRowIndicesWithStrings(newRows, AmbrelColumn::Strings(newRows.size()));
        changed.push_back(c);
    }
    if (changed.empty()) return;
    recomputeNumberOfRows();
    syncDataTable();
    // `positions` goes along whole, skipped entries included, because removal skips them by the
    // same test.
    registerUndo([newRows, positions](DataDocumentTable& t) { t.removeRowNumbersFromColumns(newRows, positions); });
    // Rows at or below the insertion have moved down, so the old selection would now name other
    // rows.
    selectedRows_.clear();
    setActionName(rows.size() == 1 ? "Add Row" : "Add Rows");
    columnsChanged(changed);
}

void DataDocumentTable::removeRowNumbersFromColumns(const IndexSet& givenRows, const IndexSet& positions) {
    if (!allowChange() || givenRows.empty() || positions.empty()) return;
    IndexSet rows = givenRows;
    // The empty line below the last row of the grid is not a row to remove.
    std::erase(rows, maximumRowNumberDisplayed());
    std::vector<AmbrelColumn*> changed;
    std::vector<int64_t> changedPositions;
    std::vector<std::pair<IndexSet, KRRecreateDataColumn::Ptr>> snapshots;
    for (int64_t p : positions) {
        AmbrelColumn* c = columnNumber(p);
        if (!c || !c->canBeModified() || c->isRowNumberColumn()) continue;
        // The rows this column really has. Removing rows 1 and 4 from a column of three rows takes
        // out and records just row 1, so undo does not lengthen it.
        IndexSet own;
        for (int64_t r : rows)
            if (r >= 0 && r < c->howManyEntries()) own.push_back(r);
        if (own.empty()) continue;
        // The snapshot is taken by the removal itself and stored with the row numbers it belongs
        // to. `changedPositions` grows in step with it, since the undo pairs the two lists by
        // index.
        snapshots.emplace_back(own, c->removeRowNumbersAndPrepareUndo(own));
        changed.push_back(c);
        changedPositions.push_back(p);
    }
    if (changed.empty()) return;
    recomputeNumberOfRows();
    // The reverse method registers a removal of its own, so undo and redo alternate between the
    // two.
    registerUndo([changedPositions, snapshots](DataDocumentTable& t) {
        t.addRowIndicesToColumnsWithData(changedPositions, snapshots);
    });
    columnsChanged(changed);
    searchChanged();
    syncDataTable();
    if (document_) document_->updateGraphicWhenPossible();
}

// Puts removed rows back, each column with its own row numbers and content. Entry i of `data`
// belongs to entry i of `positions`.
void DataDocumentTable::addRowIndicesToColumnsWithData(
    const IndexSet& positions, const std::vector<std::pair<IndexSet, KRRecreateDataColumn::Ptr>>& data) {
    std::vector<AmbrelColumn*> changed;
    IndexSet allRows;
    for (size_t i = 0; i < positions.size() && i < data.size(); ++i) {
        AmbrelColumn* c = columnNumber(positions[i]);
        if (!c || !data[i].second) continue;
        c->addRowIndicesWithDataFrom(data[i].first, *data[i].second);
        changed.push_back(c);
        allRows.insert(allRows.end(), data[i].first.begin(), data[i].first.end());
    }
    // The columns may have got different rows, but the removal takes one list for them all: {1}
    // and {1, 4} merge to {1, 4}. It then drops again the rows a column does not have.
    std::sort(allRows.begin(), allRows.end());
    allRows.erase(std::unique(allRows.begin(), allRows.end()), allRows.end());
    recomputeNumberOfRows();
    registerUndo([allRows, positions](DataDocumentTable& t) { t.removeRowNumbersFromColumns(allRows, positions); });
    columnsChanged(changed);
    searchChanged();
    syncDataTable();
}

void DataDocumentTable::setObjectValueForColumnRowReloadData(const platform::PropertyList& object, int64_t position,
                                                             int64_t row, bool reload) {
    // Position 0 is refused just like a position without a column.
    AmbrelColumn* c = position > 0 ? columnNumber(position) : nullptr;
    if (!c || row < 0) {
        VQMessageCenter::seriousErrorMessage("setObjectValue: index out of bounds");
        return;
    }
    // The old value and length must be read before the write, as the undo and the growth test
    // below need them.
    platform::PropertyList old = c->objectValueForRow(row);
    const int64_t before = c->howManyEntries();
    KRColSetStringStruct edit;
    edit.row = row;
    // A dictionary is passed on as it is. Anything that is neither a dictionary nor a string is
    // written as empty text.
    if (object.isDictionary())
        edit.object = object;
    else
        edit.string = object.isString() ? object.asString() : std::string();
    c->setStringFromStructure(edit);
    c->updateSerialNumber();
    // The appended serial catches up only if the column did not grow. In a column of 10 rows, an
    // edit of row 4 brings it up to date, while a write that makes the length 11 leaves it behind.
    if (c->howManyEntries() <= before) c->setAppendedSerialToCurrentSerial();
    // Undo writes the old value through this same method, which first reads the value it replaces
    // and so provides the redo.
    registerUndo([old, position, row](DataDocumentTable& t) {
        t.setObjectValueForColumnRowReloadData(old, position, row, true);
    });
    if (reload) redrawDataColumn(c);
    columnsChanged({c});
    recomputeNumberOfRows();
    tellSearchThisColumnChanged(c);
}

// The counterpart of the single cell write for a block of rows. `reload` governs just the redraw;
// dependents and row counts are brought up to date either way.
void DataDocumentTable::setDataForColumnAtIndicesReloadData(const std::shared_ptr<KRRecreateDataColumn>& data,
                                                            int64_t position, const std::vector<int64_t>& rows,
                                                            bool reload) {
    AmbrelColumn* c = position > 0 ? columnNumber(position) : nullptr;
    if (!c || !data) {
        VQMessageCenter::addMessage("setData: index out of bounds");
        return;
    }
    c->setDataAtIndices(*data, rows);
    if (document_) document_->updateGraphicWhenPossible();
    if (reload) redrawDataColumn(c);
    columnsChanged({c});
    recomputeNumberOfRows();
}

bool DataDocumentTable::changeFromDataTableStringColumnRow(const std::string& text, AmbrelColumn* column,
                                                           int64_t row) {
    // False means the edit was refused; true means the cell holds the text, even if nothing had to
    // be written.
    if (syncPending_ || !column || row < 0) return false;
    if (document_ && (document_->beingRead() || document_->isUndoing() || document_->isReadOnly())) return false;
    const int64_t position = indexOfColumn(column);
    if (position == kNotFound || position == 0 || column->collapserType() != 0 || !column->canBeModified())
        return false;
    std::string cleaned = text;
    while (!cleaned.empty() && (cleaned.back() == '\n' || cleaned.back() == '\r')) cleaned.pop_back();
    // Compared with the text offered for editing, not the one displayed. Leaving a cell without
    // changing it thus adds no undo step. The line ends stripped above do not count as a change:
    // "12" typed with a trailing newline is still "12".
    if (row < column->howManyEntries() && column->editStringVersionForRow(row) == cleaned) return true;
    // A stream is started only if none is running, and the flag makes sure that just the call that
    // started it ends it.
    const bool stream = document_ && !document_->hasStartedAnUndoStream();
    if (stream) document_->startingAnUndoStream();
    {
        // The inner block closes the group before the stream is ended below.
        datatable::UndoGroup group(undoManager());
        setObjectValueForColumnRowReloadData(platform::PropertyList::string(cleaned), position, row, true);
        setActionName("Edit");
    }
    if (stream) document_->endingAnUndoStream();
    return true;
}

void DataDocumentTable::undoColumn(const platform::PropertyList& record) {
    // The record names its column by position. A missing or non-numeric entry, or a position
    // without a column, ends in a message; otherwise the column carries out the undo itself.
    const platform::PropertyList* at = record.get("Column Number");
    AmbrelColumn* c = at && at->isNumber() ? entryAt(at->asInteger()) : nullptr;
    if (!c) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    c->undoCommand(record);
}

// ---- sorting --------------------------------------------------------------------------

std::vector<int32_t> DataDocumentTable::sortPermutation(AmbrelColumn& key, bool asStrings, bool increasing) {
    // In the result, entry i is the old row that moves to row i. The key's own length sets its
    // size.
    const int64_t n = key.howManyEntries();
    std::vector<int32_t> order(size_t(std::max<int64_t>(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    if (asStrings) {
        // The texts are fetched once up front, since the sort compares each row several times.
        // Case is ignored for ASCII letters, and equal texts keep their order.
        std::vector<std::string> texts(order.size());
        for (int64_t i = 0; i < n; ++i) texts[size_t(i)] = key.stringVersionForRow(i).value_or(std::string());
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return platform::asciiCompareIgnoringCase(texts[size_t(a)], texts[size_t(b)]) < 0;
        });
    } else {
        auto numbers = key.numberVersion();
        auto mask = key.whichAreIncluded();
        std::vector<double> keys(order.size());
        std::vector<int32_t> nanRows;
        std::vector<int32_t> sorted;
        for (int64_t i = 0; i < n; ++i) {
            // A row counts as valid only if the mask covers it and is not zero there; without a
            // mask no row does.
            const bool valid = mask && i < mask->length() && mask->valueAtIndex(uint64_t(i)) != 0;
            const double v = numbers && i < int64_t(numbers->length()) ? numbers->valueAtIndex(uint64_t(i)) : 0.0;
            // NaN compares false with everything, which breaks the ordering std::stable_sort
            // requires, so these rows are set aside and appended afterwards.
            if (valid && std::isnan(v)) {
                nanRows.push_back(int32_t(i));
                continue;
            }
            // Rows without a valid number sort as infinity, behind the finite ones. For 3,
            // invalid, NaN, 1 the order is 3, 0, 1, 2.
            keys[size_t(i)] = valid ? v : INFINITY;
            sorted.push_back(int32_t(i));
        }
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](int32_t a, int32_t b) { return keys[size_t(a)] < keys[size_t(b)]; });
        sorted.insert(sorted.end(), nanRows.begin(), nanRows.end());
        order = std::move(sorted);
    }
    // Reversing turns the whole order round: NaN and invalid rows come first, and rows with equal
    // keys swap their order too.
    if (!increasing) std::reverse(order.begin(), order.end());
    return order;
}

void DataDocumentTable::sortColumnsUsingColumnAsStringsIncreasing(const IndexSet& positions, AmbrelColumn* key,
                                                                  bool asStrings, bool increasing) {
    if (!key || !allowChange()) return;
    // One order is worked out from the key and applied to each column, which keeps their rows
    // together. The key need not be among `positions`.
    reorderRowsInColumns(sortPermutation(*key, asStrings, increasing), positions);
}

void DataDocumentTable::sortColumnsUsingColumn(const IndexSet& positions, AmbrelColumn* key) {
    if (key) sortColumnsUsingColumnAsStringsIncreasing(positions, key, key->isStringColumn(), true);
}

void DataDocumentTable::reorderRowsInColumns(const std::vector<int32_t>& order, const IndexSet& positions) {
    bool identity = true;
    for (size_t i = 0; i < order.size() && identity; ++i) identity = order[i] == int32_t(i);
    // Already in order: nothing is touched and no undo step is made.
    if (identity) return;
    std::vector<AmbrelColumn*> columns;
    for (int64_t p : positions) {
        AmbrelColumn* c = columnNumber(p);
        if (!c || c->isRowNumberColumn()) continue;
        // The columns are all checked before the first is reordered, so one locked column stops
        // the sort with nothing moved. Columns that cannot be modified for another reason are
        // passed over silently.
        if (c->isLocked() && c->canBeModified()) {
            VQMessageCenter::addMessage("One of the columns is locked");
            return;
        }
        if (c->canBeModified()) columns.push_back(c);
    }
    if (columns.empty()) return;
    for (AmbrelColumn* c : columns) c->reorderRows(order);
    // The inverse sends each row back to where it came from: for the order 2, 0, 1 it is 1, 2, 0.
    // Undo runs it through this same method.
    std::vector<int32_t> inverse(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] >= 0 && size_t(order[i]) < order.size()) inverse[size_t(order[i])] = int32_t(i);
    registerUndo([inverse, positions](DataDocumentTable& t) { t.reorderRowsInColumns(inverse, positions); });
    rowsReordered(columns);
}

void DataDocumentTable::rowsReordered(const std::vector<AmbrelColumn*>& columns) {
    // Not just the moved columns are recomputed, since others may depend on their rows. This comes
    // before the notices, so that listeners find current values.
    for (AmbrelColumn* c : allColumns()) c->recomputeAll();
    columnsChanged(columns);
    recomputeNumberOfRows();
    searchChanged();
    syncDataTable();
    if (document_) document_->updateGraphicWhenPossible();
}
