/*
 * Flattens a menu and its submenus into one list of rows, and leads from a row back to its item.
 * addRows() calls itself for each submenu it lays out, then swaps that submenu's rows for indented
 * copies. Each copy carries its original, which itemOfMenuRow() reads, so callers compare and
 * choose originals and not copies.
 */
#include "platform/UI/MenuRows.h"

#include <any>
#include <string>

#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"

namespace platform {

namespace {
constexpr const char* kIndent = "    ";
constexpr int kDeepest = 3;

void addRows(Menu& menu, std::vector<std::shared_ptr<MenuItem>>& rows, int depth) {
    // The caller has already opened the top menu; opening it here too would run its delegate
    // twice.
    if (depth > 0) menu.open();
    for (int i = 0; i < menu.numberOfItems(); ++i) {
        std::shared_ptr<MenuItem> item = menu.itemAtIndex(i);
        if (!item || item->isHidden()) continue;
        // A submenu that opens on its own stays one row, the item itself.
        if (!item->submenu() || item->submenu()->opensOnItsOwn() || depth > kDeepest) {
            // With depth counted from 0, a submenu met at depth 4 is no longer spread and stays a
            // row.
            rows.push_back(item);
            continue;
        }
        auto heading = MenuItem::create(item->title());
        heading->setImageName(item->imageName());
        heading->setEnabled(false);
        rows.push_back(heading);
        // The rows from here on are the ones the submenu adds; the heading before them is not
        // indented with them.
        const size_t first = rows.size();
        addRows(*item->submenu(), rows, depth + 1);
        // Each level indents once more on the way back, so a row two submenus down ends up with
        // eight spaces.
        for (size_t r = first; r < rows.size(); ++r) {
            if (rows[r]->isSeparator()) continue;
            std::shared_ptr<MenuItem> shown = rows[r]->copy();
            shown->setSubmenu(nullptr);
            shown->setTitle(kIndent + rows[r]->title());
            // A row indented again stands for the same item as before.
            shown->setRepresentedObject(itemOfMenuRow(rows[r]));
            // Only the list's entry is replaced; the item in the submenu keeps its title and its
            // own represented object.
            rows[r] = shown;
        }
    }
}
}  // namespace

std::vector<std::shared_ptr<MenuItem>> spreadMenuRows(Menu& menu) {
    std::vector<std::shared_ptr<MenuItem>> rows;
    addRows(menu, rows, 0);
    return rows;
}

std::shared_ptr<MenuItem> itemOfMenuRow(const std::shared_ptr<MenuItem>& row) {
    if (!row) return nullptr;
    if (const auto* original = std::any_cast<std::shared_ptr<MenuItem>>(&row->representedObject()); original && *original)
        return *original;
    return row;
}

int rowOfMenuItem(const std::vector<std::shared_ptr<MenuItem>>& rows, const std::shared_ptr<MenuItem>& item) {
    if (!item) return -1;
    for (size_t r = 0; r < rows.size(); ++r)
        if (itemOfMenuRow(rows[r]) == item) return static_cast<int>(r);
    return -1;
}

void chooseMenuRowOfPopUp(PopUpButton& popUp, const std::shared_ptr<MenuItem>& row) {
    const std::shared_ptr<MenuItem> item = itemOfMenuRow(row);
    // Headings are disabled, so they stop here.
    if (!item || item->isSeparator() || !item->isEnabled()) return;
    const std::vector<std::shared_ptr<MenuItem>>& own = popUp.menu()->items();
    // A row's number is no index into the menu, as hidden items are left out and submenu rows put
    // in, so the item is found by identity.
    for (size_t i = 0; i < own.size(); ++i)
        if (own[i] == item) {
            // A group's own row opens its members; it is no choice.
            if (!item->submenu()) popUp.userSelects(static_cast<int>(i));
            return;
        }
    if (item->target() && !item->action().empty()) item->choose();
}

}  // namespace platform
