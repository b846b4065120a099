#include "app/InputControllers/KRDrawingCommandSelector.h"

#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "app/Utilities/KROperationTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const KROperationTable<KRDrawingCommandSelector>& selectorOperations() {
    static const KROperationTable<KRDrawingCommandSelector> table{
        {"setGraphAndCommand:",
         [](KRDrawingCommandSelector& self, const PropertyList& a) { self.setGraphAndCommand(a); }},
    };
    return table;
}
}  // namespace

KRDrawingCommandSelector::~KRDrawingCommandSelector() {
    if (listeningTo_) listeningTo_->removeListenerForNotice(this, KRDocumentNotice::RemovingDrawingCommand);
}

DataDrawingCommand* KRDrawingCommandSelector::selectedCommand() const {
    auto node = command_.lock();
    return node ? static_cast<DataDrawingCommand*>(node.get()) : nullptr;
}

bool KRDrawingCommandSelector::commandIsSelected() const {
    return selectedCommand() != nullptr || requestedInfo_.has_value();
}

void KRDrawingCommandSelector::link(DataDrawingCommand* command) {
    if (!command) return;
    command_ = std::static_pointer_cast<KRDependencyBase>(command->shared_from_this());
    connectAsSupplier(command);
}

void KRDrawingCommandSelector::unlink() {
    if (DataDrawingCommand* old = selectedCommand()) disconnectAsSupplier(old);
    command_.reset();
}

void KRDrawingCommandSelector::selectThisCommand(DataDrawingCommand* command) {
    if (command == selectedCommand()) return;
    recordUndoWithMethodArgument("setGraphAndCommand:", selectionInformation());
    unlink();
    requestedInfo_.reset();
    link(command);
    thisControllerChanged();
}

PropertyList KRDrawingCommandSelector::selectionInformation() const {
    PropertyList info = PropertyList::dictionary();
    DataDrawingCommand* command = selectedCommand();
    DataDocumentDrawing* graph = command ? command->insideDrawing() : nullptr;
    if (!graph) return info;
    if (auto p = graph->locationOfDrawingCommand(command))
        info.set("Command", PropertyList::integer(*p));
    else if (auto l = graph->numberOfCommand(command))
        info.set("Location", PropertyList::integer(*l));
    return info;
}

void KRDrawingCommandSelector::setGraphAndCommand(const PropertyList& reference) {
    recordUndoWithMethodArgument("setGraphAndCommand:", selectionInformation());
    unlink();
    requestedInfo_.reset();
    link(resolve(reference));
    thisControllerChanged();
}

PropertyList KRDrawingCommandSelector::propertyList(const PropertyList&) {
    // A reference read but not yet resolved is written back as it came.
    if (requestedInfo_) return *requestedInfo_;
    if (!selectedCommand()) {
        PropertyList none = PropertyList::dictionary();
        none.set("Command", PropertyList::integer(-1));
        return none;
    }
    return selectionInformation();
}

void KRDrawingCommandSelector::setFromPropertyList(const PropertyList& value) {
    if (value.isNone()) return;
    if (value.isNumber()) {
        PropertyList reference = PropertyList::dictionary();
        // The older bare number n: the n-th drawing command; 0 and below name nothing.
        reference.set("Command", PropertyList::integer(value.asInteger() > 0 ? value.asInteger() : -1));
        requestedInfo_ = reference;
    } else if (value.isDictionary()) {
        requestedInfo_ = value;
    } else {
        return;
    }
    unlink();
}

void KRDrawingCommandSelector::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    if (!requestedInfo_) return;
    unlink();
    link(resolve(*requestedInfo_));
    requestedInfo_.reset();
}

DataDrawingCommand* KRDrawingCommandSelector::resolve(const PropertyList& reference) const {
    DataDocumentDrawing* graph = const_cast<KRDrawingCommandSelector*>(this)->insideDrawing();
    if (!graph || !reference.isDictionary()) return nullptr;
    if (const PropertyList* serial = reference.get("Serial Number"); serial && serial->isNumber())
        return graph->commandWithSerialNumber(serial->asInteger());
    if (const PropertyList* c = reference.get("Command"); c && c->isNumber()) {
        if (c->asInteger() < 0) return nullptr;
        if (DataDrawingCommand* command = graph->drawingCommandNumber(c->asInteger())) return command;
    }
    if (const PropertyList* l = reference.get("Location"); l && l->isNumber()) {
        const auto& list = graph->commandList();
        const int64_t at = l->asInteger();
        if (at >= 0 && at < static_cast<int64_t>(list.size())) return list[static_cast<size_t>(at)].get();
        VQMessageCenter::seriousErrorMessage("Index out of bounds");
    }
    return nullptr;
}

void KRDrawingCommandSelector::setDocument(KRDocumentLink* document) {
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

void KRDrawingCommandSelector::removingDrawingCommand(DataDrawingCommand& command) {
    if (&command != selectedCommand()) return;
    const PropertyList reference = selectionInformation();
    unlink();
    recordUndoWithMethodArgument("setGraphAndCommand:", reference);
    thisControllerChanged();
}

bool KRDrawingCommandSelector::answersOperation(const std::string& operation) const {
    return selectorOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRDrawingCommandSelector::performOperation(const std::string& operation, const PropertyList& argument) {
    return selectorOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
