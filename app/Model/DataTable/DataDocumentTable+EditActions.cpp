// The edit menu on the table's selection: copy and cut (the selected
// columns, or the selected rows of the shown columns), and pasting columns
// back: column copies, or a JSON array of records.
#include <algorithm>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTableSupport.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Carries out copy, cut and paste on the table's selection. Copy and cut share one reading of it:
// selected columns win, selected rows alone stand for the shown columns, and the row number column
// and group markers are left out. Cut is copy followed by a removal in one undo group. Paste hands
// over to an installed paster if there is one, and otherwise tries column data first and then text
// holding JSON records. The paster and the column merger are set from outside and shared by all
// tables.
bool DataDocumentTable::selectionToCopy(std::vector<AmbrelColumn*>& columns, std::optional<IndexSet>& rows) {
    IndexSet positions = selectedColumns_;
    std::erase(positions, 0);
    const IndexSet chosenRows = selectedRows();
    if (positions.empty() && chosenRows.empty()) return false;
    columns = dataColumnsFromIndexSet(positions.empty() ? displayedColumnIndexesExceptRowNumber() : positions);
    std::erase_if(columns, [](AmbrelColumn* c) { return c->collapserType() != 0; });
    rows = chosenRows.empty() ? std::nullopt : std::optional<IndexSet>(chosenRows);
    return !columns.empty();
}

bool DataDocumentTable::copyAndDelete(bool cut) {
    std::vector<AmbrelColumn*> columns;
    std::optional<IndexSet> rows;
    if (!selectionToCopy(columns, rows)) return false;
    // The copy comes first, so the clipboard has the data even if the cut is then refused.
    copyColumnsToClipboardWhichRows(columns, rows);
    if (!cut) return true;
    if (!allowChange()) return false;
    // Locks are checked for the whole selection before anything is removed, so one locked column
    // leaves the others untouched.
    for (AmbrelColumn* c : columns)
        if (c->isLocked()) {
            VQMessageCenter::addMessage("Locked column");
            return false;
        }
    IndexSet positions;
    for (AmbrelColumn* c : columns) positions.push_back(indexOfColumn(c));
    datatable::UndoGroup group(undoManager());
    // With rows selected, the columns stay and lose only those rows; without, whole columns go.
    if (rows) {
        removeRowNumbersFromColumns(*rows, positions);
        selectedRows_.clear();
    } else {
        deselectAll();
        removeColumns(positions);
    }
    setActionName("Cut");
    return true;
}

// A missing "Column List" gives no result, while an empty one gives an empty vector; paste refuses
// both. A column whose type is not "String" or not given is made by KRDataColumnSpecified from the
// same texts.
std::optional<std::vector<DataDocumentTable::ColumnPtr>> DataDocumentTable::columnsFromColumnList(
    const platform::PropertyList& table) {
    const platform::PropertyList* list = table.get("Column List");
    if (!list || !list->isArray()) return std::nullopt;
    std::vector<ColumnPtr> columns;
    for (const platform::PropertyList& d : list->asArray()) {
        std::vector<std::string> cells;
        if (const platform::PropertyList* s = d.get("Strings"); s && s->isArray())
            for (const platform::PropertyList& item : s->asArray()) cells.push_back(item.asString());
        const platform::PropertyList* type = d.get("Type");
        ColumnPtr c;
        if (type && type->asString() == "String")
            c = KRDataColumnString::createFromListForDocument(cells, document_);
        else
            c = KRDataColumnSpecified::createFromListForDocument(cells, document_);
        if (const platform::PropertyList* name = d.get("Name"); name && name->isString()) c->setName(name->asString());
        columns.push_back(std::move(c));
    }
    return columns;
}

namespace {
DataDocumentTable::Paster& paster() {
    // Created at the first call, so it can be set before or after any table exists.
    static DataDocumentTable::Paster p;
    return p;
}
}  // namespace

// Setting an empty function brings back the built-in paste.
void DataDocumentTable::setPaster(Paster p) { paster() = std::move(p); }

namespace {
DataDocumentTable::ColumnMerger& columnMerger() {
    static DataDocumentTable::ColumnMerger m;
    return m;
}
}  // namespace

void DataDocumentTable::setColumnMerger(ColumnMerger merger) { columnMerger() = std::move(merger); }

bool DataDocumentTable::askColumnMerge(const std::vector<ColumnPtr>& inputs, const IndexSet& rows,
                                       const std::vector<AmbrelColumn*>& targets) {
    // Without a merger the user gets a message and the caller gets false.
    if (!columnMerger()) {
        VQMessageCenter::addMessage("The column merge is not available");
        return false;
    }
    return columnMerger()(*this, inputs, rows, targets);
}

bool DataDocumentTable::paste() {
    if (!allowChange()) return false;
    if (paster()) return paster()(*this);
    auto board = platform::Pasteboard::generalPasteboard();
    // New columns go after the selected ones, else at the end.
    int64_t position = numberOfColumns();
    // The selection is in ascending order, so its last element is the rightmost column: 2 and 5
    // selected paste at 6. With only the row number column selected, the end is kept.
    if (!selectedColumns_.empty() && selectedColumns_.back() > 0) position = selectedColumns_.back() + 1;
    if (auto data = board->dataForType(kColumnDataType)) {
        datatable::UndoGroup group(undoManager());
        if (!insertColumnsFromColumnDataAt(*data, position)) return false;
        setActionName("Paste");
        return true;
    }
    std::optional<std::string> text = board->stringForType(platform::Pasteboard::kStringType);
    // The tabular type is asked only if the pasteboard has no plain string at all; a string that
    // is not JSON does not lead here.
    if (!text) text = board->stringForType(kTabularTextType);
    std::optional<platform::PropertyList> records = text ? parseJSONTable(*text) : std::nullopt;
    auto columns = records ? columnsFromColumnList(*records) : std::nullopt;
    if (!columns || columns->empty()) return false;
    datatable::UndoGroup group(undoManager());
    // The lower bound 1 keeps the row number column in front.
    position = std::clamp<int64_t>(position, 1, numberOfColumns());
    // The position moves on with each column, which keeps their order.
    for (const ColumnPtr& c : *columns) insertColumnAt(c, position++, true);
    setActionName("Paste");
    return true;
}
