/*
 * Opens a menu on a press and keeps the button highlighted meanwhile; the draggable kind uses the
 * same highlight for a drag over it. The delegate is held weakly and locked anew for each event,
 * so it may vanish between events.
 */
#include "app/Settings/InputControllers/KRGearButton.h"

void KRGearButton::popUp(const std::shared_ptr<platform::Menu>& menu, double x, double y) {
    setHighlighted(true);
    platform::PopUpMenus::popUp(menu, x, y, this, platform::PopUpMenus::kSmallSystemFontSize);
}

void KRGearButton::mouseDown(const platform::Event&) {
    // The delegate stays while its menu is open, even if its row goes meanwhile.
    std::shared_ptr<KRGearButtonDelegate> delegate = delegate_.lock();
    // A linked menu wins over the delegate, which is still told when that menu closes.
    std::shared_ptr<platform::Menu> menu = linkedMenu_ ? linkedMenu_ : delegate ? delegate->gearMenuFor(*this) : nullptr;
    if (!menu) return;
    // The button's top-left corner 5 points in, moved down by its height.
    // (In the window's coordinates, where the menu opens.)
    const platform::GraphicsPoint corner =
        superview() ? superview()->convertPointToView(frameOrigin(), nullptr) : frameOrigin();
    double px = corner.x + 5, py = corner.y;
    // With its corner at (100, 50), a button 20 high opens at (100, 47), one 30 high at (105, 50).
    if (height() < kLowButton) {
        px -= 5;
        py -= 3;
    }
    popUp(menu, px, py);
    if (delegate) delegate->gearMenuClosed(*this);
    // A button hidden meanwhile stays marked as highlighted until setHidden(false) clears it.
    if (!isHidden()) setHighlighted(false);
}

void KRGearButton::setHidden(bool hidden) {
    platform::Button::setHidden(hidden);
    if (!hidden && highlighted_) setHighlighted(false);
}

unsigned KRGearButtonDraggable::draggingEntered(platform::DraggingInfo& info) {
    std::shared_ptr<KRGearButtonDelegate> d = delegate();
    if (!d || !d->gearButtonAllowDraggingEntry(*this, info.source)) return platform::DragOperation::kNone;
    setHighlighted(true);
    return platform::DragOperation::kGeneric;
}

void KRGearButtonDraggable::draggingExited(platform::DraggingInfo&) {
    if (isHighlighted()) setHighlighted(false);
}

bool KRGearButtonDraggable::performDragOperation(platform::DraggingInfo& info) {
    if (std::shared_ptr<KRGearButtonDelegate> d = delegate()) d->gearButtonPerformDrop(*this, info);
    if (isHighlighted()) setHighlighted(false);
    return true;
}
