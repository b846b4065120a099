// The editor's window as a model: its title, the cell table (row numbers,
// then one column per structure column, one empty row to type into) in the
// view that holds it, whose data source and double-click target the
// document is, and the cell being edited.
#include <algorithm>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"

std::shared_ptr<const platform::GraphicsFont> KRDataObjectDocument::tableFont() {
    static const std::shared_ptr<const platform::GraphicsFont> font = platform::GraphicsFont::userFont(11);
    return font;
}

namespace {
// A static inside the function is made on first use, so a maker can be registered while other
// files' globals are still being set up, in whatever order that happens.
KRDataObjectDocument::CellTableMaker& cellTableMaker() {
    static KRDataObjectDocument::CellTableMaker maker;
    return maker;
}
}  // namespace

// The result is always true, so a call can stand as the initialiser of a global and register the
// maker at start-up.
bool KRDataObjectDocument::setCellTableMaker(CellTableMaker maker) {
    cellTableMaker() = std::move(maker);
    return true;
}

// The first call makes the window, the table and its holder. Later calls keep them and only set
// the column identifiers again, so pointers already handed out stay valid.
void KRDataObjectDocument::buildWindow() {
    if (!window_) window_ = std::make_shared<platform::Window>();
    if (!dataContent_) {
        // Calling an empty std::function throws, so it is tested first. The two lines below fill
        // what the maker left out: a plain table, and the table as its own holder.
        CellTable made = cellTableMaker() ? cellTableMaker()(cellColumns_) : CellTable{};
        if (!made.table) made.table = std::make_shared<platform::TableView>(cellColumns_);
        if (!made.holder) made.holder = made.table;
        dataContent_ = made.table;
        dataHolder_ = made.holder;
        // The table gets plain pointers to this document as data source and target; the destructor
        // takes both back.
        dataContent_->setDataSource(this);
        dataContent_->setTarget(this);
        dataContent_->setDoubleAction("doubleClickedOnTable:");
        auto content = std::make_shared<platform::View>();
        content->addSubview(made.holder);
        window_->setContentView(content);
    } else {
        dataContent_->setColumnIdentifiers(cellColumns_);
    }
    dataContent_->reloadData();
}

int64_t KRDataObjectDocument::numberOfRowsInTableView(platform::TableView& table) {
    return &table == dataContent_.get() ? numberOfRows(List::Cells) : 0;
}

std::string KRDataObjectDocument::tableViewObjectValue(platform::TableView& table, const std::string& column,
                                                       int64_t row) {
    if (&table != dataContent_.get()) return std::string();
    return objectValue(List::Cells, column, row).value_or(std::string());
}

void KRDataObjectDocument::tableViewSetObjectValue(platform::TableView& table, const std::string& text,
                                                   const std::string& column, int64_t row) {
    if (&table != dataContent_.get()) return;
    // The edit is over before the value is set. The reload comes last because the new value may be
    // shown in another form or change the number of rows.
    editedCell_.reset();
    setCellValue(column, row, text);
    dataContent_->reloadData();
}

void KRDataObjectDocument::performAction(const std::string& action, platform::ActionSender& sender) {
    auto* table = dynamic_cast<platform::TableView*>(&sender);
    if (action == "doubleClickedOnTable:" && table == dataContent_.get())
        doubleClickedOnTable(table->clickedColumn(), table->clickedRow());
}

void KRDataObjectDocument::doubleClickedOnTable(int column, int64_t row) {
    // The row-number column and rows outside the table take no edit, nor does an older version.
    if (column <= 0 || size_t(column) >= cellColumns_.size() || row < 0 || row >= numberOfRows(List::Cells)) return;
    if (!viewingLast_) return;
    // Column numbers of the table are indices into cellColumns_, with 0 the row numbers.
    // numberOfRows counts the empty row at the end, so with five rows of data row 5 is accepted
    // and can be typed into.
    startEditingCell(cellColumns_[size_t(column)], row);
}

void KRDataObjectDocument::startEditingCell(const std::string& column, int64_t row) {
    // Recorded before the check for the table, so editedCell tells the cell even when no window
    // has been built.
    editedCell_ = std::make_pair(column, row);
    if (!dataContent_) return;
    const int at = dataContent_->columnWithIdentifier(column);
    dataContent_->editColumnRow(at, row, true);
}

// Takes the focus away and ends editing before the record of the edited cell is dropped. The
// window and the table themselves are kept.
void KRDataObjectDocument::windowWillClose() {
    if (window_) window_->makeFirstResponder(nullptr);
    if (dataContent_) dataContent_->endEditing();
    editedCell_.reset();
}
