#pragma once
// A headless table view: named table columns, rows asked of a data source,
// a selection of rows or of table columns, the cell being edited, and the
// double-click action sent to the target with the clicked row and column.
// It holds what a real table would show; the user's gestures are played
// through the user… operations.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Control.h"

namespace platform {

class TableView;

// How a cell is drawn: its text and the colour of the text.
struct TableCell {
    std::string text;
    GraphicsColor textColor{0, 0, 0, 1};
    bool textColorWasSet = false;
    void setTextColor(const GraphicsColor& color) {
        textColor = color;
        textColorWasSet = true;
    }
};

// The table's data source and delegate.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int64_t numberOfRowsInTableView(TableView& table) = 0;
    virtual std::string tableViewObjectValue(TableView& table, const std::string& column, int64_t row) = 0;
    // An edit the user ended in a cell.
    virtual void tableViewSetObjectValue(TableView& table, const std::string& text, const std::string& column,
                                         int64_t row) {}
    // Before a cell is drawn (its text is set already).
    virtual void tableViewWillDisplayCell(TableView& table, TableCell& cell, const std::string& column, int64_t row) {}
    virtual void tableViewSelectionDidChange(TableView& table) {}
};

class TableView : public Control {
public:
    explicit TableView(std::vector<std::string> columnIdentifiers) : columns_(std::move(columnIdentifiers)) {}

    const std::vector<std::string>& columnIdentifiers() const { return columns_; }
    // The table columns change (a table whose columns follow its content);
    // a selection of columns that went is dropped.
    void setColumnIdentifiers(std::vector<std::string> identifiers);
    int numberOfColumns() const { return int(columns_.size()); }
    // -1 when no table column has the identifier.
    int columnWithIdentifier(const std::string& identifier) const;

    // Not owned; whoever sets itself clears that before it goes.
    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDoubleAction(std::string action) { doubleAction_ = std::move(action); }
    const std::string& doubleAction() const { return doubleAction_; }

    // The rows shown: counted when the table is told the count changed or reloads.
    int64_t numberOfRows() const { return rows_; }
    void noteNumberOfRowsChanged();
    void reloadData();
    int reloadCount() const { return reloads_; }
    // The cell as it would be drawn now.
    TableCell preparedCell(int column, int64_t row);

    // Rows, or table columns; choosing one kind clears the other.
    void selectRowIndexes(std::set<int64_t> rows, bool extend);
    void selectColumnIdentifiers(std::set<std::string> identifiers);
    void deselectAll();
    const std::set<int64_t>& selectedRowIndexes() const { return selectedRows_; }
    const std::set<std::string>& selectedColumnIdentifiers() const { return selectedColumns_; }

    // Up and Down Arrow move the row selection by one (Shift extends it);
    // with no row selected Down chooses the first row and Up the last.
    void keyDown(const Event& event) override;

    int64_t clickedRow() const { return clickedRow_; }
    int clickedColumn() const { return clickedColumn_; }
    // A double click on a cell (-1 for beside the rows or columns).
    void userDoubleClicks(int column, int64_t row);

    // The cell being edited, -1 for none.
    void editColumnRow(int column, int64_t row, bool selectText);
    int editedColumn() const { return editedColumn_; }
    int64_t editedRow() const { return editedRow_; }
    bool editedTextSelected() const { return editedTextSelected_; }
    // The user ends editing the cell with the text typed into it.
    void userEndsEditing(const std::string& text);
    // Ends editing as the window does before a whole-table change (the text is kept).
    void endEditing() { editedColumn_ = -1, editedRow_ = -1; }

protected:
    // After a reload (a table that shows its cells as views of its own makes them again).
    virtual void didReload() {}

private:
    void selectionChanged();

    std::vector<std::string> columns_;
    TableViewDataSource* dataSource_ = nullptr;
    std::string doubleAction_;
    int64_t rows_ = 0;
    int reloads_ = 0;
    std::set<int64_t> selectedRows_;
    std::set<std::string> selectedColumns_;
    int64_t clickedRow_ = -1;
    int clickedColumn_ = -1;
    int editedColumn_ = -1;
    int64_t editedRow_ = -1;
    bool editedTextSelected_ = false;
};

}  // namespace platform
