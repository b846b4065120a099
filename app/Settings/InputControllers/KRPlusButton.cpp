#include "app/Settings/InputControllers/KRPlusButton.h"

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/PopUpMenus.h"

void KRPlusButton::mouseDown(const platform::Event&) {
    std::shared_ptr<platform::Menu> menu = plotDocument_ ? plotDocument_->plusMenu() : nullptr;
    if (!menu) return;
    highlighted_ = true;
    ++redraws_;
    platform::PopUpMenus::popUp(menu, frameOrigin().x + 5, frameOrigin().y, this, platform::PopUpMenus::kSmallSystemFontSize);
    highlighted_ = false;
    ++redraws_;
}
