#pragma once
// What a drag view asks of the list controller that is its delegate, and
// what it tells the entry that owns it when something is dragged onto it.
// Operations marked optional are sent only when answered.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsGeometry.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

namespace platform {
class BitmapImage;
class View;
struct DraggingInfo;
struct Event;
}  // namespace platform
class VQDragView;
class VQDragViewWithToggle;

enum class VQDragViewDelegateOperation { UserSelected, KeyDownInView, RecalculateKeyViewLoop, PropertyList };

class VQDragViewDelegate {
public:
    virtual ~VQDragViewDelegate() = default;
    virtual bool answersDragViewOperation(VQDragViewDelegateOperation operation) const { return false; }

    // Optional: a click on an unselected entry.
    virtual void userSelectedDragViewWithEvent(VQDragView& view, const platform::Event& event) {}
    virtual void userDeselectedDragViewWithEvent(VQDragView& view, const platform::Event& event) {}
    virtual void deselectAll() {}
    // The pasteboard types of a drag of the view's entry; none: no drag,
    // with the reason in `message` when there is one.
    virtual std::optional<std::vector<std::string>> whatTypesToDragForDragViewError(VQDragView& view,
                                                                                    std::string& message) {
        return std::nullopt;
    }
    virtual void startingADragWithDragView(VQDragView* view) {}
    // The drag image, and its hot spot written to `hotSpot`.
    virtual std::shared_ptr<platform::BitmapImage> getDragImageForDragViewHotSpot(VQDragView& view,
                                                                                 platform::GraphicsPoint& hotSpot) {
        return nullptr;
    }
    virtual void stoppedADragWithDragView(VQDragView& view) {}
    virtual void removeDragView(VQDragView& view) {}
    virtual void duplicateDragView(VQDragView& view) {}
    virtual bool canRemoveDragView(VQDragView& view) { return true; }
    virtual bool canDuplicateDragView(VQDragView& view) { return false; }
    // Optional: the arrow keys.
    virtual void keyDownInViewWithEvent(platform::View* view, const platform::Event& event) {}
    // Optional: the view changed its height.
    virtual void recalculateKeyViewLoop() {}
    virtual void presentExceptionMessage(const std::exception& exception, const std::string& message) {}
    // Optional: what a drop of the view onto a list makes an entry from.
    virtual VQEntryDescription propertyListForDrop() { return {}; }
};

enum class VQDragViewOwnerOperation { DragEntered, DragExited, DragReleased, DragHovering, ToggledDragView };

// The entry that owns a drag view; every operation is optional.
class VQDragViewOwner {
public:
    virtual ~VQDragViewOwner() = default;
    virtual bool answersDragViewOwnerOperation(VQDragViewOwnerOperation operation) const { return false; }

    // The drag operation it would do; none refuses the drop.
    virtual unsigned dragEnteredForView(platform::DraggingInfo& info, VQDragView& view) { return 0; }
    virtual void dragExitedForView(platform::DraggingInfo& info, VQDragView& view) {}
    virtual void dragReleasedForView(platform::DraggingInfo& info, VQDragView& view) {}
    // A drop has hovered over the view for more than a second.
    virtual void dragHoveringForView(platform::DraggingInfo& info, VQDragView& view) {}
    virtual void toggledDragView(VQDragViewWithToggle& view) {}
};
