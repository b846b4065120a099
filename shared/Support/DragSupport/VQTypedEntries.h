#pragma once
// The owners of a draggable list of lines (schemes, maps, tables) read their
// list as lines of one kind: these are the lookups they share. A missing
// list answers like an empty one.
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/Support/DragSupport/VQDraggableViewsController.h"

// The entries of that kind, in list order (others are skipped).
template <class T>
std::vector<std::shared_ptr<T>> VQEntriesOfType(const VQDraggableViewsController* list) {
    std::vector<std::shared_ptr<T>> found;
    if (!list) return found;
    for (const auto& entry : list->controllers())
        if (auto typed = std::dynamic_pointer_cast<T>(entry)) found.push_back(std::move(typed));
    return found;
}

// The entry at the place when it is of that kind; none outside the list.
template <class T>
std::shared_ptr<T> VQEntryOfTypeAt(const VQDraggableViewsController* list, int64_t index) {
    if (!list || index < 0 || index >= list->numberOfControllers()) return nullptr;
    return std::dynamic_pointer_cast<T>(list->controllers()[size_t(index)]);
}

// The entry's place, or -1 when it is not in the list.
inline int64_t VQIndexOfEntry(const VQDraggableViewsController* list, const VQDraggableEntry* entry) {
    if (!list || !entry) return -1;
    const int64_t at = list->indexOfController(entry);
    return at == VQDraggableViewsController::kNotFound ? -1 : at;
}
