#pragma once
// What the dependency graph and the inputs ask of their document: the undo
// stream and undo manager, read-only and reading states, the editor
// registration, the listeners of document announcements, the variables by
// name, the graphs and the table with its columns, and the update steps
// after a slider step. The document implements this interface; the nodes
// hold it as a plain reference they do not own. Questions added after the
// first ones have neutral answers, so that a document answers what it has.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRTrackedObject.h"
#include "app/Foundation/Views/KRDragTarget.h"
#include "platform/PropertyList/PropertyList.h"

namespace platform {
class Menu;
class UndoManager;
class Window;
}  // namespace platform
class KRDependencyBase;
class KRVariableLink;
class KRVisitedSet;
class KRGraphLink;
class KRCommandLink;
class AmbrelColumn;
class KRRecreateDataColumn;
struct KRCacheCleanRequest;

// The announcements a document sends to the listeners registered for them.
enum class KRDocumentNotice {
    UpdateContentThatNeedsComputation,
    UpdateViewIfNeeded,
    ParameterListChanged,
    CommaSeparatorMightHaveChanged,
    DeactivateAllColorWells,
    // Sent before a drawing command is removed from its graph.
    RemovingDrawingCommand,
    ColumnsWereReordered,
    // Column names may have changed.
    UpdateAllColumnMenus,
    // Sent before columns are removed from the table.
    ColumnsWillBeRemoved,
    // Labels of commands may have changed.
    CheckIfLabelChanged,
    // A column's kind may have changed (its position in the table).
    ColumnTypeMightHaveChanged,
    // After a document was read and after graphs were added.
    ForceColumnSelectorUpdate,
    // The variable list changed or its entries moved.
    ParameterVariablesMightHaveChanged,
    // An axis changed between linear and logarithmic.
    LinearOrLogarithmicChanged,
    // The graph list changed its order or membership.
    GraphsWereReordered,
    // Sent before a graph leaves the graph list.
    RemovingGraph,
    // A group of graphs was renamed.
    GroupNameChanged,
    // The strip of graph thumbnails was rebuilt.
    UpdateListOfGraphs,
    // The application's appearance changed between light and dark.
    DarkModeChanged,
    // The cache budget asks for cached data to be dropped.
    ClearCache,
    // A list of the document took the selection: the other lists let theirs go.
    DeselectEverythingExcept,
    // The document's window became or stopped being the key window.
    WindowDidBecomeKey,
    WindowDidResignKey,
    // A variable's value changed (parameterValueChanged).
    ParameterValueDidChange,
    // The graph thumbnails stop redrawing (changes are only noted), and
    // start again, each with one redraw when a change came meanwhile.
    StopThumbnailRedraw,
    StartThumbnailRedraw,
};

// "parameterListChanged:": the variable names that appeared and went.
struct KRParameterListChange {
    std::vector<std::string> added;    // "Added"
    std::vector<std::string> removed;  // "Removed"
};

// A listener answers the announcements it registered for; the others do nothing.
class KRDocumentListener {
public:
    virtual ~KRDocumentListener() = default;
    virtual void updateContentThatNeedsComputation() {}
    virtual void updateViewIfNeeded() {}
    virtual void parameterListChanged(const KRParameterListChange& change) {}
    virtual void commaSeparatorMightHaveChanged(KRVisitedSet& visited) {}
    virtual void deactivateAllColorWells() {}
    virtual void removingDrawingCommand(KRCommandLink& command) {}
    virtual void columnsWereReordered() {}
    virtual void updateAllColumnMenus() {}
    // Positions in the table's column list.
    virtual void columnsWillBeRemoved(const std::set<int64_t>& positions) {}
    virtual void checkIfLabelChanged() {}
    virtual void columnTypeMightHaveChanged(int64_t position) {}
    virtual void forceColumnSelectorUpdate() {}
    virtual void parameterVariablesMightHaveChanged() {}
    // The axis command whose type (linear, logarithmic, reversed) changed.
    virtual void linearOrLogarithmicChanged(KRCommandLink& axis) {}
    // A pending rebuild of a setting's pop-up menu runs (needToUpdateColumnMenu).
    virtual void updateMenuContent() {}
    virtual void graphsWereReordered() {}
    // The graph that is about to leave the graph list.
    virtual void removingGraph(KRGraphLink& graph) {}
    // The group (by its serial number) and its new name.
    virtual void groupNameChanged(int64_t groupSerialNumber, const std::string& name) {}
    virtual void updateListOfGraphs() {}
    virtual void darkModeChanged() {}
    // Entries last used before the request's date may go, while the bytes
    // freed stay within what it still asks for; the listener lowers that by
    // what it freed (and tells the cache budget).
    virtual void clearCache(KRCacheCleanRequest& request) {}
    // A selection started elsewhere in the document: every listener but the
    // sender (the object that keeps its selection; none for no one) clears
    // the selection of its own list.
    virtual void deselectEverythingExcept(const void* sender) {}
    // The document's window took or lost the keyboard focus of the application.
    virtual void documentWindowDidBecomeKey() {}
    virtual void documentWindowDidResignKey() {}
    // The variable whose value changed (it answers its name).
    virtual void parameterValueDidChange(KRVariableLink& parameter) {}
    virtual void stopThumbnailRedraw() {}
    virtual void startThumbnailRedraw() {}
};

// A read-only view of one array of a column's rows, read in place: no copy.
// The view shares the column's array, so its memory stays valid while the
// view is held; what it reads is the column's content until the column
// changes (its change number moves on). A reader keeps a view for one
// computation and asks again after a change. Empty for a column without
// such an array.
template <class T>
class KRColumnArrayView {
public:
    KRColumnArrayView() = default;
    KRColumnArrayView(const T* data, int64_t size, std::shared_ptr<const void> storage)
        : data_(data), size_(data ? size : 0), storage_(std::move(storage)) {}
    const T* data() const { return data_; }
    int64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Whether the column has such an array (possibly of no rows).
    explicit operator bool() const { return storage_ != nullptr; }
    // No bounds check: i in [0, size()).
    T operator[](int64_t i) const { return data_[i]; }
    // What keeps the array alive (the column may still change its values in place).
    const std::shared_ptr<const void>& storage() const { return storage_; }

private:
    const T* data_ = nullptr;
    int64_t size_ = 0;
    std::shared_ptr<const void> storage_;
};
// The number of every row.
using KRColumnNumbers = KRColumnArrayView<double>;
// Per row: 1 for a row that holds a value, 0 for an empty or excluded one.
using KRColumnFlags = KRColumnArrayView<char>;
// A text column's distinct non-empty texts and, for each row, the position
// of the row's text among them (negative for a row without text).
struct KRColumnUniqueTexts {
    std::vector<std::string> texts;
    KRColumnArrayView<int32_t> indices;
};

// What settings and graph commands ask of a column of the table: its name
// and identity number, its place among group markers, the kind of its
// values, the value and text of a row, and bulk views of all its rows.
class KRColumnLink {
public:
    virtual ~KRColumnLink() = default;
    virtual std::string name() const = 0;
    // Unchanged for the column's life.
    virtual int64_t columnSerialNumber() const = 0;
    // 0 a column, 1 a group start, 2 a group end.
    virtual int collapserType() const { return 0; }
    virtual bool isNumberColumn() const { return true; }
    virtual bool isDateColumn() const { return false; }
    virtual bool isStringColumn() const { return false; }
    // The row-number column (position 0 of the table).
    virtual bool isRowNumberColumn() const { return false; }
    // A column that holds a variable of a data file rather than a list of values.
    virtual bool isVariableColumn() const { return false; }
    // The change number: new after every change of the content.
    virtual int64_t serialNumber() { return 0; }
    virtual int64_t howManyEntries() const { return 0; }
    // None for a row beyond the column or excluded.
    virtual std::optional<double> valueAtRow(int64_t row) const { return std::nullopt; }
    // The row's text as the column shows it; none for a row beyond the
    // column or without a text.
    virtual std::optional<std::string> stringVersionForRow(int64_t row) const { return std::nullopt; }
    virtual bool stringVersionIsEmptyForRow(int64_t row) const {
        const std::optional<std::string> text = stringVersionForRow(row);
        return !text || text->empty();
    }
    // The name labels and legend tokens show.
    virtual std::string displayNameForToken() const { return name(); }
    // The group start the column lies in; none at the top level.
    virtual KRColumnLink* parentGroupColumn() const { return nullptr; }

    // Bulk views for readers of many rows (graph commands, schemes): the
    // number of every row and its include flag, read in place (see
    // KRColumnArrayView for how long a view may be read). The row-number
    // column holds no rows of its own: it hands out at least `rowsWanted`
    // numbers from then on; the other columns ignore the count.
    virtual KRColumnNumbers numbersView(int64_t rowsWanted) const { return {}; }
    virtual KRColumnFlags includedView(int64_t rowsWanted) const { return {}; }
    // The distinct texts of a text column with each row's index among them;
    // none for other columns.
    virtual std::optional<KRColumnUniqueTexts> uniqueTextsView() const { return std::nullopt; }
    // Whether the distinct texts are already at hand, so that asking for
    // them costs no pass over the rows.
    virtual bool uniqueTextsExist() const { return false; }
    // Brings what the column derives from its cells up to date, before a
    // reader goes through many rows one by one; nothing by default.
    virtual void makeSureThingsAreUpToDate() {}
};

// The data table as the inputs and columns see it: the pending refreshes that
// a finished slider step runs now, the column list, its groups, the grid and
// the row selection. Every question but the first three has a neutral answer.
class KRDataTableLink {
public:
    virtual ~KRDataTableLink() = default;
    virtual void performUpdateColumnExpressions() = 0;
    virtual void performDataTableSync() = 0;
    virtual void applySearchIfNeeded() = 0;
    // The grid updates its row count and redraws when a redraw is pending.
    virtual void updateDataTableIfNeeded() {}
    // Data-object columns update from their groups; group markers balanced.
    virtual void updateDataSources() {}
    virtual void checkTableConsistency() {}

    // The column list in table order: position 0 holds the row numbers, and
    // groups appear as start and end markers.
    virtual int64_t numberOfColumns() { return 0; }
    virtual KRColumnLink* columnNumber(int64_t position) { return nullptr; }
    // The entry at a position whatever its kind (group starts and ends
    // included); a table that cannot say answers the ordinary columns only.
    virtual KRColumnLink* entryAtPosition(int64_t position) { return columnNumber(position); }
    virtual std::optional<int64_t> locationOfColumn(const KRColumnLink* column) { return std::nullopt; }
    virtual KRColumnLink* columnWithSerialNumber(int64_t serial) { return nullptr; }
    // The columns visible from the asker by name: its own group and
    // subgroups first, then the direct members of each enclosing group, the
    // nearer one winning; text columns only when allowed.
    virtual std::vector<std::pair<std::string, KRColumnLink*>> columnsByNameVisibleFromAllowStrings(
        const KRDependencyBase* asker, bool allowStrings) {
        return {};
    }
    // The column of that name the list above would give, found without asking
    // any other column its kind: asking a computed column its kind computes
    // it, and what it reads may be the asker (none when there is none).
    virtual KRColumnLink* columnVisibleFromWithName(const KRDependencyBase* asker, const std::string& name,
                                                    bool allowStrings) {
        for (const auto& [n, c] : columnsByNameVisibleFromAllowStrings(asker, allowStrings))
            if (n == name) return c;
        return nullptr;
    }
    // The names of every column visible from the asker, whatever its kind,
    // the row numbers' included, with the column that name finds first.
    virtual std::vector<std::pair<std::string, KRColumnLink*>> namesVisibleFrom(const KRDependencyBase* asker) {
        return columnsByNameVisibleFromAllowStrings(asker, true);
    }
    // Lays the column list out again at once (members of closed groups go).
    virtual void resetColumnListViews() {}
    // Every group nested in the group of that start takes the start's open state.
    virtual void setOpenCollapserRecursivelyFor(AmbrelColumn* start) {}
    // Scrolls the column list to the column and selects it; none does nothing.
    virtual void selectColumnInList(KRColumnLink* column) {}
    // The positions of the ordinary columns selected in the column list, in table order.
    virtual std::vector<int64_t> columnNumbersSelectedInList() { return {}; }
    // The column list's selection becomes the ordinary columns at these positions.
    virtual void selectColumnNumbersInList(const std::vector<int64_t>& positions) {}
    // The menu of the column's gear button in the column list, built now
    // (its items act on the column and the table); none for a column of
    // another table or a kind without one.
    virtual std::shared_ptr<platform::Menu> gearMenuForColumn(AmbrelColumn& column) { return nullptr; }
    // Appends with undo a new column named after the offered name that reads
    // that derived column of the command; the new column, or none when the
    // table cannot make one.
    virtual AmbrelColumn* appendColumnFromCommand(KRCommandLink& command, const std::string& name) {
        return nullptr;
    }

    // What the columns ask of their table. The flat column list (row-number
    // column at 0) as columns; the enclosing group starts, outermost first,
    // and the nearest one.
    virtual std::vector<AmbrelColumn*> allColumns() { return {}; }
    virtual std::vector<AmbrelColumn*> allParentsFor(const AmbrelColumn* column) { return {}; }
    virtual AmbrelColumn* groupParentFor(const AmbrelColumn* column) { return nullptr; }
    // Refreshes a column's change asks for.
    virtual void clearColumnCache() {}
    virtual void updateRowNameInTable() {}
    virtual void syncDataTable() {}
    virtual void updateColumnExpressions() {}
    virtual void tellSearchThisColumnChanged(AmbrelColumn* column) {}
    virtual void tellSearchThisColumnVisibilityChanged(AmbrelColumn* column) {}
    virtual void endEditing() {}
    virtual void redrawDataColumn(AmbrelColumn* column) {}
    virtual void recomputeNumberOfRows() {}
    // The grid's selected rows, as underlying rows, ascending.
    virtual std::vector<int64_t> selectedRows() { return {}; }
    // Selects rows (ascending, each once), added to the selection when extending.
    virtual void selectRowNumbersExtendSelection(const std::vector<int64_t>& rows, bool extend) {}
    // Scrolls the grid so that the underlying row shows; nothing without a grid.
    virtual void scrollDataRowToVisible(int64_t row) {}
    // Selects the columns at the positions in place of the selection.
    virtual void selectColumnNumbers(const std::vector<int64_t>& positions) {}
    // The positions of the selected columns, ascending, and taking one out.
    virtual std::vector<int64_t> selectedColumnNumbers() { return {}; }
    virtual void deselectColumn(int64_t position) {}
    // Undo steps of columns: the record names the column by its position
    // ("Column Number"); the table finds it and sends it undoCommand.
    virtual void undoColumn(const platform::PropertyList& record) {}
    // The table's own cell and row-data steps (with the column's position).
    virtual void setObjectValueForColumnRowReloadData(const platform::PropertyList& object, int64_t position, int64_t row,
                                                      bool reload) {}
    virtual void setDataForColumnAtIndicesReloadData(const std::shared_ptr<KRRecreateDataColumn>& data,
                                                     int64_t position, const std::vector<int64_t>& rows,
                                                     bool reload) {}
};

// An entry of the document's list of graphs as reference menus show it:
// a graph (kind 0), the start (1) or the end (2) of a group of graphs, with
// its name (empty without one), serial number and, for a graph, its flag.
struct KRGraphListEntryInfo {
    int kind = 0;
    std::string name;
    int64_t serialNumber = 0;
    bool flagged = false;
};

class KRColumnShortcutsLink;
class KRDocumentLink : public KRDragDocument {
public:
    virtual ~KRDocumentLink() = default;

    // Undo streams: user changes are grouped into streams; closing one runs
    // the document's update sequence.
    virtual bool hasStartedAnUndoStream() const = 0;
    void startingAnUndoStream() override = 0;
    void endingAnUndoStream() override = 0;
    // The manager of the document's changes (none while changes are ignored)
    // and the one that carries the action names; they may be the same.
    virtual platform::UndoManager* documentUndoManager() = 0;
    virtual platform::UndoManager* undoManager() = 0;
    virtual bool isUndoing() const = 0;

    virtual bool isReadOnly() const = 0;
    virtual bool beingRead() const = 0;
    // A change that no undo step records (a graph's cloud record) still
    // counts as a change of the document.
    virtual void updateChangeCountDone() {}
    // The path of the document's file; empty while it has none.
    virtual std::string documentFilePath() const { return std::string(); }
    // The graph and variable services of a column's menus; none without them.
    virtual KRColumnShortcutsLink* columnShortcuts() { return nullptr; }

    // Editor registration: an object with an edit in progress.
    virtual void objectDidBeginEditing(KRDependencyBase& editor) = 0;
    virtual void objectDidEndEditing(KRDependencyBase& editor) = 0;
    // Reports the failure with the text ("unnamed" without one).
    virtual void presentExceptionMessage(const std::exception& exception,
                                         const std::optional<std::string>& message) = 0;

    // Listeners are not owned: a listener removes itself before it goes.
    virtual void addListenerForSelector(KRDocumentListener* listener, KRDocumentNotice notice) = 0;
    virtual void removeListenerForSelector(KRDocumentListener* listener, KRDocumentNotice notice) = 0;

    // Variables by name.
    virtual KRVariableLink* parameterWithNameRelativeTo(const std::string& name,
                                                        const KRVariableLink* relativeTo) = 0;
    virtual std::vector<std::string> listOfNumericalParameters() = 0;
    // The number of a numeric variable (NaN when it has none); none for other names.
    virtual std::optional<double> valueForParameter(const std::string& name) = 0;
    virtual std::optional<std::string> stringForParameter(const std::string& name) = 0;
    virtual bool valueParameterIsValid(const std::string& name) = 0;
    virtual KRVariableLink* valueParameterForName(const std::string& name) = 0;

    // Graphs, the table and the update steps.
    virtual KRGraphLink* currentGraph() = 0;
    virtual KRDataTableLink* table() = 0;
    virtual void updateAllOutOfDateMenus() = 0;
    virtual void updateGraphicNowIfNeeded() = 0;
    virtual void updateNonGeometricCommands() = 0;
    virtual void forceViewReset() = 0;
    virtual void recalculateKeyViewLoop() = 0;

    // The first graph of the graph list, and a drawing command of any graph by identity.
    virtual KRGraphLink* firstGraph() { return nullptr; }
    virtual KRCommandLink* commandWithSerialNumber(int64_t serial) { return nullptr; }
    // The variable list in order, groups as start and end markers.
    virtual std::vector<KRVariableLink*> definedObjects() { return {}; }
    // The variable that drives animations, or none.
    virtual KRVariableLink* animationController() { return nullptr; }
    // The name under which expressions find the variable (group names and
    // its name joined by ":"); none for a variable that is not in the list.
    virtual std::optional<std::string> fullNameOfVariable(const KRVariableLink* variable) { return std::nullopt; }

    // What the columns ask; neutral answers for documents without columns.
    virtual void dataColumnChanged(AmbrelColumn* column) {}
    virtual void updateGraphicWhenPossible() {}
    virtual void parameterListChanged() {}
    virtual bool commandLine() const { return false; }
    // Appends to the variable list, with undo, a number variable that takes
    // its value from one of the command's offered values; none when the
    // document cannot make one.
    virtual KRVariableLink* addNewNumberFromCommandToEnd(KRCommandLink& command, const std::string& valueName) {
        return nullptr;
    }
    // Shows the document's variables panel (where a variable just made appears).
    virtual void openParameterDrawer() {}
    virtual void closeParameterDrawer() {}
    // Shows the view made by the named layout in the top-left corner of the
    // current graph's view (once, however often asked), or takes it away.
    virtual void displayViewInTopLeft(const std::string& layout) {}
    virtual void hideViewInTopLeft() {}
    // Makes a new scheme variable of the type ("Color Scheme", "Marker
    // Scheme", "Color Map - Discrete"), puts it after the selected variable
    // with undo and selects its name; none when the document cannot make one.
    virtual KRVariableLink* addNewSchemeOfTypeToEnd(const std::string& type) { return nullptr; }

    // What the style and column settings ask; neutral answers by default.
    // Clears the selection of the table, the variable list and the graphs.
    virtual void deselectAll() {}
    // Clears every selection of the document but the object's (none: all of
    // them) and tells the listeners, so that one list holds the selection.
    virtual void deselectEverythingExcept(const void* object) {}
    // Redraws the shown graphs now.
    virtual void updateGraphic() {}
    // Remembers the setting and, once per turn of the main run loop, sends
    // every remembered one updateMenuContent.
    virtual void needToUpdateColumnMenu(KRDependencyBase* setting) {}
    // A setting with a pending rebuild goes away before the rebuild runs.
    virtual void columnMenuGone(KRDependencyBase* setting) {}
    // The undo step of a column: registered on the document's undo manager,
    // undone through the table's undoColumn.
    virtual void undoColumn(const platform::PropertyList& record) {
        if (KRDataTableLink* t = table()) t->undoColumn(record);
    }
    // What the table asks: its notices go to every listener registered for
    // them; a column object replaced by another is announced to the graphs,
    // commands and variables (the table has told its own columns).
    virtual void sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) {}
    // Every listener registered for the notice performs the operation.
    void performSelectorOnAllListeners(KRDocumentNotice notice, void (KRDocumentListener::*selector)()) {
        sendNotice(notice, [selector](KRDocumentListener& l) { (l.*selector)(); });
    }
    // Every listener registered for the notice performs the operation with
    // the one argument.
    template <class Argument, class Object>
    void performSelectorOnAllListenersWithObject(KRDocumentNotice notice,
                                                 void (KRDocumentListener::*selector)(Argument), Object&& object) {
        sendNotice(notice, [selector, &object](KRDocumentListener& l) { (l.*selector)(object); });
    }
    virtual void replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn) {}
    // The column at the position became a text column: the settings of the
    // graphs, commands and variables that may not take texts let it go.
    virtual void columnChangedToString(int64_t position) {}

    // What the variables ask; neutral answers for documents without a variable list.
    // Told after a parameter's value changed: the document's listeners and an
    // embedding delegate hear of it.
    virtual void parameterValueChanged(KRVariableLink* parameter) {}
    // Runs the animation step now when an animation runs and the object is not its slider.
    virtual void fireAnimationTimerIfNeeded(KRDependencyBase* object) {}
    // A change made outside undo recording: the expected-changes window and the update sequence.
    void startingAChangeEvent() override {}
    void endingAChangeEvent() override {}
    // Holds menu refreshes back while set; clearing it runs a pending refresh.
    virtual void setSuppressMenuUpdateCallback(bool flag) {}
    // The listeners' updateContentThatNeedsComputation.
    virtual void performUpdateContentThatNeedsComputation() {}

    // What the graphs and their commands ask; neutral answers for documents
    // without graphs. A graph's place in the list of graphs and group markers.
    virtual std::optional<int64_t> locationOfGraph(const KRGraphLink* graph) { return std::nullopt; }
    virtual KRGraphLink* graphAtLocation(int64_t location) { return nullptr; }
    // The length of the graph list (group markers included; graphAtLocation
    // gives none for them) and the number of graphs drawn in a canvas.
    virtual int64_t numberOfGraphs() const { return 0; }
    virtual int64_t numberOfGraphsWithCanvas() const { return 0; }
    // The entry at a place of the graph list; none outside it. A document
    // without groups of graphs answers its graphs, unnamed.
    virtual std::optional<KRGraphListEntryInfo> graphListEntryAtLocation(int64_t location) {
        if (!graphAtLocation(location)) return std::nullopt;
        return KRGraphListEntryInfo{};
    }
    // The undo step of a command: the record names the graph by "Drawing
    // Number" (DataDocumentDrawing::undoCommandInDocument does the routing).
    virtual void undoCommand(const platform::PropertyList& record) {}
    // A graph-level undo step, replayed on the graph found again by its
    // place; false when the document leaves the step to the graph.
    virtual bool fileUndoForDrawing(KRGraphLink* graph, std::function<void(KRGraphLink&)> step) {
        return false;
    }
    // Brings the shown graphs up to date at once, so that a drag is seen while it goes on.
    virtual void flushGraphicsChangesAndUpdate() { updateGraphicNowIfNeeded(); }
    // YES unless an embedding delegate refuses the change.
    virtual bool allowInteractiveChangeFor(const KRDependencyBase* object, const platform::PropertyList& information) {
        return true;
    }
    // Whether clicks may be tested against a graph's commands (an embedding
    // delegate may refuse); YES by default.
    virtual bool allowCheckHitTestingForCommands() { return true; }
    // An embedding delegate's say over the pointer on a graph. Without a
    // delegate the pointer may crop every axis; with one, an axis is cropped
    // when the delegate allows it (NO when it does not answer) or when the
    // axis's crop setting is shown.
    virtual bool hasEmbeddingDelegate() { return false; }
    virtual bool delegateAllowsCropInAxis(bool xAxis, int64_t axis) { return false; }
    // Whether the graph offers its context menu; YES unless a delegate refuses.
    virtual bool allowContextMenu() { return true; }
    // An embedding delegate adds its items to (or changes) a graph's context menu.
    virtual void modifyContextMenu(platform::Menu& menu) {}
    // Whether an embedding delegate wants change reports for the command, and
    // the report ({"Cmd": command, "Info": info} queued for the delegate).
    virtual bool shouldReportChangeInDrawingCommand(const KRCommandLink* command) { return false; }
    virtual void reportChangeInInfo(KRCommandLink* command, const platform::PropertyList& info) {}
    // A graph changed: its thumbnail is out of date and one redraw is scheduled.
    virtual void graphChanged(KRGraphLink* graph) {}
    // Sent before a command leaves its graph (listeners of RemovingDrawingCommand).
    virtual void removingDrawingCommand(KRCommandLink& command) {}
    // The style's separators or language changed: label formatters rebuild.
    virtual void commaSeparatorMightHaveChanged(KRVisitedSet& visited) {}
    // The document's own serial number (drag types carry it).
    virtual int64_t documentSerialNumber() const { return 0; }
    // The document's window; none for a document without one.
    virtual std::shared_ptr<platform::Window> window() { return nullptr; }
    // The column, drawing command or variable of an identity, as the
    // dependency menus find it again; none when it is gone.
    virtual KRTrackedObject* trackedObjectWithTag(KRTrackedKind kind, int64_t tag) { return nullptr; }
    // Makes the graph at the place in the graph list the current one.
    virtual void selectGraphNumber(int64_t location) {}
    // A new menu of the kinds of column the plus button adds; none for a
    // document without a table.
    virtual std::shared_ptr<platform::Menu> plusMenu() { return nullptr; }

    // One process-wide counter of identities shared by documents, columns
    // and commands, from 1.
    static int64_t uniqueSerialNumber() {
        static std::atomic<int64_t> next{1};
        return next++;
    }
};
