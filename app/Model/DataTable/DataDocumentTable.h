#pragma once
// The data table of a document: the flat, ordered list of its columns (the
// row-number column first, groups as start and end markers) held by a
// draggable list controller, with lookups by position, name and identity
// number, the group structure, adding, removing, moving and replacing
// columns with undo, rows and cells, sorting, the column and row selection
// and the search filter's row map, the refreshes the grid and the
// expression columns need (coalesced on the main run loop), the notices the
// document's listeners hear, and the column copies on the pasteboard.
//
// The grid itself is not built here: what it would show is the model's
// state (selection, search map, pending refreshes). Every undoable change
// registers its inverse on the document's undo manager with the table as
// target, so undo and redo walk the same operations.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class KRColumnDescriptionList;
class KRDataTableGridLink;
class KRDataColumnNumber;
class KRDataColumnExpression;
class KRDataColumnMapStrings;
class KRTableExporter;
class KRDataObjectDocument;
class DSObject;
namespace platform {
class GraphicsFont;
}  // namespace platform

// The ready-made formulas of a column's expression shortcuts.
enum class KRExpressionShortcut {
    Scale,
    UnitNormalize,
    Accumulate,
    RowAverage,
    Log,
    Delta,
    ChangeFromStart,
    Normalize,
    Sort,
    AddNoise,
};

// A key column that a column can be mapped through, with the columns of the
// key's group it can map to ("Map" shortcuts). The path names the groups
// around the key column, outermost first ("Untitled group" for an unnamed one).
struct KRMapColumnTargets {
    std::vector<std::string> groupPath;
    AmbrelColumn* key = nullptr;
    std::vector<AmbrelColumn*> targets;
};

// A tool of a module above the table that lives as long as the table (the
// column merge, Paste Special), made by its module on first use.
class KRDataTableTool {
public:
    virtual ~KRDataTableTool() = default;
};

class DataDocumentTable : public KRDataTableLink, public VQDraggableViewsControllerDelegate {
public:
    using ColumnPtr = std::shared_ptr<AmbrelColumn>;
    using IndexSet = std::vector<int64_t>;  // ascending, each once
    static constexpr int64_t kNotFound = VQDraggableViewsController::kNotFound;

    // A table with its row-number column.
    explicit DataDocumentTable(KRDocumentLink* document);
    ~DataDocumentTable() override;
    DataDocumentTable(const DataDocumentTable&) = delete;
    DataDocumentTable& operator=(const DataDocumentTable&) = delete;

    // ---- life ----
    KRDocumentLink* document() const { return document_; }
    // None detaches every column (their links go) and forgets pending work.
    void setDocument(KRDocumentLink* document);
    void disconnectBeforeClosing() { setDocument(nullptr); }
    platform::UndoManager* undoManager() const;

    // ---- the column list ----
    VQDraggableViewsController& columnController() { return *columnController_; }
    KRDataColumnNumber& rowNumberColumn() { return *rowNumberColumn_; }
    int64_t numberOfColumns() override;
    std::vector<AmbrelColumn*> allColumns() override;
    // The ordinary column at a position: none for a group marker, a negative
    // position or kNotFound; a position past the end is reported.
    AmbrelColumn* columnNumber(int64_t position) override;
    // The entry at a position whatever its kind (none outside the list).
    AmbrelColumn* entryAt(int64_t position);
    // Group markers too: column settings resolve group paths through it.
    KRColumnLink* entryAtPosition(int64_t position) override { return entryAt(position); }
    // The group start at a position; none (reported) when there is none.
    AmbrelColumn* groupAtColumnNumber(int64_t position);
    std::optional<int64_t> locationOfColumn(const KRColumnLink* column) override;
    // The position, kNotFound when absent (also for none).
    int64_t indexOfColumn(const AmbrelColumn* column);
    ColumnPtr sharedColumn(const AmbrelColumn* column);
    AmbrelColumn* columnWithSerialNumber(int64_t serial) override;
    std::vector<AmbrelColumn*> dataColumnsFromIndexSet(const IndexSet& positions);
    // Name to column of the top-level ordinary columns (text columns only when allowed).
    std::map<std::string, AmbrelColumn*> columnsByNameAllowStrings(bool allowStrings);
    std::vector<std::pair<std::string, KRColumnLink*>> columnsByNameVisibleFromAllowStrings(
        const KRDependencyBase* asker, bool allowStrings) override;
    KRColumnLink* columnVisibleFromWithName(const KRDependencyBase* asker, const std::string& name,
                                            bool allowStrings) override;
    std::vector<std::pair<std::string, KRColumnLink*>> namesVisibleFrom(const KRDependencyBase* asker) override;
    // The first ordinary column of that name anywhere in the table, or none.
    AmbrelColumn* columnWithName(const std::string& name);
    void clearColumnCache() override;

    // ---- groups ----
    std::vector<AmbrelColumn*> allParentsFor(const AmbrelColumn* column) override;
    AmbrelColumn* groupParentFor(const AmbrelColumn* column) override;
    AmbrelColumn* groupForColumn(const AmbrelColumn* column) { return groupParentFor(column); }
    bool columnInsideAGroup(const AmbrelColumn* column);
    bool containsGroup();
    // The positions from the start through its matching end (the list end
    // when unmatched); none: every position after the row numbers (reported);
    // a start not in the list: empty (reported).
    IndexSet columnsInsideCollapser(const AmbrelColumn* start);
    // The group's direct members (columns and subgroup starts, nested groups skipped).
    std::vector<AmbrelColumn*> columnsAtLevel(const AmbrelColumn* start);
    AmbrelColumn* endOfGroup(const AmbrelColumn* start);
    VQListRange rangeOfGroup(const AmbrelColumn* start);
    AmbrelColumn* firstCommonAncestorFor(const std::vector<AmbrelColumn*>& columns);
    void setOpenCollapserRecursivelyFor(AmbrelColumn* start) override;
    void resetColumnListViews() override;
    // Whether every group start has its end (in order).
    bool groupsAreBalanced();

    // ---- adding, removing, moving, replacing (each with undo) ----
    void addDataColumnAtLocation(const ColumnPtr& column, int64_t position);
    void appendColumnRecordUndo(const ColumnPtr& column, bool recordUndo);
    // The columns put at the end together (a document's whole column list):
    // the table is brought up to date once, and the last one is selected, as
    // appending them one at a time leaves it.
    void appendColumnsRecordUndo(const std::vector<ColumnPtr>& columns, bool recordUndo);
    // A new "From Command" column named after the offered name, appended with
    // undo and reading that column of the command.
    AmbrelColumn* appendColumnFromCommand(KRCommandLink& command, const std::string& name) override;
    // After `after`, or after the selection when none (at the end without one).
    void addDataColumnAfterSelectionPutAfter(const ColumnPtr& column, AmbrelColumn* after);
    ColumnPtr createSpecifiedColumnAfter(const std::string& name, AmbrelColumn* after);
    ColumnPtr createExpressionColumnAfter(const std::string& name, AmbrelColumn* after);
    ColumnPtr createStringColumnAfter(const std::string& name, AmbrelColumn* after);
    ColumnPtr createDateColumnAfter(const std::string& name, AmbrelColumn* after);
    // An empty expression column right after the column (at the end without
    // one), one undo step "Add Expression Column"; none in a read-only document.
    std::shared_ptr<KRDataColumnExpression> createExpressionColumnAfterColumn(AmbrelColumn* column);
    // The same with a ready-made formula of the column, set without an undo step of its own.
    std::shared_ptr<KRDataColumnExpression> createExpressionShortcut(AmbrelColumn* column, KRExpressionShortcut kind);
    static std::string expressionShortcutFormula(KRExpressionShortcut kind, const std::string& name,
                                                 const std::string& rowNumberName);
    // The new column's name, "%s" standing for the source's ("%s scaled").
    static const char* expressionShortcutName(KRExpressionShortcut kind);
    // A name as it can stand in an expression: unchanged when it reads as one
    // name, else in double quotes.
    static std::string makeSafeForExpression(const std::string& name);
    // The key columns the column can be mapped through: columns of the same
    // sort with its name (or its second name); nothing when it has neither.
    std::vector<KRMapColumnTargets> mapColumnTargets(AmbrelColumn* column);
    // A text or number column right after the column, named like the target,
    // showing the target's value in the row where the key column holds the
    // column's value; one undo step "Add Mapping Column"; none in a read-only document.
    std::shared_ptr<KRDataColumnMapStrings> addMapWithColumn(AmbrelColumn* column, AmbrelColumn* key,
                                                              AmbrelColumn* target);
    // Position 0 (the row numbers) is never removed.
    void removeColumnNumber(int64_t position);
    void removeColumns(const IndexSet& positions);
    void removeAllColumns();
    // Nothing when either position is 0 or outside the list.
    void moveColumnFromTo(int64_t from, int64_t to);
    // Replaces the column at the position; the new one takes the old one's
    // identity, every user is told, and undo puts the old object back.
    void replaceColumnAtPositionWith(int64_t position, const ColumnPtr& column);
    // The same from snapshots (column copies: {"Properties", data keys}).
    void overwriteColumnNumberWithData(int64_t position, const platform::PropertyList& copy);
    void overwriteColumnDataColumnNumbers(const std::vector<platform::PropertyList>& copies, const IndexSet& positions);
    void replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn);
    // The column at the position became a text column: the other columns and
    // the document's graphs and variables are told.
    void columnChangedToString(int64_t position);
    void changeColumnsToNumberColumn(const IndexSet& positions);
    void changeColumnsToStringColumn(const IndexSet& positions);
    void changeColumnsToDateColumn(const IndexSet& positions);
    void changeColumnsToBinaryColumn(const IndexSet& positions);
    // Position to new name; undo restores the old names.
    void setColumnNames(const std::map<int64_t, std::string>& names);

    // ---- rows and cells ----
    int64_t maximumRowNumberOverall();
    int64_t maximumRowNumberDisplayed();
    int64_t numberOfRowsDisplayedInTable();
    void recomputeNumberOfRows() override;
    void addDataRowToColumnsAtRows(const IndexSet& positions, const IndexSet& rows);
    void removeRowNumbersFromColumns(const IndexSet& rows, const IndexSet& positions);
    // The undo of a removal: each column at a position gets its rows back.
    void addRowIndicesToColumnsWithData(const IndexSet& positions,
                                        const std::vector<std::pair<IndexSet, KRRecreateDataColumn::Ptr>>& data);
    void setObjectValueForColumnRowReloadData(const platform::PropertyList& object, int64_t position, int64_t row,
                                              bool reload) override;
    void setDataForColumnAtIndicesReloadData(const std::shared_ptr<KRRecreateDataColumn>& data, int64_t position,
                                             const std::vector<int64_t>& rows, bool reload) override;
    // The cell edit of the grid: one undoable step "Edit". False (nothing
    // changed) while a sync is pending, the document is read or read-only,
    // while undoing, or for a column outside the list.
    bool changeFromDataTableStringColumnRow(const std::string& text, AmbrelColumn* column, int64_t row);
    void undoColumn(const platform::PropertyList& record) override;

    // ---- the grid's edit actions (one undo step each) ----
    // The selected columns (never the row numbers): "Remove Column(s)";
    // refused, with "Locked column", when one of them is locked.
    bool removeSelectedColumnsFromDataTable();
    // The selected rows of the shown editable columns: "Remove Row(s)".
    bool removeSelectedRowsFromDataTable();
    void moveColumnToColumnInDataTable(int64_t from, int64_t to);
    // The non-empty texts of that row become the names of the shown columns.
    bool useRowForTitles(int64_t row);
    // Data rows dragged to the grid's drop line (a display row): moved, or
    // copied there, in the shown columns that can be modified; one undo step
    // "Move Rows" / "Copy Rows". Refused in a read-only document, when a
    // shown column is locked, and while a search filter is on.
    bool dragRowsIntoRowCopyRowsInDataTable(const IndexSet& rows, int64_t dropRow, bool copy);

    // ---- tools on the selection ----
    // Groups the selected columns (the range grows to whole groups so that
    // none is cut), or adds an empty group at the end; one undo step "Add
    // Group". The new group start, none in a read-only document.
    AmbrelColumn* addDataColumnCollapser();
    // An empty row before the first selected row in the shown columns that
    // can be modified; nothing without a selected row.
    void addDataRow();
    // The rows of the selected columns (all shown editable columns without
    // a selection) in reverse order, each column its own; one undo step.
    void reverseRowOrder();
    // The shown columns sorted by the one selected column.
    void sortRowsByThisColumn();
    void changeToNumberColumn();
    void changeToStringColumn();
    void changeToDateColumn();
    void changeToBinaryColumn();
    // The texts of the selected columns (all shown editable columns without
    // a selection; locked ones left alone) cleaned, one undo step each.
    void removeComma();
    void removePeriodChangeCommaToPeriod();
    void changeCommaToPeriod();
    void removeQuote();
    // Empty cells of number columns, up to the longest shown column, become 0 or NaN.
    void changeEmptyTo0();
    void changeEmptyToNaN();
    // A new first row holding each shown column's name; its inverse takes
    // the first row's texts as names and removes the row.
    void copyTitlesToFirstRow();
    void moveFirstRowToTitles();

    // ---- restructuring the shown columns (one undo step each) ----
    // The columns chosen in the column list (else the grid's selected
    // columns) that are shown are hidden: "Hide Columns". Never the row numbers.
    bool hideSelectedColumns();
    // The hidden columns chosen in the column list are shown: "Show Columns".
    bool showSelectedColumns();
    // A new text column after the last selected column: each row the
    // non-empty shown texts of the selected columns joined by a space,
    // named after them: "Combine Columns".
    AmbrelColumn* combineSelectedColumns();
    // Wide to long: the selected columns (k of them) stacked row by row into
    // new columns at the end: the other shown columns, each row repeated k
    // times, "Column" (the name of the selected column the value came from)
    // and "Value" (the selected columns' kind when they share one, else
    // text): "Flatten Columns". False when fewer than 2 columns are chosen.
    bool flattenColumns();
    // Only the selected columns sorted by the first of them: "Sort Rows".
    void sortRowsInParticularColumns();
    // The cells of the selected rows move one shown column to the right
    // (left); the first (last) shown column gets an empty cell and the cell
    // pushed past the other end is dropped: "Shift Right" / "Shift Left".
    bool shiftRowsInColumnsRight();
    bool shiftRowsInColumnsLeft();

    // ---- finding rows ----
    // Opens the find field over the grid; a find text filters the
    // table to the rows where a shown column's text holds it, case-blind.
    // An empty text ends the search.
    void findRows();
    bool findFieldOpen() const { return findFieldOpen_; }
    void setFindText(const std::string& text);
    const std::string& findText() const { return findText_; }
    // The table's help note for new users (a new window with the user
    // default "Show Help PostIts" on); nothing without a spreadsheet.
    void addHelp();
    // The grid's font scale: in and out by 1.15, kept between 0.2 and 4.
    // While a spreadsheet shows the table, the zoom is the spreadsheet's.
    double fontScale() const;
    void zoomTableIn();
    void zoomTableOut();
    void zoomTableActual();
    // Each column's memory and rows, after a total line, each line indented.
    std::string memoryReport(const std::string& indent);

    // ---- sorting ----
    // The permutation that sorts the key column's rows (its row count long).
    std::vector<int32_t> sortPermutation(AmbrelColumn& key, bool asStrings, bool increasing);
    void sortColumnsUsingColumnAsStringsIncreasing(const IndexSet& positions, AmbrelColumn* key, bool asStrings,
                                                   bool increasing);
    void sortColumnsUsingColumn(const IndexSet& positions, AmbrelColumn* key);
    // Applies the permutation to the columns, with the inverse as undo.
    void reorderRowsInColumns(const std::vector<int32_t>& order, const IndexSet& positions);
    // By the key column's shown texts with the last space-separated word put
    // first ("Smith John" for "John Smith"), compared case-blind; one undo step.
    void sortColumnsUsingLastWordOfColumnIncreasing(const IndexSet& positions, AmbrelColumn* key, bool increasing);
    static std::string lastWordFirst(const std::string& text);
    // By the key column's shown texts in natural order (MBSortStringColumnSupport).
    void sortNaturalColumnsUsingColumnIncreasing(const IndexSet& positions, AmbrelColumn* key, bool increasing);

    // ---- selection (the grid's model) ----
    void selectColumnNumbers(const IndexSet& positions) override;
    void selectColumnIndexesByExtendingSelection(const IndexSet& positions, bool extend);
    IndexSet selectedColumnIndexes() const { return selectedColumns_; }
    std::vector<int64_t> selectedColumnNumbers() override { return selectedColumns_; }
    std::vector<AmbrelColumn*> selectedColumns();
    int64_t numberOfSelectedColumns() const { return int64_t(selectedColumns_.size()); }
    void deselectColumn(int64_t position) override;
    void deselectAll();
    void deselectEverythingExcept(const void* object);
    void deselectAllColumnControllers();
    // The ordinary columns selected in the column list, in the order they were selected.
    std::vector<AmbrelColumn*> selectedInColumnList();
    std::vector<int64_t> columnNumbersSelectedInList() override;
    void selectColumnNumbersInList(const std::vector<int64_t>& positions) override;
    // The column the user works in: the one chosen in the column list, else
    // the first selected column of the grid (never the row numbers); none without either.
    AmbrelColumn* userIsLookingAtColumn();
    void selectRowIndexes(const IndexSet& rows);
    void selectRowNumbersExtendSelection(const IndexSet& rows, bool extend) override;
    void scrollDataRowToVisible(int64_t row) override;
    // The grid's selection, as underlying rows.
    std::vector<int64_t> selectedRows() override;
    int64_t numberOfSelectedRows() { return int64_t(selectedRows().size()); }
    void selectColumnInList(KRColumnLink* column) override;
    // A double click on a column's title: the document's settings panel opens
    // with that column's settings shown and chosen; nothing for none.
    void doubleClickedOnColumnForEditing(AmbrelColumn* column);
    // A column's gear menu in the column list: a group start's group menu,
    // any other column's menu by its kind; none for a group end or a column
    // that is not in this table. The items' target lives until the next one.
    std::shared_ptr<platform::Menu> gearMenuForColumn(AmbrelColumn& column) override;
    AmbrelColumn* columnSelectedInList() const { return columnSelectedInList_; }
    IndexSet displayedColumnIndexes();
    IndexSet displayedColumnIndexesExceptRowNumber();
    IndexSet displayedAndEditableColumnIndexes();
    // What Paste Special and Import Special write into: the selected
    // columns, or with none selected in a table showing no rows, the shown
    // editable ones.
    IndexSet specialInputTargets();
    bool anyColumnLocked(const IndexSet& positions);
    bool allColumnsVisible();

    // ---- export ----
    // The selected columns (else every shown one but the row numbers) and the
    // selected rows (during a search its matches; an empty set means all
    // rows) written to `path`, the format chosen by its ending.
    void exportSelectedData(const std::string& path);
    // By the ending: "xlsx" a workbook, "qxtable" a table file, "csv" (in any
    // case) CSV, anything else tab-separated text. False when the export did
    // not start or (for the table file) failed; the reason is reported.
    bool exportColumns(const std::vector<AmbrelColumn*>& columns, const std::optional<IndexSet>& rows,
                       const std::string& path);
    bool exportColumnsText(const std::vector<AmbrelColumn*>& columns, const std::optional<IndexSet>& rows,
                           const std::string& path);
    bool exportColumnsXLS(const std::vector<AmbrelColumn*>& columns, const std::optional<IndexSet>& rows,
                          const std::string& path);
    bool exportColumnsQXTable(const std::vector<AmbrelColumn*>& columns, const std::string& path);
    // The table's running exports, their queue and progress.
    KRTableExporter& exporter();
    // The text form of columns (tab-separated, a title line when any column
    // has a title), as copying gives it.
    static std::string stringFormForColumns(const std::vector<AmbrelColumn*>& columns,
                                            const std::optional<IndexSet>& rows);

    // ---- data objects ----
    // False when only the row numbers are selected or two selected columns
    // share a name.
    bool canSaveSelectionInDataObject();
    // The selected columns (row numbers left out) saved as a data object at
    // `path` (the save panel's choice); false when nothing was saved.
    bool createDataObject(const std::string& path);
    // The document's "save as data object": a save panel for a "dobject"
    // package as a sheet on the document's window (nothing when the
    // selection cannot be saved); confirmed, the package is written and opened.
    void createDataObject();
    // The panel's end: false when cancelled or nothing was written.
    bool createDataObjectPanelDidEnd(int returnCode, const std::string& path);
    // The selection saved as a new object inside the data store (a fresh
    // identifier's place) and opened; that place, none when nothing was saved.
    std::optional<std::string> createDataObjectInStore();
    // A new element of the open object from the columns its structure names
    // (numbers to "Binary" columns, cell texts to "String" columns; the first
    // column of each name).
    void addColumnsToDataObject(const std::vector<AmbrelColumn*>& columns, KRDataObjectDocument& target);
    void addSelectedColumnsToDataObject(KRDataObjectDocument& target);
    // The object as a column group linked to it, in one undo step "Add Data
    // Object"; false (nothing changed) for no object or one that is no table.
    bool addDataObject(DSObject* object);

    // ---- search filter ----
    // The rule a search applies: the rows it finds (ascending). None ends the search.
    using SearchRule = std::function<IndexSet(DataDocumentTable&)>;
    void setSearchRule(SearchRule rule);
    bool searchIsActive() const { return searchRule_ != nullptr; }
    const IndexSet& whichIndicesWereFound();
    void applySearchIfNeeded() override;
    void tellSearchThisColumnChanged(AmbrelColumn* column) override;
    void tellSearchThisColumnVisibilityChanged(AmbrelColumn* column) override;
    // While a search is active, the data row of each display row; none otherwise.
    std::optional<IndexSet> mapDisplayedRowToUnderlyingRow();
    // kNotFound for a display row beyond the map.
    int64_t mapSelectedRowToUnderlyingRow(int64_t row);
    IndexSet mapSelectedRowsToUnderlyingRows(const IndexSet& rows);

    // ---- refreshes ----
    void syncDataTable() override;
    void performDataTableSync() override;
    // The grid rebuilds its layout from the whole column list.
    void updateDataTableView();
    bool dataTableSyncPending() const { return syncPending_; }
    void updateColumnExpressions() override;
    void performUpdateColumnExpressions() override;
    bool columnExpressionsPending() const { return expressionsPending_; }
    void updateDataSources() override;
    void checkTableConsistency() override;
    void markHierarchyOutOfDate() { hierarchyOutOfDate_ = true; }
    void updateDataTableIfNeeded() override;
    void updateRowNameInTable() override {}
    void redrawDataColumn(AmbrelColumn* column) override;
    void endEditing() override {}
    // How often the grid was refreshed (what a view would redraw).
    int64_t gridRefreshCount() const { return gridRefreshes_; }
    // The spreadsheet that shows the table (not owned; none when not shown).
    KRDataTableGridLink* dataTableController() const { return dataTableController_; }
    void setDataTableController(KRDataTableGridLink* controller) { dataTableController_ = controller; }
    // The spreadsheet's user changed its selection: display rows, and data
    // columns (0 for the row numbers).
    void rowSelectionChangedInDataTable(const IndexSet& displayRows);
    void columnSelectionChangedInDataTable(const IndexSet& dataColumns);
    // Selections elsewhere (the column list) give way to the grid's.
    void deselectEntriesOutsideDataTable() { deselectAllColumnControllers(); }

    // ---- pasteboard ----
    static constexpr const char* kColumnDataType = "AmbrelData";
    static constexpr const char* kRowSelectionType = "MBRowSelection";
    static constexpr const char* kTabularTextType = "public.utf8-tab-separated-values-text";
    // Tab-separated text (plain text up to 39,999,999 characters too) and the
    // column copies of the rows (all rows for none).
    static void copyColumnsToClipboardWhichRows(const std::vector<AmbrelColumn*>& columns,
                                                const std::optional<IndexSet>& rows);
    // Column descriptions {"Name", "Values" | "Strings" | "Numbers", "Type", "Convert to text"}.
    static void copyColumnList(const std::vector<platform::PropertyList>& columns);
    // The selected underlying rows as a property-list array of integers.
    void copyRowSelectionToPasteboard(const std::string& pasteboardName);
    // Columns made from an "AmbrelData" payload; none (with a message) for a
    // payload that is not a list of column entries.
    std::optional<std::vector<ColumnPtr>> columnsFromColumnData(const std::vector<uint8_t>& payload);
    // The columns of a payload inserted from the position on (one undo step);
    // false, with the table unchanged, when the payload is refused.
    bool insertColumnsFromColumnDataAt(const std::vector<uint8_t>& payload, int64_t position);
    // The rows of an "MBRowSelection" payload; none (with a message) when it
    // is not a list of rows of this table.
    std::optional<IndexSet> rowsFromRowSelection(const std::vector<uint8_t>& payload);
    // The selected columns (all rows, or the selected rows), or without a
    // column selection the selected rows of the shown columns, as tabular
    // text and column copies; a cut then removes the columns or the rows
    // (one undo step "Cut"; refused with "Locked column"). False when
    // nothing is selected.
    bool copyAndDelete(bool cut);
    // The same selection as tabular and plain text only.
    bool copyAsText();
    // Column copies, or a JSON array of records, as new columns after the
    // selected columns (at the end without a selection); one undo step
    // "Paste". False when the pasteboard holds neither (text rows are the
    // line import's) or the document is read-only.
    bool paste();
    // The full paste (every pasteboard type, rows and text lines), set at
    // start-up by the module above the line import; paste() hands over to it.
    using Paster = std::function<bool(DataDocumentTable&)>;
    static void setPaster(Paster paster);
    // The column-merge sheet, set at start-up by the module that holds it:
    // the inputs' rows written into the targets from the first of `rows`,
    // asking the user which input goes where unless they match by position
    // and name. False (with a message) when there is no sheet to ask.
    using ColumnMerger = std::function<bool(DataDocumentTable&, const std::vector<ColumnPtr>& inputs,
                                            const IndexSet& rows, const std::vector<AmbrelColumn*>& targets)>;
    static void setColumnMerger(ColumnMerger merger);
    bool askColumnMerge(const std::vector<ColumnPtr>& inputs, const IndexSet& rows,
                        const std::vector<AmbrelColumn*>& targets);
    // Columns from {"Column List": [{"Name", "Type", "Strings"}]}: text
    // columns for "String", number columns otherwise.
    std::optional<std::vector<ColumnPtr>> columnsFromColumnList(const platform::PropertyList& table);
    // A pasted JSON array of records as {"Column List": [{"Name", "Type":
    // "Number" | "String", "Strings"}]}, one column per key (keys sorted);
    // none unless the text starts with "[" and "{" and is such an array.
    static std::optional<platform::PropertyList> parseJSONTable(const std::string& text);
    // A nested list in braces ({{1, 2}, {3, 4}}) as one text per inner list,
    // line breaks removed; none for any other text.
    static std::optional<std::vector<std::string>> splitAMathematicaStringIfPossible(const std::string& text);

    // ---- the import's entry: described columns into the table ----
    // The column objects a description list makes (tree nodes become groups
    // titled with the node's name), appended to `columns`; nothing enters the table.
    void addColumnsAndHeadersToList(const KRColumnDescriptionList& info, std::vector<ColumnPtr>& columns);
    // New columns, or the target columns overwritten (those that cannot be
    // modified passed over, new columns after the last one). With no targets
    // and a table that shows no rows, its shown columns are filled first.
    // startInserting below 1: after the last shown column. A tree list with
    // no targets, no written-list and -1 is appended whole, groups and all.
    // The result: the count appended, else the last written position less
    // the first target. Each step registers its undo.
    int64_t insertColumnsOverwriteColumnsStartInsertingCreateBinaryColumnsColumnsWrittenSelectColumnsRecordUndo(
        const KRColumnDescriptionList& info, const std::optional<IndexSet>& overwriteColumns, int64_t startInserting,
        bool createBinaryColumns, IndexSet* columnsWritten, bool selectColumns, bool recordUndo);
    // Column copies ({"Properties", data keys}) as new columns, or over the
    // targets (the row numbers dropped; group markers inserted before them).
    void overwriteColumnAtIndicesStartInsertingSelectColumns(const std::vector<platform::PropertyList>& copies,
                                                             const std::optional<IndexSet>& targets,
                                                             int64_t startInserting, bool selectColumns);
    // Ready columns inserted from the position on, one removal as their undo.
    void insertColumObjectsAtIndex(const std::vector<ColumnPtr>& columns, int64_t position);

    // ---- the document formats ----
    // Every entry but the row numbers, as saved ("Type" and settings).
    platform::PropertyList columnListPropertyList();
    // Replaces the columns by the list's; an entry of an unknown type is kept
    // as a placeholder that writes back unchanged; a list with an unbalanced
    // group or an entry that is not a dictionary is refused with a message.
    bool fillFromColumnListPropertyList(const platform::PropertyList& list);

    // ---- the slots of later tools ----
    // The tools of modules above the table (KRDataTableTool), by key.
    KRDataTableTool* tool(const std::string& key) const;
    KRDataTableTool& setTool(const std::string& key, std::unique_ptr<KRDataTableTool> tool);
    using FileColumnsUpdater = std::function<void(DataDocumentTable&)>;
    static void setFileColumnsUpdater(FileColumnsUpdater updater);

    // ---- fonts of the grid ----
    static std::shared_ptr<const platform::GraphicsFont> tableFont();
    static std::shared_ptr<const platform::GraphicsFont> boldTableFont();

    // ---- the list's owner ----
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController& controller,
                                         const VQEntryDescription& description) override;
    void removeEntryFromViewController(const VQEntryPtr& entry, VQDraggableViewsController& controller) override;
    bool answersListOperation(VQListDelegateOperation operation) const override;
    std::string delegateClassName() const override { return "DataDocumentTable"; }
    // The space bar in the column list asks for the column quick look of the
    // document, and a new column selection for its refill: notices with the
    // table as object, for whoever keeps the preview.
    static constexpr const char* kToggleQuickLookNotification = "KRToggleQuickLook";
    static constexpr const char* kUpdateQuickLookNotification = "KRUpdateQuickLook";
    void hitSpaceBarInController(VQDraggableViewsController& controller) override;
    void entriesMovedFromTo(VQDraggableViewsController& controller, const std::vector<int32_t>& from,
                            const std::vector<int32_t>& to) override;
    // No change while the document is read-only.
    bool allowChange() override;
    bool controllerRemoveController(VQDraggableViewsController& controller, const VQEntryPtr& entry) override;
    platform::UndoManager* documentUndoManager() override { return undoManager(); }
    void undoForDragControllerActionArgument(VQDraggableViewsController& controller, const std::string& action,
                                             const VQListUndoArgument& argument) override;
    void userActionStartedForDragController(VQDraggableViewsController& controller) override;
    void userActionEndedForDragController(VQDraggableViewsController& controller) override;

    void replacedEntryWithEntryInsideController(const VQEntryPtr& oldEntry, const VQEntryPtr& newEntry,
                                                VQDraggableViewsController& controller) override {}
    // A web address dropped on the column list (as text on the drag's
    // pasteboard): the entries the registered maker makes of it, a group
    // start and its end; none for other drops, without a maker or while
    // the document is read-only.
    std::vector<VQEntryPtr> controllerForDragAndDrop(VQDraggableViewsController& controller,
                                                     const VQViewListDrop& drop) override;
    // The kinds that read web addresses lie above the table: the program
    // registers what a dropped address becomes.
    using AddressDropMaker = std::function<std::vector<ColumnPtr>(KRDocumentLink* document, const std::string& address)>;
    static void setAddressDropMaker(AddressDropMaker maker);
    std::vector<ColumnPtr> columnsForDroppedAddress(const std::string& text);

    // ---- building blocks of changes made from outside the table (the import) ----
    // Inserts at the position (kept after the row numbers) without asking
    // whether the document may change; with `recordUndo`, undo removes it.
    void insertColumnAt(const ColumnPtr& column, int64_t position, bool recordUndo);
    // The same for columns side by side from the position on, the table
    // told once: all of them are in the table before any resolves the
    // columns its settings name, so that a setting naming one inserted after
    // it finds it.
    void insertColumnsAt(const std::vector<ColumnPtr>& columns, int64_t position, bool recordUndo);
    // Gives each data column without a name its kind's name ("Number",
    // "Text", "Expression", ...), numbered past the names the table holds
    // ("Number 2"), so that no list of columns shows a blank entry. Group
    // markers, dividers and text blocks keep their empty names. A column
    // the user adds is named when it is inserted with undo.
    void nameNewColumns(const std::vector<ColumnPtr>& columns);
    static std::string defaultNameOfKind(const std::string& type);
    // The base, or the base numbered past the names the table holds.
    std::string unusedColumnName(const std::string& base);
    // A column made from another is named after it: "%s" in the pattern is
    // the source's name ("untitled" when it has none), numbered when taken.
    std::string derivedColumnName(const char* pattern, AmbrelColumn& source);
    // Registers a step on the document's undo manager with the table as target.
    void registerUndo(std::function<void(DataDocumentTable&)> step);
    // Names the undo step being recorded (not while undoing or redoing).
    void setActionName(const std::string& name);
    // Tells the dependency graph and the document that the columns' cells changed.
    void columnsChanged(const std::vector<AmbrelColumn*>& columns);

private:
    void cancelScheduledWork();
    // Every ordinary column visible from the asker, nearest first (a name may
    // come more than once; the first that is offered wins).
    void forEachColumnVisibleFrom(const KRDependencyBase* asker, const std::function<void(AmbrelColumn*)>& visit);
    // Only rows from 0 to the data's end, or to the empty row after it.
    IndexSet rowsInTheTable(IndexSet rows, bool withTheEmptyRow);
    std::vector<AmbrelColumn*> selectedColumnsForDataObject();
    // The progress timer ends when the export has ended.
    void watchExport(KRTableExporter& exports);
    ColumnPtr takeColumnAt(int64_t position, bool recordUndo);
    void afterColumnListChanged();
    void notify(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send);
    void attachColumn(AmbrelColumn& column);
    ColumnPtr createNamedColumnAfter(const std::string& type, const std::string& name, AmbrelColumn* after);
    void changeColumnsTo(const IndexSet& positions, ColumnPtr (*convert)(AmbrelColumn&));
    int64_t matchingEnd(int64_t start);
    // What copy and cut take: the columns and the rows (none: all rows).
    bool selectionToCopy(std::vector<AmbrelColumn*>& columns, std::optional<IndexSet>& rows);
    static std::string tabularTextOfColumns(const std::vector<AmbrelColumn*>& columns,
                                            const std::optional<IndexSet>& rows, platform::PropertyList* copies);
    // The smallest range holding first..last that cuts no group.
    std::pair<int64_t, int64_t> balancedRange(int64_t first, int64_t last);
    IndexSet selectedOrShownEditableColumns();
    IndexSet selectedColumnsExceptRowNumber() const;
    void setFontScale(double scale);
    void cleanSelectedColumns(const std::string& actionName, const std::function<void(AmbrelColumn&)>& clean);
    bool moveRowsTo(const IndexSet& rows, int64_t dropRow, const IndexSet& positions);
    bool copyRowsTo(const IndexSet& rows, int64_t dropRow, const IndexSet& positions);
    // Each column at a position reordered by its own order; undo applies the inverses.
    void reorderRowsOfEachColumn(const std::vector<std::pair<int64_t, std::vector<int32_t>>>& orders);
    // After rows changed places in the columns: recomputes, counts and tells.
    void rowsReordered(const std::vector<AmbrelColumn*>& columns);
    void searchChanged();
    // Shows or hides the entry at the position, its inverse registered.
    void setColumnShownRecordUndo(int64_t position, bool shown);
    bool shiftSelectedRows(int direction, const std::string& actionName);

    KRDocumentLink* document_;
    std::unique_ptr<VQDraggableViewsController> columnController_;
    std::shared_ptr<KRDataColumnNumber> rowNumberColumn_;
    IndexSet selectedColumns_;
    IndexSet selectedRows_;  // display rows
    bool findFieldOpen_ = false;
    std::string findText_;
    AmbrelColumn* columnSelectedInList_ = nullptr;
    std::shared_ptr<platform::ControlTarget> columnGearTarget_;
    SearchRule searchRule_;
    IndexSet foundRows_;
    bool searchPending_ = false;
    bool changingList_ = false;
    uint64_t syncToken_ = 0;
    uint64_t expressionsToken_ = 0;
    bool syncPending_ = false;
    bool expressionsPending_ = false;
    bool hierarchyOutOfDate_ = true;
    bool gridNeedsRedraw_ = false;
    int64_t gridRefreshes_ = 0;
    double fontScale_ = 1.0;
    KRDataTableGridLink* dataTableController_ = nullptr;
    int64_t maximumRowsOverall_ = 0;
    int64_t maximumRowsDisplayed_ = 0;
    std::optional<std::map<std::string, AmbrelColumn*>> nameCache_;
    std::map<std::string, std::unique_ptr<KRDataTableTool>> tools_;
    std::unique_ptr<KRTableExporter> exporter_;
    uint64_t exportTimer_ = 0;
};
