#pragma once
// The view-based data table: a document's rows in a plain table view, for
// the places that want one rather than the hand-drawn spreadsheet (the
// embedding interface fills only a table of this class). Its delegate, the
// data table model, supplies the rows and cells and takes the edits. Over
// the standard table it draws alternating rows, column backgrounds, group
// and row separators, texts down whole columns, the cell read aloud and a
// band behind selected columns; a cell is edited in its own text field,
// whose Tab, Back Tab and Return move to the next editable cell.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Model/DataTable/TableViews/KRDecoratedTableView.h"
#include "platform/UI/TextField.h"

class DataDocumentTable_Cell;
class DataDocumentTable_Row;
class KRDataTableField;

class KRDataTableViewNew : public KRDecoratedTableView, private platform::TextFieldDelegate {
public:
    // The interface file of the cell views and the identifiers it serves.
    static constexpr const char* kCellViewsFile = "Columns for table";
    static const std::vector<std::string>& cellViewIdentifiers();

    using KRDecoratedTableView::KRDecoratedTableView;
    ~KRDataTableViewNew() override;

    // The one-time set-up; a second call does nothing.
    void awakeFromNib();
    bool hasSet() const { return hasSet_; }
    const std::string& registeredCellViewsFile() const { return cellViewsFile_; }
    bool verticalMotionCanBeginDrag() const { return verticalMotionCanBeginDrag_; }

    // A cell's field is being edited.
    bool currentlyEditing() const;
    // The cell view being edited, and its field; none when no edit was started.
    DataDocumentTable_Cell* editingCell() const { return editingCell_.get(); }
    KRDataTableField* editingField() const;
    void updateColumnSelection() {}

    // ---- selection ----
    void selectRowIndexesByExtendingSelection(const std::set<int64_t>& rows, bool extend) override;
    void deselectAll(platform::ActionSender* sender) override;
    void selectColumnIndexesByExtendingSelection(const std::set<int>& columns, bool extend) override;
    void deselectColumn(int column);
    void selectAll(platform::ActionSender* sender);

    // ---- a column dragged in the header ----
    void mouseDownInHeader();
    void finishedDragging();
    void resizingOneOfTheViews();
    void redrawingRow() { needToDisplayRows_ = false; }
    bool draggingAColumn() const { return draggingAColumn_; }
    bool needToDisplayRows() const { return needToDisplayRows_; }
    // A row view for the row, kept as a subview.
    std::shared_ptr<DataDocumentTable_Row> addRowView(int64_t row);

    bool drawingColumns() const { return drawingColumns_; }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

    // ---- what the cell field calls ----
    void takeFocusFromField(KRDataTableField& field);
    bool moveEditingFromCell(const std::string& command, int column, int64_t row);

protected:
    void startEditing(int column, int64_t row, bool select) override;
    void resignEditedField() override;

private:
    void controlTextDidEndEditing(platform::TextField& field) override;
    void drawAlternatingRows(platform::GraphicsContext& context, const platform::GraphicsRect& area);
    void drawSelectedColumns(platform::GraphicsContext& context, const platform::GraphicsRect& area);

    bool hasSet_ = false;
    bool verticalMotionCanBeginDrag_ = true;
    std::string cellViewsFile_;
    bool draggingAColumn_ = false;
    bool needToDisplayRows_ = false;
    bool drawingColumns_ = false;
    std::shared_ptr<DataDocumentTable_Cell> editingCell_;
    // The cell edited before: its field may still be running the key that moved the edit on.
    std::shared_ptr<DataDocumentTable_Cell> previousCell_;
};
