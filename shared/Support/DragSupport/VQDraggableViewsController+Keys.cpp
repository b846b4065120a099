// The arrow keys (open and close groups, select the enclosing group, move the
// selection up and down) and the delete key.
#include <algorithm>

#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/DragSupport/VQListAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }

bool isToggleable(const VQEntryPtr& e) {
    return e->answersEntryOperation(VQEntryOperation::IsOpen) && e->answersEntryOperation(VQEntryOperation::SetOpen);
}
}  // namespace

void VQDraggableViewsController::nameUndoStep(const std::string& name) {
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(name);
}

void VQDraggableViewsController::removeOnUsersBehalf(const std::vector<VQEntryPtr>& entries) {
    userActionStarted();
    for (const auto& e : entries) removeEntry(e);
    nameUndoStep(entries.size() == 1 ? "Remove Entry" : "Remove Entries");
    userActionEnded();
}

// ---- the arrow keys ----------------------------------------------------------------------------

void VQDraggableViewsController::arrowOpenOrClose(bool open, bool recursively) {
    const std::vector<VQEntryPtr> selected = selectedControllersListOrder();
    if (!open && selected.size() == 1 && !(isToggleable(selected[0]) && selected[0]->entryIsOpen())) {
        // Left on anything but an open group selects its enclosing group.
        VQEntryPtr start = groupForController(selected[0].get());
        if (start && canSelect(start)) {
            deselectAll();
            selectControllerMakeFirstResponderScroll(start, true, true);
        }
        return;
    }
    for (const auto& e : selected) {
        if (!isToggleable(e)) {
            emptyReport();
            continue;
        }
        if (e->entryIsOpen() == open) continue;
        if (recursively)
            setOpenCollapserForToStateRecursively(e, open, true);
        else
            e->setEntryOpen(open);
    }
}

void VQDraggableViewsController::arrowUpOrDown(bool up, bool extend) {
    const std::vector<VQEntryPtr> selected = selectedControllersListOrder();
    const int64_t from = indexOfController((up ? selected.front() : selected.back()).get());
    if (from == kNotFound) return;
    VQEntryPtr found;
    for (int64_t i = up ? from - 1 : from + 1; i >= 0 && i < numberOfControllers(); i += up ? -1 : 1) {
        const VQEntryPtr& e = controllers_[static_cast<size_t>(i)];
        if (!e->answersEntryOperation(VQEntryOperation::ViewExists)) {
            emptyReport();
            found = e;
            break;
        }
        if (!e->viewExists()) continue;  // a member of a closed group
        auto view = e->containingListView();
        if (!view || !view->window()) {
            emptyReport();
            continue;
        }
        found = e;
        break;
    }
    if (!found) return;
    if (!extend) deselectAll();
    if (canSelect(found)) selectControllerMakeFirstResponderScroll(found, true, true);
}

void VQDraggableViewsController::keyDownInViewWithEvent(platform::View* view, const platform::Event& event) {
    // A row that has the keys without being selected (Tab brought them to
    // it or to one of its controls): the arrows start from it, as from a
    // selected row, not from a selection elsewhere.
    VQEntryPtr focused = controllerWithView(view);
    if (!focused) focused = controllerWithFirstResponderInside();
    if (focused && canSelect(focused) &&
        std::find(selectedControllers_.begin(), selectedControllers_.end(), focused) == selectedControllers_.end()) {
        deselectAll();
        selectControllerMakeFirstResponderScroll(focused, false, false);
    }
    if (selectedControllers_.empty()) return;
    const bool option = event.has(platform::ModifierFlags::kOption);
    switch (event.keyCode) {
        case platform::KeyCode::kLeftArrow:
        case platform::KeyCode::kRightArrow:
            arrowOpenOrClose(event.keyCode == platform::KeyCode::kRightArrow, option);
            resetViews();
            if (answers(VQListDelegateOperation::ForceViewReset))
                delegate_->listForceViewReset(*this);
            else
                forceViewReset();
            break;
        case platform::KeyCode::kUpArrow:
        case platform::KeyCode::kDownArrow:
            arrowUpOrDown(event.keyCode == platform::KeyCode::kUpArrow, event.has(platform::ModifierFlags::kShift));
            break;
        default:
            break;
    }
}

// ---- deleting the selection ------------------------------------------------------------------------

void VQDraggableViewsController::deleteSelectedEntries() {
    const auto entries = selectedControllersInIncreasingOrder();
    if (!entries) return;
    if (danglingOpenCollapser(*entries)) {
        displayErrorMessageForControllers("Can't delete the closing part of a group without selecting the top entry.",
                                          *entries);
        platform::Application::beep();
        return;
    }
    if (entries->empty() || !allowChange()) return;
    if (answers(VQListDelegateOperation::AllowUserToRemove)) {
        if (!delegate_->dragControllerAllowUserToRemove(*this, *entries)) {
            platform::Application::beep();
            return;
        }
    } else if (answers(VQListDelegateOperation::CanRemoveEntriesError)) {
        std::string message;
        if (!delegate_->canRemoveEntriesFromControllerError(*entries, *this, message)) {
            displayErrorMessageForControllers(message, *entries);
            return;
        }
    } else if (answers(VQListDelegateOperation::CanRemoveEntries) &&
               !delegate_->canRemoveEntriesFromController(*entries, *this)) {
        return;
    }
    removeOnUsersBehalf(*entries);
}

void VQDraggableViewsController::displayErrorMessageForControllers(const std::string& text,
                                                                   const std::vector<VQEntryPtr>& entries) {
    if (text.empty() || entries.empty()) return;
    for (const auto& e : entries) {
        auto view = existingViewOf(e);
        if (view && view->visibleRect().height > 0) {
            VQListAlert::show(text, view.get());
            return;
        }
    }
}
