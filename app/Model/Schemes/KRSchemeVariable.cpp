/*
 * Passes the variable's document and dependency set-up on to its lines, and turns a change of a
 * line into a dropped cache and a notification. The document is asked for anew in each call, so
 * undo and the permission to edit follow a later setDocument. The template bodies can stand
 * outside the header because they are instantiated explicitly at the end; a further base class
 * needs a line there.
 */
#include "app/Model/Schemes/KRSchemeVariable.h"

#include <type_traits>

#include "app/Settings/InputControllers/KRInputController.h"
#include "platform/Undo/UndoManager.h"

template <class Base>
void KRSchemeVariable<Base>::setDocument(KRDocumentLink* document) {
    Base::setDocument(document);
    setLinesDocument(document);
}

template <class Base>
void KRSchemeVariable<Base>::establishDependencyConnections() {
    Base::establishDependencyConnections();
    establishLinesConnections();
}

template <class Base>
void KRSchemeVariable<Base>::entryChanged(KRDependencyBase*) {
    // The cache goes first: a client that reads the variable while being notified would otherwise
    // get the old result.
    clearCache();
    announceChange();
}

template <class Base>
void KRSchemeVariable<Base>::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A notification is already under way here, so announceChange is not called; the base class
    // carries it on with the same visited set.
    clearCache();
    Base::entryChangedAlreadySentFor(supplier, visited);
}

template <class Base>
void KRSchemeVariable<Base>::announceChange() {
    if (this->hasClients()) this->thisControllerChanged();
    else this->updateVersionNumber();
}

template <class Base>
platform::UndoManager* KRSchemeVariable<Base>::undoManager() {
    KRDocumentLink* d = this->document();
    return d ? d->documentUndoManager() : nullptr;
}

template <class Base>
bool KRSchemeVariable<Base>::isUndoing() {
    KRDocumentLink* d = this->document();
    return d && d->isUndoing();
}

template <class Base>
void KRSchemeVariable<Base>::startingAnUndoStream() {
    if (KRDocumentLink* d = this->document()) d->startingAnUndoStream();
}

template <class Base>
void KRSchemeVariable<Base>::endingAnUndoStream() {
    if (KRDocumentLink* d = this->document()) d->endingAnUndoStream();
}

template <class Base>
bool KRSchemeVariable<Base>::allowInteractiveChange() {
    KRDocumentLink* d = this->document();
    // Without a document the answer is no, so the document must be set before a line can be
    // edited.
    return d && !d->isReadOnly() && !this->isLocked();
}

template <class Base>
bool KRSchemeVariable<Base>::answersListOperation(VQListDelegateOperation operation) const {
    // While locked the colour ramp and the colour and marker schemes keep
    // their lines at their controls (the lines' buttons) and refuse a reorder
    // by drag with the reason.
    if constexpr (std::is_same_v<Base, KRVariable>)
        if (operation == VQListDelegateOperation::AllowNewControllerList) return true;
    return KRLineListOwner::answersListOperation(operation);
}

template <class Base>
bool KRSchemeVariable<Base>::dragControllerAllowNewControllerListError(VQDraggableViewsController&,
                                                                      const std::vector<VQEntryPtr>&,
                                                                      std::string& message) {
    if (!this->isLocked()) return true;
    message = "Locked";
    return false;
}

template <class Base>
void KRSchemeVariable<Base>::recordUndoOnInput(const std::shared_ptr<KRInputController>& input,
                                               const std::string& operation, const platform::PropertyList& argument) {
    platform::UndoManager* undo = undoManager();
    if (!undo) return;
    // The step holds the input weakly, so an undo stack does not keep a removed input alive;
    // replaying it then does nothing. Operation and argument are captured by copy because the
    // references end with this call.
    std::weak_ptr<KRInputController> alive = input;
    undo->registerUndoWithTarget(this, [alive, operation, argument] {
        if (auto kept = alive.lock()) kept->performOperation(operation, argument);
    });
}

template class KRSchemeVariable<KRVariable>;
template class KRSchemeVariable<KRColorMap>;
template class KRSchemeVariable<KRParameterController>;
