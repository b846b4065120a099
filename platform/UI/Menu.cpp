/*
 * Builds menus and their items, finds items, copies whole menu trees and opens menus. Both ways of
 * opening call open() on the menu, settle the place, record it all in one process-wide PopUp and
 * then hand the menu to the presenter, if there is one. The record is therefore made with or
 * without a presenter, and lastPopUp() reads it back. Lookups answer null or -1 when nothing fits.
 */
#include "platform/UI/Menu.h"

#include "platform/UI/Button.h"
#include "platform/UI/ContextMenuKeys.h"
#include "platform/UI/Presenter.h"

namespace platform {

std::shared_ptr<MenuItem> MenuItem::create(std::string title, int tag) {
    return std::make_shared<MenuItem>(std::move(title), tag);
}

std::shared_ptr<MenuItem> MenuItem::createWithAction(std::string title, ControlTarget* target, std::string action,
                                                     int tag) {
    auto item = create(std::move(title), tag);
    item->setTarget(target);
    item->setAction(std::move(action));
    return item;
}

std::shared_ptr<MenuItem> MenuItem::separatorItem() {
    auto item = std::make_shared<MenuItem>();
    item->separator_ = true;
    item->enabled_ = false;
    return item;
}

std::shared_ptr<MenuItem> MenuItem::copy() const {
    auto item = std::make_shared<MenuItem>(*this);
    // Copying the item took over the pointer to the same submenu. Copying the submenu too, which
    // copies its items in turn, keeps changes in one tree out of the other at every depth.
    if (submenu_) item->submenu_ = submenu_->copy();
    return item;
}

std::shared_ptr<MenuItem> Menu::itemAtIndex(int index) const {
    if (index < 0 || index >= numberOfItems()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

void Menu::addItem(std::shared_ptr<MenuItem> item) {
    if (item) items_.push_back(std::move(item));
}

void Menu::insertItemAtIndex(std::shared_ptr<MenuItem> item, int index) {
    if (!item) return;
    // Out of range indexes are brought to the nearest end: with 3 items, -2 inserts at the front
    // and 7 appends.
    if (index < 0) index = 0;
    if (index >= numberOfItems()) {
        items_.push_back(std::move(item));
        return;
    }
    items_.insert(items_.begin() + index, std::move(item));
}

void Menu::removeItemAtIndex(int index) {
    if (index < 0 || index >= numberOfItems()) return;
    items_.erase(items_.begin() + index);
}

// Separators have a tag as well, so they are passed over lest one answer for a real item. Of
// several items with the same tag the first is found.
int Menu::indexOfItemWithTag(int tag) const {
    for (int i = 0; i < numberOfItems(); ++i)
        if (!items_[static_cast<size_t>(i)]->isSeparator() && items_[static_cast<size_t>(i)]->tag() == tag) return i;
    return -1;
}

int Menu::indexOfItemWithTitle(const std::string& title) const {
    for (int i = 0; i < numberOfItems(); ++i)
        if (!items_[static_cast<size_t>(i)]->isSeparator() && items_[static_cast<size_t>(i)]->title() == title)
            return i;
    return -1;
}

// Compares identity, not content, so a copy of an item is not found; separators can be found here.
int Menu::indexOfItem(const MenuItem* item) const {
    for (int i = 0; i < numberOfItems(); ++i)
        if (items_[static_cast<size_t>(i)].get() == item) return i;
    return -1;
}

std::shared_ptr<Menu> Menu::copy() const {
    auto menu = std::make_shared<Menu>(title_);
    menu->autoenables_ = autoenables_;
    menu->opensOnItsOwn_ = opensOnItsOwn_;
    menu->delegate_ = delegate_;
    // Each item is copied, not shared, so changing an item of the new menu leaves this one's as it
    // was.
    for (const auto& item : items_) menu->items_.push_back(item->copy());
    return menu;
}

namespace {
Menu::PopUp& popUps() {
    static Menu::PopUp last;
    return last;
}
}  // namespace

void Menu::popUpContextMenu(const std::shared_ptr<Menu>& menu, const View* view, double fontSize,
                            std::optional<GraphicsPoint> locationInWindow) {
    if (!menu) return;
    menu->open();
    // A button's menu (a gear, an Actions button) opens at the button: below the middle of its bottom
    // edge, as GTK's menu buttons place theirs.
    if (const auto* button = dynamic_cast<const Button*>(view); button && !locationInWindow && button->window()) {
        const GraphicsRect frame = button->convertRectToView(button->bounds(), nullptr);
        // The y axis points up, so frame.y is the bottom edge: a button at x 100, y 40, 60 wide
        // opens its menu at (130, 40).
        locationInWindow = GraphicsPoint{frame.x + frame.width / 2, frame.y};
    }
    // Asked for by the keys, it opens where they said.
    if (!locationInWindow) locationInWindow = KeyedMenuPlace::current();
    // Recorded before the presenter is called, so lastPopUp() already tells of this menu while the
    // presenter has it. The last value is empty because there is no rectangle to stand beside,
    // unlike in popUpMenuBeside.
    popUps() = {menu, view, fontSize, locationInWindow, std::nullopt};
    if (Presenter* presenter = Presenter::current()) presenter->popUpContextMenu(menu, view, locationInWindow);
}

void Menu::popUpMenuBeside(const std::shared_ptr<Menu>& menu, const View& view, double fontSize) {
    if (!menu) return;
    menu->open();
    // The view's whole rectangle in window coordinates goes to the presenter, not just a point, so
    // that it can choose a side.
    const GraphicsRect beside = view.convertRectToView(view.bounds(), nullptr);
    // Headless, and for a presenter that places menus at points only: at the view's lower left corner.
    popUps() = {menu, &view, fontSize, GraphicsPoint{beside.x, beside.y}, beside};
    if (Presenter* presenter = Presenter::current()) presenter->popUpMenuBeside(menu, view, beside);
}

const Menu::PopUp& Menu::lastPopUp() { return popUps(); }

void Menu::resetForTesting() { popUps() = PopUp(); }

}  // namespace platform
