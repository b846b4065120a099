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
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Document/KRGraphListEntry.h"
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "app/Variables/KRParameterNameTable.h"
#include "app/Variables/KRVariable.h"
#include "platform/Undo/UndoManager.h"

class DataDocumentTable;
class KRExportAccessory;
class AmbrelDocumentCreateQuickLook;
class KRVariable;
class VQDataStorage;
struct KRSaveInfo;
class AmbrelColumn;
class KRColorMap;
class KRColorScheme;
class KRMarkerScheme;

// A menu that shows columns, commands or groups and is rebuilt when the
// document gets round to it.
class KRRefreshableMenu {
public:
    virtual ~KRRefreshableMenu() = default;
    virtual void updateMenuContent() = 0;
};

class AmbrelDocument : public KRDocumentLink {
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
    // Opens a package or a single file; none, with *error, when it cannot be read.
    static std::unique_ptr<AmbrelDocument> openDocument(const std::string& path, std::string* error);

    // ---- identity and permission ----
    int64_t serialNumber() const { return serial_; }
    const std::string& uuid() const { return uuid_; }
    bool isReadOnly() const override { return writeLock_ > 0; }
    bool allowChange() const { return !isReadOnly(); }
    void banChanges() { ++writeLock_; }
    void allowChangesAgain();
    void shouldIgnoreChanges() { ignoreChanges_ = true; }
    bool closingScript() const { return closingScript_; }
    bool beingRead() const override { return beingRead_; }
    bool commandLine() const override { return !hasDrawView_; }
    // Windowed documents have a graph view: only they schedule redraws.
    void setHasDrawView(bool flag) { hasDrawView_ = flag; }
    void setFileNameOpenedByCommandLine(const std::string& path) { fileNameOpenedByCommandLine_ = path; }
    std::optional<std::string> fullPathName() const;

    // ---- undo ----
    platform::UndoManager* documentUndoManager() override;
    platform::UndoManager* undoManager() override;
    // An embedding program's manager takes every change of the document.
    void setDelegateUndoManager(platform::UndoManager* manager) { delegateUndo_ = manager; }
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

    // ---- redraws ----
    void updateGraphicWhenPossible() override;
    void updateGraphic();
    void updateGraphicNowIfNeeded() override;
    bool updateMessagePending() const { return updateMessagePending_; }
    void entryChanged(const DataDocumentDrawingProtocol* entry);
    void dataColumnChanged(AmbrelColumn* column) override;
    int updateGraphicCount() const { return updateGraphicCount_; }

    // ---- menus ----
    void needToUpdateColumnMenu(KRRefreshableMenu* menu);
    void updateAllOutOfDateMenus() override;
    void setSuppressMenuUpdateCallback(bool flag) override;
    void recalculateKeyViewLoop() override {}

    // ---- listeners ----
    void addListenerForNotice(KRDocumentListener* listener, KRDocumentNotice notice) override;
    void removeListenerForNotice(KRDocumentListener* listener, KRDocumentNotice notice) override;
    void sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) override;
    size_t listenerCount(KRDocumentNotice notice) const;

    // ---- editors and failures ----
    void objectDidBeginEditing(KRDependencyBase&) override {}
    void objectDidEndEditing(KRDependencyBase&) override {}
    void presentExceptionMessage(const std::exception& exception, const std::optional<std::string>& message) override;

    // ---- table ----
    KRDataTableLink* table() override;
    DataDocumentTable& dataTable() { return *table_; }

    // ---- definitions and parameter names ----
    const std::vector<std::shared_ptr<KRVariable>>& definitions() const { return definitions_; }
    void addDefinition(std::shared_ptr<KRVariable> variable);
    // A "Value from Command" variable at the end of the list, taking the
    // command's value of that name and named after it, with undo.
    KRVariableLink* addNewNumberFromCommandToEnd(KRCommandLink& command, const std::string& valueName) override;
    std::vector<KRVariableLink*> definedObjects() override;
    std::vector<KRVariable*> definedVariables() const;
    void parameterListChanged() override;
    KRParameterController* parameterWithNameRelativeTo(const std::string& name, const KRVariableLink* relativeTo) override;
    std::vector<std::string> listOfNumericalParameters() override;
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
    // Sets every parameter of that name; "Could not find the variable %@" when none.
    bool changeParameterWithValue(const std::string& name, const std::string& value);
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
    // Answers what it printed.
    std::string overwriteColorSchemesFromCommandLine(const std::vector<std::string>& overrides);
    // The lines of the colour scheme of that name as the overwrite changes
    // them, without undo; none when there is no such scheme.
    std::optional<ColorSchemeLines> colorSchemeLinesWithName(const std::string& name) const;

    // ---- graph list ----
    const std::vector<KRGraphEntryPtr>& listOfAllGraphs() const { return graphs_; }
    int64_t numberOfGraphs() const { return int64_t(graphs_.size()); }
    int64_t numberOfGraphsWithCanvas() const;
    DataDocumentDrawingProtocol* graphNumber(int64_t index);
    DataDocumentDrawingProtocol* graphWithSerialNumber(int64_t serial);
    std::optional<int64_t> locationOfGraphOrGroup(const DataDocumentDrawingProtocol* entry) const;
    DataDocumentDrawingProtocol* currentEntry();
    DataDocumentDrawing* currentGraph() override;
    // The graph at a place of the graph list (none for a group marker), and
    // the place of a graph; undo steps of commands find their graph by it.
    DataDocumentDrawing* graphAtLocation(int64_t location) override;
    std::optional<int64_t> locationOfGraph(const KRGraphLink* graph) override;
    DataDocumentDrawing* firstGraph() override;
    KRGraphEntry* currentGraphEntry();
    void selectGraphNumber(int64_t index);
    // Editing with undo (each one undo stream when none is open).
    KRGraphEntry* addNewGraph();
    KRGraphEntry* cloneGraph(int64_t index);
    void removeGraphs(const std::vector<int64_t>& indexes);
    void moveGraph(int64_t from, int64_t to);
    // Wraps the entries from..to (inclusive) in a new group.
    KRGraphGroupOpen* groupGraphs(int64_t from, int64_t to, const std::string& name);
    void setGraphName(int64_t index, const std::string& name);
    void setGraphFlagged(int64_t index, bool flagged);
    // Positions of graphs inside the group that opens at `index`.
    std::vector<int64_t> graphsInsideGroup(int64_t index) const;
    bool groupsAreBalanced() const;

    // ---- saving and reading ----
    // By the path's ending: ".ambrls" a single file, anything else a package.
    bool writeToPath(const std::string& path, std::string* error);
    bool writeToPathOfType(const std::string& path, const std::string& type, SaveOperation operation,
                           std::string* error);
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
    // stored. None: cancelled (the settings are stored all the same).
    bool exportGraphic(const std::optional<std::string>& path);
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
    const std::string& lastExportName() const { return lastExportName_; }

    // ---- closing ----
    void disconnectBeforeClosing();

private:
    friend class KRDocumentPackage;
    friend class KRDocumentSingleFile;
    friend class KRDocumentColumnReader;

    template <class Step>
    void recordGraphListUndo(const std::string& actionName, Step&& step);
    void setGraphList(std::vector<KRGraphEntryPtr> list, int64_t current);
    // Every entry that was ever in the list, so that closing reaches also
    // those that only undo steps still hold.
    void rememberGraphs();
    void runUpdateCore();
    void deliverChangeReports() {}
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
    void setGraphsFromList(const platform::PropertyList& list, const GraphFileLoader& load,
                           const platform::PropertyList* properties = nullptr);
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
    bool ignoreChanges_ = false;
    bool closingScript_ = false;
    bool beingRead_ = false;
    bool hasDrawView_ = false;
    bool startedAnUndoStream_ = false;
    bool endStackRecorded_ = false;
    bool updateMessagePending_ = false;
    bool menuUpdatePending_ = false;
    bool suppressMenuUpdate_ = false;
    int updateGraphicCount_ = 0;
    uint64_t redrawToken_ = 0;
    uint64_t menuToken_ = 0;
    std::vector<KRRefreshableMenu*> menusThatNeedUpdating_;
    platform::UndoManager ownUndo_;
    platform::UndoManager* delegateUndo_ = nullptr;
    std::unique_ptr<DataDocumentTable> table_;
    // Replaces the definitions list, with an undo step that puts the old one back.
    void setDefinitionList(std::vector<std::shared_ptr<KRVariable>> list);
    std::vector<std::shared_ptr<KRVariable>> definitions_;
    std::map<const KRVariable*, platform::PropertyList> detachedDefinitions_;
    KRParameterNameTable names_;
    std::vector<KRGraphEntryPtr> graphs_;
    std::vector<std::weak_ptr<DataDocumentDrawingProtocol>> madeGraphs_;
    DataDocumentDrawingProtocol* current_ = nullptr;
    std::map<KRDocumentNotice, std::vector<KRDocumentListener*>> listeners_;
    std::string fileNameOpenedByCommandLine_;
    std::string filePath_;
    std::string lastExportName_;
    std::string workTicketName_;
    std::unique_ptr<KRExportAccessory> exportSettings_;
    std::unique_ptr<AmbrelDocumentCreateQuickLook> quickLook_;
    bool saveIsAutosave_ = false;
    // Window layout, full-screen flags and animation settings: kept as read
    // and written back unchanged.
    platform::PropertyList layout_ = platform::PropertyList::dictionary();
    platform::PropertyList animation_;
    bool viewOnLeftOpen_ = false;
    // Data of columns whose kind this build does not know, written back unchanged.
    std::map<const AmbrelColumn*, platform::PropertyList> keptDataElements_;
    ColorSchemeFinder colorSchemeFinder_;
};

// The single data file form.
class KRDocumentSingleFile {
public:
    static bool write(AmbrelDocument& doc, const std::string& path, std::string* error);
    static bool read(AmbrelDocument& doc, const std::string& path, std::string* error);
};
