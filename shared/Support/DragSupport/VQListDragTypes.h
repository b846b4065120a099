#pragma once
// The pasteboard types that the window showing a list gives a drag of the
// list's entries: asked when the list's owner answers neither drag-type
// question, in place of the entries' own types. A list without an answer
// drags its entries' types. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class VQDraggableEntry;
class VQDraggableViewsController;

namespace VQListDragTypes {

// An empty answer starts no drag.
using Answer = std::function<std::vector<std::string>(const std::vector<std::shared_ptr<VQDraggableEntry>>& dragged)>;

// None forgets the list's answer.
void set(const VQDraggableViewsController& list, Answer answer);
const Answer* find(const VQDraggableViewsController& list);

}  // namespace VQListDragTypes
