#pragma once
// The cell view of the spreadsheet: paints, in a fixed order, the row
// stripes, the group colour bands, the selection, the group lines, the
// insertion lines of a drag, the read-aloud frame, the cell texts and the
// drop frame and the cell cursor; hosts the in-place editor of one cell;
// moves the cell cursor by the keys and passes other clicks and keys to the
// controller. It keeps no copy of the table: every quantity is asked
// of the controller when it is needed. Flipped: row r lies from r × rowHeight
// to (r + 1) × rowHeight. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/Foundation/Utilities/Dependency/KRColumnDragSource.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableCellCursor.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableEditField.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRColumnMenus;
namespace platform {
class Menu;
}  // namespace platform
class KRDataTable;

class KRDataTableContentView : public platform::View, public platform::TextFieldDelegate, public KRDataTableEditHost,
                               public KRColumnDragSource {
public:
    static constexpr int64_t kNotFound = INT64_MAX;

    KRDataTableContentView() = default;
    ~KRDataTableContentView() override;

    KRDataTable* controller() const { return controller_; }
    void setController(KRDataTable* controller) { controller_ = controller; }
    KRColumnLink* columnOfDrag() const override;
    // Lets go of the controller and, without committing it, of an editor.
    void disconnect();
    bool isFlipped() const override { return true; }

    // ---- geometry (view coordinates) ----
    platform::GraphicsRect rectForRow(int64_t row) const;
    // The zero rectangle outside the columns.
    platform::GraphicsRect rectOfColumn(int64_t column) const;
    platform::GraphicsRect frameOfCellAtColumnRow(int64_t column, int64_t row) const;
    // The first display column that meets [minX, maxX], the end (exclusive)
    // and whether the search stopped before the last column.
    struct ColumnSpan {
        int64_t first = 0, end = 0;
        bool more = false;
    };
    ColumnSpan visibleColumnRange(double minX, double maxX) const;

    // ---- drawing ----
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    // The window system's list of rectangles being redrawn (stripes are
    // painted per rectangle); none: the dirty rectangle alone.
    void drawRectWithParts(platform::GraphicsContext& context, const platform::GraphicsRect& dirty,
                           const std::vector<platform::GraphicsRect>& parts);
    // The cell texts inside the rectangle, of the rows given (none: all).
    void drawTextContent(platform::GraphicsContext& context, const platform::GraphicsRect& rect,
                         const std::optional<std::set<int64_t>>& rows);

    // ---- in-place editing ----
    void setUpEditForColumnRow(int64_t column, int64_t row);
    void editingEnded();
    void clearUpEditing();
    bool currentlyEditing() const { return editingField_ != nullptr; }
    KRDataTableEditField* editingField() const { return editingField_.get(); }
    int64_t editingRow() const { return editingRow_; }
    int64_t editingColumn() const { return editingColumn_; }
    // The editor's frame in the cell view (the zero rectangle without one).
    platform::GraphicsRect editorFrame() const;
    void columnWidthChanged(int64_t column);
    void handleTab() override;
    void handleBackTab() override;
    // Return: the next row; with Shift held in the current event, the previous one.
    void handleNewLine() override;
    // Escape drops what was typed in the cell; the keys come back to this view.
    bool handleCancel() override;
    void controlTextDidEndEditing(platform::TextField& field) override;

    // ---- the cell cursor (display column and row) ----
    const std::optional<KRCellPosition>& cursor() const { return cursor_.position(); }
    // Puts it at the cell (redrawn, scrolled into view unless told not to); the selection stays.
    void placeCursor(KRCellPosition at, bool scroll = true);
    // A click beside the cells (right of the last column, below the last
    // row): the cursor leaves them, and typing writes in no cell until a
    // click or a key puts it on one again.
    void leaveCells();
    bool cursorOffCells() const { return offCells_; }
    // An edit of the cursor's cell with the typed text in place of the
    // cell's (none typed: the cell's text, selected); Return and Tab then
    // store it and move the cursor, not the editor.
    void startEditingCursorCell(const std::string& typed);

    // ---- reading aloud ----
    void readColumnRow(int64_t column, int64_t row);
    void stopReading();
    int64_t readRow() const { return readRow_; }
    int64_t readColumn() const { return readColumn_; }

    // ---- drop target ----
    unsigned draggingEntered(platform::DraggingInfo& info) override;
    unsigned draggingUpdated(platform::DraggingInfo& info) override;
    void draggingExited(platform::DraggingInfo& info) override;
    bool prepareForDragOperation(platform::DraggingInfo&) override { return true; }
    bool performDragOperation(platform::DraggingInfo& info) override;
    void concludeDragOperation(platform::DraggingInfo&) override {}
    void draggingEnded(platform::DraggingInfo&) override {}
    bool wantsPeriodicDraggingUpdates() const override { return true; }
    void updateDraggingItemsForDrag(platform::DraggingInfo&) override {}
    bool draggingOntoFrame() const { return draggingOntoFrame_; }
    void refreshDragRectangle(const platform::GraphicsRect& rect);
    void redrawDragFrame();

    // ---- events ----
    void mouseDown(const platform::Event& event) override;
    void keyDown(const platform::Event& event) override;
    // A pinch zooms the table about the pointer (the controller's zoom).
    bool magnifyWithEvent(const platform::Event& event) override;
    // The menu a Control-click at the point (view coordinates) shows; none shows nothing.
    std::shared_ptr<platform::Menu> contextMenuAt(platform::GraphicsPoint point);
    // Pops up that menu for a Control-click or a right click.
    void showContextMenu(const platform::Event& event);
    void rightMouseDown(const platform::Event& event) override { showContextMenu(event); }

private:
    // The target of the last context menu's items, kept while it may be chosen.
    std::shared_ptr<KRColumnMenus> menuTarget_;
    void drawBands(platform::GraphicsContext& context, const platform::GraphicsRect& clip) const;
    void drawSelection(platform::GraphicsContext& context, const platform::GraphicsRect& clip,
                       const ColumnSpan& span) const;
    void drawGroupLines(platform::GraphicsContext& context, const platform::GraphicsRect& clip,
                        const ColumnSpan& span) const;
    void drawInsertionLines(platform::GraphicsContext& context, const platform::GraphicsRect& clip) const;
    void drawReadFrame(platform::GraphicsContext& context, const platform::GraphicsRect& clip);
    void removeEditor();
    void drawCursor(platform::GraphicsContext& context, const platform::GraphicsRect& clip) const;
    // A navigation key (KRDataTableCellCursor.h): true when it moved the cursor.
    bool moveCursorByKey(const platform::Event& event);
    // Tab and Shift+Tab move the cursor a column; false at the table's ends
    // (the key then moves the window's focus on).
    bool tabAcrossCells(const platform::Event& event);
    // The edit typed into the cursor's cell is stored and the cursor moves by (columns, rows).
    void commitTypedEdit(int64_t columns, int64_t rows);
    int64_t rowsInView() const;
    // The next modifiable, unlocked cell for Tab (step +1) or Shift-Tab (-1).
    void moveEditByColumns(int step);

    KRDataTable* controller_ = nullptr;
    std::shared_ptr<KRDataTableEditField> editingField_;
    std::shared_ptr<platform::View> editorContainer_;
    int64_t editingRow_ = kNotFound;
    int64_t editingColumn_ = kNotFound;
    KRDataTableCellCursor cursor_;
    // The edit began by typing in the cursor's cell.
    bool typedEdit_ = false;
    bool offCells_ = false;
    int64_t readRow_ = kNotFound;
    int64_t readColumn_ = kNotFound;
    bool draggingOntoFrame_ = false;
    platform::GraphicsRect currentDraggingRect_;
};
