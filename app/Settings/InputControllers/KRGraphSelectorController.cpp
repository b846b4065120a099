/*
 * Keeps the choice of a graph in two forms, a position in the document's list and a weak reference
 * to the graph, which is also connected as supplier. The reference leads once connections stand:
 * checkedPosition and graphsWereReordered derive the position from it. Reading takes two steps:
 * setFromPropertyList keeps bare positions and raises needToEstablish_, and
 * establishDependencyConnections later turns them into a graph and group serial numbers. User
 * choices, undo and removal record the old position before changing it. Most changes merely flag
 * the strip, which is laid out by a later rebuild.
 */
#include "app/Settings/InputControllers/KRGraphSelectorController.h"

#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Application.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Maps the name stored in undo steps to the method. It must match the name given to
// recordUndoWithMethodArgument, or a recorded step finds no operation here. An argument that is
// not a number is ignored.
const KROperationTable<KRGraphSelectorController>& graphOperations() {
    static const KROperationTable<KRGraphSelectorController> table{
        {"setSelection:",
         [](KRGraphSelectorController& self, const platform::PropertyList& a) {
             if (a.isNumber()) self.setSelection(a.asInteger());
         }},
    };
    return table;
}

}  // namespace

void KRGraphSelectorController::listenTo(KRDocumentLink* document) { notices_.follow(document); }

void KRGraphSelectorController::setDocument(KRDocumentLink* document) {
    listenTo(document);
    KRInputController::setDocument(document);
}

// ---- the document's list ----

int64_t KRGraphSelectorController::numberOfEntries() {
    KRDocumentLink* doc = document();
    return doc ? doc->numberOfGraphs() : 0;
}

std::optional<KRGraphListEntryInfo> KRGraphSelectorController::entryAt(int64_t position) {
    KRDocumentLink* doc = document();
    return doc ? doc->graphListEntryAtLocation(position) : std::nullopt;
}

// Negative positions give null without asking the document, so the stored -1 can be passed in as
// it is.
KRGraphLink* KRGraphSelectorController::graphAt(int64_t position) {
    KRDocumentLink* doc = document();
    return doc && position >= 0 ? doc->graphAtLocation(position) : nullptr;
}

// Returns the position after the matching end, counting nested groups: from a start at 2, with
// another group from 4 to 6 and the end at 8, the depth goes 1, 2, 1, 0 and the result is 9. The
// opener must be a group start, as that raises the depth to 1. Without a matching end the group
// reaches to the end of the list.
int64_t KRGraphSelectorController::pastGroupEnd(int64_t opener) {
    int depth = 0;
    for (int64_t i = opener, n = numberOfEntries(); i < n; ++i) {
        const auto e = entryAt(i);
        if (!e) continue;
        if (e->kind == 1) ++depth;
        if (e->kind == 2 && --depth == 0) return i + 1;
    }
    return numberOfEntries();
}

KRGraphLink* KRGraphSelectorController::ownersGraph() {
    // The graph that holds the owning command shows that command, whether or
    // not the graph is linked to it yet (the document's current graph is no answer).
    auto* command = dynamic_cast<KRCommandLink*>(usedInside());
    return command ? command->insideDrawing() : nullptr;
}

// The cast holds because replaceSupplier stores nothing but graphs. The returned pointer does not
// keep the graph alive, and a graph that is gone gives null.
KRGraphLink* KRGraphSelectorController::selectedGraph() const {
    auto node = drawingSelected_.lock();
    return node ? static_cast<KRGraphLink*>(node.get()) : nullptr;
}

int64_t KRGraphSelectorController::checkedPosition() {
    // Until connections are established the position comes from the stored form and has no graph
    // to be compared with; checking it would wrongly replace it with -1.
    if (needToEstablish_) return whichGraphSelected_;
    KRGraphLink* graph = selectedGraph();
    KRDocumentLink* doc = document();
    const int64_t actual = graph && doc ? doc->locationOfGraph(graph).value_or(-1) : -1;
    // If 4 is stored and the graph now lies at 6, this reports it and keeps 6; a graph no longer
    // in the list gives -1. Two negative values both mean no graph and are no mismatch.
    if (actual != whichGraphSelected_ && !(actual < 0 && whichGraphSelected_ < 0)) {
        VQMessageCenter::seriousErrorMessage("graph number out of date");
        whichGraphSelected_ = actual;
    }
    return whichGraphSelected_;
}

// The one place that changes the reference and the supplier connection, so the two stay in step;
// the old graph is disconnected before the reference to it is dropped. The position is left to the
// caller.
void KRGraphSelectorController::replaceSupplier(KRGraphLink* graph) {
    if (KRGraphLink* old = selectedGraph()) disconnectAsSupplier(old);
    drawingSelected_.reset();
    if (!graph) return;
    drawingSelected_ = std::static_pointer_cast<KRDependencyBase>(graph->shared_from_this());
    connectAsSupplier(graph);
}

// ---- choosing ----

bool KRGraphSelectorController::refusesAsCircular(KRGraphLink* graph, const platform::View* view) {
    if (canAddSupplier(graph) && graph != ownersGraph()) return false;
    KRFloatingAlert::createAlertWithStringForView(kRecursiveAlert, view);
    platform::Application::beep();
    return true;
}

bool KRGraphSelectorController::selectGraphCallingView(KRGraphLink* graph, const platform::View* view) {
    // The same graph is sorted out before the circularity test, so clicking the current choice
    // raises no alert.
    if (!graph || graph == selectedGraph() || refusesAsCircular(graph, view)) return false;
    KRDocumentLink* doc = document();
    const std::optional<int64_t> at = doc ? doc->locationOfGraph(graph) : std::nullopt;
    if (!doc || doc->isReadOnly() || !at || *at == whichGraphSelected_) return false;
    unreadable_.reset();
    // Has to run while the old choice still stands. Going from 3 to 7 records 3; undoing calls
    // setSelection, which in turn records 7 for redo.
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(checkedPosition()));
    whichGraphSelected_ = *at;
    // The choice overrides a position still waiting from the stored form, so checkedPosition
    // compares with the graph again.
    needToEstablish_ = false;
    replaceSupplier(graph);
    markThumbnails();
    thisControllerChanged();
    stripNeedsRebuild_ = true;
    return true;
}

bool KRGraphSelectorController::clickedOnGraph(KRGraphLink* graph) {
    KRDocumentLink* doc = document();
    if (!doc || !graph || graph == selectedGraph()) return false;
    // Opened after the early returns, and closed whether or not the choice is accepted, so the two
    // calls stay paired.
    doc->startingAnUndoStream();
    const bool changed = selectGraphCallingView(graph, nullptr);
    doc->endingAnUndoStream();
    return changed;
}

bool KRGraphSelectorController::setGraphAtConstruction(KRGraphLink* graph) {
    if (graph && refusesAsCircular(graph, nullptr)) return false;
    KRDocumentLink* doc = document();
    const std::optional<int64_t> at = doc && graph ? doc->locationOfGraph(graph) : std::nullopt;
    // A graph that is not in the list leaves -1 and makes the result false, while a null graph is
    // accepted as no choice.
    whichGraphSelected_ = at.value_or(-1);
    stripNeedsRebuild_ = true;
    // While the document is being read, just the position is kept, and
    // establishDependencyConnections connects the graph later.
    needToEstablish_ = doc && doc->beingRead();
    if (!needToEstablish_) replaceSupplier(at ? graph : nullptr);
    return at.has_value() || !graph;
}

// Serves undo and redo alike, since it records the position it replaces. Any negative position
// becomes -1, for which graphAt gives no supplier.
void KRGraphSelectorController::setSelection(int64_t position) {
    unreadable_.reset();
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(checkedPosition()));
    whichGraphSelected_ = position < 0 ? -1 : position;
    needToEstablish_ = false;
    replaceSupplier(graphAt(whichGraphSelected_));
    markThumbnails();
    thisControllerChanged();
    stripNeedsRebuild_ = true;
}

// ---- saving and reading ----

platform::PropertyList KRGraphSelectorController::propertyList(const platform::PropertyList&) {
    const int64_t selected = needToEstablish_ ? whichGraphSelected_ : checkedPosition();
    platform::PropertyList closed = platform::PropertyList::array();
    // Saving before connections stand writes the positions back as they were read, because there
    // are no serial numbers for them yet.
    if (needToEstablish_) {
        for (int64_t p : indexListFromPropertyList_) closed.push(platform::PropertyList::integer(p));
    } else {
        // Closed groups are kept by serial number but stored by position: a closed group starting
        // at entry 2 is saved as 2. Serial numbers no longer in the list drop out here.
        for (int64_t i = 0, n = numberOfEntries(); i < n; ++i)
            if (const auto e = entryAt(i); e && e->kind == 1 && groupsThatAreClosed_.contains(e->serialNumber))
                closed.push(platform::PropertyList::integer(i));
    }
    return platform::PropertyList::dictionary(
        {{"Selected", platform::PropertyList::integer(selected)}, {"Closed", closed}});
}

void KRGraphSelectorController::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isNone()) return;
    unreadable_.reset();
    // The dictionary {"Selected": 4}, the older {"Graph": 4} and a bare 4 all lead to position 4;
    // "Selected" wins if both keys are there.
    const platform::PropertyList* selected = value.isDictionary() ? value.get("Selected") : &value;
    if (value.isDictionary() && !selected) selected = value.get("Graph");
    const std::optional<int64_t> n = selected ? KRStoredWholeNumber(*selected) : std::nullopt;
    // -1 is a proper stored value for no graph; anything below it counts as unreadable.
    const bool position = n && *n >= -1;
    if (!position) {
        // No graph is shown, and that is said: never a graph the value happens to come near.
        unreadable_ = KRUnreadableReference(value, "graph");
        whichGraphSelected_ = -1;
        indexListFromPropertyList_.clear();
        // Raised here too, so that checkedPosition does not compare the -1 with a graph still
        // connected from before, and the connecting step drops that graph.
        needToEstablish_ = true;
        return;
    }
    whichGraphSelected_ = selected->asInteger();
    // Items that are not numbers are skipped. Whether a position names a group start is tested
    // when connections are established.
    indexListFromPropertyList_.clear();
    if (const platform::PropertyList* closed = value.isDictionary() ? value.get("Closed") : nullptr;
        closed && closed->isArray())
        for (size_t i = 0; i < closed->size(); ++i)
            if (closed->at(i)->isNumber()) indexListFromPropertyList_.push_back(closed->at(i)->asInteger());
    needToEstablish_ = true;
}

void KRGraphSelectorController::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    // Drops any earlier graph first, so that running this again neither connects twice nor leaves
    // an old supplier when the new position fails. Each failure below ends with -1 and no
    // supplier.
    replaceSupplier(nullptr);
    if (whichGraphSelected_ >= 0) {
        const std::optional<KRGraphListEntryInfo> entry = entryAt(whichGraphSelected_);
        if (!entry) {
            VQMessageCenter::seriousErrorMessage("Can't connect to graph");
            whichGraphSelected_ = -1;
        } else if (KRGraphLink* graph = graphAt(whichGraphSelected_)) {
            // A stored position has not passed the test made for a user's choice, so circularity
            // is checked again here, with a beep but no alert.
            if (canAddSupplier(graph) && graph != ownersGraph()) {
                replaceSupplier(graph);
            } else {
                platform::Application::beep();
                whichGraphSelected_ = -1;
            }
        } else {
            // The list has an entry here but graphAt gave no graph, so it is taken as a group
            // marker; the kind tells which one to report.
            VQMessageCenter::seriousErrorMessage(std::string("Not a drawing - ") +
                                                 (entry->kind == 2 ? "KRGraphGroupClose" : "KRGraphGroupOpen"));
            whichGraphSelected_ = -1;
        }
    } else {
        whichGraphSelected_ = -1;
    }
    // From here on the position and the reference agree, and checkedPosition compares them again.
    needToEstablish_ = false;
    stripNeedsRebuild_ = true;
    groupsThatAreClosed_.clear();
    const int64_t n = numberOfEntries();
    for (int64_t p : indexListFromPropertyList_) {
        // A position past the end falls back to the last entry: 12 in a list of 9 looks at entry
        // 8, which counts if it is a group start. The test for an empty list keeps that index from
        // becoming -1.
        if (p < 0 || n == 0) continue;
        if (const auto e = entryAt(std::min(p, n - 1)); e && e->kind == 1) groupsThatAreClosed_.insert(e->serialNumber);
    }
    indexListFromPropertyList_.clear();
}

// ---- notices ----

void KRGraphSelectorController::graphsWereReordered() {
    // With no graph connected yet, the line below would turn the waiting position into -1 and lose
    // the stored choice.
    if (needToEstablish_) return;
    KRGraphLink* graph = selectedGraph();
    KRDocumentLink* doc = document();
    // The graph stays chosen and its position follows: if it moves from 3 to 5, the setting now
    // says 5, without an undo step or a notice to the owner.
    whichGraphSelected_ = graph && doc ? doc->locationOfGraph(graph).value_or(-1) : -1;
    stripNeedsRebuild_ = true;
}

void KRGraphSelectorController::removingGraph(KRGraphLink& graph) {
    if (&graph != selectedGraph()) return;
    // Recorded before the position is cleared. The step holds a position and not the graph, so
    // undoing it looks the graph up in the list again.
    recordUndoWithMethodArgument("setSelection:", platform::PropertyList::integer(whichGraphSelected_));
    replaceSupplier(nullptr);
    whichGraphSelected_ = -1;
    thisControllerChanged();
    stripNeedsRebuild_ = true;
}

bool KRGraphSelectorController::answersOperation(const std::string& operation) const {
    return graphOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRGraphSelectorController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The table is tried first and the base class gets what it does not know, the same order as in
    // answersOperation.
    return graphOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

// ---- groups in the strip ----

void KRGraphSelectorController::toggleGroup(int64_t serialNumber) {
    // erase returns 0 when the group was not in the set, meaning it was open, and then it is
    // added. The caller has to rebuild the strip.
    if (!groupsThatAreClosed_.erase(serialNumber)) groupsThatAreClosed_.insert(serialNumber);
    stripNeedsRebuild_ = true;
}

// Walks back from the entry before the position, and each end passed cancels one start. With
// starts at 0 and 1 and an end at 2, position 3 skips the start at 1 and returns 0.
std::optional<int64_t> KRGraphSelectorController::parentGroupFor(int64_t position) {
    int nested = 0;
    for (int64_t i = position - 1; i >= 0; --i) {
        const auto e = entryAt(i);
        if (!e) continue;
        if (e->kind == 2) ++nested;
        if (e->kind == 1 && nested-- == 0) return i;
    }
    return std::nullopt;
}

std::set<int64_t> KRGraphSelectorController::groupsAroundSelection() {
    std::set<int64_t> around;
    KRGraphLink* graph = selectedGraph();
    KRDocumentLink* doc = document();
    std::optional<int64_t> at = graph && doc ? doc->locationOfGraph(graph) : std::nullopt;
    // Climbs from the graph outwards, each group found being the next place to search from, until
    // no group encloses it.
    while (at && (at = parentGroupFor(*at)))
        if (const auto e = entryAt(*at)) around.insert(e->serialNumber);
    return around;
}

void KRGraphSelectorController::pressedTheBlueButton() {
    for (int64_t serial : groupsAroundSelection()) groupsThatAreClosed_.erase(serial);
    stripNeedsRebuild_ = true;
    // The rebuild must come before the search: a graph in a closed group gets its thumbnail and
    // frame during it.
    rebuildStrip();
    KRGraphLink* chosen = selectedGraph();
    for (const auto& [serial, thumbnail] : thumbnails_)
        if (chosen && thumbnail->graph() == chosen) {
            platform::View& view = *thumbnail->thumbnailView();
            const platform::GraphicsRect f = view.frame();
            if (platform::View* strip = view.superview()) strip->scrollRectToVisible({f.x - 5, f.y, f.width + 10, f.height});
        }
}

// An open group of one graph, followed by another graph, gives depths 0, 1, 0, 0; closed, it
// leaves just the header and the last graph.
std::vector<KRGraphSelectorController::StripEntry> KRGraphSelectorController::stripEntries() {
    std::vector<StripEntry> shown;
    KRGraphLink* selected = selectedGraph();
    int depth = 0;
    for (int64_t i = 0, n = numberOfEntries(); i < n;) {
        const auto e = entryAt(i);
        if (!e) {
            ++i;
            continue;
        }
        StripEntry entry{i, *e, depth, true, e->kind == 0 && selected && graphAt(i) == selected};
        // The depth drops before the end is stored, so it lines up with its group's start; an end
        // without a start stays at 0.
        if (e->kind == 2) {
            depth = std::max(depth - 1, 0);
            entry.depth = depth;
        }
        if (e->kind == 1) {
            entry.isOpen = groupShouldBeOpen(e->serialNumber);
            shown.push_back(entry);
            if (entry.isOpen) {
                ++depth;
                ++i;
            } else {
                // Jumps past the matching end, so neither the members nor the end marker are
                // shown.
                i = pastGroupEnd(i);
            }
            continue;
        }
        shown.push_back(entry);
        ++i;
    }
    // Reading the entries counts as bringing the strip up to date.
    stripNeedsRebuild_ = false;
    return shown;
}

double KRGraphSelectorController::thumbnailWidth(double drawingWidth, double drawingHeight, double stripHeight,
                                                 int depth) {
    // A 300 by 200 drawing in a strip 110 high has scale 0.5 at depth 0 and becomes 162 wide; at
    // depth 2 the height is 96, the scale 0.43 and the width 141. A 100 by 50 drawing would reach
    // 212 and is held to 120.
    const double height = stripHeight - std::min(7.0 * depth, 42.0);
    double scale = drawingHeight > 0 ? (height - 10) / drawingHeight : 1;
    // Written as a negation so that NaN is caught too; a strip height of 10 or less also ends up
    // here with scale 1.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    const double width = std::min(scale * drawingWidth + 12, drawingWidth + 20);
    return std::round(std::clamp(width, 60.0, 400.0));
}
