// Moving and copying entries of the function library by dragging them in
// the editor's outline.
#include <algorithm>
#include <functional>

#include "app/Foundation/Shell/KRPreferences_Functions.h"

using platform::PropertyList;

namespace {

using EntryPtr = KRPreferences_Functions::EntryPtr;
using EntryList = KRPreferences_Functions::EntryList;

// The entries from the top level down to `target`, the target last; empty when it is not in `list`.
bool chainTo(const EntryList& list, const EntryPtr& target, std::vector<EntryPtr>& chain) {
    for (const EntryPtr& entry : list) {
        // Pushed before it is compared, so the target itself ends the chain. On success nothing is
        // popped and the path stays whole; an entry that leads nowhere is taken off again before
        // its neighbour is tried.
        chain.push_back(entry);
        if (entry == target) return true;
        if (entry->isGroup && chainTo(entry->entries, target, chain)) return true;
        chain.pop_back();
    }
    return false;
}

// Counts the group as holding itself, and looks through nested groups at any depth.
bool holds(const EntryPtr& group, const EntryPtr& entry) {
    if (group == entry) return true;
    return group->isGroup && std::any_of(group->entries.begin(), group->entries.end(),
                                         [&](const EntryPtr& member) { return holds(member, entry); });
}

}  // namespace

// The returned list describes the drag as dictionaries, from the top level down to the entry. The
// drop does not read it back: acceptDrop() works on the pointer kept in dragging_, so the very
// same entry is moved. For an entry outside the library the list is empty.
PropertyList KRPreferences_Functions::beginDrag(const EntryPtr& entry) {
    dragging_ = entry;
    std::vector<EntryPtr> chain;
    PropertyList list = PropertyList::array();
    if (chainTo(library_, entry, chain))
        for (const EntryPtr& link : chain) list.push(link->propertyList());
    return list;
}

bool KRPreferences_Functions::validateDrop(const EntryPtr& into, int index) const {
    if (index < 0 || !dragging_) return false;
    // A null `into` means the top level, which takes any entry. A group put inside itself or one
    // of its members would form a cycle, and recursive walks such as propertyList() would never
    // end.
    return !(into && holds(dragging_, into));
}

bool KRPreferences_Functions::acceptDrop(const EntryPtr& into, int index, bool optionKey) {
    if (!dragging_ || !validateDrop(into, index)) return false;
    const EntryPtr moved = dragging_;
    EntryList* from = listHolding(moved);
    if (!from) return false;
    // Kept as an index, because the insertion below may reallocate this same list and invalidate
    // iterators.
    const auto k = static_cast<size_t>(std::find(from->begin(), from->end(), moved) - from->begin());
    if (into) {
        if (!into->isGroup) return false;
        EntryList& members = into->entries;
        // An index past the end appends.
        const size_t p = std::min(static_cast<size_t>(index), members.size());
        members.insert(members.begin() + static_cast<std::ptrdiff_t>(p), moved);
        if (!optionKey) {
            // Inserting ahead of the entry in its own list moved it one on.
            const size_t at = (from == &members && p <= k) ? k + 1 : k;
            // In [a, b, c], moving c (k = 2) to 0 gives [c, a, b, c] and erases index 3; moving a
            // (k = 0) to 2 gives [a, b, a, c] and erases index 0, leaving [b, a, c].
            from->erase(from->begin() + static_cast<std::ptrdiff_t>(at));
        }
    } else {
        const size_t p = std::min(static_cast<size_t>(index), library_.size());
        // Dropped right before (k) or right after (k + 1) itself, the entry already stands there:
        // the drop counts as accepted, and nothing is reloaded or stored.
        if (from == &library_ && (p == k || p == k + 1)) return true;
        library_.insert(library_.begin() + static_cast<std::ptrdiff_t>(p), moved);
        const size_t at = (from == &library_ && p < k) ? k + 1 : k;
        from->erase(from->begin() + static_cast<std::ptrdiff_t>(at));
    }
    reloadOutline();
    saveToPreferences();
    return true;
}
