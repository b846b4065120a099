// Drops the view list hands over: a drag of the list's own entries reorders
// the list (with the rules that keep groups whole), any other drop adds
// entries: copies of another list's entries (or of this list's, with the
// Option key), what the owner makes of them itself, or what it makes from
// files and data of other programs. Each drop is one user action with its
// undo steps; the process-wide copy and paste state lives only while the
// drop is handled.
#include <algorithm>
#include <any>
#include <numeric>

#include "platform/UI/Application.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/DragSupport/VQListAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }
int32_t kindOf(const VQEntryPtr& e) { return e ? e->collapserType() : 0; }

// Wraps positions or a permutation so that an undo record can carry them.
platform::PropertyList integerArray(const std::vector<int64_t>& values) {
    platform::PropertyList a = platform::PropertyList::array();
    for (int64_t v : values) a.push(platform::PropertyList::integer(v));
    return a;
}

platform::PropertyList fromTo(int64_t from, int64_t to) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("From", platform::PropertyList::integer(from));
    d.set("To", platform::PropertyList::integer(to));
    return d;
}

// The permutation that takes the entries at `taken` (list order) out and
// puts them back as one block before the target.
std::vector<int64_t> blockMove(int64_t n, const std::vector<int64_t>& taken, int64_t target) {
    // `taken` must be sorted, as binary_search relies on it. Each result element is the old
    // position of the entry that lands there: n = 5, taken {1, 3} and target 4 leave rest {0, 2,
    // 4} and give {0, 2, 1, 3, 4}.
    std::vector<int64_t> rest;
    for (int64_t i = 0; i < n; ++i)
        if (!std::binary_search(taken.begin(), taken.end(), i)) rest.push_back(i);
    // The target counts positions in the full list, so it drops by the taken entries before it. In
    // the example, 4 becomes 2, an index into `rest`.
    target -= std::count_if(taken.begin(), taken.end(), [target](int64_t p) { return p < target; });
    target = std::clamp<int64_t>(target, 0, int64_t(rest.size()));
    std::vector<int64_t> order(rest.begin(), rest.begin() + target);
    order.insert(order.end(), taken.begin(), taken.end());
    order.insert(order.end(), rest.begin() + target, rest.end());
    return order;
}

bool isIdentity(const std::vector<int64_t>& order) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != int64_t(i)) return false;
    return true;
}
}  // namespace

// ---- moving within the list -------------------------------------------------------------------

// A group end dragged alone stays inside its own group and out of nested ones.
bool VQDraggableViewsController::groupEndMayMove(int64_t c, int64_t target, platform::View* dragged) {
    // Always returns false, so a refusal can be returned in one statement. A null text beeps
    // without an alert.
    auto refuse = [dragged](const char* text) {
        if (text) VQListAlert::show(text, dragged);
        platform::Application::beep();
        return false;
    };
    // Number of groups that the walk from c to the target has entered and not yet left. It must be
    // zero at the target, or the end would land inside another group.
    int64_t count = 0;
    // Moving down passes the entries from c + 1 to target - 1. In A, B, end of B, x, end of A, the
    // end of B at 2 may go to target 4, past x. Target 5 would also pass the end of A and is
    // refused.
    if (c < target) {
        for (int64_t j = c + 1; j < target; ++j) {
            const int32_t k = kindOf(controllers_[static_cast<size_t>(j)]);
            if (k == 1) ++count;
            if (k != 2) continue;
            if (count == 0) return refuse("Can't drag a group closer out of the parent group.");
            --count;
        }
        return count == 0 || refuse(nullptr);
    }
    // Moving up includes the entry at the target, since it will stand after the moved end. Walking
    // backwards, an end enters a nested group and a start leaves it.
    for (int64_t j = c - 1; j >= target; --j) {
        const int32_t k = kindOf(controllers_[static_cast<size_t>(j)]);
        if (k == 2) {
            // Landing directly before another group's end would put this one inside that group.
            if (j == target) return refuse("Can't drag a group closer into a sub group.");
            ++count;
        } else if (k == 1) {
            // A start met with no nested group pending is the start of the group being closed, and
            // the end may not pass it.
            if (count == 0)
                return refuse(
                    "Can't drag a group closer above the position where the group starts.  To drag the group up, drag "
                    "the start of the group.");
            --count;
        }
    }
    return count == 0 || refuse("Can't drag a group closer into a sub group.");
}

void VQDraggableViewsController::moveView(const platform::Notification& notice) {
    if (!allowChange()) return;
    if (answers(VQListDelegateOperation::IsLocked) && delegate_->listIsLocked()) return;
    // The pointer form of any_cast gives null for a payload of another type, so such a
    // notification is ignored, as is one lacking either row number.
    const auto* drop = std::any_cast<VQViewListDrop>(&notice.userInfo);
    if (!drop || !drop->removeFrom || !drop->putIn) return;
    const int32_t o = static_cast<int32_t>(*drop->removeFrom), m = static_cast<int32_t>(*drop->putIn);
    // `target` is the gap before which the entries go, counted with the dragged ones still in
    // place. Moving down, the gap lies after row m, hence m + 1. If view and list numbers agree, a
    // move from 1 to 3 gives target 4.
    const int64_t target = fromViewNumberToListNumber(o < m ? m + 1 : m);
    const int64_t source = fromViewNumberToListNumber(o);
    auto entries = selectedControllersInIncreasingOrderWith(controllerForView(drop->whatEntry));
    if (!entries || entries->empty() || target == kNotFound || source == kNotFound) return;
    // Only a group end dragged alone needs this check.
    if (entries->size() == 1 && kindOf(entries->front()) == 2 &&
        !groupEndMayMove(indexOfController(entries->front().get()), target, drop->whatEntry))
        return;
    std::vector<int64_t> taken;
    for (const auto& e : *entries) taken.push_back(indexOfController(e.get()));
    // blockMove needs the positions in ascending order.
    std::sort(taken.begin(), taken.end());
    const int64_t n = numberOfControllers();
    const bool single = entries->size() == 1;
    // Taking the entry out shifts everything after it down by one: source 1 with target 4 ends at
    // place 3.
    const int64_t newPlace = source < target ? target - 1 : target;
    const std::vector<int64_t> order = single ? std::vector<int64_t>() : blockMove(n, taken, target);
    // A drop that changes nothing ends here, before the owner is asked and before an undo step is
    // opened.
    if (single ? newPlace == source || newPlace >= n : isIdentity(order)) return;
    if (answers(VQListDelegateOperation::AllowNewControllerList)) {
        // The owner judges a complete copy of the future order, so a refusal leaves the real list
        // untouched.
        std::vector<VQEntryPtr> proposed;
        if (single) {
            proposed = controllers_;
            VQEntryPtr moved = proposed[static_cast<size_t>(source)];
            proposed.erase(proposed.begin() + source);
            proposed.insert(proposed.begin() + newPlace, moved);
        } else {
            for (int64_t i : order) proposed.push_back(controllers_[static_cast<size_t>(i)]);
        }
        std::string message;
        if (!delegate_->dragControllerAllowNewControllerListError(*this, proposed, message)) {
            if (!message.empty()) VQListAlert::show(message, drop->whatEntry);
            platform::Application::beep();
            return;
        }
    }
    // From here on, each way out must call userActionEnded.
    userActionStarted();
    if (single) {
        // The record holds the way back: a move from 1 to 3 is stored as From 3, To 1.
        addUndoRecord("moveFromTo:", {fromTo(newPlace, source), {}});
        nameUndoStep("Move Entries");
        moveEntryOldPlaceNewPlace(source, newPlace);
        userActionEnded();
        return;
    }
    // The inverse tells undo where each entry came from: order {1, 2, 0} gives {2, 0, 1}.
    std::vector<int64_t> inverse(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) inverse[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    // The undo record is added only after the reorder has succeeded, so a failure leaves no step
    // that would reverse a move that never took place.
    if (!reorderVariables(order)) {
        emptyReport();
        platform::Application::beep();
        userActionEnded();
        return;
    }
    // For undo the roles are swapped: the order to apply is the inverse, and its own inverse is
    // the order just made.
    platform::PropertyList values = platform::PropertyList::dictionary();
    values.set("Entries", integerArray(inverse));
    values.set("Inverse", integerArray(order));
    addUndoRecord("reorderWithInverse:", {values, {}});
    userActionEnded();
}

// ---- dropping onto the list -----------------------------------------------------------------------

bool VQDraggableViewsController::insertDropped(const VQEntryPtr& entry, int64_t& position, bool recordUndo) {
    if (!entry) return false;
    insertControllerIntoPositionRecordUndo(entry, position, recordUndo);
    // Success is judged by finding the entry in the list afterwards. The position advances only
    // then, so a refused entry leaves its place to the next one.
    if (indexOfController(entry.get()) == kNotFound) return false;
    ++position;
    return true;
}

void VQDraggableViewsController::addView(const platform::Notification& notice) {
    if (!allowChange()) return;
    const auto* drop = std::any_cast<VQViewListDrop>(&notice.userInfo);
    if (!drop) return;
    // A drop without a row, or on a row that maps to no list position, goes to the end of the
    // list.
    int64_t p = drop->entryNumber ? fromViewNumberToListNumber(static_cast<int32_t>(*drop->entryNumber))
                                  : numberOfControllers();
    if (p == kNotFound) p = numberOfControllers();
    // The owner gets a copy of the drop whose `putInto` is a list position, not a view number.
    VQViewListDrop forOwner = *drop;
    forOwner.putInto = p;

    // The process-wide state of the drop, cleared however the drop ends.
    std::optional<AddingScope> adding;
    std::optional<CopyingScope> copying;
    // Starts with no positions, so that the adding state already stands while the owner is asked
    // questions. The real positions follow once they are known.
    adding.emplace(*this, std::set<int64_t>());

    int64_t running = p;
    std::vector<VQEntryPtr> made;
    std::vector<int64_t> placed;
    bool fromPropertyLists = true;
    bool propertyGroupOpen = false;
    auto* sourceView = dynamic_cast<VQDragView*>(drop->whatEntry);
    VQDragViewDelegate* sourceDelegate = sourceView ? sourceView->delegate() : nullptr;

    if (auto* from = dynamic_cast<VQDraggableViewsController*>(sourceDelegate)) {
        VQEntryPtr dragged = from->controllerForView(sourceView);
        auto entries = dragged ? from->selectedControllersInIncreasingOrderWith(dragged) : std::nullopt;
        // No user action is open yet, so a plain return is enough. The scopes end with the
        // function.
        if (!entries || entries->empty()) return;
        copying.emplace(*from, std::set<int64_t>());
        userActionStarted();
        const bool ownerMakes = answers(VQListDelegateOperation::ShouldCreateEntriesForDrag) &&
                                delegate_->dragControllerShouldCreateEntriesForDrag(*this, *entries);
        // This veto covers both ways of adding, whether the owner makes the entries or they are
        // copied from descriptions.
        if (answers(VQListDelegateOperation::AllowUserToAddEntries) &&
            !delegate_->dragControllerAllowUserToAddEntries(*this, *entries)) {
            userActionEnded();
            return;
        }
        if (ownerMakes) {
            fromPropertyLists = false;
            for (const auto& e : *entries) {
                if (!answers(VQListDelegateOperation::ControllerForCreateForDraggedObject)) break;
                // Remembered before insertDropped moves `running` on, as the undo record needs the
                // place the entry really took.
                const int64_t at = running;
                if (insertDropped(delegate_->controllerForCreateForDraggedObject(*this, e), running, false)) {
                    made.push_back(controllers_[static_cast<size_t>(at)]);
                    placed.push_back(at);
                }
            }
            // The entries went in without undo records of their own, so this one record takes them
            // all out in a single step.
            if (!placed.empty()) addUndoRecord("removeEntryNumbers:", {integerArray(placed), {}});
        } else {
            // Expected positions of the copies here and positions of the originals in the source
            // list. Three entries dropped at p = 4 give `to` = {4, 5, 6}.
            std::set<int64_t> to, fromPositions;
            for (int64_t i = 0; i < int64_t(entries->size()); ++i) to.insert(p + i);
            for (const auto& e : *entries) fromPositions.insert(from->indexOfController(e.get()));
            adding.reset();
            adding.emplace(*this, to);
            copying.reset();
            copying.emplace(*from, fromPositions);
            if (answers(VQListDelegateOperation::CreatePropertyGroup)) {
                delegate_->createPropertyGroupFor(*this);
                propertyGroupOpen = true;
            }
            // All descriptions are taken before the first copy goes in. When a list is copied into
            // itself, none is then made from a half-changed list.
            std::vector<VQEntryDescription> descriptions;
            for (const auto& e : *entries) {
                VQEntryDescription d = descriptionOf(e, platform::PropertyList());
                if (!d.isNone()) descriptions.push_back(std::move(d));
            }
            for (const auto& d : descriptions) {
                // A refused description doesn't advance `running`, so the next accepted copy
                // closes up.
                if (answers(VQListDelegateOperation::AcceptNewControllerForPropertyListLocation) &&
                    !delegate_->acceptNewControllerForPropertyListLocation(*this, d, running))
                    continue;
                VQEntryPtr copy = answers(VQListDelegateOperation::ControllerForObjectPropertyList)
                                      ? delegate_->controllerForObjectPropertyList(*this, entries->back(), d)
                                      : delegate_->controllerForPropertyList(*this, d);
                // One undo step of one position for each copy.
                if (insertDropped(copy, running, true)) made.push_back(copy);
            }
        }
    } else if (sourceDelegate) {
        // One drag view whose delegate is not a list: an entry made from the
        // delegate's description, placed where the drop line stands (a list
        // position, as for every other drop) and undone like them.
        if (!sourceDelegate->answersDragViewOperation(VQDragViewDelegateOperation::PropertyList)) return;
        const VQEntryDescription d = sourceDelegate->propertyListForDrop();
        VQEntryPtr entry = d.isNone() ? nullptr : delegate_->controllerForPropertyList(*this, d);
        if (!entry) return;
        userActionStarted();
        if (insertDropped(entry, running, true)) made.push_back(entry);
    } else {
        // Files and data from elsewhere: the owner makes what it can of them.
        userActionStarted();
        if (answers(VQListDelegateOperation::ControllerForDragAndDrop)) {
            for (const auto& e : delegate_->controllerForDragAndDrop(*this, forOwner)) {
                const int64_t at = running;
                // As with entries the owner makes from another list, single undo records are
                // suppressed and one record covers the whole drop.
                if (insertDropped(e, running, false)) {
                    made.push_back(e);
                    placed.push_back(at);
                }
            }
            if (!placed.empty()) addUndoRecord("removeEntryNumbers:", {integerArray(placed), {}});
        }
    }

    // Runs even if nothing was added, and comes before the notification and the search for a view
    // to scroll to.
    resetViews();
    if (!made.empty()) notifyAdded(made, fromPropertyLists);
    // The property group stays open across the insertions and the notification. An owner that
    // opens one but can't close it is reported as a serious error.
    if (propertyGroupOpen) {
        if (answers(VQListDelegateOperation::RemovePropertyGroup))
            delegate_->removePropertyGroupFor(*this);
        else
            VQMessageCenter::seriousErrorMessage("Missing closer");
    }
    // Ends the process-wide state explicitly, before the user action closes. On the early returns
    // the destructors do it.
    copying.reset();
    adding.reset();
    userActionEnded();
    // Searches backwards for the last added entry that has a view and scrolls to that one only.
    // Entries without a view are skipped.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (auto view = viewForItemIfItExists(*it)) {
            view->scrollRectToVisible(view->bounds());
            break;
        }
}
