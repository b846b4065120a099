/*
 * Opens a menu from a button and, in the draggable form, offers drops to the button's delegate.
 * The highlight shows that a menu is open or an accepted drag is over the button, and each path
 * that sets it has a matching one that clears it. The delegate may be gone at any event, so it is
 * locked anew each time.
 */
#include "app/InputControllers/KRGearButton.h"

void KRGearButton::popUp(const std::shared_ptr<platform::Menu>& menu, const platform::MouseEvent& event, double x,
                         double y) {
    platform::MouseEvent at = event;
    at.x = x;
    at.y = y;
    setHighlighted(true);
    platform::PopUpMenus::popUp(menu, at.x, at.y, this, platform::PopUpMenus::kSmallSystemFontSize);
}

void KRGearButton::handleMouseDown(const platform::MouseEvent& event) {
    // The delegate stays while its menu is open, even if its row goes meanwhile.
    std::shared_ptr<KRGearButtonDelegate> delegate = delegate_.lock();
    // A linked menu wins and the delegate is then not asked for one. With no menu from either, the
    // press ends here without a highlight.
    std::shared_ptr<platform::Menu> menu = linkedMenu_ ? linkedMenu_ : delegate ? delegate->gearMenuFor(*this) : nullptr;
    if (!menu) return;
    // The button's top-left corner 5 points in, moved down by its height.
    double px = x() + 5, py = y();
    // For a button at (10, 20) the menu opens at (15, 20), or at (10, 17) when the button is low.
    if (height() < kLowButton) {
        px -= 5;
        py -= 3;
    }
    popUp(menu, event, px, py);
    if (delegate) delegate->gearMenuClosed(*this);
    if (!isHidden()) setHighlighted(false);
}

void KRGearButton::setHidden(bool hidden) {
    platform::Button::setHidden(hidden);
    // A button hidden while its menu was open kept its highlight; it is cleared when the button is
    // shown again.
    if (!hidden && highlighted_) setHighlighted(false);
}

int KRGearButtonDraggable::draggingEntered(const platform::DraggingInfo& info) {
    std::shared_ptr<KRGearButtonDelegate> d = delegate();
    if (!d || !d->gearButtonAllowDraggingEntry(*this, info.source)) return platform::DraggingInfo::kNone;
    setHighlighted(true);
    return platform::DraggingInfo::kGeneric;
}

void KRGearButtonDraggable::draggingExited(const platform::DraggingInfo&) {
    if (isHighlighted()) setHighlighted(false);
}

bool KRGearButtonDraggable::performDragOperation(const platform::DraggingInfo& info) {
    if (std::shared_ptr<KRGearButtonDelegate> d = delegate()) d->gearButtonPerformDrop(*this, info);
    if (isHighlighted()) setHighlighted(false);
    return true;
}
