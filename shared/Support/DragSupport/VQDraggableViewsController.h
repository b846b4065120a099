#pragma once
// The controller of a draggable list of items (columns, variables, a graph's
// commands), as far as copying and pasting entries needs it: while entries
// of one list are being copied, and while copied entries are being added to
// a list, the lists and positions involved are known process-wide, so that
// references between the entries can be carried over to the pasted copies.
// The copy and paste operations open a scope around their work; references
// outside such a scope see none. Main thread only.
#include <cstdint>
#include <set>

class VQDraggableViewsController {
public:
    VQDraggableViewsController() = default;
    VQDraggableViewsController(const VQDraggableViewsController&) = delete;
    VQDraggableViewsController& operator=(const VQDraggableViewsController&) = delete;

    // The list whose entries are being copied now, or none, and their positions.
    static VQDraggableViewsController* copyingEntriesFrom();
    static const std::set<int64_t>& copyingEntriesFromLocations();
    // The list into which entries are being pasted now, or none, and the
    // positions at which they are inserted.
    static VQDraggableViewsController* addingEntriesTo();
    static const std::set<int64_t>& addingEntriesToLocations();

    // Entries of `from` at `locations` are being copied while this lives.
    class CopyingScope {
    public:
        CopyingScope(VQDraggableViewsController& from, std::set<int64_t> locations);
        ~CopyingScope();
        CopyingScope(const CopyingScope&) = delete;
        CopyingScope& operator=(const CopyingScope&) = delete;

    private:
        VQDraggableViewsController* previous_;
        std::set<int64_t> previousLocations_;
    };
    // Entries are being added to `to` at `locations` while this lives.
    class AddingScope {
    public:
        AddingScope(VQDraggableViewsController& to, std::set<int64_t> locations);
        ~AddingScope();
        AddingScope(const AddingScope&) = delete;
        AddingScope& operator=(const AddingScope&) = delete;

    private:
        VQDraggableViewsController* previous_;
        std::set<int64_t> previousLocations_;
    };
};
