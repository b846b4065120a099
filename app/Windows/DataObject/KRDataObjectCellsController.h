#pragma once
// The cells of the table a data-object editor shows, on the editor's
// cell-based data table in its scroll view: the row numbers as the table's
// first column and the structure's column names as its titles, both kept in
// sight while the table scrolls either way. A click chooses a row (Shift
// extends the rows chosen to it, Ctrl adds or takes one away) and puts the
// cell cursor on the cell; the arrows, Home, End, Page Up and Page Down move
// the cursor (Up and Down choose its row, as the document's table does);
// Delete or Backspace deletes the rows chosen. A double click on a cell,
// Return on the cursor's cell or typing there opens a field over the cell
// (the editor refuses the row numbers and an older version); Return hands
// the text to the editor (one undo step) and moves the cursor to the cell
// below, Tab and Back Tab to the cells beside; Escape drops the typing.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/Spreadsheet/KRDataTableCellCursor.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "app/Windows/DataObject/KRCellFieldEditor.h"

class KRDataObjectDocument;
class KRDataTableView;
namespace platform {
class ScrollView;
class TextField;
}  // namespace platform

class KRDataObjectCellsController : public KRDataTableViewDelegate {
public:
    static constexpr double kNumberWidth = 44, kColumnWidth = 120, kRowHeight = 17;

    // The document is not owned and outlives the controller; its cell table
    // is the cell-based data table in a scroll view (none: `table()` is
    // none and the cells are not shown).
    explicit KRDataObjectCellsController(KRDataObjectDocument& document);
    ~KRDataObjectCellsController() override;
    KRDataObjectCellsController(const KRDataObjectCellsController&) = delete;
    KRDataObjectCellsController& operator=(const KRDataObjectCellsController&) = delete;

    KRDataTableView* table() const { return table_; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scroll_; }
    // The table shows the editor's cells again: its columns, titles and rows.
    void reload();

    // ---- the cell cursor (a column of the table, from 1, and a row) ----
    // Inside the table: a cursor left below a table that shrank is on its
    // last row, and back on its own row when the table grows again.
    std::optional<KRCellPosition> cursor() const;
    void placeCursor(int column, int64_t row);

    // ---- editing ----
    // The field over the cell being edited, none when none is.
    const std::shared_ptr<platform::TextField>& field() const { return editor_.field(); }
    // Opens the field over a cell the editor lets the user edit: with the
    // cell's text selected, or with `typed` in place of it; false when refused.
    bool beginEditing(int column, int64_t row, const std::string& typed = "");
    // Takes the field away; what was typed is dropped.
    void cancelEditing();

    // ---- the rows chosen ----
    std::vector<int64_t> selectedRows() const;
    void clearSelection();
    // Deletes the rows chosen (one undo step); false without any.
    bool deleteSelectedRows();

    // ---- the table's data source and delegate ----
    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewSetObjectValue(platform::TableView& table, const std::string& text, const std::string& column,
                                 int64_t row) override;
    bool keyDownInTable(KRTableViewBase& table, const platform::Event& key) override;
    bool deleteTableSelection(KRTableViewBase& table) override { return deleteSelectedRows(); }
    void clickedInTable(KRTableViewBase& table, int column, int64_t row) override;
    bool doubleClickInTableForRowColumn(KRTableViewBase& table, int64_t row, int column) override;

private:
    // An editing command of the field: Return, Tab and Back Tab store the
    // text and move on, Escape drops it.
    bool fieldCommand(const std::string& command, const std::string& text);
    // Stores the typed text in the cell being edited; the field goes.
    void commit(const std::string& text);
    bool moveCursorByKey(const platform::Event& key);
    int64_t rowsInView() const;
    void scrollToCursor();

    KRDataObjectDocument& document_;
    KRDataTableView* table_ = nullptr;
    std::shared_ptr<platform::ScrollView> scroll_;
    KRCellFieldEditor editor_;
    // Where the keys are, among the data columns (the table's from 1).
    KRDataTableCellCursor keys_;
};
