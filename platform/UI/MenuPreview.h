#pragma once
// The floating panel beside an open menu that previews what the highlighted
// item stands for (a template's picture). The menu's delegate shows it
// while one of its items is highlighted, empties it for an item without a
// picture and closes it when the highlight leaves the menu; the presenter
// (Presenter.h) hears of every change and shows the panel beside the menu.
// One panel for the whole program. Main thread only.
#include <memory>

#include "platform/UI/Geometry.h"

namespace platform {

class BitmapImage;
class Menu;

class MenuPreview {
public:
    static MenuPreview& shared();

    // Shows the panel beside the menu with the picture (none: the panel empty).
    void show(const Menu& menu, std::shared_ptr<const BitmapImage> picture);
    // Takes the panel off the screen and drops its picture; nothing when it is not shown.
    void close();

    bool isShown() const { return menu_ != nullptr; }
    // The menu the panel stands beside (identity only); none while closed.
    const Menu* menu() const { return menu_; }
    const std::shared_ptr<const BitmapImage>& picture() const { return picture_; }
    // The panel's size in points (its drawing view's).
    static constexpr GraphicsSize kSize{320, 240};

    static void resetForTesting();

private:
    const Menu* menu_ = nullptr;
    std::shared_ptr<const BitmapImage> picture_;
};

}  // namespace platform
