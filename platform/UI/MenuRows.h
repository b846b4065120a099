#pragma once
// The rows a menu shows when its submenus are laid out in it: each
// submenu's items below its title (a disabled heading), indented, down to
// four levels, the submenus filled by their delegates as they open; a
// submenu that opens on its own is one row, the item it hangs on. An
// indented row is a copy that carries the item it stands for as its
// represented object, so that the item keeps its own title. Pop-up lists
// and context menus alike show their groups this way, and choose a row
// through the item it stands for.
#include <memory>
#include <vector>

namespace platform {

class Menu;
class MenuItem;
class PopUpButton;

// The rows of the menu, its hidden items left out. The menu itself is
// opened (filled) by its caller.
std::vector<std::shared_ptr<MenuItem>> spreadMenuRows(Menu& menu);
// The item a row stands for: its represented item, or the row itself.
std::shared_ptr<MenuItem> itemOfMenuRow(const std::shared_ptr<MenuItem>& row);
// The row (from 0) that stands for the item, or -1.
int rowOfMenuItem(const std::vector<std::shared_ptr<MenuItem>>& rows, const std::shared_ptr<MenuItem>& item);
// The user picked the row of a pop-up's spread list: an item of the pop-up's
// own menu is its choice; an item of a submenu is chosen itself (sends its
// action). A heading, or a row of nothing, does nothing.
void chooseMenuRowOfPopUp(PopUpButton& popUp, const std::shared_ptr<MenuItem>& row);

}  // namespace platform
