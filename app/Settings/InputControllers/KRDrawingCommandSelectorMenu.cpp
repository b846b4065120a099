/*
 * Connects a pop-up button to the selector that is its target and to the drags that pass over it.
 * A toolkit drag is first reduced to the command behind its dragged row, then handed to the
 * overload that takes a command, where the selector decides. Without a selector, clicks and menu
 * closings reach nobody and drags are refused.
 */
#include "app/Settings/InputControllers/KRDrawingCommandSelectorMenu.h"

#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "platform/UI/Dragging.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

namespace {
// A drag out of a draggable list: its entry for the row, when that is a command.
KRCommandLink* commandOfRow(const VQDragView& row) {
    // A row from another kind of list, or an entry that is no command, ends as a null command,
    // which still goes to the selector for its answer.
    auto* list = dynamic_cast<const VQDraggableViewsController*>(row.delegate());
    VQEntryPtr entry = list ? list->controllerWithView(&row) : nullptr;
    return dynamic_cast<KRCommandLink*>(entry.get());
}
}  // namespace

KRDrawingCommandSelector* KRDrawingCommandSelectorMenu::selector() const {
    return dynamic_cast<KRDrawingCommandSelector*>(target());
}

bool KRDrawingCommandSelectorMenu::click(const platform::Event& event) {
    if (event.has(platform::ModifierFlags::kCommand)) return false;
    if (KRDrawingCommandSelector* s = selector()) s->updatePopUpMenu();
    return true;
}

void KRDrawingCommandSelectorMenu::menuClosed() {
    if (KRDrawingCommandSelector* s = selector()) s->menuClosed();
}

bool KRDrawingCommandSelectorMenu::draggingEntered(KRCommandLink* command) {
    KRDrawingCommandSelector* s = selector();
    const bool accepted = s && s->acceptsDroppedCommand(command);
    setDrawDragBorder(accepted);
    return accepted;
}

bool KRDrawingCommandSelectorMenu::performDragOperation(KRCommandLink* command) {
    // Cleared before the drop is tried, so the border goes whether or not the command is taken.
    setDrawDragBorder(false);
    KRDrawingCommandSelector* s = selector();
    return s && s->dropCommand(command);
}

// The inset is 4 at the left and right, 2 at the origin's edge and 4 at the opposite one: bounds
// of 100 by 26 give {4, 2, 92, 20}.
platform::GraphicsRect KRDrawingCommandSelectorMenu::dragBorderRect() const {
    const platform::GraphicsRect b = bounds();
    return {4, 2, b.width - 8, b.height - 6};
}

unsigned KRDrawingCommandSelectorMenu::draggingEntered(platform::DraggingInfo& info) {
    auto* row = dynamic_cast<VQDragView*>(info.source);
    if (!row) {
        setDrawDragBorder(false);
        return platform::DragOperation::kNone;
    }
    return draggingEntered(commandOfRow(*row)) ? platform::DragOperation::kGeneric : platform::DragOperation::kNone;
}

bool KRDrawingCommandSelectorMenu::performDragOperation(platform::DraggingInfo& info) {
    auto* row = dynamic_cast<VQDragView*>(info.source);
    if (!row) {
        setDrawDragBorder(false);
        return false;
    }
    return performDragOperation(commandOfRow(*row));
}
