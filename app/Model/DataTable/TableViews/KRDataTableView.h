#pragma once
// The cell-based data table of the data-object window, the freehand and the
// pivot commands (and the place a table import inserts into): the drawing
// additions, keys and edit routing of the view-based table, cells edited
// through the window's field editor, and group separators dashed by their
// nesting depth.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Model/DataTable/TableViews/KRDecoratedTableView.h"

class KRScrollForTableView;

class KRDataTableView : public KRDecoratedTableView {
public:
    using KRDecoratedTableView::KRDecoratedTableView;

    // A table set up (awakeFromNib) as the document view of a new scroll
    // view, which tells it of the user's scrolls.
    struct Scrolled {
        std::shared_ptr<KRDataTableView> table;
        std::shared_ptr<KRScrollForTableView> scroll;
    };
    static Scrolled makeScrolled(std::vector<std::string> columnIdentifiers);

    void awakeFromNib();
    bool currentlyEditing() const { return editedColumn() >= 0; }
    // The standard table's cells (their prepared texts over the selected
    // rows' band), then the drawing additions, the titles and the first
    // column kept in sight, and the frame of the framed cell.
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    static constexpr double kCellFontSize = 12;
    // A click as the standard table takes it; a double click on a cell goes
    // to the delegate, else it sends the double action to the target.
    void mouseDown(const platform::Event& event) override;
    // The cell the keys are at, framed (-1: none).
    void setFramedCell(int column, int64_t row);
    std::pair<int, int64_t> framedCell() const { return {framedColumn_, framedRow_}; }

protected:
    void drawCells(platform::GraphicsContext& context, const platform::GraphicsRect& area);
    void drawKeptEdges(platform::GraphicsContext& context);
    void drawFramedCell(platform::GraphicsContext& context, const platform::GraphicsRect& area) const;
    void startEditing(int column, int64_t row, bool select) override { startFieldEditorEditing(column, row, select); }

private:
    int framedColumn_ = -1;
    int64_t framedRow_ = -1;
};

