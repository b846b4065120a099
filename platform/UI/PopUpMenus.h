#pragma once
// Menus popped up as context menus at a point of a window. A context menu
// is modal: it is shown, the user works it, and it closes before popUp()
// returns. Headless, the last pop-up is kept
// for a look, and the user's part is played by a handler that a test
// installs: it may choose an item of the menu. Without one, the presenter
// of the display (when there is one) shows it and carries out the choice.
#include <functional>
#include <memory>
#include <optional>

#include "platform/UI/Menu.h"

namespace platform {

class View;

struct MenuPopUp {
    std::shared_ptr<Menu> menu;
    double x = 0, y = 0;  // window coordinates
    const View* view = nullptr;
    double fontSize = 0;
};

class PopUpMenus {
public:
    // The system font's small size, which the small buttons' menus use.
    static constexpr double kSmallSystemFontSize = 11;

    // Opens the menu (its delegate fills it), lets the user work it, closes it.
    static void popUp(const std::shared_ptr<Menu>& menu, double x, double y, const View* view, double fontSize);
    static const std::optional<MenuPopUp>& last();
    static int count();
    static void setUser(std::function<void(Menu&)> user);
    static void resetForTesting();
};


}  // namespace platform
