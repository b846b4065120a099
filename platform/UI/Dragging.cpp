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
    bool scripted = false;
    DragSession::OutsideDrag outside;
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

unsigned maskOf(DraggingSource* source, DraggingContext context) {
    return source ? source->draggingSessionSourceOperationMaskForDraggingContext(context) : DragOperation::kEvery;
}

unsigned play(DraggingInfo info, DraggingSource* source, const std::vector<DragStep>& path, DragEnding ending) {
    View* current = nullptr;
    unsigned operation = DragOperation::kNone;
    info.sourceOperationMask = maskOf(source, DraggingContext::WithinApplication);
    const DragStep* previous = nullptr;
    for (const DragStep& step : path) {
        const bool resting = previous && previous->target == step.target &&
                             previous->locationInWindow == step.locationInWindow;
        previous = &step;
        info.locationInWindow = step.locationInWindow;
        info.modifierFlags = step.modifierFlags;
        View* target = accepts(step.target, info.pasteboard.get()) ? step.target : nullptr;
        if (target != current) {
            if (current) current->draggingExited(info);
            current = target;
            if (current) current->updateDraggingItemsForDrag(info);
            operation = current ? current->draggingEntered(info) : DragOperation::kNone;
        } else if (current) {
            // A pointer at rest reaches only targets that want periodic updates.
            if (resting && !current->wantsPeriodicDraggingUpdates()) continue;
            operation = current->draggingUpdated(info);
        }
        operation &= info.sourceOperationMask;
    }
    unsigned result = DragOperation::kNone;
    if (ending == DragEnding::Drop && current && operation != DragOperation::kNone) {
        if (current->prepareForDragOperation(info) && current->performDragOperation(info)) {
            result = operation;
            current->concludeDragOperation(info);
        }
    } else {
        if (current) current->draggingExited(info);
        if (ending == DragEnding::Trash)
            result = maskOf(source, DraggingContext::OutsideApplication) & DragOperation::kDelete;
    }
    if (current) current->draggingEnded(info);
    if (source) source->draggedImageEndedAtOperation(result);
    return result;
}

}  // namespace

void DragSession::scriptNextDrag(std::vector<DragStep> path, DragEnding ending) {
    session().path = std::move(path);
    session().ending = ending;
    session().scripted = true;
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
    const bool scripted = std::exchange(s.scripted, false);
    if (!scripted && s.outside && pasteboard) {
        // The display carries the drag on after this returns: the source
        // hears of no operation, as of a drag that left the program.
        OutsideDrag outside = s.outside;
        outside(view, pasteboard);
        if (source) source->draggedImageEndedAtOperation(DragOperation::kNone);
        return DragOperation::kNone;
    }
    DraggingInfo info;
    info.source = &view;
    info.pasteboard = pasteboard;
    return play(info, source, path, ending);
}

std::shared_ptr<BitmapImage> DragSession::lastImage() { return session().image; }
GraphicsPoint DragSession::lastImageOrigin() { return session().origin; }
int DragSession::dragCount() { return session().count; }
void DragSession::setOutsideDrag(OutsideDrag outside) { session().outside = std::move(outside); }
void DragSession::resetForTesting() {
    OutsideDrag outside = std::move(session().outside);
    session() = Session();
    session().outside = std::move(outside);
}

}  // namespace platform
