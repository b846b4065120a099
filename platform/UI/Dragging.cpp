#include "platform/UI/Dragging.h"

#include <algorithm>
#include <utility>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/View.h"

namespace platform {
namespace {

struct Session {
    std::vector<DragStep> path;
    DragEnding ending = DragEnding::Cancel;
    std::shared_ptr<BitmapImage> image;
    GraphicsPoint origin;
    int count = 0;
};

Session& session() {
    static Session s;
    return s;
}

// A view takes part only when it registered one of the pasteboard's types.
bool accepts(const View* view, const Pasteboard* pasteboard) {
    if (!view || !pasteboard) return false;
    const std::vector<std::string> offered = pasteboard->types();
    for (const std::string& type : view->registeredDraggedTypes())
        if (std::find(offered.begin(), offered.end(), type) != offered.end()) return true;
    return false;
}

unsigned play(DraggingInfo info, DraggingSource* source, const std::vector<DragStep>& path, DragEnding ending) {
    View* current = nullptr;
    unsigned operation = DragOperation::kNone;
    info.sourceOperationMask = source ? source->draggingSourceOperationMaskForLocal(true) : DragOperation::kEvery;
    for (const DragStep& step : path) {
        info.locationInWindow = step.locationInWindow;
        info.modifierFlags = step.modifierFlags;
        View* target = accepts(step.target, info.pasteboard.get()) ? step.target : nullptr;
        if (target != current) {
            if (current) current->draggingExited(info);
            current = target;
            operation = current ? current->draggingEntered(info) : DragOperation::kNone;
        } else if (current) {
            operation = current->draggingUpdated(info);
        }
        operation &= info.sourceOperationMask;
    }
    unsigned result = DragOperation::kNone;
    if (ending == DragEnding::Drop && current && operation != DragOperation::kNone) {
        if (current->performDragOperation(info)) result = operation;
    } else {
        if (current) current->draggingExited(info);
        if (ending == DragEnding::Trash) {
            unsigned outside = source ? source->draggingSourceOperationMaskForLocal(false) : DragOperation::kEvery;
            result = outside & DragOperation::kDelete;
        }
    }
    if (source) source->draggedImageEndedAtOperation(result);
    return result;
}

}  // namespace

void DragSession::scriptNextDrag(std::vector<DragStep> path, DragEnding ending) {
    session().path = std::move(path);
    session().ending = ending;
}

unsigned DragSession::playForeignDrag(const std::shared_ptr<Pasteboard>& pasteboard, const std::vector<DragStep>& path,
                                      DragEnding ending) {
    DraggingInfo info;
    info.pasteboard = pasteboard;
    return play(info, nullptr, path, ending);
}

unsigned DragSession::run(View& view, DraggingSource* source, const std::shared_ptr<BitmapImage>& image,
                          GraphicsPoint imageOrigin, const std::shared_ptr<Pasteboard>& pasteboard) {
    Session& s = session();
    s.image = image;
    s.origin = imageOrigin;
    ++s.count;
    std::vector<DragStep> path = std::move(s.path);
    DragEnding ending = s.ending;
    s.path.clear();
    s.ending = DragEnding::Cancel;
    DraggingInfo info;
    info.source = &view;
    info.pasteboard = pasteboard;
    return play(info, source, path, ending);
}

std::shared_ptr<BitmapImage> DragSession::lastImage() { return session().image; }
GraphicsPoint DragSession::lastImageOrigin() { return session().origin; }
int DragSession::dragCount() { return session().count; }
void DragSession::resetForTesting() { session() = Session(); }

}  // namespace platform
