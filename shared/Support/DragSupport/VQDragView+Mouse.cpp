// A press on a drag view: a click that selects the entry, or, once the mouse
// moves more than the threshold, a drag of the entry (and of the entries
// selected with it). The press is tracked in its own loop, as the toolkit's
// modal tracking is: each turn lets the run loop run once and then waits a
// little for the next event.
#include <chrono>
#include <cmath>
#include <exception>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Control.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDragViewDelegate.h"
#include "shared/Support/DragSupport/VQListAlert.h"

namespace {
constexpr auto kPoll = std::chrono::milliseconds(20);
}  // namespace

bool VQDragView::pressIsOnControl(const platform::Event& event) const {
    const std::shared_ptr<platform::Window> w = window();
    if (!w || !w->contentView()) return false;
    for (platform::View* v = w->contentView()->hitTest(event.locationInWindow); v && v != this; v = v->superview()) {
        if (!dynamic_cast<platform::Control*>(v)) continue;
        auto* text = dynamic_cast<platform::TextField*>(v);
        if (!text || text->isEditable()) return true;
    }
    return false;
}

void VQDragView::mouseDown(const platform::Event& event) {
    if (event.type == platform::EventType::RightMouseDown || event.has(platform::ModifierFlags::kControl)) return;
    if (auto w = window()) w->makeFirstResponder(this);
    if (!mouseClickedInsideRect(convertPointFromView(event.locationInWindow, nullptr))) {
        View::mouseDown(event);
        return;
    }
    if (event.has(platform::ModifierFlags::kCommand) && entryIsSelected_) {
        if (delegate_) delegate_->userDeselectedDragViewWithEvent(*this, event);
        return;
    }
    const platform::GraphicsPoint start = event.locationInWindow;
    for (;;) {
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(0));
        std::optional<platform::Event> next = platform::EventTracking::nextEvent(kPoll);
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseDragged &&
            (std::fabs(next->locationInWindow.x - start.x) > kDragThreshold ||
             std::fabs(next->locationInWindow.y - start.y) > kDragThreshold)) {
            startDrag(*next);
            return;
        }
        if (next->type == platform::EventType::LeftMouseUp) {
            if (!entryIsSelected_ && delegate_ &&
                delegate_->answersDragViewOperation(VQDragViewDelegateOperation::UserSelected))
                delegate_->userSelectedDragViewWithEvent(*this, *next);
            return;
        }
    }
}

void VQDragView::startDrag(const platform::Event& dragged) {
    if (!entryIsSelected_ && delegate_) delegate_->deselectAll();
    std::string message;
    std::optional<std::vector<std::string>> types;
    if (delegate_) types = delegate_->whatTypesToDragForDragViewError(*this, message);
    if (!types) {
        if (!delegate_)
            View::mouseDragged(dragged);
        else if (!message.empty())
            VQListAlert::show(message, this);
        return;
    }
    delegate_->startingADragWithDragView(this);
    platform::GraphicsPoint hotSpot;
    std::shared_ptr<platform::BitmapImage> image = delegate_->getDragImageForDragViewHotSpot(*this, hotSpot);
    if (!image) return;
    auto pasteboard = platform::Pasteboard::dragPasteboard();
    pasteboard->declareTypes(*types);
    for (const auto& type : *types) pasteboard->setStringForType(kPlaceholder, type);
    // A flag left from an earlier drag that was not removed must not remove
    // the entry at the end of this one.
    removeThis_ = false;
    try {
        const platform::GraphicsPoint at = convertPointFromView(dragged.locationInWindow, nullptr);
        dragImage(image, {at.x - hotSpot.x, at.y - hotSpot.y}, pasteboard, this);
    } catch (const std::exception& e) {
        delegate_->presentExceptionMessage(e, "Unexpected error when dragging.");
    }
    pasteboard->clearContents();
    delegate_->stoppedADragWithDragView(*this);
    if (removeThis_) {
        removeThis_ = false;
        delegate_->removeDragView(*this);
    }
}
