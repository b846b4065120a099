/*
 * Pops up the document's plus menu beside the button, staying highlighted until popUp returns;
 * without a document or menu a click does nothing.
 */
#include "app/InputControllers/KRPlusButton.h"

#include "app/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/PopUpMenus.h"

void KRPlusButton::handleMouseDown(const platform::MouseEvent&) {
    std::shared_ptr<platform::Menu> menu = plotDocument_ ? plotDocument_->plusMenu() : nullptr;
    if (!menu) return;
    highlighted_ = true;
    ++redraws_;
    platform::PopUpMenus::popUp(menu, x() + 5, y(), this, platform::PopUpMenus::kSmallSystemFontSize);
    highlighted_ = false;
    ++redraws_;
}
