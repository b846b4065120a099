#pragma once
// The controller of the hand-drawn spreadsheet that shows a document's data
// table. It draws nothing itself: it owns the layout the views draw from
// (column edges, the maps between display and data columns, group bands and
// lines), the zoom and the fonts, the selection, and turns clicks, keys and
// drops in the views into requests to the table model, which performs them
// as undoable steps.
//
// Two numberings: a data column is a position in the model's column list
// (0 the row numbers; group markers and dividers have positions of their
// own), a display column a position in the grid from 0 at the left (shown
// ordinary columns only). Data rows and display rows differ only while the
// model's search filter is on. Among the selection's ends -1 stands for the
// row-number column; kNotFound means none.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Model/DataTable/KRDataTableGridLink.h"
#include "app/Model/DataTable/Spreadsheet/KRSortedIndexSet.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Pasteboard/PasteboardWriting.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Geometry.h"

class AmbrelColumn;
class KRColumnLink;
class DataDocumentTable;
class KRDocumentLink;
class KRDataTableContentView;
class KRDataTableRowView;
class KRDataTableColumnHeaderView;
class KRDataTableHeaderBridge;
class KRDataTableRowResizer;
class KRDataTableTopLeftView;
namespace platform {
class Button;
class Menu;
class ClipView;
struct Event;
class View;
}  // namespace platform

// The font and colour a cell text is drawn with.
struct KRCellTextAttributes {
    platform::GraphicsFont::Ptr font;
    platform::GraphicsColor color;
};

// Display columns painted in one group colour (none: paints nothing).
struct KRBackgroundRecord {
    std::optional<platform::GraphicsColor> color;
    std::set<int64_t> indices;
};

// The groups of one level: for group p, its start marker's data column and
// the first and last display columns it covers.
struct KRHeaderLine {
    std::vector<int64_t> groupLocation, first, last;
    size_t size() const { return groupLocation.size(); }
};

class KRDataTable : public KRDataTableGridLink, public platform::PasteboardWriting, public platform::DraggingSource {
public:
    using IndexSet = std::set<int64_t>;
    // The row selection: often large and made in order.
    using RowSet = KRSortedIndexSet;
    static constexpr int64_t kNotFound = INT64_MAX;
    static constexpr double kZoomStep = 1.15;
    static constexpr double kSmallestScale = 0.2;
    static constexpr double kLargestScale = 4.0;
    // Pasteboard types of the grid's drags: the receiver acts on the
    // table's own selection, so their contents are placeholders.
    static constexpr const char* kTableRowsType = "org.ambrel.tablerows";
    static constexpr const char* kTableColumnsType = "org.ambrel.tablecolumns";
    static constexpr const char* kFileNamesType = "NSFilenamesPboardType";

    KRDataTable();
    ~KRDataTable() override;
    KRDataTable(const KRDataTable&) = delete;
    KRDataTable& operator=(const KRDataTable&) = delete;

    // ---- outlets (connected once, when the views are made) ----
    // The model whose dataTableController this becomes (none detaches).
    void setDataTable(DataDocumentTable* table);
    DataDocumentTable* dataTable() const { return dataTable_; }
    void setContentView(KRDataTableContentView* view);
    void setRowView(KRDataTableRowView* view);
    void setHeaderView(KRDataTableColumnHeaderView* view);
    void setViewBetweenHeaderAndContent(KRDataTableHeaderBridge* view);
    void setViewBetweenRowAndContent(KRDataTableRowResizer* view);
    void setTopLeftCorner(KRDataTableTopLeftView* view);
    void setContainerForViews(platform::View* view) { containerForViews_ = view; }
    KRDataTableContentView* tableContentView() const { return contentView_; }
    KRDataTableRowView* rowView() const { return rowView_; }
    KRDataTableColumnHeaderView* headerView() const { return headerView_; }
    KRDataTableTopLeftView* topLeftCorner() const { return topLeftCorner_; }
    KRDataTableHeaderBridge* viewBetweenHeaderAndContent() const { return viewBetweenHeaderAndContent_; }
    KRDataTableRowResizer* viewBetweenRowAndContent() const { return viewBetweenRowAndContent_; }
    // Whether a drag comes from one of this grid's own views.
    bool isOwnDragSource(const platform::View* source) const;
    // Lets go of every view (the document's window goes).
    void disconnectUI();

    // ---- small services ----
    // A placeholder text of a cell, which the views do not show.
    static std::string stringForColumnRow(int64_t column, int64_t row);
    // Makes the text of cells, row numbers and titles ready at the zoom a
    // grid opens with (faces, shaping, glyph images at 1 and 2 pixels a
    // point) on the calling thread, so that a first window's first paint
    // need not: the application calls it at its start.
    static void prepareTextDrawing();
    // The row-number column's title may have changed: the corner is drawn again.
    void redrawRowNameInTable() override;
    // Space in the cells or the titles: the model's preview of the selection comes or goes.
    void hitSpaceBar();
    // The document's action menu for a view of the grid: the document sets
    // how it is made (it lies above this module); none without it.
    using GearMenuProvider = std::function<std::shared_ptr<platform::Menu>(KRDocumentLink*, platform::View*)>;
    static void setGearMenuProvider(GearMenuProvider provider);
    std::shared_ptr<platform::Menu> gearMenuFor(platform::View* view) const;
    // The drag type that names the document the dragged columns come from.
    std::string documentColumnType() const;
    // What a column drag of the grid carries to a place outside it: the
    // table's column at the first of the selected columns' positions.
    KRColumnLink* columnOfDragSelection() const;
    // The corner's drag of the row-number column, with the corner as its image.
    void dragRowNumberColumn();

    // ---- the help note of a new, empty table ----
    // Put into the cell view once, while it shows nothing else.
    void addHelp() override;
    bool newUserInfoDisplayed() const { return newUserInfoDisplayed_; }
    // The note's check box: says what it means for new documents and keeps its state as the setting.
    void turnAutomaticPostItsOff(platform::Button& control);
    void showOnlineHelp();
    // The template gallery and the manual belong to the application; these
    // ask for them through the hooks it sets.
    void showExamples();
    void showManual();
    static void setHelpHooks(std::function<void()> examples, std::function<void()> manual);

    // ---- layout ----
    void updateTableContent(const std::vector<AmbrelColumn*>& columns) override;
    void tableNeedsToBeUpdated() override { tableIsUpToDate_ = false; }
    bool tableIsUpToDate() const { return tableIsUpToDate_; }
    bool hasBeenSetUp() const { return hasBeenSetUp_; }
    void fillIntoScroll();
    // The cells' scroll view changed its frame: the views are fitted to it again.
    void scrollSizeChanged() { fillIntoScroll(); }
    // Where the cells and the row numbers are scrolled to (their visible origins).
    struct ScrollPositions {
        platform::GraphicsPoint content, rows;
    };
    ScrollPositions scrollPositions() const;
    // Places the views in the container and scrolls them back to the positions.
    void adjustViewRectanglesWithPosition(const ScrollPositions& positions);
    void adjustViewRectangles() { adjustViewRectanglesWithPosition(scrollPositions()); }
    // The row numbers' frame returns to the origin with what was in view kept in view.
    void adjustClipViewsForScrolling();
    // Keeps the row numbers and the titles in step with the cells.
    void contentBoundsChanged();
    void contentBoundsChangedRow();
    void contentBoundsChangedHeaderView();

    // Column edges in unscaled points: for display column j, left(j),
    // right(j) and width(j). A placeholder of one 200-wide column before the
    // first layout.
    double left(int64_t column) const { return divisions()[size_t(column)].left; }
    double right(int64_t column) const { return divisions()[size_t(column)].right; }
    struct Edges {
        double left = 0, right = 0, width = 0;
        bool operator==(const Edges&) const = default;
    };
    const std::vector<Edges>& divisions() const;
    // A resize in the title strip: display column k ends at `right` (view
    // points) and the columns after it move along.
    void setRightEdgeOfColumn(int64_t k, double right);
    int64_t numberOfColumns() const { return int64_t(divisions().size()); }
    // Display column c's span at the zoom, from y over the height; the zero
    // rectangle outside the columns.
    platform::GraphicsRect columnRect(int64_t column, double y, double height) const;
    int64_t numberOfRows() const;
    int64_t preparedForNumberOfRows() const { return preparedForNumberOfRows_; }
    // The data row of each display row while the search filter is on.
    std::optional<std::vector<int64_t>> rowMap() const;
    // The column object of a display column (none for kNotFound, without a
    // map or outside it).
    AmbrelColumn* underlyingColumnFor(int64_t displayColumn) const;
    int64_t underlyingRowFor(int64_t displayRow) const;
    std::string nameOfColumn(int64_t displayColumn) const;
    const std::vector<int64_t>& locationOfColumn() const { return displayColumnToDataColumn_; }
    const std::vector<int64_t>& dataColumnToDisplayedColumn() const { return dataColumnToDisplayedColumn_; }
    // The display column of a data column, -1 when it is not shown or outside the map.
    int64_t displayColumnOf(int64_t dataColumn) const;
    const std::optional<IndexSet>& drawLinesAfter() const { return drawLinesAfter_; }
    const std::vector<KRHeaderLine>& headerLines() const { return headerLines_; }
    const std::vector<KRBackgroundRecord>& backgroundInfo() const { return backgroundInfo_; }

    // ---- zoom and sizes ----
    void zoomTableIn() override { setFontScale(currentFontScale_ * kZoomStep); }
    void zoomTableOut() override { setFontScale(currentFontScale_ / kZoomStep); }
    void zoomTableActual() override { setFontScale(1); }
    void setFontScale(double scale);
    // A pinch of `magnification` at a point of the cell view, at a time in seconds.
    void magnifyWithEvent(double magnification, platform::GraphicsPoint locationInContentView, double now);
    double currentFontScale() const { return currentFontScale_; }
    // 1 for every raw factor strictly between 0.9 and 1.1.
    double fontScale() const override;
    double rowHeight() const { return 16 * fontScale(); }
    double baseLine() const { return 4 * fontScale(); }
    double fontSize() const { return 11 * fontScale(); }
    double widthOfRowColumn() const;
    void setWidthOfRowColumn(double width);
    // Device pixels per point of the window (the row-number width is rounded to them).
    void setBackingScaleFactor(double factor) { backingScaleFactor_ = factor; }

    // ---- fonts (made on first use, dropped when the zoom changes) ----
    const platform::GraphicsFont::Ptr& plainFont();
    const platform::GraphicsFont::Ptr& boldFont();
    const KRCellTextAttributes& fontAttribute();
    const KRCellTextAttributes& fontAttributeRed();
    const KRCellTextAttributes& fontAttributeBold();
    const KRCellTextAttributes& fontAttributeRedBold();

    // ---- selection (display rows and columns) ----
    const RowSet& selectedRows() const { return selectedRows_; }
    const IndexSet& selectedColumns() const { return selectedColumns_; }
    bool rowColumnSelected() const { return rowColumnSelected_; }
    int64_t lastSelectedRow() const { return lastSelectedRow_; }
    int64_t lastAnchorRow() const { return lastAnchorRow_; }
    int64_t lastSelectedColumn() const { return lastSelectedColumn_; }
    int64_t lastAnchorColumn() const { return lastAnchorColumn_; }
    // A press in the cell view or the row-number view: tracks it until it
    // is a click, a drag that extends the selection, or a row drag.
    void mouseInView(platform::View& view, const platform::Event& event);
    // Told of a click on a row or a title (-1: the corner) before it is
    // applied; the grid itself does nothing with it.
    virtual void clickedOnRow(int64_t row) {}
    virtual void clickedOnColumn(int64_t column) {}
    void addRowToSelection(int64_t row, bool shift, bool command);
    // -1: the row-number column (a click on the corner).
    void addColumnToSelection(int64_t column, bool shift, bool command);
    void extendSelectionThroughDragging(int64_t row, bool shift, bool command);
    void arrowDown(const platform::Event& event);
    void arrowUp(const platform::Event& event);
    void arrowLeft(const platform::Event& event);
    void arrowRight(const platform::Event& event);
    void deleteSelection();
    // From the model, in data rows and data columns.
    void selectRowIndexes(const std::vector<int64_t>& dataRows);
    void selectRowIndexesByExtendingSelection(const std::vector<int64_t>& dataRows, bool extend);
    void selectColumnIndexesByExtendingSelection(const std::vector<int64_t>& dataColumns, bool extend);
    void deselectColumn(int64_t dataColumn);
    void selectionChangedInModel() override;
    void deselectAll();
    // Rows when rows are selected or the row-number view asks, else columns.
    void selectAll(const platform::View* sender);
    IndexSet columnIndicesSelected() const;
    IndexSet columnIndicesShown() const;
    std::vector<int64_t> rowIndicesSelected() const;
    int64_t numberOfSelectedRows() const { return int64_t(selectedRows_.size()); }
    int64_t numberOfSelectedColumns() const { return int64_t(selectedColumns_.size()) + (rowColumnSelected_ ? 1 : 0); }
    int64_t displayLocationForRow(int64_t dataRow) const;
    void scrollDataRowToVisible(int64_t dataRow) override;
    void scrollColumnToVisible(int64_t dataColumn);
    int64_t rowAtPoint(platform::GraphicsPoint point) const;
    int64_t columnAtPoint(platform::GraphicsPoint point) const;
    // The last display column whose scaled left edge is at or left of x (0 when none).
    int64_t columnByBisection(double x) const;
    void closeAllEdits();
    bool currentlyEditing() const;
    void columnWidthChanged(int64_t displayColumn);
    void displayRightOf(double x);

    // ---- redrawing ----
    void markRowsForDisplay(const RowSet& rows);
    void markRowsForDisplay(const IndexSet& rows) { markRowsForDisplay(RowSet(rows.begin(), rows.end())); }
    void markRowsForDisplay(std::initializer_list<int64_t> rows) { markRowsForDisplay(RowSet(rows)); }
    void markColumnsForDisplay(const IndexSet& columns);
    void setHighlightColorInContext(platform::GraphicsContext& context) const;
    void setDraggingLineInContext(platform::GraphicsContext& context) const;
    double columnDivisionLineFor(int64_t boundary) const;
    void redrawColumnLine(int64_t boundary);
    void redrawRowLine(int64_t boundary);
    void redrawColumnRow(int64_t dataColumn, int64_t dataRow);
    void redrawColumn(int64_t dataColumn) override;
    void redrawColumns(const IndexSet& dataColumns);
    void addOrRemovedRowsFromColumns(const IndexSet& rows, const IndexSet& dataColumns);
    void redrawBelowRowInColumns(int64_t row, const IndexSet& dataColumns);
    void redrawRowRangeInColumns(int64_t first, int64_t count, const IndexSet& dataColumns);
    void redrawAllColumns() override;
    void redrawHeaderView();
    void resetBecauseOfSearchChange() override;
    void numberOfRowsMightHaveChanged() override;
    void updateNumberOfRowsNowIfNeeded();
    void updateNumberOfRows();
    // The scheduled row-count update, when its turn on the run loop comes.
    void updateNumberOfRowsDelayed();
    bool numberRefreshPending() const { return numberRefreshPending_; }
    void readColumnRow(int64_t dataColumn, int64_t dataRow);
    void stopReading();
    // A finished in-place edit (display row and column).
    void entryChanged(const std::optional<std::string>& text, int64_t displayRow, int64_t displayColumn);

    // ---- insertion lines of a drag ----
    void updateRowDivision(platform::GraphicsPoint point);
    void updateColumnDivision(platform::GraphicsPoint point);
    int64_t dragPositionBeforeColumn(platform::GraphicsPoint point) const;
    void removeRowDraggingLine();
    void removeColumnDraggingLine();
    double rowLine() const { return dragRowLineBefore_ < 0 ? -1 : double(dragRowLineBefore_) * rowHeight(); }
    double columnLine() const { return dragColumnLineBefore_ < 0 ? -1 : columnDivisionLineFor(dragColumnLineBefore_); }
    bool currentlyDragging() const { return dragRowLineBefore_ >= 0 || dragColumnLineBefore_ >= 0; }
    int64_t columnAtXLocation(double x) const;
    // A press that became a drag of the rows: the pressed row joins the
    // selection, and the selected rows in view are drawn as the drag image.
    void draggingASelection(int64_t row, bool shift, bool command);
    // A press on a title (or the corner, -1) that became a drag of the selected columns.
    void draggingAColumnSelection(int64_t column, bool shift, bool command);
    // The rows' drag writes only the rows type, with a placeholder: the
    // drop acts on the selection.
    std::vector<std::string> writableTypesForPasteboard(const platform::Pasteboard&) const override {
        return {kTableRowsType};
    }
    std::optional<platform::PropertyList> pasteboardPropertyListForType(const std::string&) const override {
        return platform::PropertyList::string("test");
    }
    // The source of the grid's drags allows the generic operation anywhere.
    unsigned draggingSessionSourceOperationMaskForDraggingContext(platform::DraggingContext) override {
        return platform::DragOperation::kGeneric;
    }
    // A drop on the cell view: rows moved or copied to the row line, a
    // column moved to the column line, files imported, text pasted.
    bool performDragOperation(platform::DraggingInfo& info);

private:
    struct LayoutBuild;
    void dropCachedFonts();
    void afterZoomChange();
    void tellRowSelectionChanged();
    void tellColumnSelectionChanged();
    void clearColumnSelectionForRows();
    void clearRowSelectionForColumns();
    void addRowRange(int64_t from, int64_t to);
    void removeRowRange(int64_t from, int64_t to);
    void addColumnRange(int64_t from, int64_t to);
    void removeColumnRange(int64_t from, int64_t to);
    void setRowColumnSelected(bool flag);
    void shiftRowClick(int64_t row);
    void shiftColumnClick(int64_t column);
    void cornerClick(bool shift, bool command);
    void displayRowsOfDataRows(const std::vector<int64_t>& dataRows, const std::function<void(int64_t)>& each) const;
    // The model's row count: the empty row after the data.
    int64_t rowsOfTheModel() const;
    void markDisplayColumnRunsOf(const IndexSet& dataColumns, const std::optional<platform::GraphicsRect>& within);
    platform::ClipView* contentClip() const;
    platform::ClipView* rowClip() const;
    platform::ClipView* headerClip() const;

    bool numberOfRowsMightHaveChanged_ = false;
    bool numberRefreshPending_ = false;
    bool hasBeenSetUp_ = false;
    bool tableIsUpToDate_ = false;
    double currentFontScale_ = 1;
    double lastModificationTime_ = 0;
    double backingScaleFactor_ = 1;
    platform::GraphicsFont::Ptr plainFont_, boldFont_;
    std::optional<KRCellTextAttributes> fontAttribute_, fontAttributeRed_, fontAttributeBold_, fontAttributeRedBold_;
    int64_t preparedForNumberOfRows_ = 0;
    mutable std::optional<std::vector<Edges>> divisions_;
    std::vector<int64_t> displayColumnToDataColumn_;
    std::vector<int64_t> dataColumnToDisplayedColumn_;
    DataDocumentTable* dataTable_ = nullptr;
    KRDataTableContentView* contentView_ = nullptr;
    KRDataTableRowView* rowView_ = nullptr;
    KRDataTableColumnHeaderView* headerView_ = nullptr;
    KRDataTableTopLeftView* topLeftCorner_ = nullptr;
    KRDataTableHeaderBridge* viewBetweenHeaderAndContent_ = nullptr;
    KRDataTableRowResizer* viewBetweenRowAndContent_ = nullptr;
    platform::View* containerForViews_ = nullptr;
    RowSet selectedRows_;
    bool rowColumnSelected_ = false;
    IndexSet selectedColumns_;
    std::vector<KRBackgroundRecord> backgroundInfo_;
    std::optional<IndexSet> drawLinesAfter_;
    std::vector<KRHeaderLine> headerLines_;
    int64_t lastSelectedRow_ = kNotFound, lastAnchorRow_ = kNotFound;
    int64_t lastSelectedColumn_ = kNotFound, lastAnchorColumn_ = kNotFound;
    bool movingContentView_ = false, movingHeaderView_ = false, movingRowView_ = false;
    int64_t dragColumnLineBefore_ = -1, dragRowLineBefore_ = -1;
    bool newUserInfoDisplayed_ = false;
};
