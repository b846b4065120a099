/*
 * Translates between what the table shows and what the model stores. reload() builds the table's
 * columns together with positions_, which gives the model position for each table column and has
 * to stay in step with them. Rows are mapped afresh on each request through dataRowOf, so no row
 * mapping is kept here. Cells get their data row and position in prepareCellView, and
 * changeInField later stores an edit by those numbers.
 */
#include "app/Model/DataTable/TableViews/KRDataTableViewModel.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/TableViews/DataDocumentTable_Cell.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"
#include "platform/NotificationCenter/NotificationCenter.h"

KRDataTableViewModel::KRDataTableViewModel(DataDocumentTable& model, KRDataTableViewNew& table)
    : model_(model), table_(table) {
    // The table gets its delegate before the first reload, so it already has one when its columns
    // and data are renewed.
    table_.setDelegate(this);
    reload();
}

KRDataTableViewModel::~KRDataTableViewModel() {
    // Cleared only if it is still this object, so a delegate set in the meantime keeps its place.
    if (table_.delegate() == this) table_.setDelegate(nullptr);
}

// Identifiers, positions, editable flags and titles grow together, one entry per table column,
// with entry 0 for the row numbers. With four model columns of which number 2 is hidden, the
// identifiers are Row, p1, p3 and positions_ is 0, 1, 3.
void KRDataTableViewModel::reload() {
    std::vector<std::string> ids{kRowIdentifier};
    positions_ = {0};
    std::vector<bool> editable{false};
    std::vector<std::string> titles{"#"};
    for (int64_t p = 1; p < model_.numberOfColumns(); ++p) {
        AmbrelColumn* column = model_.columnNumber(p);
        if (!column || !column->shouldShow()) continue;
        // The identifier carries the model position, not the table index, so hiding one column
        // does not rename those after it.
        ids.push_back("p" + std::to_string(p));
        positions_.push_back(p);
        editable.push_back(column->canBeModified() && !column->isLocked());
        titles.push_back(column->name().value_or(std::string()));
    }
    table_.setColumnIdentifiers(ids);
    // Flags and titles are set by column index, so the identifiers must be in place first.
    for (size_t c = 0; c < ids.size(); ++c) {
        table_.setColumnEditable(int(c), editable[c]);
        table_.setColumnTitle(int(c), titles[c]);
    }
    table_.reloadData();
}

// An identifier the table does not know gives -1, which callers must keep apart from 0, the row
// numbers.
int64_t KRDataTableViewModel::positionOfTableColumn(const std::string& identifier) const {
    const int c = table_.columnWithIdentifier(identifier);
    return c >= 0 && size_t(c) < positions_.size() ? positions_[size_t(c)] : -1;
}

// Rows outside the display and rows the model cannot map both come back as -1, so callers need a
// single test.
int64_t KRDataTableViewModel::dataRowOf(int64_t displayRow) {
    if (displayRow < 0 || displayRow >= model_.numberOfRowsDisplayedInTable()) return -1;
    const int64_t row = model_.mapSelectedRowToUnderlyingRow(displayRow);
    return row == DataDocumentTable::kNotFound ? -1 : row;
}

int64_t KRDataTableViewModel::numberOfRowsInTableView(platform::TableView&) {
    return model_.numberOfRowsDisplayedInTable();
}

std::string KRDataTableViewModel::tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) {
    const int64_t position = positionOfTableColumn(column), dataRow = dataRowOf(row);
    if (position < 0 || dataRow < 0) return {};
    // The number is that of the data row, counted from 1, so a search keeps the original
    // numbering: a match in data row 41 reads 42 even as the first row shown.
    if (position == 0) return std::to_string(dataRow + 1);
    AmbrelColumn* c = model_.columnNumber(position);
    return c ? c->stringVersionForRow(dataRow).value_or(std::string()) : std::string();
}

// Rows are handed over as display rows, without dataRowOf, while columns are turned into model
// positions. The test for p above 0 drops both the row-number column and unknown identifiers.
void KRDataTableViewModel::tableViewSelectionDidChange(platform::TableView& table) {
    const auto& rows = table.selectedRowIndexes();
    model_.rowSelectionChangedInDataTable({rows.begin(), rows.end()});
    std::vector<int64_t> columns;
    for (const std::string& id : table.selectedColumnIdentifiers())
        if (int64_t p = positionOfTableColumn(id); p > 0) columns.push_back(p);
    model_.columnSelectionChangedInDataTable(columns);
}

// Selected columns take precedence: while there are any, the selected rows stay. It answers true
// in either case, so the table takes the key as handled.
bool KRDataTableViewModel::deleteTableSelection(KRTableViewBase&) {
    if (!model_.selectedColumnIndexes().empty()) model_.removeSelectedColumnsFromDataTable();
    else model_.removeSelectedRowsFromDataTable();
    return true;
}

bool KRDataTableViewModel::hitSpaceBar(KRTableViewBase&) {
    // The notification is posted with the model as its object, so observers can tell which
    // document's table it concerns.
    platform::NotificationCenter::defaultCenter().post(DataDocumentTable::kToggleQuickLookNotification, &model_);
    return true;
}

bool KRDataTableViewModel::copyFromTable(KRTableViewBase&) {
    model_.copyAndDelete(false);
    return true;
}

// Shares copyAndDelete with copyFromTable; only the flag differs.
bool KRDataTableViewModel::cutFromTable(KRTableViewBase&) {
    model_.copyAndDelete(true);
    return true;
}

bool KRDataTableViewModel::pasteFromTable(KRTableViewBase&) {
    model_.paste();
    return true;
}

void KRDataTableViewModel::prepareCellView(KRDataTableViewNew&, DataDocumentTable_Cell& cell, int column, int64_t row) {
    const int64_t position = column >= 0 && size_t(column) < positions_.size() ? positions_[size_t(column)] : -1;
    // An unmapped row or column is stored as -1, which changeInField tests for before it stores
    // anything.
    cell.setRowColumn(dataRowOf(row), position);
}

void KRDataTableViewModel::changeInField(KRDataTableViewNew&, DataDocumentTable_Cell& cell, const std::string& text) {
    // Position 0 is refused as well as -1, since the row numbers are not stored data.
    if (cell.rowNumber() < 0 || cell.colNumber() <= 0) return;
    AmbrelColumn* column = model_.columnNumber(cell.colNumber());
    if (column && model_.changeFromDataTableStringColumnRow(text, column, cell.rowNumber())) {
        // The other cells of the row may follow from it (computed columns).
        table_.setNeedsDisplayInRect(table_.rectOfRow(cell.displayRowNumber()));
    }
}

std::shared_ptr<platform::TableRowView> KRDataTableViewModel::tableViewRowViewForRow(KRDataTableViewNew&, int64_t row) {
    auto view = std::make_shared<DataDocumentTable_Row>();
    view->setIdentifier("SingleRow");
    // This is the display row, not the data row behind it.
    view->setRowNumber(row);
    return view;
}
