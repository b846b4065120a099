#include "shared/Support/DragSupport/VQDraggableViewsController.h"

#include <utility>

// The copy and paste state: while entries of one list are copied, and while
// copied entries are added to a list, the lists and positions are known
// process-wide.

namespace {
struct Transfer {
    VQDraggableViewsController* list = nullptr;
    std::set<int64_t> locations;
};
Transfer& copying() {
    static Transfer t;
    return t;
}
Transfer& adding() {
    static Transfer t;
    return t;
}
}  // namespace

VQDraggableViewsController* VQDraggableViewsController::copyingEntriesFrom() { return copying().list; }
const std::set<int64_t>& VQDraggableViewsController::copyingEntriesFromLocations() { return copying().locations; }
VQDraggableViewsController* VQDraggableViewsController::addingEntriesTo() { return adding().list; }
const std::set<int64_t>& VQDraggableViewsController::addingEntriesToLocations() { return adding().locations; }

VQDraggableViewsController::CopyingScope::CopyingScope(VQDraggableViewsController& from, std::set<int64_t> locations)
    : previous_(copying().list), previousLocations_(std::move(copying().locations)) {
    copying().list = &from;
    copying().locations = std::move(locations);
}

VQDraggableViewsController::CopyingScope::~CopyingScope() {
    copying().list = previous_;
    copying().locations = std::move(previousLocations_);
}

VQDraggableViewsController::AddingScope::AddingScope(VQDraggableViewsController& to, std::set<int64_t> locations)
    : previous_(adding().list), previousLocations_(std::move(adding().locations)) {
    adding().list = &to;
    adding().locations = std::move(locations);
}

VQDraggableViewsController::AddingScope::~AddingScope() {
    adding().list = previous_;
    adding().locations = std::move(previousLocations_);
}
