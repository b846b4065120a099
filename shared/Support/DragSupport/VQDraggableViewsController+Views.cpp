// The list shown in its view list: connecting the view list, the entries'
// views, the one coalesced layout (indentation by group depth, closed groups
// without views, side bars beside open groups), the key-view loop and the
// keyboard focus.
#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }
int32_t kindOf(const VQEntryPtr& e) { return e ? e->collapserType() : 0; }
bool isOpenGroup(const VQEntryPtr& e) {
    return !e->answersEntryOperation(VQEntryOperation::CollapserOpen) || e->collapserOpen();
}
}  // namespace

// ---- connecting the view list --------------------------------------------------------------

void VQDraggableViewsController::takeViewList(const std::shared_ptr<VQViewList>& list) {
    viewList_ = list;
    if (howManyLinesToFix_ != 0) viewList_->setHowManyLinesToFix(howManyLinesToFix_);
    viewList_->setDelegate(this);
    viewList_->setSpaceToTheRight(0);
    resetViews();
    forceViewReset();
    if (draggableTypes_ && !draggableTypes_->empty()) viewList_->setAcceptableDraggedTypes(draggableTypes_);
}

void VQDraggableViewsController::setViewList(const std::shared_ptr<platform::View>& view) {
    auto list = std::dynamic_pointer_cast<VQViewList>(view);
    if (!list) {
        VQMessageCenter::seriousErrorMessage("Internal error, setting an incompatible view list");
        return;
    }
    takeViewList(list);
}

void VQDraggableViewsController::connectViewList(const std::shared_ptr<VQViewList>& list) {
    if (viewList_) {
        emptyReport();
        releaseViewList();
    }
    if (!list || list->delegate()) emptyReport();
    if (!list) return;
    takeViewList(list);
}

void VQDraggableViewsController::disconnectViewList() {
    if (viewList_) {
        for (const auto& e : controllers_) {
            if (!e->answersEntryOperation(VQEntryOperation::ClearView)) {
                if (e->answersEntryOperation(VQEntryOperation::ViewExists)) emptyReport();
                continue;
            }
            try {
                e->clearView();
            } catch (const std::exception& ex) {
                VQMessageCenter::addMessageForException("Problem disconnecting view", ex);
            }
        }
        releaseViewList(true);
    }
    cancelScheduledResets();
}

// The rows and the view list forget this controller (the rows leave the
// list when asked), and the list goes.
void VQDraggableViewsController::releaseViewList(bool removeRows) {
    if (!viewList_) return;
    for (const auto& v : viewList_->viewList())
        if (auto* row = dynamic_cast<VQDragView*>(v.get()); row && row->delegate() == this) row->setDelegate(nullptr);
    if (removeRows) viewList_->removeAllViews();
    if (viewList_->delegate() == this) viewList_->setDelegate(nullptr);
    viewList_.reset();
}

void VQDraggableViewsController::removeViews() {
    for (const auto& e : controllers_)
        if (e->answersEntryOperation(VQEntryOperation::RemoveViews)) e->removeViews();
    cancelScheduledResets();
    releaseViewList();
}

VQViewList* VQDraggableViewsController::viewList() {
    forceViewReset();
    if (!viewList_) emptyReport();
    return viewList_.get();
}

void VQDraggableViewsController::setAcceptableDraggedTypes(const std::vector<std::string>& types) {
    draggableTypes_ = types;
    if (viewList_) viewList_->setAcceptableDraggedTypes(types);
}

void VQDraggableViewsController::setHowManyLinesToFix(int32_t count) {
    howManyLinesToFix_ = count;
    if (viewList_) viewList_->setHowManyLinesToFix(count);
}

std::shared_ptr<platform::Window> VQDraggableViewsController::listWindow() const {
    return viewList_ ? viewList_->window() : nullptr;
}

// ---- views of entries ------------------------------------------------------------------------

std::shared_ptr<platform::View> VQDraggableViewsController::existingViewOf(const VQEntryPtr& entry) const {
    if (!entry) return nullptr;
    if (entry->answersEntryOperation(VQEntryOperation::ViewExists))
        return entry->viewExists() ? entry->containingListView() : nullptr;
    if (entry->answersEntryOperation(VQEntryOperation::ContainingView)) return entry->containingListView();
    emptyReport();
    return nullptr;
}

std::shared_ptr<platform::View> VQDraggableViewsController::viewForItemIfItExists(const VQEntryPtr& entry) {
    return existingViewOf(entry);
}

std::shared_ptr<platform::View> VQDraggableViewsController::viewForItem(const VQEntryPtr& entry) {
    if (!entry) return nullptr;
    const bool asksExists = entry->answersEntryOperation(VQEntryOperation::ViewExists);
    if (!asksExists && !entry->answersEntryOperation(VQEntryOperation::ContainingView)) {
        emptyReport();
        return nullptr;
    }
    std::shared_ptr<platform::View> view;
    const bool existed = !asksExists || entry->viewExists();
    try {
        view = entry->containingListView();
    } catch (const std::exception& ex) {
        if (existed)
            presentExceptionMessage(ex, "Could not read view for " + entry->entryClassName());
        else
            VQMessageCenter::addMessageForException("runtime error", ex);
        return nullptr;
    }
    if (!existed && view) {
        const bool selected = std::find(selectedControllers_.begin(), selectedControllers_.end(), entry) !=
                              selectedControllers_.end();
        if (selected)
            if (auto* row = dynamic_cast<VQDragView*>(view.get())) row->setEntryIsSelected(true);
    }
    if (auto* row = dynamic_cast<VQDragView*>(view.get()); row && row->delegate() != this) row->setDelegate(this);
    return view;
}

// ---- the coalesced reset -----------------------------------------------------------------------

// The layout is scheduled for this controller, the key-loop reset for its
// flag, so that each can be withdrawn alone.
void VQDraggableViewsController::cancelScheduledResets() {
    platform::RunLoop::main().cancelPrevious(this);
    platform::RunLoop::main().cancelPrevious(&resetTabPending_);
    resetViewsPending_ = false;
    resetTabPending_ = false;
}

void VQDraggableViewsController::resetViews() {
    if (resetViewsPending_ || !viewList_) return;
    resetViewsPending_ = true;
    // Due at once, behind everything scheduled before it.
    platform::RunLoop::main().performAfterDelay([this] { performResetView(); }, std::chrono::nanoseconds(0), this);
}

void VQDraggableViewsController::forceViewReset() {
    if (!viewList_ || !resetViewsPending_) return;
    platform::RunLoop::main().cancelPrevious(this);
    resetViewsPending_ = false;
    try {
        performResetView();
    } catch (const std::exception& ex) {
        VQMessageCenter::addMessageForException("forceViewReset", ex);
    }
}

void VQDraggableViewsController::performResetView() {
    if (!viewList_) return;
    resetViewsPending_ = false;
    const VQEntryPtr focus = controllerWithFirstResponderInside();
    const double heightBefore = viewList_->height();
    std::vector<std::shared_ptr<platform::View>> views;
    std::vector<VQEntryPtr> starts;
    std::vector<std::pair<VQEntryPtr, VQEntryPtr>> sideBars;
    int32_t depth = 0;
    const int64_t n = numberOfControllers();
    for (int64_t i = 0; i < n; ++i) {
        const VQEntryPtr e = controllers_[static_cast<size_t>(i)];
        const int32_t kind = kindOf(e);
        if (kind == 2 && !starts.empty()) {
            // The end lines up with its start.
            const VQEntryPtr& top = starts.back();
            if (top->answersEntryOperation(VQEntryOperation::ShouldAddSideBar) &&
                top->dragControllerShouldAddSideBar(*this))
                sideBars.emplace_back(top, e);
            starts.pop_back();
            --depth;
        }
        if (auto view = viewForItem(e)) {
            double x = 2 + depth * indentEachCollapserBy_;
            if (e->answersEntryOperation(VQEntryOperation::IndentContentViewBy)) x += e->indentContentViewBy();
            if (view->frameOrigin().x != x) view->setFrameOrigin({x, view->frameOrigin().y});
            views.push_back(view);
        }
        if (kind != 1) continue;
        if (isOpenGroup(e)) {
            starts.push_back(e);
            ++depth;
            continue;
        }
        // A closed group: its members have no views.
        const int64_t end = matchingEndFrom(i);
        for (int64_t j = i + 1; j <= end; ++j) {
            const VQEntryPtr& member = controllers_[static_cast<size_t>(j)];
            if (!member->answersEntryOperation(VQEntryOperation::ClearView)) continue;
            if (member == focus)
                if (auto w = listWindow()) w->makeFirstResponder(nullptr);
            member->clearView();
        }
        i = end;
    }
    viewList_->setSubviews(views);
    placeSideBars(sideBars);
    const double heightAfter = viewList_->height();
    if (heightAfter != heightBefore && answers(VQListDelegateOperation::ChangeViewHeightBy)) {
        delegate_->changeViewHeightBy(*this, heightAfter - heightBefore);
        viewList_->setFrameSize(viewList_->width(), heightAfter);
    }
    if (answers(VQListDelegateOperation::NewMaximumWidth))
        delegate_->controllerNewMaximumWidth(*this, viewList_->maximumWidth());
    if (auto w = listWindow()) w->recalculateKeyViewLoop();
    if (answers(VQListDelegateOperation::ControllerResetViews)) delegate_->controllerResetViews(*this);
}

void VQDraggableViewsController::placeSideBars(const std::vector<std::pair<VQEntryPtr, VQEntryPtr>>& noted) {
    groupSideViews_.clear();
    for (const auto& [start, end] : noted) {
        auto top = viewForItem(start), bottom = viewForItem(end);
        if (!top || !bottom) {
            emptyReport();
            continue;
        }
        SideBar bar{nullptr, start, end};
        if (start->answersEntryOperation(VQEntryOperation::SideBar))
            bar.view = start->dragControllerTopViewBottomViewWidth(*this, *top, *bottom, indentEachCollapserBy_);
        if (bar.view) viewList_->overlaySubview(bar.view);
        groupSideViews_.push_back(std::move(bar));
    }
}

void VQDraggableViewsController::sizeChangedForViewListFromTo(VQViewList& list, platform::GraphicsSize from,
                                                              platform::GraphicsSize to) {
    if (answers(VQListDelegateOperation::SizeChangedForViewList)) delegate_->sizeChangedForViewListFromTo(list, from, to);
    for (const SideBar& bar : groupSideViews_) {
        auto top = viewForItemIfItExists(bar.top), bottom = viewForItemIfItExists(bar.bottom);
        if (!top || !bottom || !bar.top->answersEntryOperation(VQEntryOperation::ModifySideBar)) continue;
        bar.top->dragControllerModifyViewTopViewBottomViewWidth(*this, bar.view.get(), *top, *bottom,
                                                                indentEachCollapserBy_);
    }
}

void VQDraggableViewsController::compressViewSelection() {
    std::vector<VQEntryPtr> entries;
    if (selectedControllers_.empty())
        entries = visibleControllers();
    else if (auto expanded = selectedControllersInIncreasingOrder())
        entries = *expanded;
    for (const auto& e : entries) {
        if (e->answersEntryOperation(VQEntryOperation::CompressTheView))
            e->compressTheView(*this);
        else
            emptyReport();
    }
}

// ---- the key-view loop -------------------------------------------------------------------------

void VQDraggableViewsController::setTabbing() {
    if (controllers_.empty() || !controllers_.front()->answersEntryOperation(VQEntryOperation::NameField)) return;
    std::vector<std::shared_ptr<platform::TextField>> fields;
    for (const auto& e : controllers_) {
        auto field = e->answersEntryOperation(VQEntryOperation::NameField) ? e->listNameField() : nullptr;
        if (!field) break;
        fields.push_back(std::move(field));
    }
    // Each field's next key view is the next entry's; the last one's the first's.
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->setNextKeyView(fields[(i + 1) % fields.size()]);
}

void VQDraggableViewsController::resetTabs() {
    if (resetTabPending_) return;
    resetTabPending_ = true;
    platform::RunLoop::main().performAfterDelay([this] { performResetTabs(); }, std::chrono::nanoseconds(0),
                                                &resetTabPending_);
}

void VQDraggableViewsController::performResetTabs() {
    resetTabPending_ = false;
    setTabbing();
}

// ---- keyboard focus ------------------------------------------------------------------------------

VQEntryPtr VQDraggableViewsController::controllerWithFirstResponderInside() const {
    auto w = listWindow();
    platform::View* v = w ? w->firstResponder() : nullptr;
    if (!v || v == viewList_.get()) return nullptr;
    while (v && v->superview() != viewList_.get()) v = v->superview();
    return v ? controllerForView(v) : nullptr;
}

void VQDraggableViewsController::aboutToRemoveController(const VQEntryPtr& entry) {
    if (!viewList_ || !entry || controllerWithFirstResponderInside() != entry) return;
    if (auto w = listWindow()) w->makeFirstResponder(nullptr);
}

// The focus leaves the list when it is inside any of the list's views.
void VQDraggableViewsController::removeFocusFromControllers(const std::vector<VQEntryPtr>&) {
    auto w = listWindow();
    platform::View* focus = w ? w->firstResponder() : nullptr;
    if (!focus) return;
    for (const auto& view : viewList_->viewList())
        if (focus->isDescendantOf(view.get())) {
            w->makeFirstResponder(nullptr);
            return;
        }
}

VQEntryPtr VQDraggableViewsController::controllerWithView(const platform::View* view) const {
    if (!view) return nullptr;
    for (const auto& e : controllers_) {
        if (e->answersEntryOperation(VQEntryOperation::ViewExists) && !e->viewExists()) continue;
        if (e->answersEntryOperation(VQEntryOperation::ContainingView) && e->containingListView().get() == view)
            return e;
    }
    return nullptr;
}

VQEntryPtr VQDraggableViewsController::controllerForView(const platform::View* view) const {
    return viewList_ ? controllerWithView(view) : nullptr;
}
