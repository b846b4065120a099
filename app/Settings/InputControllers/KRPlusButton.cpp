/*
 * Shows the document's menu on a press, and does nothing without a document or a menu. The
 * highlight lasts as long as the popUp call, and each change of it counts as one redraw, so a
 * press adds two.
 */
#include "app/Settings/InputControllers/KRPlusButton.h"

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/PopUpMenus.h"

void KRPlusButton::mouseDown(const platform::Event&) {
    std::shared_ptr<platform::Menu> menu = plotDocument_ ? plotDocument_->plusMenu() : nullptr;
    if (!menu) return;
    highlighted_ = true;
    ++redraws_;
    // At its lower left in the window's coordinates, where the menu opens.
    const platform::GraphicsPoint corner =
        superview() ? superview()->convertPointToView(frameOrigin(), nullptr) : frameOrigin();
    platform::PopUpMenus::popUp(menu, corner.x + 5, corner.y, this, platform::PopUpMenus::kSmallSystemFontSize);
    highlighted_ = false;
    ++redraws_;
}
