#pragma once
// The document's data table model as the delegate and data source of a
// view-based data table: the row numbers and the shown columns as table
// columns, the rows as the table shows them (a search shows its matches),
// cell edits stored as the grid stores them, the selection handed to the
// model, and the keys and edit commands the model answers (delete, copy,
// cut, paste, Space for the preview). The table keeps a plain reference to
// this object; whoever owns both lets the table go first.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"

class AmbrelColumn;
class DataDocumentTable;
class KRDataTableViewNew;

class KRDataTableViewModel : public KRDataTableViewDelegate {
public:
    static constexpr const char* kRowIdentifier = "Row";

    KRDataTableViewModel(DataDocumentTable& model, KRDataTableViewNew& table);
    ~KRDataTableViewModel() override;

    // The table's columns and rows follow the model's now.
    void reload();
    // The data column (its position in the column list) of a table column; 0 for the row numbers.
    int64_t positionOfTableColumn(const std::string& identifier) const;

    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewSelectionDidChange(platform::TableView& table) override;

    bool deleteTableSelection(KRTableViewBase& table) override;
    bool hitSpaceBar(KRTableViewBase& table) override;
    std::optional<bool> shouldAllowTableToBecomeFirstResponder(KRTableViewBase& table) override { return true; }
    bool copyFromTable(KRTableViewBase& table) override;
    bool cutFromTable(KRTableViewBase& table) override;
    bool pasteFromTable(KRTableViewBase& table) override;

    void prepareCellView(KRDataTableViewNew& table, DataDocumentTable_Cell& cell, int column, int64_t row) override;
    void changeInField(KRDataTableViewNew& table, DataDocumentTable_Cell& cell, const std::string& text) override;
    // A row view of the "SingleRow" kind that knows its row.
    std::shared_ptr<platform::TableRowView> tableViewRowViewForRow(KRDataTableViewNew& table, int64_t row) override;

private:
    // The data row behind a display row; -1 beyond the rows.
    int64_t dataRowOf(int64_t displayRow);

    DataDocumentTable& model_;
    KRDataTableViewNew& table_;
    std::vector<int64_t> positions_;  // by table column
};
