// Adding and removing graphs and groups, the queries on groups and the undo
// steps of the graph list. Every user operation is one undo stream; its
// inverse is a named step with a property-list argument that undo replays
// through the document's table of graph-list operations. A graph brought
// back by undo is a new object rebuilt from its snapshot.
#include <algorithm>
#include <unordered_set>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRRangeString.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

platform::PropertyList forADictionary() {
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("For a Dictionary", platform::PropertyList::boolean(true));
    return options;
}

// {"Commands": the graph's stored form, "Additional": its name and flag}.
platform::PropertyList snapshotOf(const DataDocumentDrawingProtocol& graph) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("Commands", graph.propertyList(false));
    p.set("Additional", graph.additionalProperties());
    return p;
}

}  // namespace

void AmbrelDocument::setActionNameForUndo(const std::string& name) {
    if (platform::UndoManager* m = documentUndoManager()) m->setActionName(name);
}

// Run after each change of the list. It gives every entry its link to this document and keeps a
// weak record of the entries seen so far, so an entry that has left the list stays on record only
// while something else holds it.
void AmbrelDocument::rememberGraphs() {
    // Expired records go first, so that the set below is filled with the addresses of living
    // entries.
    std::erase_if(madeGraphs_, [](const auto& made) { return made.expired(); });
    // Looked up by address, so that a list of many graphs and groups is
    // remembered in time that grows with its length, not with its square.
    std::unordered_set<const DataDocumentDrawingProtocol*> known;
    for (const auto& made : madeGraphs_) known.insert(made.lock().get());
    for (const KRGraphEntryPtr& entry : graphs_) {
        entry->setDocument(this);
        // The insert reports whether the address was new, which also keeps an entry from being
        // recorded twice.
        if (known.insert(entry.get()).second) madeGraphs_.push_back(entry);
    }
}

// Entries are linked to the document before the listeners hear of the new order, so a listener can
// already rely on that link.
void AmbrelDocument::reordered() {
    rememberGraphs();
    performSelectorOnAllListeners(KRDocumentNotice::GraphsWereReordered, &KRDocumentListener::graphsWereReordered);
    updateGraphicWhenPossible();
}

// Out of range positions are pulled in: with 3 entries, 7 becomes 3 and the new ones are appended.
// The corrected position is not handed back, so a caller that registers an undo step for it has to
// pass one already in range.
void AmbrelDocument::insertEntries(int64_t at, const std::vector<KRGraphEntryPtr>& entries) {
    at = std::clamp<int64_t>(at, 0, numberOfGraphs());
    graphs_.insert(graphs_.begin() + at, entries.begin(), entries.end());
    reordered();
}

// Returns the position just past the matching close marker. For Open, graph, Open, graph, Close,
// Close, graph and open = 0, the level goes 1, 2, 1, 0 and the result is 6. A group without its
// close marker reaches to the end of the list.
int64_t AmbrelDocument::endOfGroupAt(int64_t open) const {
    int level = 1;
    for (int64_t i = open + 1; i < numberOfGraphs(); ++i) {
        const std::string type = graphs_[size_t(i)]->entryType();
        if (type == "Group Open") ++level;
        if (type == "Group Close" && --level == 0) return i + 1;
    }
    return numberOfGraphs();
}

// The new graph is not in the list yet; the caller inserts it. The stored form only decides how
// the graph is created here, and the callers fill in its content after inserting it.
std::shared_ptr<KRGraphEntry> AmbrelDocument::makeGraph(bool withStyleOfCurrent, const platform::PropertyList* stored) {
    auto graph = stored ? KRGraphEntry::createForStored(this, *stored) : KRGraphEntry::createForDocument(this);
    DataDocumentDrawing* current = withStyleOfCurrent ? currentGraph() : nullptr;
    KRStyleSettings* from = current ? current->styleSettingsCommand() : nullptr;
    KRStyleSettings* to = graph->drawing() ? graph->drawing()->styleSettingsCommand() : nullptr;
    // Either side may lack style settings, for instance when there is no current graph. The new
    // graph then keeps the style it was made with.
    if (from && to) {
        to->fillFromPropertyListDataFile(from->propertyList(forADictionary()), nullptr);
        to->establishDependencyConnections();
    }
    return graph;
}

// ---- adding ----

KRGraphEntry* AmbrelDocument::addNewGraph(bool copyWholeGraph, bool atEnd) {
    if (isReadOnly()) return nullptr;
    StreamScope stream(*this);
    DataDocumentDrawingProtocol* current = currentEntry();
    // Taken before anything is inserted, so it describes the current graph as it was when the user
    // asked for the copy.
    const platform::PropertyList copied = copyWholeGraph && current ? current->propertyList(false) : platform::PropertyList();
    auto graph = makeGraph(!copyWholeGraph, copyWholeGraph && current ? &copied : nullptr);
    auto at = locationOfGraphOrGroup(current);
    // After the current entry if there is one: at 2 in a list of 5 the new graph goes to 3.
    // Otherwise it goes to the end.
    const int64_t place = atEnd || !at ? numberOfGraphs() : *at + 1;
    insertEntries(place, {graph});
    if (copyWholeGraph && current) {
        platform::PropertyList whole = copied;
        // The copy takes over the content but not the name or the flag, which belong to the graph
        // it came from.
        whole.remove("Name");
        whole.remove("Flagged");
        // The old value is put back rather than false, so a read that is already under way is not
        // ended early.
        const bool wasRead = beingRead_;
        beingRead_ = true;
        graph->fillFromPropertyList(whole);
        beingRead_ = wasRead;
        // Connections come after the fill, because the commands they join exist only then.
        graph->establishDependencyConnections();
        updateAllOutOfDateMenus();
        graph->updateNonGeometricCommands();
    }
    // The inverse is a removal by position. That removal registers addGraph:atLocation: in turn,
    // which is how redo works. The position has to be the one where the graph really stands.
    registerDocumentUndo("removeGraphNumberForUndo:", platform::PropertyList::integer(place));
    selectGraphNumber(place, true);
    updateListOfGraphs();
    setActionNameForUndo("Add Graph");
    return graph.get();
}

// Opens no undo stream and sets no action name; the calling operation does both, as
// addNewGraphAfterThis shows.
KRGraphEntry* AmbrelDocument::createGraphAfter(DataDocumentDrawingProtocol* after) {
    auto at = locationOfGraphOrGroup(after);
    if (!at && after)
        VQMessageCenter::seriousErrorMessage("Please file a bug report.  Couldn't find current graph in the list");
    // Without a position this comes to (n - 1) + 1 = n, the end of the list. That covers a null
    // entry as well as one that was reported as not found.
    const int64_t place = (at ? *at : numberOfGraphs() - 1) + 1;
    auto graph = makeGraph(true);
    insertEntries(place, {graph});
    registerDocumentUndo("removeGraphNumberForUndo:", platform::PropertyList::integer(place));
    selectGraphNumber(place, true);
    setListOfGraphsNeedsToBeUpdated();
    return graph.get();
}

KRGraphEntry* AmbrelDocument::addNewGraphAfterThis(DataDocumentDrawingProtocol* after) {
    if (isReadOnly()) return nullptr;
    StreamScope stream(*this);
    KRGraphEntry* graph = createGraphAfter(after);
    setActionNameForUndo("Add Graph");
    return graph;
}

KRGraphEntry* AmbrelDocument::cloneThisGraph(DataDocumentDrawingProtocol* source) {
    if (isReadOnly()) return nullptr;
    auto at = locationOfGraphOrGroup(source);
    // The position is tested first, so source is used only once it is known to be in the list.
    // Group markers are turned down because they do not draw in a canvas.
    if (!at || !source->drawsInCanvas()) {
        VQMessageCenter::seriousErrorMessage("Not found");
        return nullptr;
    }
    StreamScope stream(*this);
    // Unlike a copy made by addNewGraph, the clone is also handed the source's name and flag.
    KRGraphEntry* graph = insertGraphFromStored(*at + 1, source->propertyList(false), source->additionalProperties());
    setActionNameForUndo("Clone Graph");
    return graph;
}

// The position goes unchanged into the undo step and the selection, so it must lie between 0 and
// the number of entries. The caller opens the undo stream.
KRGraphEntry* AmbrelDocument::insertGraphFromStored(int64_t at, const platform::PropertyList& stored,
                                                    const platform::PropertyList& additional) {
    auto graph = makeGraph(false, &stored);
    insertEntries(at, {graph});
    // References between the copied commands follow them to the copies.
    const bool ownMap = !KRPropertyListGroup::globalDefined();
    KRPropertyListGroup::startGlobal();
    const bool wasRead = beingRead_;
    beingRead_ = true;
    graph->fillFromPropertyList(stored);
    graph->setAdditionalProperties(additional);
    beingRead_ = wasRead;
    graph->establishDependencyConnections();
    updateAllOutOfDateMenus();
    graph->updateNonGeometricCommands();
    if (ownMap) KRPropertyListGroup::stopUsingGlobal();
    registerDocumentUndo("removeGraphNumberForUndo:", platform::PropertyList::integer(at));
    selectGraphNumber(at, true);
    setListOfGraphsNeedsToBeUpdated();
    return graph.get();
}

KRGraphEntry* AmbrelDocument::addNewCompositionGraph() {
    if (isReadOnly()) return nullptr;
    StreamScope stream(*this);
    auto at = locationOfGraphOrGroup(currentEntry());
    const int64_t place = at ? *at + 1 : numberOfGraphs();
    // Starts with the current graph's style. The settings below then override the parts that a
    // bare canvas must not have.
    auto graph = makeGraph(true);
    insertEntries(place, {graph});
    // A canvas for pictures of other graphs: no frame, grid, margins or labels.
    if (auto* drawing = dynamic_cast<DataDocumentDrawingGraph*>(graph->drawing())) {
        if (KRStyleSettings* style = drawing->styleSettingsCommand()) {
            if (auto* box = dynamic_cast<KRMenuInputController*>(style->objectWithName("Box Style")))
                box->setTagNoNotification(2);  // only the axes
            if (auto* grid = dynamic_cast<KRMenuInputController*>(style->objectWithName("Grid X and/or Y")))
                grid->setTagNoNotification(4);  // none
        }
        if (KRCanvasSettings* canvas = drawing->canvasSettingsCommand())
            for (const char* margin : {"Left", "Right", "Above", "Below"})
                if (auto* number = dynamic_cast<KRNumberInputController*>(canvas->objectWithName(margin)))
                    number->setNumberStringRecordUndo("0", false);
        if (KRAxisSettings* axis = drawing->mainAxisCommand())
            for (const char* labels : {"Draw X Labels", "Draw Y Labels"})
                if (auto* button = dynamic_cast<KRButtonInputController*>(axis->objectWithName(labels)))
                    button->setSelectionRecordUndo(false, false);
    }
    registerDocumentUndo("removeGraphNumberForUndo:", platform::PropertyList::integer(place));
    selectGraphNumber(place, true);
    // The registry may return nothing for this name. The graph then stays as an empty canvas and
    // the operation still counts as done.
    if (auto image = KRCommandRegistry::shared().create("Anchored Image", graph->drawing())) {
        graph->drawing()->finishCommand(image);
        image->setOpen(true);
    }
    updateListOfGraphs();
    setActionNameForUndo("Add Composite Graph");
    return graph.get();
}

void AmbrelDocument::addNewPolarGraph() {
    if (isReadOnly()) return;
    StreamScope stream(*this);
    auto at = locationOfGraphOrGroup(currentEntry());
    const int64_t place = at ? *at + 1 : numberOfGraphs();
    // Its own style sheet, canvas and axis: a Cartesian graph's style does not apply.
    auto graph = std::make_shared<KRGraphEntry>(DataDocumentDrawingPolar::createWithDocument(this));
    insertEntries(place, {graph});
    graph->establishDependencyConnections();
    registerDocumentUndo("removeGraphNumberForUndo:", platform::PropertyList::integer(place));
    selectGraphNumber(place, true);
    updateListOfGraphs();
    setActionNameForUndo("Add Polar Graph");
}

// The inverse of removeGraphNumber, fed with what snapshotOf stored. The graph first gets the
// current graph's style and then its stored content on top. It is not selected, and the undo
// stream is left to the caller.
void AmbrelDocument::addGraphAtLocation(const platform::PropertyList& snapshot, int64_t index) {
    // Corrected here although insertEntries does it too, because the same number goes into the
    // undo step below.
    index = std::clamp<int64_t>(index, 0, numberOfGraphs());
    auto graph = makeGraph(true, snapshot.get("Commands"));
    insertEntries(index, {graph});
    const bool wasRead = beingRead_;
    beingRead_ = true;
    if (const platform::PropertyList* commands = snapshot.get("Commands")) graph->fillFromPropertyList(*commands);
    if (const platform::PropertyList* additional = snapshot.get("Additional")) graph->setAdditionalProperties(*additional);
    beingRead_ = wasRead;
    graph->establishDependencyConnections();
    updateAllOutOfDateMenus();
    graph->updateNonGeometricCommands();
    registerDocumentUndo("removeGraphNumberForUndo:", platform::PropertyList::integer(index));
    setListOfGraphsNeedsToBeUpdated();
}

// ---- removing ----

void AmbrelDocument::closeGraph(DataDocumentDrawingProtocol* graph) {
    if (isReadOnly()) return;
    auto at = locationOfGraphOrGroup(graph);
    if (!at) return;
    // Tested before the undo stream is opened, so a refused close leaves no step behind.
    if (*at == 0 && numberOfGraphsWithCanvas() == 1) {
        platform::Application::beep();
        return;
    }
    // A pending update is carried out first, because the removal picks the next current graph from
    // the thumbnails on show.
    updateListOfGraphsIfNeeded();
    StreamScope stream(*this);
    removeGraphNumber(*at);
    setActionNameForUndo("Remove Graph");
}

// The form that undo replays. It leaves out closeGraph's read-only test, beep and action name.
void AmbrelDocument::removeGraphNumberForUndo(int64_t index) {
    updateListOfGraphsIfNeeded();
    removeGraphNumber(index);
}

// The order matters: listeners are told and the snapshot is taken while the entry is intact, the
// successor is chosen while its neighbours are still in place, and only then is the entry
// disconnected and erased.
void AmbrelDocument::removeGraphNumber(int64_t index) {
    if (index < 0 || index >= numberOfGraphs()) {
        VQMessageCenter::seriousErrorMessage("Trying to remove a graph out of bounds");
        // In an empty list this gives -1, and the next test returns before the index is used.
        index = numberOfGraphs() - 1;
    }
    if (graphs_.empty()) {
        VQMessageCenter::seriousErrorMessage("No graphs left");
        return;
    }
    // A copy of the shared pointer, not a reference into the list. It keeps the entry alive
    // through the erase and the notices that follow.
    KRGraphEntryPtr entry = graphs_[size_t(index)];
    if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get()); graph && graph->drawing())
        performSelectorOnAllListenersWithObject(KRDocumentNotice::RemovingGraph, &KRDocumentListener::removingGraph,
                                                *graph->drawing());
    platform::PropertyList snapshot = snapshotOf(*entry);
    DataDocumentDrawingProtocol* successor = nullptr;
    const bool wasCurrent = entry.get() == current_;
    if (wasCurrent) {
        const auto shown = graphsCurrentlyInThumbnailView();
        auto it = std::find(shown.begin(), shown.end(), entry.get());
        // The next thumbnail is preferred, then the one before. With A, B, C on show, removing B
        // selects C and removing C selects B. The size test guarantees that a neighbour exists.
        if (it != shown.end() && shown.size() > 1) successor = it + 1 != shown.end() ? *(it + 1) : *(it - 1);
        // If the thumbnails offer nothing, the first other entry in the list that draws in a
        // canvas is taken.
        if (!successor)
            for (const auto& g : graphs_)
                if (g->drawsInCanvas() && g != entry) {
                    successor = g.get();
                    break;
                }
        // The current graph is the last one that can be shown, so it stays in the list and no undo
        // step is registered.
        if (!successor) return;
    }
    entry->disconnectBeforeClosing();
    graphs_.erase(graphs_.begin() + index);
    if (wasCurrent) {
        // Set before the listeners are told, so they do not meet a current graph that has left the
        // list.
        current_ = successor;
        reordered();
        // Looked up afresh, because the erase moves every later entry down by one.
        selectGraphNumber(*locationOfGraphOrGroup(successor), true);
    } else {
        reordered();
    }
    // Registered only after the removal has gone through, with the position the entry had before
    // it.
    platform::PropertyList argument = platform::PropertyList::dictionary();
    argument.set("Graph", std::move(snapshot));
    argument.set("Location", platform::PropertyList::integer(index));
    registerDocumentUndo("addGraph:atLocation:", std::move(argument));
    setListOfGraphsNeedsToBeUpdated();
}

// Removes the range as it stands, group markers included. An empty range, or one that reaches
// outside the list, does nothing. The caller makes sure that a graph remains.
void AmbrelDocument::removeGraphs(int64_t location, int64_t length) {
    if (location < 0 || length <= 0 || location + length > numberOfGraphs()) return;
    platform::PropertyList content = platform::PropertyList::array();
    bool currentRemoved = false;
    for (int64_t i = location; i < location + length; ++i) {
        const KRGraphEntryPtr& entry = graphs_[size_t(i)];
        platform::PropertyList item = platform::PropertyList::dictionary();
        const std::string type = entry->entryType();
        if (type == "Group Open") {
            item.set("Type", platform::PropertyList::string("Group Open"));
            item.set("Content", entry->propertyList(true));
        } else if (type == "Group Close") {
            // A close marker has no content to store; its place in the array is enough.
            item.set("Type", platform::PropertyList::string("Group Close"));
        } else {
            // Every entry that is not a group marker gets this type. addGraphs tests only for the
            // two marker types and treats anything else as a graph.
            item.set("Type", platform::PropertyList::string("XY"));
            item.set("Commands", entry->propertyList(true));
            item.set("Additional", entry->additionalProperties());
        }
        content.push(std::move(item));
        currentRemoved = currentRemoved || entry.get() == current_;
    }
    // A pass of its own, so that every entry is stored before the first one is disconnected.
    for (int64_t i = location; i < location + length; ++i) graphs_[size_t(i)]->disconnectBeforeClosing();
    graphs_.erase(graphs_.begin() + location, graphs_.begin() + location + length);
    if (currentRemoved) {
        // The pointer would otherwise refer to an erased entry. The first remaining entry that
        // draws in a canvas takes over, and it stays null if there is none.
        current_ = nullptr;
        for (size_t i = 0; i < graphs_.size() && !current_; ++i)
            if (graphs_[i]->drawsInCanvas()) current_ = graphs_[i].get();
        reordered();
        if (auto at = locationOfGraphOrGroup(current_); at && current_) selectGraphNumber(*at, true);
    } else {
        reordered();
    }
    platform::PropertyList snapshot = platform::PropertyList::dictionary();
    // The range is the one from before the removal. Taking 3 entries at 2 out of 7 leaves 4, and
    // putting them back at 2 restores the old order.
    snapshot.set("Range", platform::PropertyList::string(KRRangeString{location, length}.text()));
    snapshot.set("Content", std::move(content));
    registerDocumentUndo("addGraphs:", std::move(snapshot));
    setListOfGraphsNeedsToBeUpdated();
}

// The inverse of removeGraphs. All entries are rebuilt outside the list and inserted in one go, so
// listeners get a single notice for the whole range.
void AmbrelDocument::addGraphs(const platform::PropertyList& snapshot) {
    const platform::PropertyList* range = snapshot.get("Range");
    const platform::PropertyList* content = snapshot.get("Content");
    if (!range || !range->isString() || !content || !content->isArray()) return;
    const KRRangeString r = KRRangeString::fromText(range->asString());
    // A location equal to the number of entries is allowed and appends. The length may be smaller
    // than the content, and then only the first items are rebuilt.
    if (r.location < 0 || r.location > numberOfGraphs() || r.length < 0 || size_t(r.length) > content->size()) return;
    const bool wasRead = beingRead_;
    beingRead_ = true;
    std::vector<KRGraphEntryPtr> made;
    std::vector<KRGraphEntry*> graphs;
    for (int64_t i = 0; i < r.length; ++i) {
        const platform::PropertyList& item = content->asArray()[size_t(i)];
        const platform::PropertyList* type = item.get("Type");
        // A missing type becomes an empty text and is handled as a graph below.
        const std::string t = type && type->isString() ? type->asString() : std::string();
        if (t == "Group Open") {
            auto open = KRGraphGroupOpen::initWithDocument(this);
            if (const platform::PropertyList* c = item.get("Content")) open->fillFromPropertyList(*c);
            made.push_back(open);
        } else if (t == "Group Close") {
            made.push_back(std::make_shared<KRGraphGroupClose>());
        } else {
            const platform::PropertyList* c = item.get("Commands");
            auto graph = c ? KRGraphEntry::createForStored(this, *c) : KRGraphEntry::createForDocument(this);
            if (c) graph->fillFromPropertyList(*c);
            if (const platform::PropertyList* a = item.get("Additional")) graph->setAdditionalProperties(*a);
            // Plain pointers to the graphs alone, for the passes below. The entries themselves are
            // held by made and then by the list.
            graphs.push_back(graph.get());
            made.push_back(graph);
        }
    }
    beingRead_ = wasRead;
    graphs_.insert(graphs_.begin() + r.location, made.begin(), made.end());
    // Three separate passes: all graphs are in the list and connected before the first view is
    // reset, and all views are reset before the remaining commands are updated.
    for (KRGraphEntry* g : graphs) g->establishDependencyConnections();
    for (KRGraphEntry* g : graphs) g->forceViewReset();
    for (KRGraphEntry* g : graphs) g->updateNonGeometricCommands();
    reordered();
    // The argument is the bare range text, not a dictionary, since a removal needs no content.
    registerDocumentUndo("removeGraphs:", platform::PropertyList::string(KRRangeString{r.location, r.length}.text()));
    updateAllOutOfDateMenus();
    setListOfGraphsNeedsToBeUpdated();
}

void AmbrelDocument::removeGraphGroup(KRGraphGroupOpen* group) {
    auto at = locationOfGraphOrGroup(group);
    if (!at || isReadOnly()) return;
    // One past the close marker, so the count below covers the graphs of nested groups too.
    const int64_t end = endOfGroupAt(*at);
    int64_t inside = 0;
    for (int64_t i = *at + 1; i < end; ++i) inside += graphs_[size_t(i)]->drawsInCanvas() ? 1 : 0;
    // If the document has 3 graphs and all 3 are in the group, the removal is refused with an
    // alert. With 2 of 3 inside it goes ahead.
    if (inside == numberOfGraphsWithCanvas()) {
        KRFloatingAlert::createAlertWithStringForView("Can't delete all graphs", group->thumbnail().get());
        return;
    }
    StreamScope stream(*this);
    // Both markers go along with the content: a group from 2 with its end at 6 removes the 4
    // entries 2 to 5.
    removeGraphs(*at, end - *at);
}

// ---- queries ----

KRGraphGroupOpen* AmbrelDocument::graphGroupParentFor(const DataDocumentDrawingProtocol* entry) const {
    auto at = locationOfGraphOrGroup(entry);
    if (!at || *at == 0) return nullptr;
    int level = 1;
    for (int64_t i = *at - 1; i >= 0; --i) {
        const std::string type = graphs_[size_t(i)]->entryType();
        if (type == "Group Close") ++level;
        if (type == "Group Open") {
            if (level == 1) return static_cast<KRGraphGroupOpen*>(graphs_[size_t(i)].get());
            if (--level == 0) return nullptr;
        }
    }
    return nullptr;
}

// Graphs in nested groups are included, but the markers are not. An empty optional means that the
// group is not in the list, while an empty vector means a group without graphs.
std::optional<std::vector<DataDocumentDrawingProtocol*>> AmbrelDocument::graphsInsideGroup(
    const KRGraphGroupOpen* group) const {
    auto at = locationOfGraphOrGroup(group);
    if (!at) return std::nullopt;
    std::vector<DataDocumentDrawingProtocol*> inside;
    const int64_t end = endOfGroupAt(*at);
    for (int64_t i = *at + 1; i < end; ++i)
        if (graphs_[size_t(i)]->drawsInCanvas()) inside.push_back(graphs_[size_t(i)].get());
    return inside;
}

// The numbers are positions in the whole list, so group markers count. For Open, flagged graph,
// Close, flagged graph the result is 1 and 3.
std::vector<int64_t> AmbrelDocument::flaggedGraphNumbers() const {
    std::vector<int64_t> numbers;
    for (size_t i = 0; i < graphs_.size(); ++i)
        if (graphs_[i]->flagged()) numbers.push_back(int64_t(i));
    return numbers;
}

bool AmbrelDocument::groupsAreBalanced() const {
    int depth = 0;
    for (auto& g : graphs_) {
        const std::string t = g->entryType();
        if (t == "Group Open") ++depth;
        // Going below zero fails at once. Close followed by Open would add up to zero in the end,
        // yet it is not balanced.
        if (t == "Group Close" && --depth < 0) return false;
    }
    return depth == 0;
}
