#pragma once
// The cells of the table a data-object editor shows, on a display: the
// sheet preview's header of column names over the rows (the row numbers
// first, one empty row to type into last). A click selects a row (Shift
// extends the selection to it, Ctrl adds or takes it away), and Delete or
// Backspace deletes the selected rows (one undo step of the editor). A
// double click on a cell the editor lets the user edit (the rows chosen let
// go) opens a field over it with the cell's text selected; Return hands the
// typed text to the editor (one undo step) and the field goes, Escape drops
// the typing.
// Main thread only.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Windows/DataObject/KRCellFieldEditor.h"
#include "app/Windows/DataObject/KRDataObjectListSource.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"

class KRDataObjectCellsView : public KRSheetPreview {
public:
    static constexpr double kNumberWidth = 44, kColumnWidth = 120;

    // The document and the source of its cells (its List::Cells) are not
    // owned; they outlive the view.
    KRDataObjectCellsView(KRDataObjectDocument& document, KRDataObjectListSource& cells);

    void mouseDown(const platform::Event& event) override;
    void keyDown(const platform::Event& event) override;
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

    // The cell (column of the editor's cell table, row) at a point of the view.
    std::optional<std::pair<int, int64_t>> cellAt(platform::GraphicsPoint point) const;
    platform::GraphicsRect cellRect(int column, int64_t row) const;
    // The field over the cell being edited, none when none is.
    const std::shared_ptr<platform::TextField>& field() const { return editor_.field(); }
    // Opens the field over the cell the editor started editing.
    void beginEditingCell();
    void endEditingCell() { editor_.end(); }

    // The selected rows, ascending; a change of the table shown clears them.
    std::vector<int64_t> selectedRows() const { return {selected_.begin(), selected_.end()}; }
    void clearSelection();
    // Deletes the selected rows of the table shown; false without any.
    bool deleteSelectedRows();

private:
    void clickRow(int64_t row, unsigned modifiers);

    KRDataObjectDocument& document_;
    KRCellFieldEditor editor_;
    std::set<int64_t> selected_;
    std::optional<int64_t> anchor_;
};
