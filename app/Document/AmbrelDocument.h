#pragma once
// The document: it owns the data table, the definitions list and the graph
// list, brackets every change in an undo stream or a change event and brings
// everything up to date when the bracket closes, coalesces redraws into one
// pending call on the run loop, and saves itself as a package (a folder) or a
// single data file and reads both back.
//
// Every save writes a new package or file beside the old one and puts it in
// place only when it is whole; a failed save leaves the old version as it
// was. Unchanged files of a package are hard-linked from the version the
// save replaces, so no file of an existing package is ever opened for writing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Document/KRGraphListEntry.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Utilities/Dependency/KRColumnShortcutsLink.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentListeners.h"
#include "app/Foundation/Utilities/Dependency/KREmbeddingGraphHooks.h"
#include "app/Settings/Examples/KRAmbrelExampleController.h"
#include "app/Model/Variables/KRParameterNameTable.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "app/Document/KRDocumentWindowModel.h"
#include "app/Foundation/Views/KRWindow.h"
#include "platform/Printer/Printer.h"
#include "platform/UI/PrintOperation.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class DataDocumentTable;
class AmbrelDocumentDelegate;
enum class AmbrelDocumentDelegateOperation;
class KRExportAccessory;
class KRExportDataAccessory;
class VQContainerFolder;
class AmbrelDocumentCreateQuickLook;
class KRVariable;
class VQDataStorage;
struct KRSaveInfo;
class AmbrelColumn;
class KRColorMap;
class KRColorScheme;
class KRMarkerScheme;
class KRParameterSlider;
class KRAnimationControls;
class KRColumnMenus;
class DataDrawingCommand;
class KRDocumentMovieFrames;
class KRMovieFileGeneration;
class KRMovieFramesController;
class KRGraphExporter;
namespace platform {
class BitmapImage;
class MenuItem;
class Pasteboard;
struct SharingItem;
class View;
}

class AmbrelDocument : public KRDocumentLink,
                       public KRColumnShortcutsLink,
                       public KRWindowDelegate,
                       public KREmbeddingGraphHooks {
public:
    // The save operations, numbered as the document framework numbers them.
    enum class SaveOperation { Save = 0, SaveAs = 1, SaveTo = 2, AutosaveElsewhere = 3, AutosaveInPlace = 4,
                               AutosaveAs = 5 };

    AmbrelDocument();
    ~AmbrelDocument() override;
    AmbrelDocument(const AmbrelDocument&) = delete;
    AmbrelDocument& operator=(const AmbrelDocument&) = delete;

    // A document with a row-number column "#" and one graph, as the
    // command line and new windows start (changes are not recorded for undo
    // when `ignoreChanges`).
    static std::unique_ptr<AmbrelDocument> makeEmpty(bool ignoreChanges);
    // The document a read fills: as makeEmpty, but without the graph, which
    // the graphs read replace; a read that holds none gives it the one graph
    // of an empty document. Until a read succeeded it has no graph.
    static std::unique_ptr<AmbrelDocument> makeForReading(bool ignoreChanges);
    // Opens a package or a single file; none, with *error, when it cannot be read.
    static std::unique_ptr<AmbrelDocument> openDocument(const std::string& path, std::string* error);
    // A document without windows that records no undo: the empty document
    // without a path; with one, the package read from it, or none when the
    // path is not a package holding "Columns.plist" and "Content.plist" or
    // they cannot be read.
    static std::unique_ptr<AmbrelDocument> createCommandLineFrom(const std::optional<std::string>& path);

    // ---- identity and permission ----
    int64_t serialNumber() const { return serial_; }
    // Drag types carry it, so a drag from one document is told from another's.
    int64_t documentSerialNumber() const override { return serial_; }
    const std::string& uuid() const { return uuid_; }
    bool isReadOnly() const override { return writeLock_ > 0; }
    std::string documentFilePath() const override { return filePath_; }
    bool allowChange() const { return !isReadOnly(); }
    void updateChangeCountDone() override {
        ++changesDone_;
        ++changeCount_;
    }
    // How many changes outside the undo steps were noted.
    int changesDone() const { return changesDone_; }
    // Whether the document holds changes (an undo step, undo and redo
    // included, or a change noted outside them) that its own file does not:
    // since it was read, saved or saved as. A save to another file and an
    // autosave aside leave it as it is; a document recovered from its
    // autosave is edited until it is saved. The title's mark shows it.
    bool isDocumentEdited() const { return changeCount_ != savedChangeCount_; }
    // Whether it changed since it was last saved or autosaved (anywhere).
    bool hasUnautosavedChanges() const { return changeCount_ != autosavedChangeCount_; }
    // Where its latest autosave is kept (none: it has none); the document
    // controller keeps it.
    const std::string& autosavedContentsPath() const { return autosavedContentsPath_; }
    void setAutosavedContentsPath(const std::string& path) { autosavedContentsPath_ = path; }
    // The document was read from its autosave at `autosave`: it is the
    // document of `original` again (none: untitled), with changes its file
    // does not hold, and nothing that its autosave lacks.
    void noteRecoveredFrom(const std::string& autosave, const std::optional<std::string>& original);
    void banChanges() { ++writeLock_; }
    void allowChangesAgain();
    void shouldIgnoreChanges() { ignoreChanges_ = true; }
    // A headless document read without undo steps that a user edits from now
    // on (an embedded one): its changes are undo steps again.
    void shouldRecordChanges() { ignoreChanges_ = false; }
    bool closingScript() const { return closingScript_; }
    bool beingRead() const override { return beingRead_; }
    bool commandLine() const override { return !hasDrawView_; }
    // Windowed documents have a graph view: only they schedule redraws.
    void setHasDrawView(bool flag) { hasDrawView_ = flag; }
    void setFileNameOpenedByCommandLine(const std::string& path) { fileNameOpenedByCommandLine_ = path; }
    std::optional<std::string> fullPathName() const;
    // The file the document was read from or saved to; empty when untitled.
    const std::string& fileName() const { return filePath_; }
    // The document forgets its file: a copy of a template starts untitled.
    void makeUntitled() {
        filePath_.clear();
        fileNameOpenedByCommandLine_.clear();
        untitledName_.clear();
    }
    // An untitled document made from a data file goes by that file's name
    // (without its ending) until it is saved somewhere.
    void setUntitledName(const std::string& name) { untitledName_ = name; }
    // The name its window, the Window menu and the save panel show: the
    // file's, the untitled name, or "Untitled".
    std::string displayName() const;

    // ---- undo ----
    platform::UndoManager* documentUndoManager() override;
    platform::UndoManager* undoManager() override;
    // An embedding program's manager takes every change of the document.
    void setDelegateUndoManager(platform::UndoManager* manager) { delegateUndo_ = manager; }

    // ---- the embedding delegate (AmbrelDocument+Delegate.cpp) ----
    // Not owned; none for ordinary documents. A document with a delegate
    // makes no previews.
    void setDelegate(AmbrelDocumentDelegate* delegate);
    AmbrelDocumentDelegate* delegate() const { return delegate_; }
    // YES unless the delegate vetoes: only drawing commands are asked about.
    bool allowInteractiveChangeFor(const KRDependencyBase* object, const platform::PropertyList& info) override;
    bool allowCheckHitTestingForCommands() override;
    bool allowContextMenu() override;
    bool hasEmbeddingDelegate() override;
    bool delegateAllowsCropInAxis(bool xAxis, int64_t axis) override;
    void modifyContextMenu(platform::Menu& menu) override;
    // The graph's questions about the pointer and its drawing, to the delegate.
    bool embeddingTakesMouseDown(const platform::PropertyList& event) override;
    bool embeddingChecksHitInCommand(KRCommandLink& command) override;
    bool embeddingHandlesClickInCommand(KRCommandLink& command, _Point2D point, const platform::PropertyList& event,
                                        const platform::PropertyList& hitInfo) override;
    bool embeddingHandlesClickInBackground(_Point2D point, const platform::PropertyList& event,
                                           const platform::PropertyList& clickInfo) override;
    void embeddingDrawOverlayForRect(const VQRect& rect) override;
    bool embeddingPrintsTimingResults() override;
    bool embeddingAllowsTrackingAreaForAxis(int type, int64_t number) override;
    bool embeddingAllowsAddingCommandInteractively(const std::string& type) override;
    std::optional<platform::GraphicsColor> embeddingMagnifierBackgroundFor(KRGraphLink& graph) override;
    bool allowInteractiveChangeForVariable(KRVariableLink& variable);
    bool allowUserToChangeVariable(KRVariableLink& variable);
    // YES only when the delegate takes reports and wants them for the command.
    bool shouldReportChangeInDrawingCommand(const KRCommandLink* command) override;
    // Queued for the delegate ({"Cmd", "Info"}); delivered in order when the
    // bracket ends; a report made while the delegate is told is dropped.
    void reportChangeInInfo(KRCommandLink* command, const platform::PropertyList& info) override;
    bool shouldDisplayLoop();
    // The delegate's word on the loupe for this document; none when it has none to say.
    std::optional<bool> delegateShouldDisplayLoop();
    void animationStarted();
    void animationStopped();
    bool isUndoing() const override;
    bool canUndo();
    bool canRedo();
    void undo();
    void redo();

    // ---- brackets and updates ----
    bool hasStartedAnUndoStream() const override { return startedAnUndoStream_; }
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    void startingAChangeEvent() override;
    void endingAChangeEvent() override;
    void changeOutsideUndo();
    void refreshBecauseOfChanges();
    void forceViewReset() override;
    void updateNonGeometricCommands() override;
    void updateContentThatNeedsComputation();
    void performUpdateContentThatNeedsComputation() override { updateContentThatNeedsComputation(); }

    // One entry of the table's menus: a separator has no title; the
    // sorting place has a title and no action (the one selected column's
    // sorting items stand there in the gear menu).
    struct TableMenuEntry {
        const char* title;
        const char* action;
        const char* toolTip = "";
        bool isSeparator() const { return !*title; }
    };
    // What the plus button's menu lists (the column kinds, then the group
    // and the divider), and what the gear menu lists: the one list each that
    // the buttons' menus and the menu bar are made of.
    static const std::vector<TableMenuEntry>& plusMenuEntries();
    static const std::vector<TableMenuEntry>& gearMenuEntries();
    // The plus button's menu of column kinds: its items travel the
    // responder chain to the document (no target).
    std::shared_ptr<platform::Menu> plusMenu() override;
    // The table's gear menu, made anew each time: imports, column kinds,
    // visibility, empty cells, the sorting of the one selected column,
    // row order and titles. Its items travel the responder chain.
    std::shared_ptr<platform::Menu> gearMenu();

    // ---- redraws ----
    void updateGraphicWhenPossible() override;
    void updateGraphic() override;
    void updateGraphicNowIfNeeded() override;
    bool updateMessagePending() const { return updateMessagePending_; }
    void entryChanged(const DataDocumentDrawingProtocol* entry);
    void dataColumnChanged(AmbrelColumn* column) override;
    int updateGraphicCount() const { return updateGraphicCount_; }
    // How many times the graphs were asked to be brought up to date (also
    // while the update cannot be made): a thumbnail made at one count and
    // one updateGraphicCount shows the document's graphs as they are.
    int64_t graphicUpdateRequests() const { return graphicUpdateRequests_; }

    // ---- menus ----
    // Settings (column selectors) are sent updateMenuContent once per turn of
    // the run loop, however often they asked.
    void needToUpdateColumnMenu(KRDependencyBase* setting) override;
    void columnMenuGone(KRDependencyBase* setting) override;
    void updateAllOutOfDateMenus() override;
    void setSuppressMenuUpdateCallback(bool flag) override;
    // One rebuild of the document window's focus chain per pass of the run
    // loop (nothing without a window).
    void recalculateKeyViewLoop() override;

    // ---- the document window (AmbrelDocument+Window.cpp) ----
    // Not owned; the document is its delegate while it is set.
    void setDocumentWindow(KRWindow* window);
    KRWindow* documentWindow() const { return window_; }
    // The model of the window, owned; documents opened in the application
    // have one, command-line and embedded ones none.
    void setWindowModel(std::unique_ptr<KRDocumentWindowModel> model);
    KRDocumentWindowModel* windowModel() const { return windowModel_.get(); }
    // Escape ends every presentation of graphs (consumed) when one runs;
    // with none the key goes on to the window's views.
    bool captureEscapeKey(const platform::Event& event) override;
    // The loupe would take the scroll wheel; without one the window scrolls.
    std::optional<bool> handleScrollWheel(const platform::Event& event) override { return false; }
    void deactivateAllColorWells() override;

    // ---- listeners ----
    void addListenerForSelector(KRDocumentListener* listener, KRDocumentNotice notice) override;
    void removeListenerForSelector(KRDocumentListener* listener, KRDocumentNotice notice) override;
    void sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) override;
    size_t listenerCount(KRDocumentNotice notice) const;

    // The notice goes to the listeners of every open document of the
    // process, in the order they were made (main thread only).
    static void performSelectorOnAllDocuments(KRDocumentNotice notice,
                                              const std::function<void(KRDocumentListener&)>& send);
    // Every open document drops its graphs' drawings and redraws them, its
    // menus brought up to date ("KRDeepRedraw").
    static void deepRedraw();

    // ---- relays of selection and appearance events to the listeners ----
    void deselectAll() override;
    // Selection relays: a selection in one place clears the others.
    void deselectEntriesOutsideDataTable();
    void deselectEverythingExcept(const void* object) override;
    void selectionInside(const void* object);
    // A list starts a selection: the definitions list or the table's column list.
    void startingASelect(const VQDraggableViewsController* list);
    void removingDrawingCommand(KRCommandLink& command) override;
    // The table replaced a column object or made one a text column: every
    // graph of the list, then every definition, follows.
    void replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn) override;
    void columnChangedToString(int64_t position) override;

    // ---- editors and failures ----
    void objectDidBeginEditing(KRDependencyBase&) override {}
    void objectDidEndEditing(KRDependencyBase&) override {}
    void presentExceptionMessage(const std::exception& exception, const std::optional<std::string>& message) override;

    // ---- table ----
    KRDataTableLink* table() override;
    DataDocumentTable& dataTable() { return *table_; }

    // ---- definitions list (AmbrelDocument+DefinitionsList.cpp) ----
    // The draggable list of variables, schemes, text blocks and group
    // markers, with the document as its owner.
    VQDraggableViewsController& definedObjectsController() { return *definedObjects_; }
    std::vector<std::shared_ptr<KRVariable>> definitions() const;
    // Appends without undo (readers, scripts).
    void addDefinition(std::shared_ptr<KRVariable> variable);
    // A "Value from Command" variable at the end of the list, taking the
    // command's value of that name and named after it, with undo.
    KRVariableLink* addNewNumberFromCommandToEnd(KRCommandLink& command, const std::string& valueName) override;
    KRVariableLink* addNewSchemeOfTypeToEnd(const std::string& type) override;
    // Inserting with undo. After the last selected entry (appended without a
    // selection); after `after` (appended without one), past the whole group
    // when `after` starts a closed group and as its first member when the
    // group is open; after `after` without the group rule (nothing when
    // `after` is not in the list).
    void addVariableAfterSelection(const std::shared_ptr<KRVariable>& entry);
    void addVariableAfterSelectionPutAfter(const std::shared_ptr<KRVariable>& entry, KRVariable* after);
    void addVariableAfter(const std::shared_ptr<KRVariable>& entry, KRVariable* after);
    // Deletes with undo (the undo brings back an equal entry at the same
    // place); outside the list, or for an entry without a stored form, nothing.
    void deleteParameterNumber(int64_t number);
    void deleteParameter(KRVariable* entry);
    // {"Property": an entry's stored form, "Location": its place (appended without)}.
    void addParameterValue(const platform::PropertyList& record);
    void moveVariableOldPlaceNewPlace(int64_t from, int64_t to);
    int64_t howManyVariables() const;
    KRVariable* variableNumber(int64_t index) const;
    std::optional<int64_t> indexOfVariable(const KRVariable* entry) const;
    std::optional<int64_t> indexOfVariableLastPosition(const KRVariable* entry, int64_t hint) const;
    // The entry new ones go after: the selected one (the last of several;
    // the end of a closed group); none without a selection.
    KRVariable* userIsLookingAtVariable() const;
    // The user actions that add one entry after the one looked at, each one
    // undoable step: "addParameterComment:", "addParameterField:",
    // "addParameterSlider:", "addParameterDate:", "addParameterString:",
    // "addParameterStringMenu:", "addParameterNumberFromCommand:",
    // "addParameterCurrentTime:", "addParameterNumberFromColumn:",
    // "addParameterNumberExpression:", "addParameterTextFromColumn:",
    // the three t-tests and the two data-group kinds; and "addColorScheme:",
    // "addColorRamp:", "addMarkerScheme:", "addFontStyle:", "addTextSetFromCommand:",
    // "addParameterGroup:". The new entry, or none (read-only document, an
    // unknown action, or a kind this program does not hold, which is said).
    KRVariable* performDefinitionAction(const std::string& action);
    // Every entry performDefinitionAction adds, as the menus offer them: the
    // title (the step's undo name) and the action, the group last.
    struct DefinitionItem {
        std::string title, action;
        std::string submenu;  // the Data menu's submenu that lists it; empty: the menu itself
    };
    static std::vector<DefinitionItem> definitionItems();
    // A group around the selection, widened so that it cuts no group in two.
    KRVariable* addParameterGroup();
    // Creators after the selection (appended without one); no stream of their own.
    KRVariable* addNewColorSchemeToEnd();
    KRVariable* addNewColorRampToEnd();
    KRVariable* addNewMarkerSchemeToEnd();
    KRVariable* addNewFontStyleToEnd();
    KRVariable* addNewDiscreteColorMapToEnd();
    KRVariable* addNewStringToEnd();
    // Named entries after `after` (appended without one), for scripts and the
    // streamed commands; none when the kind is not held.
    KRVariable* createNumberSlider(const std::string& name, KRVariable* after);
    KRVariable* createNumberVariable(const std::string& name, KRVariable* after);
    KRVariable* createNumberFromCommandVariable(const std::string& name, KRVariable* after);
    KRVariable* createCurrentTimeVariable(const std::string& name, KRVariable* after);
    KRVariable* createNumberFromColumnVariable(const std::string& name, KRVariable* after);
    KRVariable* createTextFromColumnVariable(const std::string& name, KRVariable* after);

    // The stored window layout ("Show Data in Full Screen", "Show Thumbnails",
    // "Show Definitions", "Show Graph", "Window Size", ...): what the window
    // model reads when it is set up and writes back as the user changes it.
    const platform::PropertyList* layoutValue(const std::string& key) const { return layout_.get(key); }
    void setLayoutValue(const std::string& key, platform::PropertyList value) { layout_.set(key, std::move(value)); }
    bool viewOnLeftOpen() const { return viewOnLeftOpen_; }
    void setViewOnLeftOpen(bool flag) { viewOnLeftOpen_ = flag; }

    // The definitions panel: whether it is meant to be shown; a document
    // with a window opens or closes the window's left panel with it.
    void openParameterDrawer() override;
    void closeParameterDrawer() override;
    bool parameterDrawerOpen() const { return parameterDrawerOpen_; }
    // Passed to the window; a document without one has no graph view to show it in.
    void displayViewInTopLeft(const std::string& layout) override;
    void hideViewInTopLeft() override;

    // ---- parameter names ----
    std::vector<KRVariableLink*> definedObjects() override;
    std::vector<KRVariable*> definedVariables() const;
    void parameterListChanged() override;
    // The listeners of ParameterValueDidChange hear of the variable.
    void parameterValueChanged(KRVariableLink* parameter) override;
    KRParameterController* parameterWithNameRelativeTo(const std::string& name, const KRVariableLink* relativeTo) override;
    std::vector<std::string> listOfNumericalParameters() override;
    // Every parameter's name, as the names table sorts them.
    std::vector<std::string> listOfParameterNames();
    std::optional<double> valueForParameter(const std::string& name) override;
    std::optional<std::string> stringForParameter(const std::string& name) override;
    bool valueParameterIsValid(const std::string& name) override;
    KRParameterController* valueParameterForName(const std::string& name) override;
    std::optional<std::string> fullNameOfVariable(const KRVariableLink* variable) override;
    // Finders of the definitions list, by plain name (no group path): the
    // first entry of any kind, of a colour scheme or of a marker scheme; none
    // when no entry has that name.
    KRVariable* variableWithName(const std::string& name) const;
    KRVariable* variableWithSerialNumber(int64_t serial) const;
    KRColorScheme* colorSchemeWithName(const std::string& name) const;
    KRMarkerScheme* markerSchemeWithName(const std::string& name) const;
    // The entries of each kind, in list order.
    std::vector<KRColorScheme*> listOfColorSchemes() const;
    std::vector<KRMarkerScheme*> listOfMarkerSchemes() const;
    std::vector<KRColorMap*> listOfColorMaps() const;
    // The ordinary entries (no group markers) whose type text is `type`.
    std::vector<KRVariable*> listOfTypes(const std::string& type) const;
    // Sets every parameter of that name; "Could not find the variable %@"
    // when none (unless the caller says so itself: sayMissing false).
    bool changeParameterWithValue(const std::string& name, const std::string& value, bool sayMissing = true);
    // "-cs" values: name;key#N=value;... applied to the colour scheme of that
    // name (colorSchemeWithName, unless a finder was set); each bad record
    // prints its message and the next one is read.
    struct ColorSchemeLines {
        int64_t lineCount = 0;
        // Sets key ("range", "value", "title", "match", "color") of line n
        // (from 1); false for a value it refuses.
        std::function<bool(const std::string& key, int64_t n, const std::string& value)> set;
    };
    using ColorSchemeFinder = std::function<std::optional<ColorSchemeLines>(const std::string& name)>;
    void setColorSchemeFinder(ColorSchemeFinder finder) { colorSchemeFinder_ = std::move(finder); }
    // Answers the lines that say which overrides could not be applied (the
    // batch mode prints them; a work ticket posts them as a message).
    std::string overwriteColorSchemesFromCommandLine(const std::vector<std::string>& overrides);
    // The lines of the colour scheme of that name as the overwrite changes
    // them, without undo; none when there is no such scheme.
    std::optional<ColorSchemeLines> colorSchemeLinesWithName(const std::string& name) const;

    // ---- graph list ----
    const std::vector<KRGraphEntryPtr>& listOfAllGraphs() const { return graphs_; }
    int64_t numberOfGraphs() const override { return int64_t(graphs_.size()); }
    int64_t numberOfGraphsWithCanvas() const override;
    DataDocumentDrawingProtocol* graphNumber(int64_t index);
    DataDocumentDrawingProtocol* graphWithSerialNumber(int64_t serial);
    std::optional<int64_t> locationOfGraphOrGroup(const DataDocumentDrawingProtocol* entry) const;
    DataDocumentDrawingProtocol* currentEntry();
    DataDocumentDrawing* currentGraph() override;

    // ---- what the column menus ask (AmbrelDocument+ColumnShortcuts.cpp) ----
    KRColumnShortcutsLink* columnShortcuts() override { return this; }
    bool selectCategoryColumnForAxis(Axis axis, int64_t axisNumber, KRColumnLink& column) override;
    bool selectAutomaticAxis(Axis axis, int64_t axisNumber) override;
    bool createNumberFromColumnParameter(const std::string& name, KRColumnLink& column, int code) override;
    // The graph at a place of the graph list (none for a group marker), and
    // the place of a graph; undo steps of commands find their graph by it.
    DataDocumentDrawing* graphAtLocation(int64_t location) override;
    std::optional<KRGraphListEntryInfo> graphListEntryAtLocation(int64_t location) override;
    std::optional<int64_t> locationOfGraph(const KRGraphLink* graph) override;
    DataDocumentDrawing* firstGraph() override;
    KRGraphEntry* currentGraphEntry();
    // Makes the graph at the index current ("Can't select this graph" outside
    // the list, "Can't select this graph type" for a marker); without force
    // nothing happens when it is current already.
    void selectGraphNumber(int64_t index, bool force);
    void selectGraphNumber(int64_t index) override { selectGraphNumber(index, false); }
    // The next (previous) graph of the list, over group markers and past the
    // content of closed groups; nothing at either end.
    void selectNextGraph();
    void selectPreviousGraph();
    bool canSelectNextGraph() const;
    bool canSelectPreviousGraph() const;
    KRCommandLink* commandWithSerialNumber(int64_t serial) override;
    // The dependency menus' look-up of a column, command or variable by identity.
    KRTrackedObject* trackedObjectWithTag(KRTrackedKind kind, int64_t tag) override;

    // Adding and removing graphs (AmbrelDocument+GraphList.cpp). Each user
    // operation is one undo stream (joined to one that is open) and records
    // its inverse as a named step with a property-list argument, replayed
    // through performDocumentOperation.
    // A new graph after the current one (at the end with atEnd) with the
    // current graph's style settings, or all its commands with copyWholeGraph.
    KRGraphEntry* addNewGraph(bool copyWholeGraph = false, bool atEnd = false);
    // A new graph after the given one (at the end when it is not in the list),
    // made current; no stream of its own.
    KRGraphEntry* createGraphAfter(DataDocumentDrawingProtocol* graph);
    KRGraphEntry* addNewGraphAfterThis(DataDocumentDrawingProtocol* graph);
    // A copy after the graph, with its name and flag, made current ("Clone Graph").
    KRGraphEntry* cloneThisGraph(DataDocumentDrawingProtocol* graph);
    // A graph of the stored form (with its name and flag) inserted at the
    // position and made current, references between its commands following
    // them; no stream or action name of its own.
    KRGraphEntry* insertGraphFromStored(int64_t at, const platform::PropertyList& stored,
                                        const platform::PropertyList& additional);
    KRGraphEntry* cloneGraph() { return isReadOnly() ? nullptr : cloneThisGraph(currentEntry()); }
    // A graph made to hold pictures of other graphs ("Add Composite Graph"):
    // after the current one, with its style, no frame, grid, margins or axis
    // labels, and an anchored image whose settings are open.
    KRGraphEntry* addNewCompositionGraph();
    // A new polar graph after the current one, made current (its head commands; Add Plot adds plots).
    void addNewPolarGraph();
    // Removes the graph ("Remove Graph"); the only graph, when it is first, beeps.
    void closeGraph(DataDocumentDrawingProtocol* graph);
    // The undo steps and their inverses.
    void removeGraphNumber(int64_t index);
    void removeGraphNumberForUndo(int64_t index);
    void addGraphAtLocation(const platform::PropertyList& snapshot, int64_t index);
    void removeGraphs(int64_t location, int64_t length);
    void addGraphs(const platform::PropertyList& snapshot);
    // A group and every graph inside it, in one undoable step; a group that
    // holds every graph of the document is refused with the floating alert
    // "Can't delete all graphs" next to its row.
    void removeGraphGroup(KRGraphGroupOpen* group);
    // The open marker of the nearest group that holds the entry, or none.
    KRGraphGroupOpen* graphGroupParentFor(const DataDocumentDrawingProtocol* entry) const;
    // The graphs inside the group at any depth, in list order; none when the
    // marker is not in the list.
    std::optional<std::vector<DataDocumentDrawingProtocol*>> graphsInsideGroup(const KRGraphGroupOpen* group) const;
    // The places of the flagged graphs, ascending.
    std::vector<int64_t> flaggedGraphNumbers() const;
    bool groupsAreBalanced() const;
    // An undo step of the graph list or the definitions list: false for an
    // operation the document does not know.
    bool performDocumentOperation(const std::string& operation, const platform::PropertyList& argument);

    // Moving, copying, grouping, flagging and naming (AmbrelDocument+GraphMoves.cpp).
    void moveGraphFromTo(int64_t from, int64_t to);
    void handleMove(const platform::PropertyList& record);
    // A group dropped between two entries of the strip (none: the list's
    // start or end); a drop inside the group or right behind it changes nothing.
    void moveOpenGroupAfterBefore(KRGraphGroupOpen* group, DataDocumentDrawingProtocol* before,
                                  DataDocumentDrawingProtocol* after);
    void moveGroup(const platform::PropertyList& record);
    void moveCloseGroupAfterBefore(DataDocumentDrawingProtocol* close, DataDocumentDrawingProtocol* before,
                                   DataDocumentDrawingProtocol* after);
    // The graph (group) becomes the last part of the target group; nothing
    // when it is inside it already.
    void addGraphToGroup(DataDocumentDrawingProtocol* graph, KRGraphGroupOpen* group);
    void addGroupToGroup(KRGraphGroupOpen* moved, KRGraphGroupOpen* group);
    void copyGraphToGroup(DataDocumentDrawingProtocol* graph, KRGraphGroupOpen* group);
    void copyGroupToGroup(KRGraphGroupOpen* copied, KRGraphGroupOpen* group);
    void copyGraphIntoLocation(DataDocumentDrawingProtocol* graph, int64_t index);
    void copyGroupIntoLocation(KRGraphGroupOpen* group, int64_t index);
    // A new open, unnamed group around the graph.
    KRGraphGroupOpen* createGroupAroundGraph(DataDocumentDrawingProtocol* graph);
    // A new group named `name` around the entries from..to (inclusive), which
    // must not cut a group in two; none when refused.
    KRGraphGroupOpen* groupGraphs(int64_t from, int64_t to, const std::string& name);
    void removeOpenCloseGroup(int64_t open, int64_t close);
    void addOpenCloseGroup(int64_t open, int64_t close);
    void toggleFlagFor(DataDocumentDrawingProtocol* graph);
    void setUndoFlagForGraph(bool flag, int64_t index);
    // The empty text clears the name.
    void changeNameFor(DataDocumentDrawingProtocol* graph, const std::string& name);
    void setGraphNameForGraph(const std::string& name, int64_t index);
    void changeGroupNameFor(KRGraphGroupOpen* group, const std::string& name);
    void setGroupNameForGroup(const std::string& name, int64_t index);
    // Does nothing.
    void cloneGraphGroup(KRGraphGroupOpen*) {}
    // By place, for scripts and tests: the same operations as above.
    void moveGraph(int64_t from, int64_t to) { moveGraphFromTo(from, to); }
    void setGraphName(int64_t index, const std::string& name);
    void setGraphFlagged(int64_t index, bool flagged);

    // The strip of thumbnails, as far as the list needs it (AmbrelDocument+GraphStrip.cpp).
    void setListOfGraphsNeedsToBeUpdated() { listOfGraphsPending_ = true; }
    bool listOfGraphsNeedsToBeUpdated() const { return listOfGraphsPending_; }
    // Rebuilds now, or only marks while an undo stream is open.
    void updateListOfGraphs();
    void updateListOfGraphsIfNeeded();
    int listOfGraphsRebuilds() const { return listOfGraphsRebuilds_; }
    // The graphs the strip shows: not those inside a closed group.
    std::vector<DataDocumentDrawingProtocol*> graphsCurrentlyInThumbnailView() const;
    void updateGraphCount();
    void updateBlueDotInGroup();
    void toggledOpenState(KRGraphGroupOpen* group);
    // Opens every group that holds the current graph.
    void pressedTheBlueButton();
    // Every graph thumbnail of the strip stops drawing (a change is only
    // noted), and starts again with one redraw if a change came meanwhile:
    // the movie frames writer brackets its steps with them.
    void stopThumbnailRedraw();
    void startThumbnailRedraw();
    bool thumbnailRedrawStopped() const { return thumbnailRedrawStopped_; }

    // The folder panel of the flagged exports: answers the chosen folder, or
    // none when cancelled (without one, nothing is chosen).
    using FolderPanel = std::function<std::optional<std::string>()>;
    void setFolderPanel(FolderPanel panel) { folderPanel_ = std::move(panel); }
    // The given graphs into the folder the panel gives; how many files were written.
    int saveGraphList(const std::vector<KRGraphEntry*>& graphs);

    // ---- saving and reading ----
    // By the path's ending: ".ambrls" a single file, anything else a package.
    bool writeToPath(const std::string& path, std::string* error);
    bool writeToPathOfType(const std::string& path, const std::string& type, SaveOperation operation,
                           std::string* error);
    // Saves the document in its own file, in the form its ending names;
    // false with a reason for a document without a file or a failed write.
    bool saveDocument(std::string* error);
    bool readFromPath(const std::string& path, std::string* error);
    // Reads the stored document again in place of what it holds now; the
    // undo manager forgets everything. A file that cannot be read changes
    // nothing.
    bool revertToContentsOfPath(const std::string& path, std::string* error);
    // A work ticket (".ambrlticket"): opens its "Script" package as a
    // template (the document then has no file of its own), sets its
    // "Parameters", overrides its "Color Schemes" and imports its "File
    // Names" one after the other into the displayed columns.
    bool readWorkTicket(const std::string& ticketPath, std::string* error);
    const std::string& workTicketName() const { return workTicketName_; }
    // The embedding form: definitions and graphs without files.
    platform::PropertyList propertyListForCommandsAndVariables();
    void setCommandsAndVariablesFromProperty(const platform::PropertyList& list);
    // The command list of the single graph that earlier versions kept in the
    // content ("Commands" starting with the main axis, "Style", "Canvas"),
    // with the old look moved from the main axis into the style and canvas;
    // none when the content holds no such list.
    static std::optional<platform::PropertyList> singleGraphCommands(const platform::PropertyList& content);
    // The content of the oldest package form (recognised by its "Layout.plist"),
    // with its column data list in data; none when it is not of that form.
    static std::optional<platform::PropertyList> oldestPackageContent(const std::string& folder, platform::PropertyList* data);

    // ---- preview image of saved documents (AmbrelDocument+Preview.cpp) ----
    AmbrelDocumentCreateQuickLook& quickLookSupport() { return *quickLook_; }
    // Windowed saves: the current graph's drawing goes to the preview maker.
    void handOverPreviewDrawing();
    // The preview for the save under way (none in command-line mode).
    std::optional<std::vector<uint8_t>> previewDataForSave();
    std::optional<std::string> previewFileForSave();

    // ---- graph export (AmbrelDocument+Export.cpp) ----
    // The export settings, made on first use.
    KRExportAccessory& exportSettings();
    // What a save panel proposes for a graph: its name, else the last
    // export's name, else the document's file name without its ending.
    std::string proposedExportName(const KRGraphEntry* graph) const;
    // One graph written at the chosen path in the accessory's format; the
    // settings are not stored and the last export's name stays.
    bool exportGraph(KRGraphEntry& graph, const std::string& path);
    // The current graph's panel closed with a path: the format's ending is
    // added when the path has none, the name is remembered and the settings
    // stored. None: cancelled (the settings are stored all the same). A
    // failed write leaves its reason in `why` when given (empty when the
    // writer gave none).
    bool exportGraphic(const std::optional<std::string>& path, std::string* why = nullptr);
    // Why the flagged graphs cannot be exported: an alert {title, text}, or
    // none. Names are checked as the files they become, so that no graph
    // replaces another's file.
    std::optional<std::pair<std::string, std::string>> flaggedGraphsNameProblem() const;
    // The flagged graphs (or the given ones) into a folder, each under its
    // own name; answers how many files were written.
    int exportFlaggedGraphsIntoFolder(const std::string& folder);
    int saveGraphListIntoFolder(const std::vector<KRGraphEntry*>& graphs, const std::string& folder);
    // Does nothing (no single-PDF export of flagged graphs).
    void exportFlaggedGraphsIntoSinglePDF() {}
    // The graph's picture on the pasteboard.
    bool copyImageFromGraph(KRGraphEntry& graph);
    // The graph's pictures for other programs added to a drag's pasteboard.
    bool addGraphPicturesToDrag(KRGraphEntry& graph, platform::Pasteboard& pasteboard);
    const std::string& lastExportName() const { return lastExportName_; }

    // ---- data export (AmbrelDocument+ExportData.cpp) ----
    // The save panel's accessory of the table's data export, made on first use.
    KRExportDataAccessory& exportDataAccessory();
    // The save panel opens: the accessory attached and restricting its file
    // type. The name the panel proposes: the last data export's name, at
    // first the document's file name without its ending.
    std::string exportData();
    // The panel ended: the accessory detached (its choice remembered) and,
    // with a path, the table's selected data written there.
    void saveDataPanelDidEnd(const std::optional<std::string>& path);
    // The document's file or package as a zip archive in a temporary folder
    // of its own (the previous one goes), with the package's thumbnail as
    // its picture when there is one; none for an untitled document or a
    // failed archive. What the draggable file panel would offer.
    struct SharedArchive {
        std::string archive;
        // The package's thumbnail, else the desktop's icon file of the document.
        std::optional<std::string> picture;
    };
    // The archive is shown in a draggable file panel, kept until the next share.
    std::optional<SharedArchive> shareAsZipArchive();
    const std::shared_ptr<platform::Window>& sharePanel() const { return sharePanel_; }

    // ---- sharing services (AmbrelDocument+Sharing.cpp) ----
    // The share menu: one item per service of the desktop ("selectSharingServiceImage:",
    // the service as the item's represented object).
    std::shared_ptr<platform::Menu> shareMenu();
    // Shares the current graph through the item's service: its title (the
    // graph's name, else the document's) as a text, and for e-mail the
    // graph as a PDF file named by the title, for other services its
    // picture at twice the size. False when nothing was shared.
    bool selectSharingServiceImage(const platform::MenuItem& item);
    void shareUsingService() {}
    // The promotional text of a short-message post: "Created with" and the handle.
    static constexpr const char* kSocialHandleSetting = "Social Media Handle";
    static std::string promotionalText();
    // The picture being shared; none after a failed share.
    const std::shared_ptr<platform::BitmapImage>& sharingImage() const { return sharingImage_; }
    // Where the shared picture starts on the screen: the picture's size
    // centred in the current graph (an empty rectangle for a text).
    platform::GraphicsRect sharingSourceFrameOnScreen(const platform::SharingItem& item);
    std::shared_ptr<platform::BitmapImage> sharingTransitionImage(const platform::SharingItem& item) const;
    KRWindow* sharingSourceWindow() const { return window_; }
    // The document as an online example (false, with a beep, when it cannot
    // be shared), saved first when it has changes; what the example service
    // gets: its file and UUID, the text of the table's first non-empty text
    // block as the index, the current graph as a thumbnail fitted into
    // 170 x 110 points.
    bool shareAsExampleFile();
    // Saves changes not yet in the document's file (a document with a file only).
    void saveBeforeSharing();
    KRAmbrelExampleController::Source exampleSource();
    // The text of the table's first non-empty text block; none without one.
    std::optional<std::string> stringForExampleIndex();
    // The strip of thumbnails of the flagged graphs (else of all), each in a
    // cell of that size at the origin, as a PNG; none without a drawing.
    std::optional<std::vector<uint8_t>> pngContentForThumbnail(double width, double height);

    // ---- column actions (AmbrelDocument+ColumnActions.cpp) ----
    // "addDataColumn:", "addNumberColumn:", "addExpressionColumn:",
    // "addExpressionStringColumn:", "addDateColumn:", "addStringColumn:",
    // "addBinaryColumn:", "addDivider:": a new column of that kind after the
    // one the user looks at, in one undoable step; "addDataColumnCollapser:"
    // groups the selected columns (an empty group at the end without a
    // selection) and answers the group's start. None for a read-only
    // document or another action.
    AmbrelColumn* performColumnAction(const std::string& action);
    // A binary data-file group and its end at the end of the table, one undo
    // step; then the group asks for its file.
    AmbrelColumn* addDataColumnQXBinFile();
    static bool isColumnAction(const std::string& action);
    // The plus button: a row when rows are selected, else a number column.
    void hitPlus();
    // An add-command action of the menus and toolbar ("addPlot:",
    // "addScatter:", ...), forwarded to the current graph: "addPlot:" to any
    // kind of graph, the others to a Cartesian one only ("Not the right
    // type" otherwise). The new command, or none.
    std::shared_ptr<DataDrawingCommand> performAddCommandAction(const std::string& action);

    // ---- animation of a slider (AmbrelDocument+Animation.cpp) ----
    // The slider moves from its value towards its maximum so that the whole
    // range takes the duration, at 60 steps a second on the main run loop,
    // looping or not; graphs follow through the slider's change. Steps record
    // no undo.
    static constexpr double kAnimationStepSeconds = 1.0 / 60;
    static constexpr double kLongestAnimation = 10000;
    // The document's own slider is the one animated unless another is set
    // (not owned); none stops a running animation.
    void setAnimationController(KRParameterSlider* slider);
    // The slider the document made for its animation ("Animation" of the saved file).
    KRParameterSlider& ownAnimationSlider() { return *ownAnimationSlider_; }
    // The play button, loop box, duration field and progress bar.
    KRAnimationControls& animationControls() { return *animationControls_; }
    KRParameterSlider* animationSlider() const { return animationSlider_; }
    KRVariableLink* animationController() override;
    // The duration expression: the document's variables may appear in it.
    void setAnimationDurationString(const std::optional<std::string>& text);
    const std::string& animationDurationText() const { return animationDurationText_; }
    // The duration field's action: one undoable step (nothing when read-only).
    void animationDurationChanged(const std::string& fieldText);
    // The undo steps: each records its own inverse.
    void setAnimationDurationText(const std::string& text);
    void manuallyToggleAnimationLoop();
    void setAnimationRange(const std::optional<std::string>& range);
    // Seconds: 1 for a text that does not evaluate to a positive finite number, at most 10000.
    double animationDurationValue();
    bool animationLoop() const { return animationLoop_; }
    // The loop box after the user switched it: an undoable "Change Looping"
    // step; a read-only document switches it back.
    void toggleAnimationLoop(bool newState);
    void togglePlayButton();
    void startAnimation();
    void stopAnimation();
    void stopAnimating();
    bool currentlyAnimating() const { return currentlyAnimating_; }
    const char* playButtonImage() const { return currentlyAnimating_ ? "Stop Button" : "Play Button"; }
    // One step; false (and the animation stops) when none could be taken.
    bool timerFired();
    // Another slider (date or rotation input) being dragged keeps the animation moving.
    void fireAnimationTimerIfNeeded(KRDependencyBase* caller) override;
    // For the movie export: seconds (0 without a valid slider), the range and the step.
    double animationDuration();
    double animationStarts() const;
    double animationStops() const;
    double animationStep() const;
    void setAnimationTime(double value);
    double currentAnimationTime() const;

    // ---- printing (AmbrelDocument+Printing.cpp) ----
    // The print information kept with the document (paper, scaling, the
    // print panel's options).
    platform::PrintInfo& printInfo() { return printInfo_; }
    // The size a page of the current graph gets: the canvas's fixed size
    // when it sets both sides, else the graph's drawing size.
    KRSize printedGraphSize();
    // The current graph laid out for printing on one page without margins;
    // empty without a graph or when the page could not be made.
    std::vector<uint8_t> printedDocument();
    // The print command: that page handed to the printer (the default one
    // for an empty name); the job number, or none with *error saying why.
    std::optional<int> printDocument(const std::string& printer, std::string* error = nullptr,
                                     const platform::Printer::Options& options = {});

    // ---- movie frames of the animation (AmbrelDocument+MovieFrames.cpp) ----
    // The save action: the frames controller's answer (true: its save panel
    // may open) when the current graph draws, the slider is valid with a
    // minimum other than its maximum and the duration is positive; otherwise
    // a beep and false. Nothing can follow a slider without a name, whose
    // frames would all be one picture: that is said (kUnnamedAnimation, at
    // the sender) with a beep, and no panel opens.
    bool saveMovieFrames(const platform::View* sender);
    // The frames in a temporary ".df2D" file shown in a movie generation
    // window that the document keeps (the file goes with the window); false
    // with a beep when they could not be written or the slider has no name.
    bool createQTMovie(const platform::View* sender);
    static constexpr const char* kUnnamedAnimation =
        "The animation slider has no name: name it and use its name in the graph";
    KRMovieFramesController& movieFramesController();
    // Whether the animated slider has a name others can follow it by; when not, says so and beeps.
    bool animationSliderIsNamed(const platform::View* sender);
    const std::vector<std::unique_ptr<KRMovieFileGeneration>>& movieWindows() const { return movieWindows_; }
    // While movie frames are written the graphs are not redrawn; one redraw
    // follows the end.
    void setDrawingSuspended(bool flag);

    // ---- clipboard and edit actions (AmbrelDocument+Clipboard.cpp) ----
    // Definitions travel between documents as "MBParameterClipboard": a
    // binary property-list array of their stored forms, in list order.
    static constexpr const char* kParameterClipboardType = "MBParameterClipboard";
    static constexpr const char* kCommandClipboardType = "MBCommandClipboard-Command";
    // Copy Graph puts the current graph itself beside its pictures: a binary
    // property list of the graph's stored form, which a paste into the list
    // of graphs makes a graph of.
    static constexpr const char* kGraphClipboardType = "MBGraphClipboard";
    // The stored forms a payload holds; elements that are not dictionaries
    // are left out and counted in *skipped. None when it is no array.
    static std::optional<std::vector<platform::PropertyList>> parameterClipboardEntries(const std::vector<uint8_t>& data,
                                                                                      size_t* skipped = nullptr);
    void putSelectedParametersOnClipboard();
    // Copy, cut, delete and paste as the window's edit menu sends them:
    // selected commands of the current graph first, then selected
    // definitions, then the table. A paste is one undoable step.
    void copySelection();
    void cutSelection();
    void deleteSelectedEntries();
    // What another running copy of the program put on the clipboard is read
    // as lists of another process (KRForeignListScope): its references are
    // resolved by position and name. With `intoGraphList` (the user works in
    // the list of graphs) a copied graph becomes a new graph after the
    // current one; elsewhere its picture goes into the current graph.
    void paste(bool intoGraphList = false);
    // The current graph on the general pasteboard as kGraphClipboardType,
    // after the pictures already there; false without a graph.
    bool addCurrentGraphToClipboard();
    // The graph's context menu item "(x,y) = (1.5,2)" puts "1.5,2" on the
    // pasteboard as plain text; a title too short to hold a coordinate puts nothing.
    void copyCoordinate(const std::string& itemTitle);
    // Group: the selected columns when the table is visible, else the
    // selected commands, then the selected definitions when they are visible.
    void group(bool tableVisible, bool definitionsVisible);

    // ---- closing ----
    void disconnectBeforeClosing();

private:
    // The graph of an empty document, when the document has no graph yet.
    void addDefaultGraphIfNone();
    // A graph copied as kGraphClipboardType after the current one, as one
    // undoable step; false for data that holds no graph.
    bool pasteGraph(const std::vector<uint8_t>& data);
    // The definitions of a "MBParameterClipboard" payload at the end of the
    // list, as one undoable step; what cannot be read is said, and a payload
    // of which nothing can be read changes nothing.
    void pasteDefinitions(const std::optional<std::vector<uint8_t>>& data);

    friend class KRDocumentPackage;
    friend class KRDocumentSingleFile;
    friend class KRDocumentColumnReader;

    // The list changed: the entries know the document, listeners hear of it.
    void reordered();
    // The listeners' lists let go of their selections, the keeper's (none: no one's) aside.
    void tellListenersToDeselectExcept(const void* keeper);
    // An undo step of the document: the operation's name and its argument,
    // replayed through performDocumentOperation.
    void registerDocumentUndo(const std::string& operation, platform::PropertyList argument);
    // Puts the entry after the place (appended at the end for none), with undo.
    void insertDefinitionAfter(const std::shared_ptr<KRVariable>& entry, std::optional<int64_t> place);
    void definitionsListChanged();
    KRVariable* insertedAfterSelection(const std::shared_ptr<KRVariable>& entry);
    void makeDefinitionsList();
    // Every entry leaves the document; the list's undo steps go.
    void closeDefinitionsList();
    KRVariable* addDefinitionWithUndo(const std::string& actionName, const std::shared_ptr<KRVariable>& entry,
                                      bool afterLookedAt);
    KRVariable* createNamed(const std::shared_ptr<KRVariable>& entry, const std::string& name, KRVariable* after,
                            bool recordName);
    void setActionNameForUndo(const std::string& name);
    // Brackets an edit in an undo stream unless one is open.
    class StreamScope {
    public:
        explicit StreamScope(AmbrelDocument& document) : document_(document), own_(!document.startedAnUndoStream_) {
            if (own_) document_.startingAnUndoStream();
        }
        ~StreamScope() {
            if (own_) document_.endingAnUndoStream();
        }
        StreamScope(const StreamScope&) = delete;
        StreamScope& operator=(const StreamScope&) = delete;

    private:
        AmbrelDocument& document_;
        bool own_;
    };
    // A new graph entry; one that takes a stored graph (a copy, an undone
    // removal) is of the stored graph's kind, polar or Cartesian.
    std::shared_ptr<KRGraphEntry> makeGraph(bool withStyleOfCurrent, const platform::PropertyList* stored = nullptr);
    void insertEntries(int64_t at, const std::vector<KRGraphEntryPtr>& entries);
    // One entry, or a block of them, taken out and put in at `to` (a place
    // in the list as it is after the removal), with the inverse as undo.
    void moveEntry(int64_t from, int64_t to);
    void moveBlock(int64_t location, int64_t length, int64_t to);
    // The entry at the place when it is of that kind; none otherwise.
    template <class Kind>
    Kind* entryAt(int64_t index) const {
        return index >= 0 && index < numberOfGraphs() ? dynamic_cast<Kind*>(graphs_[size_t(index)].get()) : nullptr;
    }
    // The index after a group's close marker (the list's length when unclosed).
    int64_t endOfGroupAt(int64_t open) const;
    // Every entry that was ever in the list, so that closing reaches also
    // those that only undo steps still hold.
    void rememberGraphs();
    void runUpdateCore();
    struct ChangeReport {
        std::weak_ptr<KRDependencyBase> command;
        platform::PropertyList info;
    };
    bool delegateAnswers(AmbrelDocumentDelegateOperation operation) const;
    void accumulateChangeReport(ChangeReport report);
    // At the end of an undo stream the queue is emptied before delivery;
    // after a change event, after it.
    void deliverChangeReports(bool emptyBeforeDelivery);
    void cancelScheduled();
    platform::PropertyList parameterDescription() const;
    void setParametersFromContent(const platform::PropertyList& content);
    // Reads the graph file an entry of the list refers to into the new
    // graph and answers its content (a dictionary; empty when the file is
    // missing or damaged, which the loader reports).
    using GraphFileLoader = std::function<platform::PropertyList(const platform::PropertyList&, KRGraphEntry&)>;
    // The graph list from stored entries; an entry that is a plain array is
    // a graph of an earlier version, named and flagged from the properties
    // at the same index when there are any.
    // `dataFile`: a single-file document's data file, whose data blocks the
    // graphs' commands (text blocks) read.
    void setGraphsFromList(const platform::PropertyList& list, const GraphFileLoader& load,
                           const platform::PropertyList* properties = nullptr, VQDataStorage* dataFile = nullptr);
    std::shared_ptr<DataDocumentDrawingProtocol> olderGraph(const platform::PropertyList& commands, const platform::PropertyList* properties);
    // The graphs of stored content: its list of graphs, or else the single
    // graph that earlier versions kept in the content itself.
    void setCommandsFromContent(const platform::PropertyList& content, const GraphFileLoader& load);
    void finishReading(const platform::PropertyList& content);
    void storeLayoutKeys(platform::PropertyList& content) const;
    void readLayoutKeys(const platform::PropertyList& content);

    int64_t serial_;
    std::string uuid_;
    int32_t writeLock_ = 0;
    int changesDone_ = 0;
    // Every change counts once; the counts its file and its autosave hold.
    int64_t changeCount_ = 0;
    int64_t savedChangeCount_ = 0;
    int64_t autosavedChangeCount_ = 0;
    std::string autosavedContentsPath_;
    bool ignoreChanges_ = false;
    bool closingScript_ = false;
    bool beingRead_ = false;
    bool hasDrawView_ = false;
    KRWindow* window_ = nullptr;
    bool startedAnUndoStream_ = false;
    bool endStackRecorded_ = false;
    bool updateMessagePending_ = false;
    bool menuUpdatePending_ = false;
    bool suppressMenuUpdate_ = false;
    int updateGraphicCount_ = 0;
    int64_t graphicUpdateRequests_ = 0;
    uint64_t redrawToken_ = 0;
    uint64_t menuToken_ = 0;
    // The settings whose menus wait for an update, and whether each still
    // lives (a setting can go with its variable or command, by an undo,
    // without telling the document).
    struct MenuToUpdate {
        KRDependencyBase* setting;
        std::weak_ptr<KRDependencyBase> alive;
        bool owned;  // made by a shared pointer: `alive` tells
    };
    std::vector<MenuToUpdate> menusThatNeedUpdating_;
    platform::UndoManager ownUndo_;
    platform::UndoManager* delegateUndo_ = nullptr;
    AmbrelDocumentDelegate* delegate_ = nullptr;
    std::vector<ChangeReport> changeReportForDelegate_;
    bool reportingChange_ = false;
    std::unique_ptr<DataDocumentTable> table_;
    class DefinitionsDelegate;
    // Shared only so that the class can stay in its own file.
    std::shared_ptr<DefinitionsDelegate> definitionsDelegate_;
    std::unique_ptr<VQDraggableViewsController> definedObjects_;
    KRParameterNameTable names_;
    std::vector<KRGraphEntryPtr> graphs_;
    std::vector<std::weak_ptr<DataDocumentDrawingProtocol>> madeGraphs_;
    DataDocumentDrawingProtocol* current_ = nullptr;
    KRDocumentListeners listeners_;
    std::string fileNameOpenedByCommandLine_;
    std::string filePath_;
    std::string untitledName_;
    std::string lastExportName_;
    std::string workTicketName_;
    bool listOfGraphsPending_ = false;
    int listOfGraphsRebuilds_ = 0;
    FolderPanel folderPanel_;
    std::unique_ptr<KRExportAccessory> exportSettings_;
    std::unique_ptr<KRExportDataAccessory> exportDataAccessory_;
    std::string lastExportDataName_;
    std::shared_ptr<VQContainerFolder> sharingFolder_;
    std::shared_ptr<platform::BitmapImage> sharingImage_;
    std::shared_ptr<platform::Window> sharePanel_;
    class SharingDelegate;
    std::shared_ptr<SharingDelegate> sharingDelegate_;
    // The exporter of a graph that no view shows.
    static KRGraphExporter exporterOf(const KRGraphEntry& graph);
    std::unique_ptr<AmbrelDocumentCreateQuickLook> quickLook_;
    bool saveIsAutosave_ = false;
    // Window layout and full-screen flags: kept as read and written back unchanged.
    platform::PropertyList layout_ = platform::PropertyList::dictionary();
    bool viewOnLeftOpen_ = false;
    bool parameterDrawerOpen_ = false;
    // Data of columns whose kind this build does not know, written back unchanged.
    std::map<const AmbrelColumn*, platform::PropertyList> keptDataElements_;
    ColorSchemeFinder colorSchemeFinder_;
    // The sorting items of the last gear menu act through it.
    std::unique_ptr<KRColumnMenus> gearColumnMenus_;
    KRParameterSlider* animationSlider_ = nullptr;
    // New documents animate over five seconds.
    std::string animationDurationText_ = "5";
    bool animationLoop_ = false;
    bool currentlyAnimating_ = false;
    uint64_t animationTimer_ = 0;
    std::chrono::steady_clock::time_point lastTimerFire_;
    bool drawingSuspended_ = false;
    bool thumbnailRedrawStopped_ = false;
    platform::PrintInfo printInfo_;
    std::unique_ptr<KRDocumentMovieFrames> movieSource_;
    std::unique_ptr<KRMovieFramesController> movieFrames_;
    std::vector<std::unique_ptr<KRMovieFileGeneration>> movieWindows_;
    std::unique_ptr<KRDocumentWindowModel> windowModel_;
    std::shared_ptr<KRParameterSlider> ownAnimationSlider_;
    std::unique_ptr<KRAnimationControls> animationControls_;
    void makeAnimationSlider();
};

// The single data file form.
class KRDocumentSingleFile {
public:
    static bool write(AmbrelDocument& doc, const std::string& path, std::string* error);
    static bool read(AmbrelDocument& doc, const std::string& path, std::string* error);
};
