// The changes of the list: adding, removing, replacing, moving and
// reordering entries, filling and saving the list, and the commands in
// dictionary form. Each tells the delegate in a fixed order and records its
// inverse where it is undoable.
#include <algorithm>
#include <atomic>
#include <exception>
#include <numeric>

#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }
void serious(const std::string& text) { VQMessageCenter::seriousErrorMessage(text); }
// A null entry counts as kind 0, an ordinary one. appendFollowingNesting and closeOpenGroups treat
// kind 1 as the start of a group and kind 2 as its end.
int32_t kindOf(const VQEntryPtr& e) { return e ? e->collapserType() : 0; }
// One flag for the whole process, not one per controller, so invalid nesting is reported once
// however many lists are filled. It is atomic because the first caller is picked with exchange.
std::atomic<bool>& nestingReported() {
    static std::atomic<bool> flag{false};
    return flag;
}

platform::PropertyList integerArray(const std::vector<int64_t>& values) {
    platform::PropertyList a = platform::PropertyList::array();
    for (int64_t v : values) a.push(platform::PropertyList::integer(v));
    return a;
}

// A null array gives an empty list, so the result of a dictionary lookup can be passed in
// unchecked. Order and duplicates are kept.
std::vector<int64_t> integersOf(const platform::PropertyList* array) {
    std::vector<int64_t> out;
    if (!array) return out;
    for (const auto& item : array->asArray()) out.push_back(item.asInteger());
    return out;
}

// Both ends belong to the range and an inverted one is empty: 2 to 4 gives {2, 3, 4}, 3 to 2 gives
// {}.
std::vector<int32_t> range32(int64_t from, int64_t to) {  // [from, to]
    std::vector<int32_t> v;
    for (int64_t i = from; i <= to; ++i) v.push_back(static_cast<int32_t>(i));
    return v;
}
}  // namespace

// Lets the nesting message appear again; otherwise a report in one test would silence it in the
// next one of the same process.
void VQDraggableViewsController::resetForTesting() { nestingReported() = false; }

// ---- adding ----------------------------------------------------------------------

void VQDraggableViewsController::addControllerToEnd(const VQEntryPtr& entry) {
    if (!entry) return;
    // The check comes before the list is touched, so a refused entry leaves list, views and
    // delegate as they were.
    if (!hasContainingView(entry)) {
        serious("Internal: Not defining containingView");
        return;
    }
    controllers_.push_back(entry);
    resetViews();
    notifyAdded({entry}, false);
}

void VQDraggableViewsController::addControllersToEnd(const std::vector<VQEntryPtr>& entries) {
    if (entries.empty()) return;
    // The whole batch is checked before anything is inserted: one null entry, or one without a
    // containing view, refuses them all.
    for (const auto& e : entries) {
        if (!e || !hasContainingView(e)) {
            serious("Internal: Not defining containingView");
            return;
        }
    }
    controllers_.insert(controllers_.end(), entries.begin(), entries.end());
    resetViews();
    notifyAdded(entries, false);
}

void VQDraggableViewsController::insertControllerIntoPositionRecordUndo(const VQEntryPtr& entry, int64_t position,
                                                                        bool recordUndo) {
    if (!entry) return;
    if (!hasContainingView(entry)) {
        serious("Internal: Not defining containingView");
        return;
    }
    const int64_t count = numberOfControllers();
    // A position outside the list is reported and then clamped, not refused. With three entries, 7
    // becomes 3 (an append) and -1 becomes 0.
    if (position > count) {
        serious("Out of bounds");
        position = count;
    } else if (position < 0) {
        serious("Negative");
        position = 0;
    }
    controllers_.insert(controllers_.begin() + position, entry);
    resetViews();
    const int64_t n = numberOfControllers();
    // n is counted after the insertion. Inserting at 1 into three entries gives n = 4, and the old
    // places {1, 2} became {2, 3}. An append shifts nothing, so no move is told.
    if (position != n - 1) notifyMoved(range32(position, n - 2), range32(position + 1, n - 1));
    if (answers(VQListDelegateOperation::AddedEntry)) delegate_->addedEntryToController(entry, *this);
    // Uses the clamped position, the place where the entry really is, so the inverse removes the
    // right one.
    if (recordUndo) addUndoRecord("removeEntryNumbers:", {integerArray({position}), {}});
}

// The new entry goes behind the last selected one, which is the back of the expanded selection
// because that is in increasing order. It goes to the end of the list when nothing is selected,
// the expansion gives nothing, or that last entry is not found.
void VQDraggableViewsController::addControllerAfterSelection(const VQEntryPtr& entry) {
    int64_t position = numberOfControllers();
    if (!selectedControllers_.empty()) {
        auto expanded = selectedControllersInIncreasingOrder();
        if (expanded && !expanded->empty()) {
            int64_t at = indexOfController(expanded->back().get());
            if (at != kNotFound) position = at + 1;
        }
    }
    insertControllerIntoPositionRecordUndo(entry, position, true);
    // Scrolling needs the view of the new entry, so the reset is forced before the view is looked
    // up. If there is still no view, the scroll is skipped.
    forceViewReset();
    if (auto view = viewForItemIfItExists(entry)) view->scrollRectToVisible(view->bounds());
}

void VQDraggableViewsController::addEntryNumbersProperties(const std::vector<int64_t>& positions,
                                                           const std::vector<VQEntryDescription>& descriptions) {
    if (!delegate_) return;
    std::vector<VQEntryPtr> made;
    std::vector<int64_t> placed;
    // Entries go in one after another, so each position counts the ones inserted before it.
    // Ascending positions therefore restore the places held in the full list: x and y at {1, 3}
    // into [a, b] give [a, x, b] and then [a, x, b, y]. Surplus positions or descriptions are
    // ignored.
    for (size_t i = 0; i < positions.size() && i < descriptions.size(); ++i) {
        VQEntryPtr e = delegate_->controllerForPropertyList(*this, descriptions[i]);
        if (!e) continue;  // an entry answered as none is skipped
        // The upper bound is the size at this moment, including entries inserted in earlier
        // rounds, so the iterator can reach the end but not pass it.
        int64_t at = std::clamp<int64_t>(static_cast<int32_t>(positions[i]), 0, numberOfControllers());
        controllers_.insert(controllers_.begin() + at, e);
        made.push_back(e);
        placed.push_back(positions[i]);
    }
    resetViews();
    notifyAdded(made, true);
    addUndoRecord("removeEntryNumbers:", {integerArray(positions), {}});
}

// Unpacks the argument that the removing methods record: "Numbers" holds the positions, and the
// descriptions pair with them by index.
void VQDraggableViewsController::addEntryNumbersWithProperty(const VQListUndoArgument& argument) {
    addEntryNumbersProperties(integersOf(argument.values.get("Numbers")), argument.descriptions);
}

// ---- removing --------------------------------------------------------------------

bool VQDraggableViewsController::removeControllerRecordUndo(const VQEntryPtr& entry, bool recordUndo) {
    if (!entry || !allowChange()) return false;
    int64_t position = indexOfController(entry.get());
    if (position == kNotFound) return false;
    VQEntryDescription description;
    // Described before the delegate hears of the removal, so that undo rebuilds the entry as it
    // was while still in the list.
    if (recordUndo) description = descriptionOf(entry, platform::PropertyList());
    // The parameter may refer to an element of controllers_ itself, as it does when
    // performQXAction calls this. Erasing would then change what it refers to, so the steps below
    // work on a copy.
    VQEntryPtr keep = entry;
    if (delegate_) delegate_->removeEntryFromViewController(keep, *this);
    if (recordUndo) {
        platform::PropertyList values = platform::PropertyList::dictionary();
        values.set("Numbers", integerArray({position}));
        addUndoRecord("addEntryNumbersWithProperty:", {values, {description}});
    }
    eraseFromSelection(keep.get());
    eraseFromList(keep.get());
    resetViews();
    if (answers(VQListDelegateOperation::EntriesWereRemoved)) delegate_->entriesWereRemovedFromViewController(*this);
    return true;
}

// Gives false just when changes are not allowed. An empty batch succeeds at once, with no reset
// and no call to the delegate.
bool VQDraggableViewsController::removeControllersRecordUndo(const std::vector<VQEntryPtr>& entries,
                                                             bool recordUndo) {
    if (!allowChange()) return false;
    if (entries.empty()) return true;
    for (const auto& e : entries) {
        // Null entries and those not in the list are passed over. That also covers an entry named
        // twice, which is no longer found the second time.
        if (!e || indexOfController(e.get()) == kNotFound) continue;
        VQEntryPtr keep = e;
        eraseFromSelection(keep.get());
        if (delegate_) delegate_->removeEntryFromViewController(keep, *this);
        eraseFromList(keep.get());
    }
    // The delegate hears of each entry inside the loop, but the view reset and the closing message
    // come once for the whole batch.
    resetViews();
    if (answers(VQListDelegateOperation::EntriesWereRemoved)) delegate_->entriesWereRemovedFromViewController(*this);
    return true;
}

namespace {
// Out of line: GCC 12 warns falsely (-Wfree-nonheap-object) on the cleanup of
// a one-entry vector built inside removeEntry, whichever way it is built.
[[gnu::noinline]] std::vector<VQEntryPtr> listOfOne(const VQEntryPtr& entry) { return {entry}; }
} // namespace

void VQDraggableViewsController::removeEntry(const VQEntryPtr& entry) {
    if (!entry) return;
    // A delegate that answers true has taken over the removal: nothing below runs, so no undo is
    // recorded here either.
    if (answers(VQListDelegateOperation::ControllerRemoveController) &&
        delegate_->controllerRemoveController(*this, entry))
        return;
    if (!allowChange()) return;
    // The delegate can refuse in two ways, as a batch of one and as a single entry. Both are asked
    // before the first hook runs, so a refusal leaves no trace.
    if (answers(VQListDelegateOperation::CanRemoveEntries) &&
        !delegate_->canRemoveEntriesFromController(listOfOne(entry), *this))
        return;
    if (answers(VQListDelegateOperation::CanRemove) && !delegate_->canRemoveFromController(entry, *this)) return;
    int64_t position = indexOfController(entry.get());
    if (position == kNotFound) {
        emptyReport();
        return;
    }
    VQEntryPtr keep = entry;
    // Both hooks run while the entry is still in the list and before it is described, so whatever
    // they change in it is part of the undo record.
    if (keep->answersEntryOperation(VQEntryOperation::WillRemoveFromController)) keep->willRemoveFromController(*this);
    if (answers(VQListDelegateOperation::WillRemoveEntry)) delegate_->willRemoveFromControllerEntry(*this, keep);
    VQEntryDescription description = descriptionOf(keep, platform::PropertyList());
    // An entry without a description gets an empty dictionary, so that the delegate still has
    // something to rebuild from when the removal is undone.
    if (description.isNone()) description.plist = platform::PropertyList::dictionary();
    eraseFromSelection(keep.get());
    if (delegate_) delegate_->removeEntryFromViewController(keep, *this);
    eraseFromList(keep.get());
    resetViews();
    if (answers(VQListDelegateOperation::EntriesWereRemoved)) delegate_->entriesWereRemovedFromViewController(*this);
    platform::PropertyList values = platform::PropertyList::dictionary();
    values.set("Numbers", integerArray({position}));
    // The position was looked up before the erasure, so it is the place to which undo returns the
    // entry.
    addUndoRecord("addEntryNumbersWithProperty:", {values, {description}});
}

// Positions mean places in the list as it is on entry. They are resolved to entries first and
// nothing is erased during the loop, so {0, 1} names the first two entries and not the first and
// the third.
void VQDraggableViewsController::removeEntryNumbers(const std::vector<int64_t>& positions) {
    std::vector<VQEntryPtr> entries;
    std::vector<int64_t> numbers;
    std::vector<VQEntryDescription> descriptions;
    for (int64_t p : positions) {
        if (p < 0 || p >= numberOfControllers()) {
            serious("Out of bounds access");
            continue;
        }
        VQEntryPtr e = controllers_[static_cast<size_t>(p)];
        // An entry the delegate refuses is left out of all three lists, which must stay parallel
        // because undo pairs numbers and descriptions by index.
        if (answers(VQListDelegateOperation::CanRemove) && !delegate_->canRemoveFromController(e, *this)) continue;
        if (e->answersEntryOperation(VQEntryOperation::WillRemoveFromController)) e->willRemoveFromController(*this);
        if (answers(VQListDelegateOperation::WillRemoveEntry)) delegate_->willRemoveFromControllerEntry(*this, e);
        entries.push_back(e);
        numbers.push_back(p);
        descriptions.push_back(descriptionOf(e, platform::PropertyList()));
    }
    if (answers(VQListDelegateOperation::CanRemoveEntries) && !delegate_->canRemoveEntriesFromController(entries, *this))
        return;
    removeControllersRecordUndo(entries, false);
    platform::PropertyList values = platform::PropertyList::dictionary();
    values.set("Numbers", integerArray(numbers));
    addUndoRecord("addEntryNumbersWithProperty:", {values, descriptions});
}

// Empties list and selection after each entry that can do so has dropped its bin and its
// connections. It neither resets views nor tells the delegate, so a caller has to follow it with a
// reset.
void VQDraggableViewsController::detachAll() {
    for (const auto& e : controllers_) {
        if (e->answersEntryOperation(VQEntryOperation::SetVariableBin)) e->setVariableBin(nullptr);
        if (e->answersEntryOperation(VQEntryOperation::RemoveAllConnections)) e->removeAllConnections();
    }
    controllers_.clear();
    selectedControllers_.clear();
}

// Adopts a list that is managed elsewhere: no delegate call and no undo record. An identical list
// returns early and spares the views a reset.
void VQDraggableViewsController::showEntriesKeptByOwner(std::vector<VQEntryPtr> entries) {
    if (entries == controllers_) return;
    // Entries that stay keep their selection and those that leave lose it. This walks the old
    // list, so it must come before the assignment.
    for (const auto& e : controllers_)
        if (std::find(entries.begin(), entries.end(), e) == entries.end()) eraseFromSelection(e.get());
    controllers_ = std::move(entries);
    resetViews();
}

void VQDraggableViewsController::removeAllControllers() {
    detachAll();
    // The reset below is done at once, so resets still waiting are dropped first and do not repeat
    // the work.
    cancelScheduledResets();
    performResetView();
}

// ---- replacing and moving ------------------------------------------------------------

void VQDraggableViewsController::replaceControllerAtPositionRecordUndo(const VQEntryPtr& entry, int64_t position,
                                                                       bool recordUndo) {
    if (!entry) return;
    if (position < 0 || position >= numberOfControllers()) {
        serious("Out of bounds");
        return;
    }
    VQEntryPtr old = controllers_[static_cast<size_t>(position)];  // alive until the end
    VQEntryDescription description;
    // The old entry is described before the delegate is told to let go of it, as the description
    // is what undo rebuilds it from.
    if (recordUndo) description = descriptionOf(old, platform::PropertyList());
    if (delegate_) delegate_->removeEntryFromViewController(old, *this);
    controllers_[static_cast<size_t>(position)] = entry;
    eraseFromSelection(old.get());
    if (answers(VQListDelegateOperation::ReplacedEntry))
        delegate_->replacedEntryWithEntryInsideController(old, entry, *this);
    else
        emptyReport();
    resetViews();
    if (answers(VQListDelegateOperation::AddedEntry)) delegate_->addedEntryToController(entry, *this);
    if (!recordUndo) return;
    // Without a description there is nothing to rebuild the old entry from. The replacement
    // stands, and the missing undo is reported.
    if (description.isNone()) {
        serious("Could not prepare undo");
        return;
    }
    platform::PropertyList values = platform::PropertyList::dictionary();
    values.set("Position", platform::PropertyList::integer(position));
    // The inverse is another replacement at the same place. Its handler replaces with recording
    // switched on, so undoing it records the redo.
    addUndoRecord("replaceControllerFromDictionary:", {values, {description}});
}

// Rebuilds the entry from the first description. If the delegate answers none, or "Position" is
// missing, the list stays as it is.
void VQDraggableViewsController::replaceControllerFromDictionary(const VQListUndoArgument& argument) {
    if (!delegate_ || argument.descriptions.empty()) return;
    VQEntryPtr e = delegate_->controllerForPropertyList(*this, argument.descriptions.front());
    const platform::PropertyList* position = argument.values.get("Position");
    if (e && position) replaceControllerAtPositionRecordUndo(e, position->asInteger(), true);
}

// A missing place gives false. Equal places give true with nothing changed and nobody told.
bool VQDraggableViewsController::moveEntryOldPlaceNewPlace(std::optional<int64_t> oldPlace,
                                                           std::optional<int64_t> newPlace) {
    if (!oldPlace || !newPlace) return false;
    int64_t from = *oldPlace, to = *newPlace;
    if (from == to) return true;
    const int64_t n = numberOfControllers();
    if (from < 0 || from >= n || to < 0 || to >= n) {
        serious("Out of bounds");
        return false;
    }
    VQEntryPtr e = controllers_[static_cast<size_t>(from)];
    controllers_.erase(controllers_.begin() + from);
    // The new place is counted after the erasure, so it is where the entry ends up: moving 0 to 2
    // in [a, b, c, d] leaves [b, c, d] and then [b, c, a, d].
    controllers_.insert(controllers_.begin() + to, e);
    resetViews();
    std::vector<int32_t> f, t;
    // The two lists pair up: the entry once at f[i] is now at t[i]. Moving 0 to 2 gives f = {0, 1,
    // 2} and t = {2, 0, 1}, the moved entry first and its neighbours one place down.
    if (from < to) {
        f = range32(from, to);
        t = {static_cast<int32_t>(to)};
        for (int64_t i = from; i < to; ++i) t.push_back(static_cast<int32_t>(i));
    } else {
        // Moving backwards pushes the neighbours up instead: 2 to 0 gives f = {0, 1, 2} and t =
        // {1, 2, 0}, with the moved entry last.
        f = range32(to, from);
        t = range32(to + 1, from);
        t.push_back(static_cast<int32_t>(to));
    }
    notifyMoved(f, t);
    return true;
}

void VQDraggableViewsController::moveFromTo(int64_t from, int64_t to) {
    platform::PropertyList values = platform::PropertyList::dictionary();
    // The inverse is the same move with its ends swapped: after 0 to 2, moving 2 to 0 brings back
    // the old order.
    values.set("From", platform::PropertyList::integer(to));
    values.set("To", platform::PropertyList::integer(from));
    addUndoRecord("moveFromTo:", {values, {}});
    moveEntryOldPlaceNewPlace(from, to);
}

void VQDraggableViewsController::moveFromToDictionary(const VQListUndoArgument& argument) {
    const platform::PropertyList* from = argument.values.get("From");
    const platform::PropertyList* to = argument.values.get("To");
    if (!from || !to) return;
    moveEntryOldPlaceNewPlace(from->asInteger(), to->asInteger());
    forceViewReset();
    platform::PropertyList values = platform::PropertyList::dictionary();
    // Swapped again, so that undoing a move leaves a record that redoes it.
    values.set("From", *to);
    values.set("To", *from);
    addUndoRecord("moveFromTo:", {values, {}});
}

// order[i] is the old place of the entry that ends up at i. For [a, b, c], the order {2, 0, 1}
// gives [c, a, b].
bool VQDraggableViewsController::reorderVariables(const std::vector<int64_t>& order) {
    const int64_t n = numberOfControllers();
    if (static_cast<int64_t>(order.size()) != n) {
        serious("Internal error, reorderVariables:, incompatible arrays");
        return false;
    }
    // With exactly n numbers, all in range and none repeated, the order is a permutation, so no
    // entry can be lost or doubled. All of this is checked before the list changes.
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int64_t o : order) {
        if (o < 0 || o >= n || seen[static_cast<size_t>(o)]) {
            serious("Internal error, reorderVariables:, incompatible arrays");
            return false;
        }
        seen[static_cast<size_t>(o)] = true;
    }
    std::vector<VQEntryPtr> rebuilt;
    rebuilt.reserve(static_cast<size_t>(n));
    std::vector<int32_t> from, to;
    for (int64_t i = 0; i < n; ++i) {
        rebuilt.push_back(controllers_[static_cast<size_t>(order[static_cast<size_t>(i)])]);
        // Entries that keep their place are left out of the message: {0, 2, 1} tells from {2, 1}
        // to {1, 2}.
        if (order[static_cast<size_t>(i)] != i) {
            from.push_back(static_cast<int32_t>(order[static_cast<size_t>(i)]));
            to.push_back(static_cast<int32_t>(i));
        }
    }
    controllers_ = std::move(rebuilt);
    resetViews();
    notifyMoved(from, to);
    return true;
}

void VQDraggableViewsController::reorderInverse(const std::vector<int64_t>& order, const std::vector<int64_t>& inverse) {
    platform::PropertyList values = platform::PropertyList::dictionary();
    // The two orders are stored in exchanged roles. When reorderWithInverse passes them back here,
    // the inverse is applied and the original order becomes the next undo. The caller must supply
    // a matching pair; it is not compared here.
    values.set("Entries", integerArray(inverse));
    values.set("Inverse", integerArray(order));
    addUndoRecord("reorderWithInverse:", {values, {}});
    reorderVariables(order);
}

void VQDraggableViewsController::reorderWithInverse(const VQListUndoArgument& argument) {
    reorderInverse(integersOf(argument.values.get("Entries")), integersOf(argument.values.get("Inverse")));
}

// The target is a gap in the list as it is now, from 0 before the first entry to n behind the
// last. The moved entries end up side by side in their list order, whatever order they were passed
// in.
void VQDraggableViewsController::moveControllersMoveTo(const std::vector<VQEntryPtr>& entries, int64_t target) {
    const int64_t n = numberOfControllers();
    std::vector<int64_t> moving;
    for (const auto& e : entries) {
        int64_t at = indexOfController(e.get());
        if (at != kNotFound) moving.push_back(at);
    }
    std::sort(moving.begin(), moving.end());
    // A place named twice would make the order longer than n, and reorderVariables would refuse
    // it.
    moving.erase(std::unique(moving.begin(), moving.end()), moving.end());
    target = std::clamp<int64_t>(target, 0, n);
    std::vector<int64_t> order;
    std::vector<bool> isMoving(static_cast<size_t>(n), false);
    for (int64_t m : moving) isMoving[static_cast<size_t>(m)] = true;
    // Runs up to n inclusive so that a block can also land behind the last entry. With [a, b, c,
    // d], moving places {0, 2} to target 3 builds {1, 0, 2, 3}, which is [b, a, c, d].
    for (int64_t i = 0; i <= n; ++i) {
        if (i == target)
            for (int64_t m : moving) order.push_back(m);
        if (i < n && !isMoving[static_cast<size_t>(i)]) order.push_back(i);
    }
    bool identity = true;
    for (int64_t i = 0; i < n; ++i) identity = identity && order[static_cast<size_t>(i)] == i;
    // Entries dropped where they already are cause no undo record, no reset and no message.
    if (identity) return;
    std::vector<int64_t> inverse(static_cast<size_t>(n));
    // Turns "which old place comes here" into "where did this place go": the order {2, 0, 1} has
    // the inverse {1, 2, 0}.
    for (int64_t i = 0; i < n; ++i) inverse[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    reorderInverse(order, inverse);
}

// ---- saving and restoring ---------------------------------------------------------------

std::vector<VQEntryDescription> VQDraggableViewsController::propertyList(const platform::PropertyList& argument) {
    std::vector<VQEntryDescription> out;
    for (const auto& e : controllers_) {
        // Entries that cannot describe themselves, answer none or throw are left out, so the
        // result can be shorter than the list and its indexes need not match the entries' places.
        if (!e->answersEntryOperation(VQEntryOperation::PropertyList)) continue;
        try {
            VQEntryDescription d = e->propertyListForList(argument);
            if (!d.isNone()) out.push_back(std::move(d));
        } catch (const std::exception& ex) {
            presentExceptionMessage(ex, "Could not get property from " + e->entryClassName());
        }
    }
    return out;
}

void VQDraggableViewsController::fillFromPropertyList(const std::vector<VQEntryDescription>& items) {
    fillFromPropertyListArgument(items, std::nullopt);
}

void VQDraggableViewsController::fillFromPropertyList(const platform::PropertyList& array) {
    // None leaves the list alone, and so does a value that is no array. An empty array goes on to
    // the fill, which empties the list if there is a delegate.
    if (array.isNone()) return;
    if (!array.isArray()) {
        emptyReport();
        return;
    }
    std::vector<VQEntryDescription> items;
    for (const auto& p : array.asArray()) items.emplace_back(p);
    fillFromPropertyList(items);
}

// open counts the groups started but not yet ended, and the caller carries it from entry to entry.
// The kinds 1, 0, 2, 2 take it to 1, 1, 0, and the last end then has no start.
void VQDraggableViewsController::appendFollowingNesting(const VQEntryPtr& entry, int64_t& open) {
    int32_t k = kindOf(entry);
    if (k == 1) {
        ++open;
    } else if (k == 2) {
        if (open > 0) {
            --open;
        } else {
            // An end without a start is not appended. The delegate is told to let go of it and may
            // supply an entry to stand in its place; the early return keeps the end itself out.
            if (!nestingReported().exchange(true)) serious("Invalid group nesting, input file was corrupt.");
            if (delegate_) delegate_->removeEntryFromViewController(entry, *this);
            if (answers(VQListDelegateOperation::MissingController)) {
                if (VQEntryPtr replacement = delegate_->missingControllerFor(*this)) controllers_.push_back(replacement);
            } else {
                emptyReport();
            }
            return;
        }
    }
    controllers_.push_back(entry);
}

void VQDraggableViewsController::closeOpenGroups(int64_t open) {
    if (open <= 0) return;
    // A delegate that can close groups is asked once per open group, and its answers go to the end
    // of the list. An answer of none adds nothing.
    if (answers(VQListDelegateOperation::CloseController)) {
        for (int64_t i = 0; i < open; ++i)
            if (VQEntryPtr end = delegate_->closeControllerFor(*this)) controllers_.push_back(end);
        return;
    }
    serious("The input file was slightly corrupt.  Had to remove a group.");
    // Otherwise the starts without an end are removed, searching from the back. Erasing at i
    // shifts only entries already visited, so the smaller indexes stay valid.
    for (int64_t i = numberOfControllers() - 1; i >= 0 && open > 0; --i) {
        int32_t k = kindOf(controllers_[static_cast<size_t>(i)]);
        if (k == 1) {
            VQEntryPtr start = controllers_[static_cast<size_t>(i)];
            if (delegate_) delegate_->removeEntryFromViewController(start, *this);
            controllers_.erase(controllers_.begin() + i);
            --open;
        } else if (k == 2) {
            // An end met on the way back belongs to a complete group, which is skipped down to its
            // own start, nested groups included. With kinds 1, 1, 0, 2 and one group open, the end
            // at 3 pairs with the start at 1, so the start at 0 is removed.
            int64_t count = 1;
            while (count > 0 && --i >= 0) {
                int32_t kk = kindOf(controllers_[static_cast<size_t>(i)]);
                if (kk == 2) ++count;
                if (kk == 1) --count;
            }
        }
    }
}

void VQDraggableViewsController::fillFromPropertyListArgument(const std::vector<VQEntryDescription>& items,
                                                              const std::optional<platform::PropertyList>& argument) {
    if (!delegate_) {
        VQMessageCenter::addMessage("need to implement");
        return;
    }
    // The old contents go before the first new entry is made, so they are gone even if no item
    // yields an entry. No undo is recorded here; setPropertyListRecordUndo sees to that.
    detachAll();
    int64_t open = 0;
    for (const auto& item : items) {
        VQEntryPtr e;
        try {
            // The argument reaches the delegate only if it answers the longer form; otherwise the
            // plain form is used and the argument is not passed on.
            if (argument && answers(VQListDelegateOperation::ControllerForPropertyListArgument))
                e = delegate_->controllerForPropertyListArgument(*this, item, *argument);
            else
                e = delegate_->controllerForPropertyList(*this, item);
        } catch (const std::exception& ex) {
            // An item that throws costs just that item, and the rest of the list is still filled.
            VQMessageCenter::addMessageForException("Problem creating controller", ex);
            continue;
        }
        if (!e) continue;
        appendFollowingNesting(e, open);
    }
    // Only after the last item is it known which groups stayed open, so this cannot move into the
    // loop.
    closeOpenGroups(open);
    resetViews();
}

void VQDraggableViewsController::setPropertyListRecordUndo(const std::vector<VQEntryDescription>& items) {
    // The present contents are described before the fill detaches them. The action is its own
    // inverse, with the old descriptions as its argument.
    if (answers(VQListDelegateOperation::UndoForDragController))
        delegate_->undoForDragControllerActionArgument(*this, "setPropertyListRecordUndo:",
                                                       {platform::PropertyList(), propertyList(platform::PropertyList())});
    fillFromPropertyList(items);
}

// ---- commands in dictionary form ---------------------------------------------------------

bool VQDraggableViewsController::performQXAction(const platform::PropertyList& command,
                                                 const std::vector<VQEntryDescription>& descriptions) {
    // False comes from here or from a refused move or reorder. The other commands answer true even
    // when an index is out of range or the command name is unknown, and then change nothing.
    if (!allowChange()) return false;
    const std::string& name = command.get("Command") ? command.get("Command")->asString() : std::string();
    // A value that is present but not a number is treated like a missing one.
    auto number = [&command](const char* key) -> std::optional<int64_t> {
        const platform::PropertyList* p = command.get(key);
        return p && p->isNumber() ? std::optional<int64_t>(p->asInteger()) : std::nullopt;
    };
    if (name == "RemoveVariableSelector") {
        auto at = number("WhichToRemove");
        if (at && *at >= 0 && *at < numberOfControllers())
            removeControllerRecordUndo(controllers_[static_cast<size_t>(*at)], false);
    } else if (name == "AddVariableSelector") {
        // Descriptions passed beside the command win over the "Property" inside it.
        VQEntryDescription d = descriptions.empty() ? VQEntryDescription(command.get("Property") ? *command.get("Property")
                                                                                                 : platform::PropertyList())
                                                    : descriptions.front();
        VQEntryPtr e = makeEntry(d);
        auto at = number("WhereToPut");
        if (e) {
            // Without "WhereToPut" the entry is appended; other values are clamped, so with three
            // entries 9 becomes 3 and -2 becomes 0.
            int64_t p = std::clamp<int64_t>(at.value_or(numberOfControllers()), 0, numberOfControllers());
            controllers_.insert(controllers_.begin() + p, e);
            resetViews();
            notifyAdded({e}, true);
        }
    } else if (name == "MoveSelector") {
        return moveEntryOldPlaceNewPlace(number("RemoveFrom"), number("PutIn"));
    } else if (name == "SetEntryProperty") {
        auto at = number("Number");
        if (at && *at >= 0 && *at < numberOfControllers()) {
            const auto& e = controllers_[static_cast<size_t>(*at)];
            VQEntryDescription d = descriptions.empty()
                                       ? VQEntryDescription(command.get("PropertyList") ? *command.get("PropertyList")
                                                                                        : platform::PropertyList())
                                       : descriptions.front();
            // The entry is refilled in place: it keeps its position and selection, and this branch
            // asks for no view reset.
            if (e->answersEntryOperation(VQEntryOperation::FillFromPropertyList)) e->fillFromPropertyList(d);
        }
    } else if (name == "RemoveVariableSelectors") {
        std::vector<VQEntryPtr> entries;
        // All places are resolved to entries before the first removal, so they refer to the list
        // as the command found it.
        for (int64_t p : integersOf(command.get("WhichToRemove")))
            if (p >= 0 && p < numberOfControllers()) entries.push_back(controllers_[static_cast<size_t>(p)]);
        removeControllersRecordUndo(entries, false);
    } else if (name == "AddVariableSelectors") {
        std::vector<VQEntryDescription> d = descriptions;
        if (d.empty() && command.get("Property"))
            for (const auto& p : command.get("Property")->asArray()) d.emplace_back(p);
        // Unlike the single "AddVariableSelector", this way also leaves an undo record.
        addEntryNumbersProperties(integersOf(command.get("WhereToPut")), d);
    } else if (name == "MoveSelectors") {
        // "Locations" gives the old place for each new one. If it is missing the order is empty,
        // which is refused unless the list is empty too.
        return reorderVariables(integersOf(command.get("Locations")));
    }
    return true;
}
