// The document's identity, change permission, undo manager, listeners,
// definitions and parameter names, and its lookups of the graph list.
#include "app/Document/AmbrelDocument.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/Document/AmbrelDocumentCreateQuickLook.h"
#include "app/Document/AmbrelDocumentDelegate.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Document/KRDocumentMovieFrames.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"

#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportBackground.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/Digest/UUID.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// No graph of the list but the one kept keeps a selected command.
void deselectCommandsOfGraphs(const std::vector<KRGraphEntryPtr>& graphs, const void* kept) {
    // Group entries fail the cast and are passed over. A null kept matches no drawing, since
    // drawings are tested for null first, so every graph is then deselected.
    for (const KRGraphEntryPtr& entry : graphs)
        if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get()); graph && graph->drawing() && graph->drawing() != kept)
            graph->drawing()->deselectAllCommands();
}

// Never destroyed: documents held by other statics (the document
// controller's) leave this list at the program's end, after the statics of
// this file would otherwise have gone.
std::vector<AmbrelDocument*>& openDocuments() {
    static auto* documents = new std::vector<AmbrelDocument*>();
    return *documents;
}
}  // namespace

AmbrelDocument::AmbrelDocument() : serial_(uniqueSerialNumber()), uuid_(platform::makeUUIDString()) {
    // The Import Special sheet's Import and Save buttons start the table's
    // background import, which holds the document off changes until it ends.
    static const bool importInstalled = [] {
        // Both handlers are installed once, by the first document made. They capture nothing and
        // find their document or table through the argument, so they remain valid after that
        // document has gone.
        DataDocumentTable_ImportBackground::setChangeBan([](KRDocumentLink& link, bool ban) {
            // Bans are counted in writeLock_, so each ban needs its own release when the import
            // ends.
            if (auto* doc = dynamic_cast<AmbrelDocument*>(&link)) ban ? doc->banChanges() : doc->allowChangesAgain();
        });
        using Into = DataDocumentTable_Import::ImportInto;
        DataDocumentTable_Import::setImportStarter([](DataDocumentTable_Import& controller, Into into) {
            auto& background = DataDocumentTable_ImportBackground::of(controller.table());
            // Importing into columns leaves it to the background import to accept or refuse.
            // Saving to a file is refused here, with false, while another import runs.
            if (into == Into::Columns) return background.importInTheBackground();
            if (background.isRunning()) return false;
            background.hitSaveDataFileWithPanel();
            return true;
        });
        return true;
    }();
    (void)importInstalled;
    // From here on performSelectorOnAllDocuments reaches this document; the destructor takes it
    // out again.
    openDocuments().push_back(this);
    auto& center = platform::NotificationCenter::defaultCenter();
    // Both observers are registered under this document, so the one removeObserver call in
    // disconnectBeforeClosing drops them together.
    center.addObserver(this, "KRSendUpdateGraphicNowIfNeeded", nullptr,
                       [this](const platform::Notification&) { updateGraphicNowIfNeeded(); });
    center.addObserver(this, "KRDeepRedraw", nullptr, [this](const platform::Notification&) {
        // This path does not wait for the run loop: the graphs are told, and drawing and menus
        // follow before the post returns.
        for (auto& g : graphs_) g->updateGraphWhenPossible();
        updateGraphic();
        updateAllOutOfDateMenus();
    });
    table_ = std::make_unique<DataDocumentTable>(this);
    makeDefinitionsList();
    quickLook_ = std::make_unique<AmbrelDocumentCreateQuickLook>(serial_);
    makeAnimationSlider();
}

AmbrelDocument::~AmbrelDocument() {
    // The window's model refers to the document: it goes first.
    windowModel_.reset();
    // Out of the list before anything is torn down, so a notice to all documents no longer reaches
    // a half-destroyed one.
    std::erase(openDocuments(), this);
    setDocumentWindow(nullptr);
    // Undo steps hold objects that left the document (a removed command, its
    // settings still registered with it): they go while the document is
    // whole, not after its listener table.
    ownUndo_.removeAllActions();
    // Skipped when the document was already closed by an earlier call, so the closing notice is
    // posted once.
    if (!closingScript_) disconnectBeforeClosing();
    // Needed again even after an earlier disconnect: a call scheduled since then would run on a
    // destroyed document.
    cancelScheduled();
    // Graphs, definitions and columns hold settings that unregister from the
    // document as they go: they go while the document is still whole.
    current_ = nullptr;
    // current_ is already null here, so no code that runs while the entries go can follow it to a
    // freed one.
    graphs_.clear();
    closeDefinitionsList();
    // The plain pointer is cleared before the slider's owner lets go of it further down.
    animationSlider_ = nullptr;
    animationControls_.reset();
    ownAnimationSlider_.reset();
    // The table goes last because graphs and definitions refer to its columns.
    table_.reset();
}

// Differs from makeForReading only in the default graph. A reader that fills the graph list itself
// starts from the other one, or it would find a graph it did not read.
std::unique_ptr<AmbrelDocument> AmbrelDocument::makeEmpty(bool ignoreChanges) {
    auto doc = makeForReading(ignoreChanges);
    doc->addDefaultGraphIfNone();
    return doc;
}

std::unique_ptr<AmbrelDocument> AmbrelDocument::makeForReading(bool ignoreChanges) {
    auto doc = std::make_unique<AmbrelDocument>();
    // Ignoring changes has to be settled before the first change, the naming of the row number
    // column just below.
    if (ignoreChanges) doc->shouldIgnoreChanges();
    doc->table_->rowNumberColumn().setName("#");
    return doc;
}

void AmbrelDocument::addDefaultGraphIfNone() {
    // Any entry counts, a group marker too, so a list that holds only groups gets no default
    // graph.
    if (!graphs_.empty()) return;
    auto graph = KRGraphEntry::createForDocument(this);
    graphs_.push_back(graph);
    rememberGraphs();
    // A plain pointer to an entry that graphs_ owns; code that removes entries must keep current_
    // in step, and currentEntry checks it.
    current_ = graph.get();
}

// Undoes one ban. The lock is a count, so after two bans changes stay forbidden until the second
// call; a call with the count already at zero is reported.
void AmbrelDocument::allowChangesAgain() {
    if (writeLock_ <= 0) VQMessageCenter::seriousErrorMessage("called too often");
    --writeLock_;
}

// The name given on the command line wins over the document's own path. Having neither is
// announced to the user, so code that only needs a title should ask displayName, which falls back
// quietly.
std::optional<std::string> AmbrelDocument::fullPathName() const {
    if (!fileNameOpenedByCommandLine_.empty()) return fileNameOpenedByCommandLine_;
    if (filePath_.empty()) {
        VQMessageCenter::addMessage("No file name");
        return std::nullopt;
    }
    return filePath_;
}

std::string AmbrelDocument::displayName() const {
    // Only the last part of the path is shown, extension included: /work/trial.dat gives
    // trial.dat.
    if (!filePath_.empty()) return std::filesystem::path(filePath_).filename().string();
    return untitledName_.empty() ? std::string("Untitled") : untitledName_;
}

// ---- undo ----

platform::UndoManager* AmbrelDocument::documentUndoManager() {
    if (ignoreChanges_ || closingScript_) return nullptr;
    return undoManager();
}

// Looks in a fixed order: a manager set directly, then the delegate's, then the document's own. A
// delegate is asked only if it says it answers, and a null from it falls through. Null comes back
// only while changes are ignored.
platform::UndoManager* AmbrelDocument::undoManager() {
    if (ignoreChanges_) return nullptr;
    if (delegateUndo_) return delegateUndo_;
    if (delegate_ && delegate_->answersDelegateOperation(AmbrelDocumentDelegateOperation::UndoManager))
        if (platform::UndoManager* theirs = delegate_->undoManager()) return theirs;
    return &ownUndo_;
}

bool AmbrelDocument::isUndoing() const {
    // This test also guards the pointer below, because ignored changes are the one case in which
    // undoManager gives null.
    if (ignoreChanges_) return false;
    const platform::UndoManager* m = const_cast<AmbrelDocument*>(this)->undoManager();
    // Redoing counts as undoing here.
    return m->isUndoing() || m->isRedoing();
}

bool AmbrelDocument::canUndo() {
    platform::UndoManager* m = undoManager();
    return m && m->canUndo();
}

bool AmbrelDocument::canRedo() {
    platform::UndoManager* m = undoManager();
    return m && m->canRedo();
}

void AmbrelDocument::undo() {
    // Tests again whether there is something to undo, so calling it with an empty stack does
    // nothing.
    if (platform::UndoManager* m = undoManager(); m && m->canUndo()) m->undo();
}

void AmbrelDocument::redo() {
    if (platform::UndoManager* m = undoManager(); m && m->canRedo()) m->redo();
}

// ---- listeners ----

void AmbrelDocument::addListenerForSelector(KRDocumentListener* listener, KRDocumentNotice notice) {
    listeners_.add(listener, notice);
}

void AmbrelDocument::removeListenerForSelector(KRDocumentListener* listener, KRDocumentNotice notice) {
    listeners_.remove(listener, notice);
}

void AmbrelDocument::sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) {
    listeners_.send(notice, send);
}

size_t AmbrelDocument::listenerCount(KRDocumentNotice notice) const { return listeners_.count(notice); }

void AmbrelDocument::performSelectorOnAllDocuments(KRDocumentNotice notice,
                                                   const std::function<void(KRDocumentListener&)>& send) {
    // A snapshot: a listener may close a document while it is told.
    const std::vector<AmbrelDocument*> documents = openDocuments();
    // Each pointer is only compared with the live list before it is used, so a document closed by
    // an earlier listener is skipped. One opened meanwhile is not in the snapshot and is not told.
    for (AmbrelDocument* d : documents)
        if (std::find(openDocuments().begin(), openDocuments().end(), d) != openDocuments().end()) d->sendNotice(notice, send);
}

// Reaches every document that still observes the notification, each of which redraws at once
// instead of waiting for its next pass.
void AmbrelDocument::deepRedraw() { platform::NotificationCenter::defaultCenter().post("KRDeepRedraw", nullptr); }

// ---- relays ----

void AmbrelDocument::tellListenersToDeselectExcept(const void* keeper) {
    performSelectorOnAllListenersWithObject(KRDocumentNotice::DeselectEverythingExcept,
                                            &KRDocumentListener::deselectEverythingExcept, keeper);
}

// Clears everything: the null keeper tells the listeners that nobody may hold on to a selection.
void AmbrelDocument::deselectAll() {
    table_->deselectAll();
    definedObjects_->deselectAll();
    deselectCommandsOfGraphs(graphs_, nullptr);
    tellListenersToDeselectExcept(nullptr);
}

void AmbrelDocument::deselectEntriesOutsideDataTable() {
    definedObjects_->deselectAll();
    // Only the column controllers are cleared. The table's own deselectAll is not called, which is
    // the difference from AmbrelDocument::deselectAll.
    table_->deselectAllColumnControllers();
    deselectCommandsOfGraphs(graphs_, nullptr);
    tellListenersToDeselectExcept(nullptr);
}

void AmbrelDocument::deselectEverythingExcept(const void* object) {
    table_->deselectEverythingExcept(object);
    // Looks at the current graph alone, not at the whole list, and spares it when it is the object
    // to keep.
    if (DataDocumentDrawing* graph = currentGraph(); graph && graph != object) graph->deselectAllCommands();
    definedObjects_->deselectAll();
    tellListenersToDeselectExcept(object);
}

// The object is compared with each graph's drawing, so that graph keeps its selected commands. The
// definitions list is not touched.
void AmbrelDocument::selectionInside(const void* object) {
    table_->deselectEverythingExcept(nullptr);
    // A selection inside one graph's commands leaves the other graphs with none.
    deselectCommandsOfGraphs(graphs_, object);
    tellListenersToDeselectExcept(nullptr);
}

// Called when a selection begins in one of the draggable lists; the other places lose theirs, and
// the keeper tells the listeners which one remains. For a list that is neither the definitions nor
// the columns nothing is cleared here, and the listeners get a null keeper.
void AmbrelDocument::startingASelect(const VQDraggableViewsController* list) {
    const void* keeper = nullptr;
    if (list == definedObjects_.get()) {
        if (DataDocumentDrawing* graph = currentGraph()) graph->deselectAllCommands();
        table_->deselectAll();
        keeper = list;
    } else if (list && list == &table_->columnController()) {
        definedObjects_->deselectAll();
        if (DataDocumentDrawing* graph = currentGraph()) graph->deselectAllCommands();
        // The keeper is the table and not its column controller, so listeners have to compare
        // against the table.
        keeper = table_.get();
    }
    tellListenersToDeselectExcept(keeper);
}

// Both announcements pass the command itself, so it must still be alive here. Observers of the
// notification hear first, the document's own listeners after them.
void AmbrelDocument::removingDrawingCommand(KRCommandLink& command) {
    platform::NotificationCenter::defaultCenter().post("MBRemovedDrawingCommand", &command);
    // The command keeps its document: undo puts the same command back into its graph.
    performSelectorOnAllListenersWithObject(KRDocumentNotice::RemovingDrawingCommand,
                                            &KRDocumentListener::removingDrawingCommand, command);
}

void AmbrelDocument::presentExceptionMessage(const std::exception& exception,
                                             const std::optional<std::string>& message) {
    VQMessageCenter::addMessageForException(message ? *message : "unnamed", exception);
}

KRDataTableLink* AmbrelDocument::table() { return table_.get(); }

// ---- columns replaced or made text columns ----

void AmbrelDocument::replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn) {
    // Snapshots: a setting that follows may change a list.
    const std::vector<KRGraphEntryPtr> graphs = graphs_;
    // Group entries and entries without a drawing have no settings to follow the column and are
    // passed over.
    for (const KRGraphEntryPtr& entry : graphs)
        if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get()); graph && graph->drawing())
            graph->drawing()->replacedColumnWithColumn(oldColumn, newColumn);
    for (const std::shared_ptr<KRVariable>& v : definitions()) v->replacedColumnWithColumn(oldColumn, newColumn);
}

void AmbrelDocument::columnChangedToString(int64_t position) {
    const std::vector<KRGraphEntryPtr> graphs = graphs_;
    for (const KRGraphEntryPtr& entry : graphs)
        if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get()); graph && graph->drawing())
            graph->drawing()->columnChangedToString(position);
    // The definitions follow after the graphs and are given the same position.
    for (const std::shared_ptr<KRVariable>& v : definitions()) v->columnChangedToString(position);
}

// ---- definitions and names ----

void AmbrelDocument::parameterListChanged() {
    // The rebuild answers with the names that came and went since the last one, and listeners are
    // told only if there are some.
    KRParameterListChange change = names_.rebuild(definedVariables(), animationSlider_);
    if (!change.added.empty() || !change.removed.empty())
        performSelectorOnAllListenersWithObject(KRDocumentNotice::ParameterListChanged,
                                                &KRDocumentListener::parameterListChanged, change);
    // Runs even when no name came or went, so expression columns are looked at after every call.
    table_->updateColumnExpressions();
}

// The value has already changed; this only passes the news on, and a null parameter is ignored.
void AmbrelDocument::parameterValueChanged(KRVariableLink* parameter) {
    if (!parameter) return;
    performSelectorOnAllListenersWithObject(KRDocumentNotice::ParameterValueDidChange,
                                            &KRDocumentListener::parameterValueDidChange, *parameter);
}

// The name table is rebuilt lazily: the lookups by name first bring it up to date if it is stale.
// A new lookup needs the same test, or it may answer from names that no longer exist.
KRParameterController* AmbrelDocument::parameterWithNameRelativeTo(const std::string& name, const KRVariableLink*) {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), animationSlider_);
    return names_.parameterWithName(name);
}

std::vector<std::string> AmbrelDocument::listOfNumericalParameters() {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), animationSlider_);
    return names_.listOfNumericalParameters();
}

std::vector<std::string> AmbrelDocument::listOfParameterNames() {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), nullptr);
    return names_.listOfParameterNames();
}

std::optional<double> AmbrelDocument::valueForParameter(const std::string& name) {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), animationSlider_);
    return names_.valueForParameter(name);
}

std::optional<std::string> AmbrelDocument::stringForParameter(const std::string& name) {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), animationSlider_);
    return names_.stringForParameter(name);
}

bool AmbrelDocument::valueParameterIsValid(const std::string& name) {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), animationSlider_);
    return names_.valueParameterIsValid(name);
}

KRParameterController* AmbrelDocument::valueParameterForName(const std::string& name) {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), animationSlider_);
    return names_.valueParameterForName(name);
}

std::optional<std::string> AmbrelDocument::fullNameOfVariable(const KRVariableLink* variable) {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), animationSlider_);
    // The link is turned into the document's own variable type before the lookup.
    return names_.fullNameOfVariable(KRVariable::from(variable));
}

// Sets the value inside a change event, so columns, views and menus have caught up when it
// returns, but no undo step is made here. If no variable has the name, the count is 0, the result
// is false and the message appears only when sayMissing asks for it; the update sequence runs
// either way.
bool AmbrelDocument::changeParameterWithValue(const std::string& name, const std::string& value, bool sayMissing) {
    if (!names_.isCurrent()) names_.rebuild(definedVariables(), animationSlider_);
    startingAChangeEvent();
    int changed = names_.changeParameterWithValue(name, value);
    endingAChangeEvent();
    if (changed == 0 && sayMissing) VQMessageCenter::addMessage("Could not find the variable \"" + name + "\"");
    return changed > 0;
}

// ---- graph list lookups ----

int64_t AmbrelDocument::numberOfGraphsWithCanvas() const {
    return int64_t(std::count_if(graphs_.begin(), graphs_.end(), [](auto& g) { return g->drawsInCanvas(); }));
}

// Out-of-range numbers are brought back into the list. With three entries, 5 gives the last one,
// while -1 is reported and gives the first; null comes only from an empty list. Use
// graphAtLocation where a wrong number must not find a graph.
DataDocumentDrawingProtocol* AmbrelDocument::graphNumber(int64_t index) {
    if (graphs_.empty()) return nullptr;
    if (index < 0) {
        VQMessageCenter::seriousErrorMessage("Unexpected (<0)");
        index = 0;
    }
    if (index >= int64_t(graphs_.size())) return graphs_.back().get();
    return graphs_[size_t(index)].get();
}

// Strict, unlike graphNumber: null for a location outside the list and also for a group entry, so
// a loop over numberOfGraphs must test each result.
DataDocumentDrawing* AmbrelDocument::graphAtLocation(int64_t location) {
    if (location < 0 || location >= int64_t(graphs_.size())) return nullptr;
    auto* entry = dynamic_cast<KRGraphEntry*>(graphs_[size_t(location)].get());
    return entry ? entry->drawing() : nullptr;
}

std::optional<KRGraphListEntryInfo> AmbrelDocument::graphListEntryAtLocation(int64_t location) {
    if (location < 0 || location >= int64_t(graphs_.size())) return std::nullopt;
    const DataDocumentDrawingProtocol* entry = graphs_[size_t(location)].get();
    KRGraphListEntryInfo info;
    info.serialNumber = entry->serialNumber();
    // The kind is set only for groups: 1 for an opening entry, 2 for what is neither a graph nor
    // an opening entry. Such an entry gets a serial number but no name.
    if (auto* graph = dynamic_cast<const KRGraphEntry*>(entry)) {
        info.name = graph->name();
        info.flagged = graph->flagged();
    } else if (auto* open = dynamic_cast<const KRGraphGroupOpen*>(entry)) {
        info.kind = 1;
        info.name = open->nameEntered();
    } else {
        info.kind = 2;
    }
    return info;
}

std::optional<int64_t> AmbrelDocument::locationOfGraph(const KRGraphLink* graph) {
    for (size_t i = 0; i < graphs_.size(); ++i) {
        auto* entry = dynamic_cast<KRGraphEntry*>(graphs_[i].get());
        // The test of graph matters: without it, a null argument would match the first entry that
        // has no drawing.
        if (entry && graph && entry->drawing() == graph) return int64_t(i);
    }
    return std::nullopt;
}

// Searches all entries, groups included, so the result need not be a graph.
DataDocumentDrawingProtocol* AmbrelDocument::graphWithSerialNumber(int64_t serial) {
    for (auto& g : graphs_)
        if (g->serialNumber() == serial) return g.get();
    return nullptr;
}

// Compares addresses and never looks into the entry, so it may be asked about a pointer whose
// entry has already gone. currentEntry relies on that.
std::optional<int64_t> AmbrelDocument::locationOfGraphOrGroup(const DataDocumentDrawingProtocol* entry) const {
    for (size_t i = 0; i < graphs_.size(); ++i)
        if (graphs_[i].get() == entry) return int64_t(i);
    return std::nullopt;
}

// Checks current_ against the list before giving it out. A stale pointer, or none while the list
// has entries, is reported and replaced by the last entry, so this lookup can change current_. An
// empty list with no current entry gives null without a report.
DataDocumentDrawingProtocol* AmbrelDocument::currentEntry() {
    if (current_ && locationOfGraphOrGroup(current_)) return current_;
    if (current_ || !graphs_.empty()) {
        VQMessageCenter::seriousErrorMessage("Invalid current graph");
        current_ = graphs_.empty() ? nullptr : graphs_.back().get();
    }
    return current_;
}

// Null also when the current entry is a group, which callers of currentGraph see as no graph at
// all.
KRGraphEntry* AmbrelDocument::currentGraphEntry() { return dynamic_cast<KRGraphEntry*>(currentEntry()); }

DataDocumentDrawing* AmbrelDocument::currentGraph() {
    KRGraphEntry* g = currentGraphEntry();
    return g ? g->drawing() : nullptr;
}

// Groups in front are skipped. The search stops at the first graph entry, whatever its drawing is.
DataDocumentDrawing* AmbrelDocument::firstGraph() {
    for (auto& g : graphs_)
        if (auto* e = dynamic_cast<KRGraphEntry*>(g.get())) return e->drawing();
    return nullptr;
}

// ---- closing ----

void AmbrelDocument::cancelScheduled() {
    // Drops every call scheduled with the document as its owner, the redraw and the menu refresh
    // among them.
    platform::RunLoop::main().cancelPrevious(this);
    // A closing document's animation timer goes with it.
    if (animationTimer_) platform::RunLoop::main().cancel(std::exchange(animationTimer_, 0));
    currentlyAnimating_ = false;
    // The flags must fall together with the calls they stand for. One left true would make later
    // requests return early and wait for a call that no longer comes.
    updateMessagePending_ = false;
    menuUpdatePending_ = false;
}

void AmbrelDocument::disconnectBeforeClosing() {
    // Comes first, because it stops new undo steps and new redraws while the rest is taken apart.
    closingScript_ = true;
    cancelScheduled();
    auto& center = platform::NotificationCenter::defaultCenter();
    // Posted before the observers are removed, while the document is still whole enough to be
    // asked.
    center.post("ClosingDataDocument", this);
    center.removeObserver(this);
    // Whoever heard the closing notice may have scheduled new work for the document; that goes
    // too.
    cancelScheduled();
    rememberGraphs();
    // These references are weak, so an entry that no longer exists is skipped.
    for (auto& made : madeGraphs_)
        if (auto g = made.lock()) g->disconnectBeforeClosing();
    // A variable may outlive the document, and must not keep a pointer to it.
    for (KRVariable* v : definedVariables()) v->setDocument(nullptr);
    // After graphs and definitions, which may still use the table while they let go.
    table_->disconnectBeforeClosing();
}
