/*
 * Ties a line's inputs to the line, finds its document through the owner, and turns an input's
 * undo step into one the owner can record. A step enters at recordUndoFor, is packed by
 * recordLineStep into a dictionary and goes to the owner; undoing comes back through
 * performOperation to undoForTarget, which finds the input by name and runs the selector on it.
 * For this round trip a subclass must keep nameForTarget and targetForName in agreement. Questions
 * about undo streams are passed to the owner, and a line without one answers false, null or
 * nothing.
 */
#include "app/Model/Schemes/KRSchemeLine.h"

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRSchemeLine::KRSchemeLine(bool reportDocumentFromOwner) : reportDocumentFromOwner_(reportDocumentFromOwner) {}

KRSchemeLine::~KRSchemeLine() = default;

void KRSchemeLine::setListOwner(KRLineListOwner* owner) {
    KRListLine::setListOwner(owner);
    for (KRInputController* input : lineInputs()) input->setUsedInside(this);
}

// Kept apart from construction because lineInputs() is pure virtual here and cannot be called from
// this class's constructor.
void KRSchemeLine::finishConnections() {
    for (KRInputController* input : lineInputs()) connectAsSupplier(input);
}

void KRSchemeLine::setDocument(KRDocumentLink* document) {
    KRDependencyBase::setDocument(document);
    // Null is handed on as well, so that the inputs are not left with a document the line has
    // given up.
    for (KRInputController* input : lineInputs()) input->setDocument(document);
    if (document) finishConnections();
}

KRDocumentLink* KRSchemeLine::document() {
    if (KRDocumentLink* d = KRDependencyBase::document()) return d;
    KRLineListOwner* owner = listOwner();
    if (KRDocumentLink* d = owner ? owner->listNode().document() : nullptr) {
        if (reportDocumentFromOwner_) VQMessageCenter::addMessage(std::nullopt);
        // Calls storeDocument rather than setDocument, whose override above would also hand the
        // document to the inputs and link them again.
        storeDocument(d);
    }
    return KRDependencyBase::document();
}

void KRSchemeLine::establishDependencyConnections() {
    for (KRInputController* input : lineInputs()) input->establishDependencyConnections();
}

bool KRSchemeLine::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::ContainingView || operation == VQEntryOperation::PropertyList ||
           operation == VQEntryOperation::FillFromPropertyList ||
           operation == VQEntryOperation::RemoveAllConnections;
}

// ---- undo ----

bool KRSchemeLine::answers(KROwnerQuestion question) const {
    // Undo questions are claimed only while there is an owner, since the undo calls further down
    // have nobody else to forward to.
    return KRIsUndoQuestion(question) && listOwner() != nullptr;
}

void KRSchemeLine::recordLineStep(const std::string& target, const platform::PropertyList& argument,
                                  const std::string& selector) {
    KRLineListOwner* owner = listOwner();
    // Without an owner the step is dropped silently; the change itself still goes ahead in the
    // caller.
    if (!owner) return;
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("Target", platform::PropertyList::string(target));
    // The key is left out for an empty argument, and undoForTarget turns its absence back into an
    // empty property list, so the two must change together.
    if (!argument.isNone()) record.set("Argument", argument);
    record.set("Selector", platform::PropertyList::string(selector));
    owner->recordUndoForLine(*this, "undoForTarget:", record);
}

void KRSchemeLine::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                 const platform::PropertyList& argument) {
    recordLineStep(nameForTarget(target), argument, operation);
}

void KRSchemeLine::undoForTarget(const platform::PropertyList& record) {
    const platform::PropertyList* name = record.get("Target");
    const platform::PropertyList* selector = record.get("Selector");
    // A record lacking a string for the name or the selector is ignored, as is one whose name no
    // input answers to.
    if (!name || !name->isString() || !selector || !selector->isString()) return;
    KRDependencyBase* target = targetForName(name->asString());
    if (!target) return;
    const platform::PropertyList* argument = record.get("Argument");
    target->performOperation(selector->asString(), argument ? *argument : platform::PropertyList());
}

void KRSchemeLine::changeColor(VQColor& slot, const char* name, const VQColor& color, bool recordUndo) {
    // Setting the same colour again leaves no undo step and sends no notice.
    if (color == slot) return;
    // Must come before the assignment: the slot still holds the earlier colour, which is the
    // argument "setColor:" needs to bring it back.
    if (recordUndo) recordLineStep(name, slot.propertyList(), "setColor:");
    slot = color;
    if (hasClients()) thisControllerChanged();
    else if (KRLineListOwner* owner = listOwner()) owner->clearCache();
}

bool KRSchemeLine::buttonMayAct(bool locked) {
    KRDocumentLink* doc = document();
    // The read-only test comes before the lock, so a read-only document refuses without an alert.
    // A line that finds no document at all is not refused here.
    if (!listOwner() || (doc && doc->isReadOnly())) return false;
    if (locked) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return false;
    }
    return true;
}

namespace {
// Both answersOperation and performOperation read this table, so a selector added here is
// announced and carried out together. It is built once, on first use.
const KROperationTable<KRSchemeLine>& schemeLineOperations() {
    static const KROperationTable<KRSchemeLine> table{
        {"undoForTarget:", [](KRSchemeLine& self, const platform::PropertyList& a) { self.undoForTarget(a); }},
    };
    return table;
}
}  // namespace

bool KRSchemeLine::answersOperation(const std::string& operation) const {
    return schemeLineOperations().contains(operation);
}

bool KRSchemeLine::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return schemeLineOperations().perform(*this, operation, argument);
}

// What the owner answers for its lines.

bool KRSchemeLine::hasStartedAnUndoStream() {
    KRLineListOwner* owner = listOwner();
    return owner && owner->listInputOwner().hasStartedAnUndoStream();
}
void KRSchemeLine::startingAnUndoStream() {
    if (KRLineListOwner* owner = listOwner()) owner->listInputOwner().startingAnUndoStream();
}
void KRSchemeLine::endingAnUndoStream() {
    if (KRLineListOwner* owner = listOwner()) owner->listInputOwner().endingAnUndoStream();
}
bool KRSchemeLine::isUndoing() {
    KRLineListOwner* owner = listOwner();
    return owner && owner->listInputOwner().isUndoing();
}
// Null while the line has no owner, so callers must check it.
platform::UndoManager* KRSchemeLine::undoManager() {
    KRLineListOwner* owner = listOwner();
    return owner ? owner->listInputOwner().undoManager() : nullptr;
}
bool KRSchemeLine::allowInteractiveChange() {
    KRLineListOwner* owner = listOwner();
    return owner && owner->listInputOwner().allowInteractiveChange();
}
