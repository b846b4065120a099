#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"

#include <cstdint>

#include "app/Foundation/SerialRemap/KRForeignListScope.h"
#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelectorMenu.h"
#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const KROperationTable<KRDrawingCommandSelector>& selectorOperations() {
    static const KROperationTable<KRDrawingCommandSelector> table{
        {"setGraphAndCommand:",
         [](KRDrawingCommandSelector& self, const platform::PropertyList& a) { self.setGraphAndCommand(a); }},
    };
    return table;
}


const platform::PropertyList* numberAt(const platform::PropertyList& reference, const char* key) {
    const platform::PropertyList* value = reference.isDictionary() ? reference.get(key) : nullptr;
    return value && value->isNumber() ? value : nullptr;
}

// A whole number, at least `lowest`.
bool isPlace(const platform::PropertyList& value, int64_t lowest) {
    const std::optional<int64_t> n = KRStoredWholeNumber(value);
    return n && *n >= lowest;
}

// The stored forms the selector reads: a bare number (0 and -1 name
// nothing), or a dictionary whose places are whole numbers (-1 for no
// command, no graph) and that names a command by one of them.
bool isReadableReference(const platform::PropertyList& value) {
    if (!value.isDictionary()) return isPlace(value, -1);
    const struct {
        const char* key;
        int64_t lowest;
    } places[] = {{"Command", -1}, {"Location", 0}, {"Graph", -1}, {"Serial Number", INT64_MIN}};
    for (const auto& place : places)
        if (const platform::PropertyList* v = value.get(place.key); v && !isPlace(*v, place.lowest)) return false;
    return value.contains("Command") || value.contains("Location") || value.contains("Serial Number");
}
}  // namespace

KRDrawingCommandSelector::~KRDrawingCommandSelector() {
    listenTo(nullptr);
    if (selectionMenu_ && selectionMenu_->target() == this) selectionMenu_->setTarget(nullptr);
}

void KRDrawingCommandSelector::listenTo(KRDocumentLink* document) {
    KRDocumentLink* old = notices_.document();
    if (old == document) return;
    // A rebuild still pending is handed back to the document being left.
    if (old && menuNeedsToBeUpdated_) old->columnMenuGone(this);
    if (old) menuNeedsToBeUpdated_ = false;
    notices_.follow(document);
}

KRCommandLink* KRDrawingCommandSelector::selectedCommand() const {
    auto node = command_.lock();
    return node ? static_cast<KRCommandLink*>(node.get()) : nullptr;
}

bool KRDrawingCommandSelector::commandIsSelected() const {
    return selectedCommand() != nullptr || requestedInfo_.has_value();
}

void KRDrawingCommandSelector::link(KRCommandLink* command) {
    if (!command) return;
    command_ = std::static_pointer_cast<KRDependencyBase>(command->shared_from_this());
    connectAsSupplier(command);
}

void KRDrawingCommandSelector::unlink() {
    if (KRCommandLink* old = selectedCommand()) disconnectAsSupplier(old);
    command_.reset();
}

void KRDrawingCommandSelector::tellOwner(KRCommandLink* previous) {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::NewCommandSelected))
        o->newCommandSelectedPreviousSelection(*this, previous);
}

void KRDrawingCommandSelector::changeSelection(KRCommandLink* command, const platform::PropertyList& undoReference) {
    KRCommandLink* previous = selectedCommand();
    // The previous command may live only in the choice; it stays for the owner's notice.
    auto keep = previous ? previous->weak_from_this().lock() : nullptr;
    if (!undoReference.isNone()) recordUndoWithMethodArgument("setGraphAndCommand:", undoReference);
    unlink();
    requestedInfo_.reset();
    lostReason_.reset();
    link(command);
    tellOwner(previous);
    thisControllerChanged();
    updateMenu();
}

void KRDrawingCommandSelector::selectThisCommandRecordUndo(KRCommandLink* command, bool recordUndo) {
    if (command == selectedCommand()) return;
    changeSelection(command, recordUndo ? selectionInformation() : platform::PropertyList());
}

int64_t KRDrawingCommandSelector::tagForCommand(const KRCommandLink& command) const { return command.serialNumber(); }

KRCommandLink* KRDrawingCommandSelector::commandForTag(int64_t tag) {
    if (tag < 0) return nullptr;
    if (KRDocumentLink* doc = document())
        if (KRCommandLink* command = doc->commandWithSerialNumber(tag)) return command;
    // A document that cannot search every graph: the graphs in reach.
    for (KRGraphLink* graph : graphsInReach())
        if (KRCommandLink* command = graph->commandLinkWithSerialNumber(tag)) return command;
    return nullptr;
}

KRCommandLink* KRDrawingCommandSelector::usedInsideCommand() {
    if (auto* command = dynamic_cast<KRCommandLink*>(usedInside())) return command;
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::UsedInsideCommand)) return o->usedInsideCommand();
    return nullptr;
}

bool KRDrawingCommandSelector::allowCommand(KRCommandLink* command) {
    if (!command) return false;
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::CommandSelectorShouldAllow);
    return o && o->commandSelectorShouldAllow(*this, *command);
}

bool KRDrawingCommandSelector::wouldBeCircular(KRCommandLink* command) {
    if (!command) return false;
    if (command == selectedCommand()) return false;
    // The owner reads the selector, so a command that reads the owner reads the selector too.
    return !canAddSupplier(command) || static_cast<KRDependencyBase*>(command) == usedInside();
}

std::vector<KRGraphLink*> KRDrawingCommandSelector::graphsInReach() {
    std::vector<KRGraphLink*> graphs;
    if (!allowAllCommands_) {
        if (KRGraphLink* g = insideDrawing()) graphs.push_back(g);
        return graphs;
    }
    KRDocumentLink* doc = document();
    if (!doc) return graphs;
    for (int64_t i = 0; i < doc->numberOfGraphs(); ++i)
        if (KRGraphLink* g = doc->graphAtLocation(i)) graphs.push_back(g);
    return graphs;
}

std::vector<KRCommandLink*> KRDrawingCommandSelector::offeredCommands() {
    std::vector<KRCommandLink*> offered;
    for (KRGraphLink* graph : graphsInReach())
        for (int64_t i = 0, n = graph->numberOfCommandsInList(); i < n; ++i) {
            KRCommandLink* c = graph->commandLinkAtIndex(i);
            if (c && c->collapserType() == 0 && allowCommand(c) && (allowCircular_ || !wouldBeCircular(c)))
                offered.push_back(c);
        }
    return offered;
}

bool KRDrawingCommandSelector::selectCommandWithTag(int64_t serial) {
    KRCommandLink* command = commandForTag(serial);
    // Only what the menu offers can be chosen through it.
    if (command) {
        const std::vector<KRCommandLink*> offered = offeredCommands();
        if (std::find(offered.begin(), offered.end(), command) == offered.end()) command = nullptr;
    }
    if (!command || command == selectedCommand() || menuChoiceRefused()) return false;
    KRDocumentLink* doc = document();
    doc->startingAnUndoStream();
    changeSelection(command, selectionInformation());
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::CommandSelectorChangedSelection))
        o->commandSelectorChangedSelection(*this);
    doc->endingAnUndoStream();
    return true;
}

bool KRDrawingCommandSelector::menuChoiceRefused() {
    KRDocumentLink* doc = document();
    const bool locked = doc && !doc->isReadOnly() && !allowChangeToUI();
    if (locked) KRFloatingAlert::createAlertWithStringForViewWidth("Locked", selectionMenu_.get(), 70);
    if (!locked && doc && !doc->isReadOnly()) return false;
    // The pop-up shows the choice that stays.
    updateMenuContent();
    return true;
}

bool KRDrawingCommandSelector::selectNothing() {
    if (!selectedCommand() || menuChoiceRefused()) return false;
    KRDocumentLink* doc = document();
    doc->startingAnUndoStream();
    changeSelection(nullptr, selectionInformation());
    doc->endingAnUndoStream();
    return true;
}

platform::PropertyList KRDrawingCommandSelector::selectionInformation() const {
    platform::PropertyList info = platform::PropertyList::dictionary();
    KRCommandLink* command = selectedCommand();
    KRGraphLink* graph = command ? command->insideDrawing() : nullptr;
    if (!graph) return info;
    if (allowAllCommands_)
        if (KRDocumentLink* doc = const_cast<KRDrawingCommandSelector*>(this)->document())
            if (auto g = doc->locationOfGraph(graph)) info.set("Graph", platform::PropertyList::integer(*g));
    if (auto p = graph->locationOfDrawingCommand(command))
        info.set("Command", platform::PropertyList::integer(*p));
    else if (auto l = graph->numberOfCommand(command))
        info.set("Location", platform::PropertyList::integer(*l));
    return info;
}

void KRDrawingCommandSelector::setGraphAndCommand(const platform::PropertyList& reference) {
    // The graph: in all-graphs mode the one the reference names (none
    // without one), else the owner's.
    KRGraphLink* graph = insideDrawing();
    if (allowAllCommands_) {
        const platform::PropertyList* g = numberAt(reference, "Graph");
        graph = g && g->asInteger() >= 0 ? documentGraphAt(g->asInteger()) : nullptr;
    }
    KRCommandLink* command = nullptr;
    if (graph) {
        if (const platform::PropertyList* l = numberAt(reference, "Location")) {
            const int64_t at = l->asInteger();
            if (at >= 0 && at < graph->numberOfCommandsInList())
                command = graph->commandLinkAtIndex(at);
            else
                VQMessageCenter::seriousErrorMessage("Index out of bounds");
        } else if (const platform::PropertyList* c = numberAt(reference, "Command"); c && c->asInteger() >= 0) {
            command = graph->drawingCommandLinkNumber(c->asInteger());
        }
    }
    changeSelection(command, selectionInformation());
}

platform::PropertyList KRDrawingCommandSelector::propertyList(const platform::PropertyList& context) {
    // A reference read but not yet resolved is written back as it came
    // (a serial number in it is only meaningful inside the running document).
    if (requestedInfo_) {
        platform::PropertyList kept = *requestedInfo_;
        if (!context.isNone() || !KRPropertyListGroup::globalDefined()) kept.remove("Serial Number");
        return kept;
    }
    KRCommandLink* command = selectedCommand();
    if (!command) {
        platform::PropertyList none = platform::PropertyList::dictionary();
        none.set("Command", platform::PropertyList::integer(-1));
        return none;
    }
    platform::PropertyList reference = selectionInformation();
    // Only a list that a group of objects is copied through (a cloned graph)
    // carries the serial number: document saves and undo records pass no
    // save context either, and a file must never hold one.
    if (context.isNone() && KRPropertyListGroup::globalDefined())
        reference.set("Serial Number", platform::PropertyList::integer(command->serialNumber()));
    return reference;
}

void KRDrawingCommandSelector::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isNone()) return;
    platform::PropertyList readable = value;
    // Another process's serial number would name another command here, or none.
    const bool foreign = value.isDictionary() && KRForeignListScope::active();
    if (foreign) readable.remove("Serial Number");
    if (!isReadableReference(readable)) {
        // Nothing is chosen, and that is said: never a command the value happens to come near.
        requestedInfo_.reset();
        lostReason_ = KRUnreadableReference(value, "command");
        unlink();
        return;
    }
    if (value.isNumber()) {
        platform::PropertyList reference = platform::PropertyList::dictionary();
        // The older bare number n: the n-th drawing command; 0 and below name nothing.
        reference.set("Command", platform::PropertyList::integer(value.asInteger() > 0 ? value.asInteger() : -1));
        requestedInfo_ = reference;
    } else {
        requestedInfo_ = readable;
        foreignReference_ = foreign;
    }
    lostReason_.reset();
    unlink();
}

void KRDrawingCommandSelector::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    if (!requestedInfo_) return;
    unlink();
    // A graph named but not read yet: the reference waits for a later resolution.
    if (allowAllCommands_)
        if (const platform::PropertyList* g = requestedInfo_->get("Graph"); g && g->isNumber() && g->asInteger() >= 0)
            if (!documentGraphAt(g->asInteger())) return;
    KRCommandLink* found = resolve(*requestedInfo_);
    link(found);
    if (std::string why = found ? std::string() : lostReasonFor(*requestedInfo_); !why.empty()) lostReason_ = why;
    requestedInfo_.reset();
}

std::string KRDrawingCommandSelector::lostReasonFor(const platform::PropertyList& reference) {
    // The places as stored, the graphs and commands counted from 0.
    const platform::PropertyList* c = numberAt(reference, "Command");
    const platform::PropertyList* l = numberAt(reference, "Location");
    const platform::PropertyList* g = numberAt(reference, "Graph");
    const std::string graph =
        g && g->asInteger() >= 0 ? " of the graph at place " + std::to_string(g->asInteger()) : std::string(" of its graph");
    if (c && c->asInteger() >= 0)
        return "names the command at place " + std::to_string(c->asInteger()) + graph + ", which has none there";
    if (l) return "names the entry at place " + std::to_string(l->asInteger()) + graph + ", which has none there";
    return {};
}

KRGraphLink* KRDrawingCommandSelector::documentGraphAt(int64_t position) {
    KRDocumentLink* doc = document();
    if (!doc || position < 0) return nullptr;
    const int64_t count = doc->numberOfGraphs();
    if (count > 0 && position >= count) position = count - 1;
    return doc->graphAtLocation(position);
}

KRGraphLink* KRDrawingCommandSelector::graphOfReference(const platform::PropertyList& reference) {
    if (const platform::PropertyList* g = numberAt(reference, "Graph"); g && g->asInteger() >= 0) {
        KRDocumentLink* doc = document();
        const int64_t at = doc ? std::min(g->asInteger(), doc->numberOfGraphs() - 1) : -1;
        if (KRGraphLink* graph = documentGraphAt(at)) return graph;
        // A group marker of the list (a reference made in a document with
        // another list) names no graph: nothing is chosen rather than a
        // command of another graph.
        if (doc && at >= 0 && doc->graphListEntryAtLocation(at)) return nullptr;
    }
    return insideDrawing();
}

KRCommandLink* KRDrawingCommandSelector::resolve(const platform::PropertyList& reference) {
    if (!reference.isDictionary()) return nullptr;
    const platform::PropertyList* serial = numberAt(reference, "Serial Number");
    const platform::PropertyList* c = numberAt(reference, "Command");
    const platform::PropertyList* l = numberAt(reference, "Location");
    if (!serial && !l && !(c && c->asInteger() >= 0)) return nullptr;
    KRGraphLink* graph = graphOfReference(reference);
    if (!graph) return nullptr;
    if (serial) {
        // While a group of objects is re-created, a command copied along is named by its copy.
        std::optional<int64_t> number = serial->asInteger();
        if (KRPropertyListGroup::globalDefined()) number = KRPropertyListGroup::global()->mapValueIfPossible(number);
        return graph->commandLinkWithSerialNumber(*number);
    }
    if (c && c->asInteger() >= 0)
        if (KRCommandLink* command = graph->drawingCommandLinkNumber(c->asInteger())) return command;
    if (l) {
        const int64_t at = l->asInteger();
        if (at >= 0 && at < graph->numberOfCommandsInList()) return graph->commandLinkAtIndex(at);
        VQMessageCenter::seriousErrorMessage("Index out of bounds");
    }
    return nullptr;
}

void KRDrawingCommandSelector::setDocument(KRDocumentLink* document) {
    listenTo(document);
    if (!document) unlink();
    KRInputController::setDocument(document);
    // Command rows are dropped only while there is a document to find them in.
    if (selectionMenu_) {
        if (document)
            selectionMenu_->registerForDraggedTypes({KRDrawingCommandSelectorMenu::kDragType});
        else
            selectionMenu_->unregisterDraggedTypes();
    }
}

void KRDrawingCommandSelector::removingDrawingCommand(KRCommandLink& command) {
    if (&command != selectedCommand()) return;
    changeSelection(nullptr, selectionInformation());
}

void KRDrawingCommandSelector::removingGraph(KRGraphLink& graph) {
    // In own-graph mode the selector goes with its owner's graph.
    if (!allowAllCommands_) return;
    KRCommandLink* command = selectedCommand();
    if (!command || command->insideDrawing() != &graph) return;
    changeSelection(nullptr, selectionInformation());
}

void KRDrawingCommandSelector::entryChanged(KRDependencyBase* supplier) {
    // A renamed command shows its new name in the closed pop-up.
    if (supplier && supplier == static_cast<KRDependencyBase*>(selectedCommand()) && selectionMenu_ &&
        !menuNeedsToBeUpdated_)
        updateMenu();
    KRInputController::entryChanged(supplier);
}

bool KRDrawingCommandSelector::answersOperation(const std::string& operation) const {
    return selectorOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRDrawingCommandSelector::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return selectorOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

KRDependencyBase* KRDrawingCommandSelector::trackedSelection() { return selectedCommand(); }
