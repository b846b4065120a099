// Moving, copying, grouping, flagging and naming the entries of the graph
// list. Each user operation is one undo stream; its inverse is a named step
// (see AmbrelDocument+GraphList.cpp) so that undo and redo alternate records
// with swapped places.
#include <algorithm>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRRangeString.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Edits graphs_, the flat ordered list in which a group is an open marker, its content and a close
// marker. User operations turn entries into indexes, refuse what makes no sense, open a
// StreamScope and then change the list through steps such as moveEntry, moveBlock or
// setGraphNameForGraph. Those steps open no stream of their own; each registers its inverse as a
// step name with a small property-list record. Undo can therefore run the same kind of step again,
// which in turn registers the redo. Destinations of moves are indexes in the list as it stands
// after the moved entries were taken out.
platform::PropertyList moveRecord(int64_t from, int64_t to) {
    platform::PropertyList r = platform::PropertyList::dictionary();
    r.set("From", platform::PropertyList::integer(from));
    r.set("To", platform::PropertyList::integer(to));
    return r;
}

// The source is stored as range text and not as a number, because a block needs its length as
// well; moveGroup accepts nothing but a string under "From" and reads it back with
// KRRangeString::fromText.
platform::PropertyList groupMoveRecord(int64_t location, int64_t length, int64_t to) {
    platform::PropertyList r = platform::PropertyList::dictionary();
    r.set("From", platform::PropertyList::string(KRRangeString{location, length}.text()));
    r.set("To", platform::PropertyList::integer(to));
    return r;
}

// The open marker's index comes first and the close marker's second. Both are places in the list
// with both markers present, so the same pair serves for removing and for adding them.
platform::PropertyList markerPair(int64_t open, int64_t close) {
    platform::PropertyList pair = platform::PropertyList::array();
    pair.push(platform::PropertyList::integer(open));
    pair.push(platform::PropertyList::integer(close));
    return pair;
}

// Record for the flag and name steps: the old value under the given key, and the place of the
// entry it belongs to. It identifies the entry by index, so it fits the list order at the time of
// registering.
platform::PropertyList namedAt(const char* key, platform::PropertyList value, int64_t index) {
    platform::PropertyList r = platform::PropertyList::dictionary();
    r.set(key, std::move(value));
    r.set("Index", platform::PropertyList::integer(index));
    return r;
}

}  // namespace

// ---- moving ----

void AmbrelDocument::moveEntry(int64_t from, int64_t to) {
    // The inverse has its places swapped: moving 0 to 2 in A B C D gives B C A D, and the
    // registered record moves 2 back to 0. Callers check both indexes; nothing is checked here.
    registerDocumentUndo("handleMove:", moveRecord(to, from));
    // This shared pointer keeps the entry alive between the erase and the insert.
    KRGraphEntryPtr entry = graphs_[size_t(from)];
    graphs_.erase(graphs_.begin() + from);
    graphs_.insert(graphs_.begin() + to, entry);
    reordered();
    setListOfGraphsNeedsToBeUpdated();
}

void AmbrelDocument::moveBlock(int64_t location, int64_t length, int64_t to) {
    // After the move the block starts at to, so the inverse takes the same length from there and
    // brings it back to location. As in moveEntry, to counts in the list without the block.
    registerDocumentUndo("moveGroup:", groupMoveRecord(to, length, location));
    // The block is copied out first, since erasing would invalidate iterators into graphs_ and
    // could release the entries.
    std::vector<KRGraphEntryPtr> block(graphs_.begin() + location, graphs_.begin() + location + length);
    graphs_.erase(graphs_.begin() + location, graphs_.begin() + location + length);
    graphs_.insert(graphs_.begin() + to, block.begin(), block.end());
    reordered();
    setListOfGraphsNeedsToBeUpdated();
}

void AmbrelDocument::moveGraphFromTo(int64_t from, int64_t to) {
    // Equal places are refused before the stream opens, so a move that changes nothing leaves no
    // undo step.
    if (from == to || from < 0 || to < 0 || from >= numberOfGraphs() || to >= numberOfGraphs()) return;
    if (isReadOnly()) return;
    StreamScope stream(*this);
    moveEntry(from, to);
    setActionNameForUndo("Move Graph");
}

// The undo and redo side of moveEntry. A record with a missing key, a wrong type or an index
// outside the list is ignored, because moveEntry would use the indexes unchecked.
void AmbrelDocument::handleMove(const platform::PropertyList& record) {
    const platform::PropertyList* f = record.get("From");
    const platform::PropertyList* t = record.get("To");
    if (!f || !t || !f->isNumber() || !t->isNumber()) return;
    const int64_t from = f->asInteger(), to = t->asInteger();
    if (from < 0 || to < 0 || from >= numberOfGraphs() || to >= numberOfGraphs()) return;
    moveEntry(from, to);
}

void AmbrelDocument::moveGroup(const platform::PropertyList& record) {
    const platform::PropertyList* f = record.get("From");
    const platform::PropertyList* t = record.get("To");
    if (!f || !t || !f->isString() || !t->isNumber()) return;
    const KRRangeString range = KRRangeString::fromText(f->asString());
    const int64_t to = t->asInteger(), n = range.length;
    // The destination is tested with the length added: in a list of 10, a block of 4 may go to 6
    // at most, since 6 entries remain once it is out.
    if (range.location < 0 || n <= 0 || range.location + n > numberOfGraphs() || to < 0 || to + n > numberOfGraphs())
        return;
    moveBlock(range.location, n, to);
}

// Moves a whole group, markers and content, to the gap between two neighbours. A before that is
// null or not in the list means the start, a null after means the end; otherwise the place of
// after decides.
void AmbrelDocument::moveOpenGroupAfterBefore(KRGraphGroupOpen* group, DataDocumentDrawingProtocol* before,
                                             DataDocumentDrawingProtocol* after) {
    if (before == group || isReadOnly()) return;
    auto at = locationOfGraphOrGroup(group);
    if (!at) return;
    // endOfGroupAt gives the index one past the close marker, so n counts both markers.
    const int64_t o = *at, e = endOfGroupAt(o), n = e - o;
    int64_t d = 0;
    auto b = locationOfGraphOrGroup(before);
    if (!before || !b) {
        if (o == 0) return;
    } else if (!after) {
        d = numberOfGraphs() - n;
        if (e == numberOfGraphs()) return;
    } else {
        auto a = locationOfGraphOrGroup(after);
        if (!a) return;
        // The gap lies inside the group itself or directly behind it, where the group already
        // ends; either way there is nothing to move.
        if (o <= *a && *a <= e) return;
        // Taking the block out shifts everything behind it down by n. A group at 1 to 3 going in
        // front of entry 6 has n = 3 and d = 3, where that entry then stands; a target in front of
        // the group keeps its index.
        d = o < *a ? *a - n : *a;
    }
    StreamScope stream(*this);
    moveBlock(o, n, d);
}

// Moves the close marker alone, which changes what the group contains while the entries keep their
// order. The read-only check, the stream and the action name come from moveGraphFromTo.
void AmbrelDocument::moveCloseGroupAfterBefore(DataDocumentDrawingProtocol* close, DataDocumentDrawingProtocol* before,
                                              DataDocumentDrawingProtocol*) {
    if (!before || before == close) return;
    auto c = locationOfGraphOrGroup(close);
    auto b = locationOfGraphOrGroup(before);
    if (!c || !b) return;
    // The marker shall land directly behind before. With the marker at 4 and before at 1 that is
    // 2; with the marker at 2 and before at 5, removal brings before down to 4, so 5 is right
    // without adding one.
    const int64_t destination = *b < *c ? *b + 1 : *b;
    if (destination != *c) moveGraphFromTo(*c, destination);
}

void AmbrelDocument::addGraphToGroup(DataDocumentDrawingProtocol* graph, KRGraphGroupOpen* group) {
    auto o = locationOfGraphOrGroup(group);
    auto g = locationOfGraphOrGroup(graph);
    if (!o || !g || isReadOnly()) return;
    // Index of the group's close marker; the graph becomes the last entry in front of it.
    const int64_t c = endOfGroupAt(*o) - 1;
    // Already in the group, directly or in a nested one: it stays where it is.
    if (*o < *g && *g <= c) return;
    // For a group at 2 to 5, a graph from 0 goes to 4, because its removal pulls the close marker
    // down to 4. A graph from 7 goes to 5 and pushes the marker on to 6.
    const int64_t t = *g < c ? c - 1 : c;
    StreamScope stream(*this);
    moveEntry(*g, t);
}

void AmbrelDocument::addGroupToGroup(KRGraphGroupOpen* moved, KRGraphGroupOpen* group) {
    auto t = locationOfGraphOrGroup(group);
    auto m = locationOfGraphOrGroup(moved);
    if (!t || !m || isReadOnly()) return;
    const int64_t c = endOfGroupAt(*t) - 1;
    if (*t < *m && *m <= c) return;
    // A group never goes into itself or into one of its own groups.
    const int64_t movedEnd = endOfGroupAt(*m), n = movedEnd - *m;
    if (*m <= *t && *t < movedEnd) return;
    // Same reckoning as for a single graph, with the block's length: a group at 0 to 2 going into
    // one at 4 to 6 gets d = 6 - 3 = 3, the close marker's place once the block is out.
    const int64_t d = *m < c ? c - n : c;
    StreamScope stream(*this);
    moveBlock(*m, n, d);
}

// ---- copying ----

void AmbrelDocument::copyGraphToGroup(DataDocumentDrawingProtocol* graph, KRGraphGroupOpen* group) {
    auto o = locationOfGraphOrGroup(group);
    if (!o || !locationOfGraphOrGroup(graph)) return;
    // Inserting at the close marker's index pushes the marker down, so the copy ends up last
    // inside the group.
    copyGraphIntoLocation(graph, endOfGroupAt(*o) - 1);
}

void AmbrelDocument::copyGroupToGroup(KRGraphGroupOpen* copied, KRGraphGroupOpen* group) {
    auto o = locationOfGraphOrGroup(group);
    if (!o || !locationOfGraphOrGroup(copied)) return;
    copyGroupIntoLocation(copied, endOfGroupAt(*o) - 1);
}

void AmbrelDocument::copyGraphIntoLocation(DataDocumentDrawingProtocol* graph, int64_t index) {
    // An index equal to the number of graphs is allowed and appends.
    if (!graph || !graph->drawsInCanvas() || index < 0 || index > numberOfGraphs() || isReadOnly()) return;
    StreamScope stream(*this);
    const platform::PropertyList stored = graph->propertyList(false);
    // The copy is made by way of the stored form: the property list chooses the kind of graph and
    // then fills it. Additional properties are handed over separately.
    auto copy = KRGraphEntry::createForStored(this, stored);
    copy->fillFromPropertyList(stored);
    copy->setAdditionalProperties(graph->additionalProperties());
    graphs_.insert(graphs_.begin() + index, copy);
    copy->establishDependencyConnections();
    copy->updateNonGeometricCommands();
    reordered();
    setListOfGraphsNeedsToBeUpdated();
    registerDocumentUndo("removeGraphNumberForUndo:", platform::PropertyList::integer(index));
}

void AmbrelDocument::copyGroupIntoLocation(KRGraphGroupOpen* group, int64_t index) {
    auto o = locationOfGraphOrGroup(group);
    if (!o || index < 0 || index > numberOfGraphs() || isReadOnly()) return;
    const int64_t e = endOfGroupAt(*o);
    StreamScope stream(*this);
    // The earlier value is put back after the copies are built, not simply false, so a copy made
    // while the document is already being read does not end that state.
    const bool wasRead = beingRead_;
    beingRead_ = true;
    // The copies are made before any is inserted, so a group copied into
    // itself copies what it held before.
    std::vector<KRGraphEntryPtr> copies;
    // Plain pointers to the copied graphs without the markers, for the passes after insertion;
    // ownership lies with copies and then also with graphs_.
    std::vector<KRGraphEntry*> graphs;
    for (int64_t i = *o; i < e; ++i) {
        const KRGraphEntryPtr& source = graphs_[size_t(i)];
        const std::string type = source->entryType();
        if (type == "Group Open") {
            auto open = KRGraphGroupOpen::initWithDocument(this);
            open->fillFromPropertyList(source->propertyList(false));
            copies.push_back(open);
        } else if (type == "Group Close") {
            copies.push_back(std::make_shared<KRGraphGroupClose>());
        } else {
            const platform::PropertyList stored = source->propertyList(false);
            auto copy = KRGraphEntry::createForStored(this, stored);
            copy->fillFromPropertyList(stored);
            copy->setAdditionalProperties(source->additionalProperties());
            graphs.push_back(copy.get());
            copies.push_back(copy);
        }
    }
    beingRead_ = wasRead;
    graphs_.insert(graphs_.begin() + index, copies.begin(), copies.end());
    // Separate passes, so that every copy has its connections before the first view is reset or
    // command updated.
    for (KRGraphEntry* g : graphs) g->establishDependencyConnections();
    for (KRGraphEntry* g : graphs) g->forceViewReset();
    for (KRGraphEntry* g : graphs) g->updateNonGeometricCommands();
    reordered();
    // The undo range covers the whole insertion: a group of 4 entries copied to 6 is removed as
    // location 6, length 4.
    registerDocumentUndo("removeGraphs:",
                          platform::PropertyList::string(KRRangeString{index, int64_t(copies.size())}.text()));
    updateAllOutOfDateMenus();
    setListOfGraphsNeedsToBeUpdated();
}

// ---- groups ----

KRGraphGroupOpen* AmbrelDocument::createGroupAroundGraph(DataDocumentDrawingProtocol* graph) {
    if (isReadOnly()) return nullptr;
    auto a = locationOfGraphOrGroup(graph);
    if (!a) {
        VQMessageCenter::seriousErrorMessage("Not found");
        return nullptr;
    }
    // Wraps a stretch of one entry. If graph is itself a group marker, the balance test in
    // groupGraphs fails and the result is nullptr.
    return groupGraphs(*a, *a, "");
}

// Wraps the entries from to to, both included, and returns the new open marker, which graphs_
// owns.
KRGraphGroupOpen* AmbrelDocument::groupGraphs(int64_t from, int64_t to, const std::string& name) {
    if (from < 0 || to < from || to >= numberOfGraphs() || isReadOnly()) return nullptr;
    // Only a balanced stretch can be wrapped: the markers must nest.
    int depth = 0;
    for (int64_t i = from; i <= to; ++i) {
        const std::string t = graphs_[size_t(i)]->entryType();
        if (t == "Group Open") ++depth;
        // A close marker whose open marker lies before the stretch is refused at once; a later
        // open marker could otherwise bring the depth back to 0.
        if (t == "Group Close" && --depth < 0) return nullptr;
    }
    if (depth != 0) return nullptr;
    StreamScope stream(*this);
    auto open = KRGraphGroupOpen::initWithDocument(this);
    open->setNameOfGroup(name);
    // The close marker goes in first, while from and to still hold. For 2 to 4 it is put at 5, and
    // the open marker at 2 then pushes it to 6, hence to + 2 in the undo record.
    graphs_.insert(graphs_.begin() + to + 1, std::make_shared<KRGraphGroupClose>());
    graphs_.insert(graphs_.begin() + from, open);
    reordered();
    registerDocumentUndo("removeOpenCloseGroup:", markerPair(from, to + 2));
    updateAllOutOfDateMenus();
    setListOfGraphsNeedsToBeUpdated();
    return open.get();
}

// Takes away the two markers and leaves the content in the list. Both places must really hold an
// open and a close marker, else nothing happens.
void AmbrelDocument::removeOpenCloseGroup(int64_t open, int64_t close) {
    if (open < 0 || close <= open || close >= numberOfGraphs()) return;
    if (graphs_[size_t(open)]->entryType() != "Group Open" || graphs_[size_t(close)]->entryType() != "Group Close")
        return;
    graphs_[size_t(close)]->disconnectBeforeClosing();
    // The later index is erased first, so that open still points at its marker.
    graphs_.erase(graphs_.begin() + close);
    graphs_[size_t(open)]->disconnectBeforeClosing();
    graphs_.erase(graphs_.begin() + open);
    reordered();
    registerDocumentUndo("addOpenCloseGroup:", markerPair(open, close));
    updateAllOutOfDateMenus();
    setListOfGraphsNeedsToBeUpdated();
}

void AmbrelDocument::addOpenCloseGroup(int64_t open, int64_t close) {
    // close may be one more than the present count, as it is used after the open marker went in:
    // in a list of 3, open 1 and close 4 put the close marker at the very end.
    if (open < 0 || close <= open || open > numberOfGraphs() || close > numberOfGraphs() + 1) return;
    graphs_.insert(graphs_.begin() + open, KRGraphGroupOpen::initWithDocument(this));
    graphs_.insert(graphs_.begin() + close, std::make_shared<KRGraphGroupClose>());
    reordered();
    registerDocumentUndo("removeOpenCloseGroup:", markerPair(open, close));
    updateAllOutOfDateMenus();
    setListOfGraphsNeedsToBeUpdated();
}

// ---- flags and names ----

void AmbrelDocument::toggleFlagFor(DataDocumentDrawingProtocol* graph) {
    if (isReadOnly()) return;
    auto a = locationOfGraphOrGroup(graph);
    auto* entry = dynamic_cast<KRGraphEntry*>(graph);
    if (!a || !entry) {
        VQMessageCenter::seriousErrorMessage("Not found");
        return;
    }
    StreamScope stream(*this);
    // The step works by index and the cast has shown that a graph entry stands there.
    setUndoFlagForGraph(!entry->flagged(), *a);
    setActionNameForUndo("Flag Graph");
}

void AmbrelDocument::setUndoFlagForGraph(bool flag, int64_t index) {
    auto* entry = entryAt<KRGraphEntry>(index);
    if (!entry) return;
    // Registered before the change because the record must hold the old flag; undoing runs this
    // step again and so records the flag for redo.
    registerDocumentUndo("setUndoFlag:forGraph:", namedAt("Flag", platform::PropertyList::boolean(entry->flagged()), index));
    entry->setFlagged(flag);
}

void AmbrelDocument::changeNameFor(DataDocumentDrawingProtocol* graph, const std::string& name) {
    auto a = locationOfGraphOrGroup(graph);
    auto* entry = dynamic_cast<KRGraphEntry*>(graph);
    if (!a || !entry) {
        VQMessageCenter::seriousErrorMessage("Not found");
        return;
    }
    // An unchanged name leaves no undo step. An empty name is always passed on, even when the
    // present one is empty too.
    if (!name.empty() && name == entry->name()) return;
    if (isReadOnly()) return;
    StreamScope stream(*this);
    setGraphNameForGraph(name, *a);
    setActionNameForUndo("Change Graph Name");
}

void AmbrelDocument::setGraphNameForGraph(const std::string& name, int64_t index) {
    auto* entry = entryAt<KRGraphEntry>(index);
    if (!entry) return;
    registerDocumentUndo("setGraphName:forGraph:", namedAt("Name", platform::PropertyList::string(entry->name()), index));
    entry->setName(name);
}

void AmbrelDocument::changeGroupNameFor(KRGraphGroupOpen* group, const std::string& name) {
    auto a = locationOfGraphOrGroup(group);
    if (!a) {
        VQMessageCenter::seriousErrorMessage("Not found");
        return;
    }
    // Compared with the name as entered, which is also what the undo record keeps.
    if (!name.empty() && name == group->nameEntered()) return;
    if (isReadOnly()) return;
    StreamScope stream(*this);
    setGroupNameForGroup(name, *a);
}

void AmbrelDocument::setGroupNameForGroup(const std::string& name, int64_t index) {
    auto* group = entryAt<KRGraphGroupOpen>(index);
    if (!group) return;
    registerDocumentUndo("setGroupName:forGroup:",
                          namedAt("Name", platform::PropertyList::string(group->nameEntered()), index));
    group->setNameOfGroup(name);
    // Sent after the name is set, as the listeners are given the group's new name. Undo and redo
    // pass through here too and so inform them as well.
    sendNotice(KRDocumentNotice::GroupNameChanged,
               [&](KRDocumentListener& l) { l.groupNameChanged(group->serialNumber(), group->nameEntered()); });
}

// Sends the name to the group or the graph operation by the kind of entry; an entry that is
// neither an open marker nor drawn in the canvas is left alone.
void AmbrelDocument::setGraphName(int64_t index, const std::string& name) {
    if (index < 0 || index >= numberOfGraphs()) return;
    DataDocumentDrawingProtocol* entry = graphs_[size_t(index)].get();
    if (auto* group = dynamic_cast<KRGraphGroupOpen*>(entry))
        changeGroupNameFor(group, name);
    else if (entry->drawsInCanvas())
        changeNameFor(entry, name);
}

void AmbrelDocument::setGraphFlagged(int64_t index, bool flagged) {
    if (index < 0 || index >= numberOfGraphs()) return;
    DataDocumentDrawingProtocol* entry = graphs_[size_t(index)].get();
    // toggleFlagFor inverts the flag, so it may run only when the wanted state differs from the
    // present one.
    if (entry->drawsInCanvas() && entry->flagged() != flagged) toggleFlagFor(entry);
}
