/*
 * Connects a pop-up's mouse and drag events to the selector that is its target. A drag's source
 * view is first turned into a column, and the selector then decides whether to take it, on entry
 * and again at the drop. The border flag follows the answer on entry and is cleared by a drop.
 */
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"

#include "app/Foundation/Utilities/Dependency/KRColumnDragSource.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

// Null without a target or with one of another class, so callers test the result.
KRColumnSelectorController* KRColumnSelectorMenu::selector() const {
    return dynamic_cast<KRColumnSelectorController*>(target());
}

bool KRColumnSelectorMenu::click(const platform::Event& event) {
    KRColumnSelectorController* s = selector();
    if (event.has(platform::ModifierFlags::kCommand)) {
        if (s) s->dragColumnOutOf(*this, event);
        // False even when a drag began: no menu was built, so no menuClosed() is due.
        return false;
    }
    if (s) s->updatePopUpMenu(this);
    return true;
}

void KRColumnSelectorMenu::menuClosed() {
    if (KRColumnSelectorController* s = selector()) s->updatePopUpMenu(nullptr);
}

unsigned KRColumnSelectorMenu::draggingSourceOperationMaskForLocal(bool local) {
    return local ? platform::DragOperation::kGeneric : platform::DragOperation::kNone;
}

KRColumnLink* KRColumnSelectorMenu::columnFromDragSource(const platform::View* source) {
    if (auto* row = dynamic_cast<const VQDragView*>(source)) {
        auto* list = dynamic_cast<const VQDraggableViewsController*>(row->delegate());
        return list ? dynamic_cast<KRColumnLink*>(list->controllerWithView(row).get()) : nullptr;
    }
    // The other selector's filter counts here: a column it holds but refuses is not carried.
    if (auto* popUp = dynamic_cast<const KRColumnSelectorMenu*>(source))
        if (KRColumnSelectorController* other = popUp->selector()) return other->selectedColumn();
    // The spreadsheet's titles, cells and corner carry its column selection.
    if (auto* grid = dynamic_cast<const KRColumnDragSource*>(source)) return grid->columnOfDrag();
    return nullptr;
}

unsigned KRColumnSelectorMenu::draggingEntered(platform::DraggingInfo& info) {
    return draggingEntered(columnFromDragSource(info.source), info.source) ? platform::DragOperation::kGeneric
                                                                           : platform::DragOperation::kNone;
}

// Repeats the whole entry test, so the border keeps following the selector's answer.
unsigned KRColumnSelectorMenu::draggingUpdated(platform::DraggingInfo& info) { return draggingEntered(info); }

bool KRColumnSelectorMenu::performDragOperation(platform::DraggingInfo& info) {
    return performDragOperation(columnFromDragSource(info.source), info.source);
}

bool KRColumnSelectorMenu::draggingEntered(KRColumnLink* column, const platform::View* source) {
    KRColumnSelectorController* s = selector();
    const bool accepted = s && source != this && s->acceptsDroppedColumn(column);
    setDrawDragBorder(accepted);
    return accepted;
}

bool KRColumnSelectorMenu::performDragOperation(KRColumnLink* column, const platform::View* source) {
    // Cleared before the tests, so a refused drop leaves no border behind.
    setDrawDragBorder(false);
    KRColumnSelectorController* s = selector();
    if (!s || source == this || !s->dropColumn(column)) return false;
    setNeedsDisplay();  // the face shows the dropped column
    return true;
}

void KRColumnSelectorMenu::setDrawDragBorder(bool flag) {
    // Updates during a drag repeat the same flag; without this test each would ask for a redraw.
    if (flag == drawDragBorder_) return;
    drawDragBorder_ = flag;
    setNeedsDisplay();
}

platform::GraphicsRect KRColumnSelectorMenu::dragBorderRect() const {
    const platform::GraphicsRect b = bounds();
    // A pop-up of 100 by 26 gives {4, 2, 92, 20}: margins of 4 at both sides, 2 and 4 vertically.
    return {4, 2, b.width - 8, b.height - 6};
}
