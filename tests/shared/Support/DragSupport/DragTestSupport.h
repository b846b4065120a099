/*
 * A list controller under test calls the owner, whose public counters and vectors the test then
 * reads. Saving and making entries meet in the keys "Name" and "Kind", so a saved entry can be
 * rebuilt with the same name and kind. Undo is real: the owner registers a closure that sends the
 * action back to the controller. The free functions turn entries and reported messages into plain
 * strings for comparison.
 */
#pragma once
// Entries and an owner for the list tests: entries carry a name and a group
// kind, the owner makes them from {"Name", "Kind"} and logs what it is told.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace drag_test {

class Entry : public VQDraggableEntry {
public:
    Entry(std::string n, int32_t k = 0) : name(std::move(n)), kind(k) {}
    // Kind 1 marks an entry with a collapser, and other kinds decline the two collapser
    // operations. ContainingView depends on hasView, and everything else is answered.
    bool answersEntryOperation(VQEntryOperation op) const override {
        if (op == VQEntryOperation::SetOpenCollapser || op == VQEntryOperation::CollapserOpen) return kind == 1;
        return op != VQEntryOperation::ContainingView || hasView;
    }
    VQEntryDescription propertyListForList(const platform::PropertyList&) override {
        // Lets a test play an entry that fails while it is being saved.
        if (failSaving) throw std::runtime_error("cannot save");
        platform::PropertyList p = platform::PropertyList::dictionary();
        p.set("Name", platform::PropertyList::string(name));
        p.set("Kind", platform::PropertyList::integer(kind));
        return p;
    }
    int32_t collapserType() const override { return kind; }
    bool collapserOpen() const override { return open; }
    void setOpenCollapser(bool o) override { open = o; }
    std::string entryClassName() const override { return "Entry"; }

    std::string name;
    int32_t kind;
    bool open = true;
    bool hasView = true;
    bool failSaving = false;
};

inline std::shared_ptr<Entry> E(const std::string& n, int32_t k = 0) { return std::make_shared<Entry>(n, k); }

class Owner : public VQDraggableViewsControllerDelegate {
public:
    // A public set, so a test can add or erase an operation to play an owner that does or does not
    // support it.
    std::set<VQListDelegateOperation> answered = {VQListDelegateOperation::EntriesWereAddedCreated,
                                                  VQListDelegateOperation::EntriesWereRemoved,
                                                  VQListDelegateOperation::EntriesMovedFromTo,
                                                  VQListDelegateOperation::UndoForDragController,
                                                  VQListDelegateOperation::AllowChange};
    bool answersListOperation(VQListDelegateOperation op) const override { return answered.count(op) > 0; }

    // Without a "Name" no entry is made and null is returned; without a "Kind" the entry gets kind
    // 0.
    VQEntryPtr controllerForPropertyList(VQDraggableViewsController&, const VQEntryDescription& d) override {
        const platform::PropertyList* n = d.plist.get("Name");
        if (!n) return nullptr;
        return E(n->asString(), int32_t(d.plist.get("Kind") ? d.plist.get("Kind")->asInteger() : 0));
    }
    void removeEntryFromViewController(const VQEntryPtr& e, VQDraggableViewsController&) override {
        // The static_cast relies on every entry in the list being an Entry of this namespace;
        // another type would be undefined behaviour.
        removed.push_back(static_cast<Entry*>(e.get())->name);
    }
    void entriesWereAddedToViewControllerControllerCreated(const std::vector<VQEntryPtr>& entries,
                                                           VQDraggableViewsController&, bool created) override {
        // added sums the entries over all calls, while lastCreated keeps the flag of the latest
        // call. Two calls with 2 and 3 entries leave added at 5.
        added += int(entries.size());
        lastCreated = created;
    }
    // Counts notices, not entries: removing three entries with one notice adds 1.
    void entriesWereRemovedFromViewController(VQDraggableViewsController&) override { ++removals; }
    void entriesMovedFromTo(VQDraggableViewsController&, const std::vector<int32_t>& f,
                            const std::vector<int32_t>& t) override {
        // Only the latest move is kept in from and to; moves tells how many there were.
        from = f;
        to = t;
        ++moves;
    }
    bool allowChange() override { return !readOnly; }
    void undoForDragControllerActionArgument(VQDraggableViewsController& c, const std::string& action,
                                             const VQListUndoArgument& argument) override {
        // The action and argument are copied into the closure, but the controller is held by
        // reference, so it must still exist when the undo runs.
        undo.registerUndo([&c, action, argument] { c.performListAction(action, argument); });
        ++records;
    }
    platform::UndoManager* documentUndoManager() override { return &undo; }

    platform::UndoManager undo;
    std::vector<std::string> removed;
    std::vector<int32_t> from, to;
    int added = 0, removals = 0, moves = 0, records = 0;
    bool lastCreated = false;
    bool readOnly = false;
};

inline std::vector<std::string> names(const VQDraggableViewsController& c) {
    std::vector<std::string> out;
    for (const auto& e : c.controllers()) out.push_back(static_cast<Entry*>(e.get())->name);
    return out;
}

inline std::vector<std::string> names(const std::vector<VQEntryPtr>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(static_cast<Entry*>(e.get())->name);
    return out;
}

inline std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        out.push_back(e.shortDescription());
    return out;
}

// Reports of one text. A serious message is logged twice (the second time
// with the call stack), so callers compare counts before and after.
inline int countOf(const std::string& text) {
    int n = 0;
    // The comparison is done first and adds 1 or 0. The whole text must match, not a part of it.
    for (const auto& m : messages()) n += m == text;
    return n;
}
inline bool received(const std::string& text) { return countOf(text) > 0; }

}  // namespace drag_test
