/*
 * Keeps the answers in one map keyed by the list's address, so an entry stays until an empty
 * answer is set for that address, and a pointer from find lasts no longer than its entry.
 */
#include "shared/Support/DragSupport/VQListDragTypes.h"

#include <map>

namespace {
std::map<const VQDraggableViewsController*, VQListDragTypes::Answer>& answers() {
    static std::map<const VQDraggableViewsController*, VQListDragTypes::Answer> all;
    return all;
}
}  // namespace

namespace VQListDragTypes {

void set(const VQDraggableViewsController& list, Answer answer) {
    if (answer)
        answers()[&list] = std::move(answer);
    else
        answers().erase(&list);
}

const Answer* find(const VQDraggableViewsController& list) {
    auto it = answers().find(&list);
    return it == answers().end() ? nullptr : &it->second;
}

}  // namespace VQListDragTypes
