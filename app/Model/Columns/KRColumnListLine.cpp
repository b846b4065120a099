/*
 * Ties a line to its owner and its inputs to the line, and does so again whenever a document is
 * set. The inputs are connected by name once and then remembered as plain pointers, which do not
 * keep them alive.
 */
#include "app/Model/Columns/KRColumnListLine.h"

void KRColumnListLine::addInputs(const std::vector<std::pair<std::string, KRInputController::Ptr>>& inputs) {
    // A repeated call changes nothing, so no input is connected or remembered twice.
    if (!inputs_.empty()) return;
    for (const auto& [name, input] : inputs) {
        connectWithName(input, name);
        inputs_.push_back(input.get());
    }
}

void KRColumnListLine::setListOwner(KRLineListOwner* owner) {
    KRListLine::setListOwner(owner);
    setUsedInside(owner ? &owner->listNode() : nullptr);
    for (KRInputController* input : inputs_) input->setUsedInside(this);
}

KRDocumentLink* KRColumnListLine::document() {
    if (KRDocumentLink* d = KRDependencyBase::document()) return d;
    // The owner's document is stored on first need, so later calls find it in the base class.
    if (KRLineListOwner* owner = listOwner())
        if (KRDocumentLink* d = owner->listNode().document()) storeDocument(d);
    return KRDependencyBase::document();
}

void KRColumnListLine::setDocument(KRDocumentLink* document) {
    // The base takes the document first; a null one leaves the input links untouched.
    KRInputController::setDocument(document);
    // A line put back by undo gets its links again with its document.
    if (!document) return;
    for (KRInputController* input : inputs_) {
        input->setUsedInside(this);
        connectAsSupplier(input);
    }
}

bool KRColumnListLine::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::PropertyList || operation == VQEntryOperation::FillFromPropertyList ||
           operation == VQEntryOperation::RemoveAllConnections || operation == VQEntryOperation::ContainingView ||
           operation == VQEntryOperation::WillRemoveFromController;
}

bool KRColumnListLine::buttonsMayAct() {
    KRDocumentLink* doc = document();
    return listOwner() && !(doc && doc->isReadOnly());
}
