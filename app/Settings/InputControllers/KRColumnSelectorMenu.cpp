#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"

#include "app/Settings/InputControllers/KRColumnSelectorController.h"

KRColumnSelectorController* KRColumnSelectorMenu::selector() const {
    return dynamic_cast<KRColumnSelectorController*>(target());
}

bool KRColumnSelectorMenu::click(const platform::Event& event) {
    KRColumnSelectorController* s = selector();
    if (event.has(platform::ModifierFlags::kCommand)) {
        if (s) s->dragColumnOutOf(*this, event);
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

bool KRColumnSelectorMenu::draggingEntered(KRColumnLink* column, const platform::View* source) {
    KRColumnSelectorController* s = selector();
    const bool accepted = s && source != this && s->acceptsDroppedColumn(column);
    setDrawDragBorder(accepted);
    return accepted;
}

bool KRColumnSelectorMenu::performDragOperation(KRColumnLink* column, const platform::View* source) {
    setDrawDragBorder(false);
    KRColumnSelectorController* s = selector();
    return s && source != this && s->dropColumn(column);
}

platform::GraphicsRect KRColumnSelectorMenu::dragBorderRect() const {
    const platform::GraphicsRect b = bounds();
    return {4, 2, b.width - 8, b.height - 6};
}
