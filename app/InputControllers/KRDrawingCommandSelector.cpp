/*
 * Keeps a choice of one command, either as a weak pointer with a supplier link or as a stored
 * reference waiting to be resolved. Reading a document only stores the reference;
 * establishDependencyConnections() turns it into a live link later. A change of choice records the
 * old one for undo, swaps the link, tells the owner and then sends the general change notice. Undo
 * steps carry references in the same form and go through the same resolve().
 */
#include "app/InputControllers/KRDrawingCommandSelector.h"

#include "app/InputControllers/KRGraphLink.h"
#include "app/InputControllers/KRCommandLink.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const KROperationTable<KRDrawingCommandSelector>& selectorOperations() {
    // The undo steps below are recorded under this name, so the two spellings must match.
    static const KROperationTable<KRDrawingCommandSelector> table{
        {"setGraphAndCommand:",
         [](KRDrawingCommandSelector& self, const platform::PropertyList& a) { self.setGraphAndCommand(a); }},
    };
    return table;
}
}  // namespace

KRDrawingCommandSelector::~KRDrawingCommandSelector() {
    // Ends the registration so that the document does not notify a destroyed selector.
    if (listeningTo_) listeningTo_->removeListenerForNotice(this, KRDocumentNotice::RemovingDrawingCommand);
}

KRCommandLink* KRDrawingCommandSelector::selectedCommand() const {
    // The static cast relies on link() storing nothing but commands here. The result is a bare
    // pointer that does not keep the command alive.
    auto node = command_.lock();
    return node ? static_cast<KRCommandLink*>(node.get()) : nullptr;
}

bool KRDrawingCommandSelector::commandIsSelected() const {
    // A reference still waiting to be resolved counts as a selection.
    return selectedCommand() != nullptr || requestedInfo_.has_value();
}

void KRDrawingCommandSelector::link(KRCommandLink* command) {
    // Callers pass the result of resolve() straight in; a failed lookup then simply leaves nothing
    // selected.
    if (!command) return;
    command_ = std::static_pointer_cast<KRDependencyBase>(command->shared_from_this());
    connectAsSupplier(command);
}

void KRDrawingCommandSelector::unlink() {
    // Disconnects first, while the weak pointer can still yield the command.
    if (KRCommandLink* old = selectedCommand()) disconnectAsSupplier(old);
    command_.reset();
}

void KRDrawingCommandSelector::tellOwner(KRCommandLink* previous) {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::NewCommandSelected))
        o->newCommandSelectedPreviousSelection(*this, previous);
}

void KRDrawingCommandSelector::selectThisCommandRecordUndo(KRCommandLink* command, bool recordUndo) {
    KRCommandLink* previous = selectedCommand();
    if (command == previous) return;
    // Holds the previous command until the owner has been told, since unlinking may drop a link it
    // depends on and tellOwner() still passes its pointer.
    auto keep = previous ? previous->weak_from_this().lock() : nullptr;
    // Must come before unlink(): the reference is computed from the command still selected.
    if (recordUndo) recordUndoWithMethodArgument("setGraphAndCommand:", selectionInformation());
    unlink();
    // A reference left waiting here would replace the new choice at the next linking.
    requestedInfo_.reset();
    link(command);
    tellOwner(previous);
    thisControllerChanged();
}

// Without an owner that answers the question, every command is refused.
bool KRDrawingCommandSelector::allowCommand(KRCommandLink* command) {
    if (!command) return false;
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::CommandSelectorShouldAllow);
    return o && o->commandSelectorShouldAllow(*this, *command);
}

bool KRDrawingCommandSelector::wouldBeCircular(KRCommandLink* command) {
    if (!command) return false;
    // The current choice is exempt, so its own existing link does not remove it from the offered
    // list.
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
            // The circularity test comes last and is skipped when circular choices are allowed.
            if (c && c->collapserType() == 0 && allowCommand(c) && (allowCircular_ || !wouldBeCircular(c)))
                offered.push_back(c);
        }
    return offered;
}

// Looks the serial number up among the commands offered now, so a tag whose command has since gone
// or become disallowed changes nothing. True means that the selection changed.
bool KRDrawingCommandSelector::selectCommandWithTag(int64_t serial) {
    KRCommandLink* command = nullptr;
    if (serial >= 0)
        for (KRCommandLink* c : offeredCommands())
            if (c->serialNumber() == serial) command = c;
    KRCommandLink* previous = selectedCommand();
    if (!command || command == previous) return false;
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly() || !allowChangeToUI()) return false;
    auto keep = previous ? previous->weak_from_this().lock() : nullptr;
    // The stream stays open until the notices are sent, so that undo steps recorded in response
    // fall inside it.
    doc->startingAnUndoStream();
    recordUndoWithMethodArgument("setGraphAndCommand:", selectionInformation());
    unlink();
    requestedInfo_.reset();
    link(command);
    tellOwner(previous);
    thisControllerChanged();
    doc->endingAnUndoStream();
    return true;
}

// Describes the choice by position, for example {"Graph": 2, "Command": 4}; "Graph" appears only
// when all graphs are allowed. A command without a drawing number gets its list position under
// "Location". No choice gives an empty dictionary, which resolve() turns back into none, so
// undoing a first choice clears it.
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
    KRCommandLink* previous = selectedCommand();
    auto keep = previous ? previous->weak_from_this().lock() : nullptr;
    // Records the present choice before replacing it, which is what lets an undo be redone.
    recordUndoWithMethodArgument("setGraphAndCommand:", selectionInformation());
    unlink();
    requestedInfo_.reset();
    link(resolve(reference));
    tellOwner(previous);
    thisControllerChanged();
}

platform::PropertyList KRDrawingCommandSelector::propertyList(const platform::PropertyList&) {
    // A reference read but not yet resolved is written back as it came.
    if (requestedInfo_) return *requestedInfo_;
    if (!selectedCommand()) {
        platform::PropertyList none = platform::PropertyList::dictionary();
        // resolve() reads a negative number as no command, so an empty choice survives saving and
        // reading.
        none.set("Command", platform::PropertyList::integer(-1));
        return none;
    }
    return selectionInformation();
}

void KRDrawingCommandSelector::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isNone()) return;
    if (value.isNumber()) {
        platform::PropertyList reference = platform::PropertyList::dictionary();
        // The older bare number n: the n-th drawing command; 0 and below name nothing.
        reference.set("Command", platform::PropertyList::integer(value.asInteger() > 0 ? value.asInteger() : -1));
        requestedInfo_ = reference;
    } else if (value.isDictionary()) {
        requestedInfo_ = value;
    } else {
        return;
    }
    // Drops the old live choice, leaving the reference just read as the only state until linking.
    // Values of other types returned earlier and changed nothing.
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
    link(resolve(*requestedInfo_));
    // Cleared even if nothing was found, so a failed lookup is not repeated; the early return
    // above keeps the reference instead.
    requestedInfo_.reset();
}

KRGraphLink* KRDrawingCommandSelector::documentGraphAt(int64_t position) {
    KRDocumentLink* doc = document();
    if (!doc || position < 0) return nullptr;
    const int64_t count = doc->numberOfGraphs();
    // A position past the end means the last graph: with 3 graphs, 7 becomes 2.
    if (count > 0 && position >= count) position = count - 1;
    return doc->graphAtLocation(position);
}

KRGraphLink* KRDrawingCommandSelector::graphOfReference(const platform::PropertyList& reference) {
    if (reference.isDictionary())
        if (const platform::PropertyList* g = reference.get("Graph"); g && g->isNumber() && g->asInteger() >= 0)
            if (KRGraphLink* graph = documentGraphAt(g->asInteger())) return graph;
    // Reached when "Graph" is missing, negative, not a number or yields no graph.
    return insideDrawing();
}

// Tries the keys in a fixed order. A numeric "Serial Number" settles the answer even when it finds
// nothing, and a negative "Command" means none without looking further. A "Command" that finds no
// command falls through to "Location".
KRCommandLink* KRDrawingCommandSelector::resolve(const platform::PropertyList& reference) {
    if (!reference.isDictionary()) return nullptr;
    KRGraphLink* graph = graphOfReference(reference);
    if (!graph) return nullptr;
    if (const platform::PropertyList* serial = reference.get("Serial Number"); serial && serial->isNumber())
        return graph->commandLinkWithSerialNumber(serial->asInteger());
    if (const platform::PropertyList* c = reference.get("Command"); c && c->isNumber()) {
        if (c->asInteger() < 0) return nullptr;
        if (KRCommandLink* command = graph->drawingCommandLinkNumber(c->asInteger())) return command;
    }
    if (const platform::PropertyList* l = reference.get("Location"); l && l->isNumber()) {
        const int64_t at = l->asInteger();
        if (at >= 0 && at < graph->numberOfCommandsInList()) return graph->commandLinkAtIndex(at);
        VQMessageCenter::seriousErrorMessage("Index out of bounds");
    }
    return nullptr;
}

void KRDrawingCommandSelector::setDocument(KRDocumentLink* document) {
    // Remembering the document listened to moves the registration on a change and prevents a
    // second one when the same document is set again.
    if (listeningTo_ && listeningTo_ != document) {
        listeningTo_->removeListenerForNotice(this, KRDocumentNotice::RemovingDrawingCommand);
        listeningTo_ = nullptr;
    }
    if (document && !listeningTo_) {
        document->addListenerForNotice(this, KRDocumentNotice::RemovingDrawingCommand);
        listeningTo_ = document;
    }
    if (!document) unlink();
    KRInputController::setDocument(document);
}

void KRDrawingCommandSelector::removingDrawingCommand(KRCommandLink& command) {
    if (&command != selectedCommand()) return;
    // Taken before unlink(), after which it would be empty. It also needs the command to be still
    // in its graph, so the notice must arrive before the removal; undo can then select the command
    // again.
    const platform::PropertyList reference = selectionInformation();
    auto keep = command.weak_from_this().lock();
    unlink();
    recordUndoWithMethodArgument("setGraphAndCommand:", reference);
    tellOwner(&command);
    thisControllerChanged();
}

bool KRDrawingCommandSelector::answersOperation(const std::string& operation) const {
    return selectorOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRDrawingCommandSelector::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return selectorOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

// Gives none while a reference still waits, although commandIsSelected() is already true then.
KRDependencyBase* KRDrawingCommandSelector::trackedSelection() { return selectedCommand(); }
