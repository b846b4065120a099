// Selection by the user: clicks with and without Shift and Command, the
// rubber band, Select All, and the queries over the selection.
#include <algorithm>

#include "platform/UI/Event.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }
}  // namespace

void VQDraggableViewsController::markSelected(const VQEntryPtr& entry, bool selected) {
    if (!viewList_) return;
    if (auto* row = dynamic_cast<VQDragView*>(existingViewOf(entry).get())) row->setEntryIsSelected(selected);
}

bool VQDraggableViewsController::canSelect(const VQEntryPtr& entry) {
    return !answers(VQListDelegateOperation::CanSelectEntry) || delegate_->controllerCanSelectEntry(*this, entry);
}

void VQDraggableViewsController::deselectAll() {
    if (selectedControllers_.empty()) return;
    const auto was = selectedControllers_;
    for (const auto& e : was) deselectEntry(e.get());
    selectedControllers_.clear();
}

void VQDraggableViewsController::userSelectedDragViewWithEvent(VQDragView& view, const platform::Event& event) {
    VQEntryPtr entry = controllerForView(&view);
    if (!entry || std::find(selectedControllers_.begin(), selectedControllers_.end(), entry) != selectedControllers_.end())
        return;
    if (!canSelect(entry)) return;
    if (answers(VQListDelegateOperation::StartingASelect)) delegate_->startingASelect(*this);
    // Shift and Command (the Control key on a display) add the row; a
    // Command-click on a selected row takes it out (the drag view's press).
    if (!event.has(platform::ModifierFlags::kShift) && !event.has(platform::ModifierFlags::kCommand)) deselectAll();
    selectedControllers_.push_back(entry);
    view.setEntryIsSelected(true);
    if (answers(VQListDelegateOperation::SelectionInside)) delegate_->selectionInside(*this);
    if (answers(VQListDelegateOperation::SelectionChanged)) delegate_->selectionChanged(*this);
}

void VQDraggableViewsController::userDeselectedDragViewWithEvent(VQDragView& view, const platform::Event&) {
    VQEntryPtr entry = controllerForView(&view);
    if (!entry || std::find(selectedControllers_.begin(), selectedControllers_.end(), entry) == selectedControllers_.end())
        return;
    eraseFromSelection(entry.get());
    view.setEntryIsSelected(false);
}

void VQDraggableViewsController::clickedInBackgroundWithEvent(VQViewList& list, const platform::Event& event) {
    if (!event.has(platform::ModifierFlags::kShift)) {
        deselectAll();
        if (answers(VQListDelegateOperation::SelectionChanged)) delegate_->selectionChanged(*this);
        if (answers(VQListDelegateOperation::StartingASelect)) delegate_->startingASelect(*this);
    }
    VQRubberBandSelection::rubberBandForViewEventDelegate(list, event, this, rubberBandClock_);
}

void VQDraggableViewsController::selectedWithRubberband(platform::View& view) {
    VQEntryPtr entry = controllerForView(&view);
    const bool selected =
        entry && std::find(selectedControllers_.begin(), selectedControllers_.end(), entry) != selectedControllers_.end();
    if (!entry || selected || !canSelect(entry)) {
        if (!entry || selected) emptyReport();
        return;
    }
    selectedControllers_.push_back(entry);
    markSelected(entry, true);
    if (answers(VQListDelegateOperation::SelectionChanged)) delegate_->selectionChanged(*this);
}

void VQDraggableViewsController::deselectedWithRubberband(platform::View& view) {
    VQEntryPtr entry = controllerForView(&view);
    if (!entry || std::find(selectedControllers_.begin(), selectedControllers_.end(), entry) == selectedControllers_.end()) {
        emptyReport();
        return;
    }
    eraseFromSelection(entry.get());
    markSelected(entry, false);
    if (answers(VQListDelegateOperation::SelectionChanged)) delegate_->selectionChanged(*this);
}

void VQDraggableViewsController::selectAllControllers() {
    for (const auto& e : controllers_) {
        if (std::find(selectedControllers_.begin(), selectedControllers_.end(), e) != selectedControllers_.end()) continue;
        if (!canSelect(e)) continue;
        selectedControllers_.push_back(e);
        markSelected(e, true);
    }
}

void VQDraggableViewsController::selectionInside(const VQEntryPtr& entry) {
    if (!entry || indexOfController(entry.get()) == kNotFound ||
        std::find(selectedControllers_.begin(), selectedControllers_.end(), entry) != selectedControllers_.end()) {
        emptyReport();
        return;
    }
    selectedControllers_.push_back(entry);
    markSelected(entry, true);
    if (answers(VQListDelegateOperation::SelectionInside)) delegate_->selectionInside(*this);
}

void VQDraggableViewsController::selectControllerMakeFirstResponderScroll(const VQEntryPtr& entry,
                                                                          bool makeFirstResponder, bool scroll) {
    if (!entry || std::find(selectedControllers_.begin(), selectedControllers_.end(), entry) != selectedControllers_.end())
        return;
    selectedControllers_.push_back(entry);
    auto view = existingViewOf(entry);
    if (!view) {
        emptyReport();
        return;
    }
    if (auto* row = dynamic_cast<VQDragView*>(view.get())) row->setEntryIsSelected(true);
    if (makeFirstResponder)
        if (auto w = view->window()) w->makeFirstResponder(view.get());
    if (scroll) view->scrollRectToVisible({-2, -2, view->width() + 2, view->height() + 4});
}

// ---- queries -------------------------------------------------------------------------------------

std::vector<VQEntryPtr> VQDraggableViewsController::selectedControllersListOrder() const {
    std::vector<VQEntryPtr> sorted = selectedControllers_;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const VQEntryPtr& a, const VQEntryPtr& b) {
        return indexOfController(a.get()) < indexOfController(b.get());
    });
    return sorted;
}

std::vector<VQEntryPtr> VQDraggableViewsController::selectedVisibleControllersListOrder() const {
    std::vector<VQEntryPtr> shown;
    for (const auto& e : selectedControllersListOrder())
        if (e->answersEntryOperation(VQEntryOperation::ViewExists) && e->viewExists()) shown.push_back(e);
    return shown;
}

std::set<int64_t> VQDraggableViewsController::indexOfSelectedControllers() const {
    std::set<int64_t> positions;
    for (const auto& e : selectedControllers_) positions.insert(indexOfController(e.get()));
    return positions;
}

std::vector<VQEntryPtr> VQDraggableViewsController::visibleControllers() const {
    std::vector<VQEntryPtr> shown;
    for (const auto& e : controllers_) {
        if (!e->answersEntryOperation(VQEntryOperation::ViewExists)) {
            emptyReport();
            continue;
        }
        if (e->viewExists()) shown.push_back(e);
    }
    return shown;
}

bool VQDraggableViewsController::someSelectedControllerRespondsTo(VQEntryOperation operation) const {
    return std::any_of(selectedControllers_.begin(), selectedControllers_.end(),
                       [operation](const VQEntryPtr& e) { return e->answersEntryOperation(operation); });
}

std::vector<VQEntryPtr> VQDraggableViewsController::selectedControllersThatRespondTo(VQEntryOperation operation) const {
    std::vector<VQEntryPtr> found;
    for (const auto& e : selectedControllers_)
        if (e->answersEntryOperation(operation)) found.push_back(e);
    return found;
}

VQEntryPtr VQDraggableViewsController::currentControllerFromUsersPOV() const {
    if (!selectedControllers_.empty()) {
        VQEntryPtr last = selectedControllersListOrder().back();
        const bool closedStart = last->collapserType() == 1 && last->answersEntryOperation(VQEntryOperation::IsOpen) &&
                                 !last->entryIsOpen();
        if (!closedStart) return last;
        auto expanded = selectedControllersInIncreasingOrder();
        return expanded && !expanded->empty() ? expanded->back() : last;
    }
    // The entry whose drag view holds the keyboard focus.
    auto w = listWindow();
    platform::View* v = w ? w->firstResponder() : nullptr;
    while (v && !(dynamic_cast<VQDragView*>(v) && v->superview() == viewList_.get())) v = v->superview();
    return v ? controllerForView(v) : nullptr;
}

int64_t VQDraggableViewsController::suggestedInputLocation() const {
    VQEntryPtr current = currentControllerFromUsersPOV();
    if (!current) return numberOfControllers();
    const int64_t at = indexOfController(current.get());
    if (at == kNotFound) {
        emptyReport();
        return numberOfControllers();
    }
    return at + 1;
}

bool VQDraggableViewsController::wantsToInterceptMouseDown(VQViewList&) {
    return !answers(VQListDelegateOperation::WantsToInterceptMouseDown) ||
           delegate_->wantsToInterceptMouseDownInController(*this);
}

void VQDraggableViewsController::hitSpaceBar(VQViewList&) {
    if (answers(VQListDelegateOperation::HitSpaceBar)) delegate_->hitSpaceBarInController(*this);
}
