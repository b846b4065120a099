/*
 * Keeps an ordered list of entries and a selection drawn from it, and carries messages between
 * that list, its delegate and an undo manager. Optional delegate calls are made only after
 * checking that the delegate answers the operation, with a fallback or silence otherwise. Changes
 * are recorded as an action name plus an argument, and performListAction turns such a pair back
 * into a method call when an undo runs. The delegate is held as a plain pointer and is also the
 * route to the undo manager, so it must stay alive until it is cleared with setDelegate(nullptr)
 * or this controller is gone.
 */
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }
void serious(const std::string& text) { VQMessageCenter::seriousErrorMessage(text); }

// A null array gives an empty result, the same as an array with no items; order and duplicates are
// kept.
std::vector<int64_t> integersOf(const platform::PropertyList* array) {
    std::vector<int64_t> out;
    if (!array) return out;
    for (const auto& item : array->asArray()) out.push_back(item.asInteger());
    return out;
}

}  // namespace

VQDraggableViewsController::VQDraggableViewsController() {
    controllers_.reserve(10);
    selectedControllers_.reserve(10);
}

VQDraggableViewsController::~VQDraggableViewsController() {
    cancelScheduledResets();
    releaseViewList();
    // The registered undo closures capture this controller as a raw pointer, so they have to be
    // removed before it goes away.
    if (howManyUndosRecorded_ != 0)
        if (platform::UndoManager* undo = undoManager()) undo->removeAllActionsWithTarget(this);
}

std::unique_ptr<VQDraggableViewsController> VQDraggableViewsController::initWithDelegate(
    VQDraggableViewsControllerDelegate* delegate) {
    // No controller is made without a delegate, so callers must check the result for null.
    if (!delegate) return nullptr;
    auto c = std::make_unique<VQDraggableViewsController>();
    c->setDelegate(delegate);
    return c;
}

// ---- creating and connecting ---------------------------------------------------

void VQDraggableViewsController::setDelegate(VQDraggableViewsControllerDelegate* delegate) {
    if (delegate) {
        // An incomplete delegate is reported but still stored below.
        if (!delegate->isCompleteListDelegate()) serious("Internal error, incomplete delegate");
        // One of the two added notices is enough, because notifyAdded falls back from the first to
        // the second.
        if (!delegate->answersListOperation(VQListDelegateOperation::EntriesWereAddedCreated) &&
            !delegate->answersListOperation(VQListDelegateOperation::EntriesWereAdded))
            emptyReport();
        delegate_ = delegate;
        return;
    }
    cancelScheduledResets();
    // This must happen while delegate_ is still set, since undoManager() asks the delegate; the
    // count is zeroed so that the destructor does not repeat the removal.
    if (howManyUndosRecorded_ != 0) {
        if (platform::UndoManager* undo = undoManager()) undo->removeAllActionsWithTarget(this);
        howManyUndosRecorded_ = 0;
    }
    delegate_ = nullptr;
}

int64_t VQDraggableViewsController::indexOfController(const VQDraggableEntry* entry) const {
    for (size_t i = 0; i < controllers_.size(); ++i)
        if (controllers_[i].get() == entry) return static_cast<int64_t>(i);
    // kNotFound is the largest int64_t, not -1, so test for it by name; controllerAtIndex rejects
    // it as out of range.
    return kNotFound;
}

VQEntryPtr VQDraggableViewsController::controllerAtIndex(int64_t index) const {
    if (index < 0 || index >= numberOfControllers()) {
        serious("Out of bounds");
        return nullptr;
    }
    return controllers_[static_cast<size_t>(index)];
}

void VQDraggableViewsController::selectEntry(const VQEntryPtr& entry) {
    // Only entries already in the list can be selected, and selecting one twice changes nothing.
    // The selection keeps the order of selecting, not list order.
    if (!entry || indexOfController(entry.get()) == kNotFound) return;
    for (const auto& s : selectedControllers_)
        if (s == entry) return;
    selectedControllers_.push_back(entry);
    markSelected(entry, true);
}

void VQDraggableViewsController::deselectEntry(const VQDraggableEntry* entry) {
    // The entry's own inner selection is cleared even when the entry itself is not selected here.
    if (entry && entry->answersEntryOperation(VQEntryOperation::DeselectAll))
        const_cast<VQDraggableEntry*>(entry)->deselectAll();
    // The mark is taken off before erasing because markSelected needs the shared pointer that the
    // selection holds.
    for (const auto& e : selectedControllers_)
        if (e.get() == entry) markSelected(e, false);
    eraseFromSelection(entry);
}

void VQDraggableViewsController::removeAllConnections() {
    for (const auto& e : controllers_)
        if (e->answersEntryOperation(VQEntryOperation::RemoveAllConnections)) e->removeAllConnections();
}

platform::UndoManager* VQDraggableViewsController::undoManager() const {
    // The document's undo manager takes precedence over the list's own; the result is null when
    // the delegate offers neither.
    if (answers(VQListDelegateOperation::DocumentUndoManager)) return delegate_->documentUndoManager();
    if (answers(VQListDelegateOperation::UndoManager)) return delegate_->listUndoManager();
    return nullptr;
}

void VQDraggableViewsController::userActionStarted() {
    if (answers(VQListDelegateOperation::UserActionStarted)) delegate_->userActionStartedForDragController(*this);
}

void VQDraggableViewsController::userActionEnded() {
    if (answers(VQListDelegateOperation::UserActionEnded)) delegate_->userActionEndedForDragController(*this);
    // The layout waits until the delegate has heard that the action ended, and then runs at once
    // instead of on the run loop.
    if (resetViewsPending_) forceViewReset();
}

void VQDraggableViewsController::presentExceptionMessage(const std::exception& exception,
                                                         const std::string& message) {
    if (answers(VQListDelegateOperation::PresentException)) {
        delegate_->presentExceptionMessage(exception, message);
        return;
    }
    VQMessageCenter::addMessageForException(message, exception);
}

bool VQDraggableViewsController::allowChange() const {
    // Changes are allowed unless a delegate answers the question and refuses.
    return !answers(VQListDelegateOperation::AllowChange) || delegate_->allowChange();
}

// ---- internal helpers --------------------------------------------------------------

bool VQDraggableViewsController::hasContainingView(const VQEntryPtr& entry) {
    return entry->answersEntryOperation(VQEntryOperation::ContainingView);
}

void VQDraggableViewsController::eraseFromSelection(const VQDraggableEntry* entry) {
    std::erase_if(selectedControllers_, [entry](const VQEntryPtr& e) { return e.get() == entry; });
}

// Only the list is changed; the selection holds its own shared pointers and needs
// eraseFromSelection as well.
void VQDraggableViewsController::eraseFromList(const VQDraggableEntry* entry) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [entry](const VQEntryPtr& e) { return e.get() == entry; });
    if (it != controllers_.end()) controllers_.erase(it);
}

// At most one notice is sent. The older form without the flag loses whether the entries were newly
// created.
void VQDraggableViewsController::notifyAdded(const std::vector<VQEntryPtr>& entries, bool created) {
    if (answers(VQListDelegateOperation::EntriesWereAddedCreated))
        delegate_->entriesWereAddedToViewControllerControllerCreated(entries, *this, created);
    else if (answers(VQListDelegateOperation::EntriesWereAdded))
        delegate_->entriesWereAddedToViewController(entries, *this);
}

void VQDraggableViewsController::notifyMoved(const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
    if (answers(VQListDelegateOperation::EntriesMovedFromTo))
        delegate_->entriesMovedFromTo(*this, from, to);
    else if (answers(VQListDelegateOperation::EntriesMoved))
        delegate_->entriesMoved(*this);
}

void VQDraggableViewsController::addUndoRecord(const std::string& action, VQListUndoArgument argument) {
    // A delegate that keeps the undo records takes the whole job, so nothing is registered or
    // counted here.
    if (answers(VQListDelegateOperation::UndoForDragController)) {
        delegate_->undoForDragControllerActionArgument(*this, action, argument);
        return;
    }
    platform::UndoManager* undo = undoManager();
    if (!undo) return;
    // The controller's own registration: the same inverse, with this controller as target.
    undo->registerUndoWithTarget(this, [this, action, argument] { performListAction(action, argument); });
    // Counts only records registered with this controller as target, which tells the destructor
    // and setDelegate whether there is anything to remove.
    ++howManyUndosRecorded_;
}

VQEntryDescription VQDraggableViewsController::descriptionOf(const VQEntryPtr& entry, const platform::PropertyList& argument) {
    // A null entry, or one that cannot describe itself, gives an empty description instead of an
    // error.
    if (!entry || !entry->answersEntryOperation(VQEntryOperation::PropertyList)) return {};
    return entry->propertyListForList(argument);
}

VQEntryPtr VQDraggableViewsController::makeEntry(const VQEntryDescription& description) {
    if (!delegate_) return nullptr;
    return delegate_->controllerForPropertyList(*this, description);
}

// The strings must match those passed to addUndoRecord exactly, colon included. For example,
// "removeEntryNumbers:" with values 2 and 3 calls removeEntryNumbers({2, 3}). An unknown name
// changes nothing and returns false; true means only that the name was known.
bool VQDraggableViewsController::performListAction(const std::string& action, const VQListUndoArgument& argument) {
    if (action == "removeEntryNumbers:") {
        removeEntryNumbers(integersOf(&argument.values));
    } else if (action == "addEntryNumbersWithProperty:") {
        addEntryNumbersWithProperty(argument);
    } else if (action == "replaceControllerFromDictionary:") {
        replaceControllerFromDictionary(argument);
    } else if (action == "moveFromTo:") {
        moveFromToDictionary(argument);
    } else if (action == "reorderWithInverse:") {
        reorderWithInverse(argument);
    } else if (action == "setPropertyListRecordUndo:") {
        setPropertyListRecordUndo(argument.descriptions);
    } else {
        return false;
    }
    return true;
}
