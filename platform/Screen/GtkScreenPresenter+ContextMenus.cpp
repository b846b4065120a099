// Context menus of the views shown over the canvas by the menu presentation
// the pop-up buttons use, a submenu's items below its title; the item the
// user picks is carried out as a menu bar's item is.
#include <gtk/gtk.h>

#include <any>

#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"

namespace platform {

namespace {
// A context menu's rows: its items, and a submenu's items below its title.
void addMenuRows(Menu& menu, std::vector<std::shared_ptr<MenuItem>>& rows, int depth) {
    // The menu itself was opened (filled by its delegate) before it came here.
    if (depth > 0) menu.open();
    for (int i = 0; i < menu.numberOfItems(); ++i) {
        std::shared_ptr<MenuItem> item = menu.itemAtIndex(i);
        if (!item || item->isHidden()) continue;
        if (!item->submenu() || depth > 3) {
            rows.push_back(item);
            continue;
        }
        auto heading = MenuItem::create(item->title());
        heading->setEnabled(false);
        rows.push_back(heading);
        const size_t first = rows.size();
        addMenuRows(*item->submenu(), rows, depth + 1);
        // Shown indented: copies, so that the items keep their own titles.
        for (size_t r = first; r < rows.size(); ++r)
            if (!rows[r]->isSeparator() && rows[r]->title().rfind("    ", 0) != 0) {
                std::shared_ptr<MenuItem> shown = rows[r]->copy();
                shown->setTitle("    " + rows[r]->title());
                shown->setRepresentedObject(rows[r]);
                rows[r] = shown;
            }
    }
}
}  // namespace

bool GtkScreenPresenter::popUpContextMenu(const std::shared_ptr<Menu>& menu, const View* view,
                                          std::optional<GraphicsPoint> locationInWindow) {
    if (!menu) return false;
    ScreenWindow* shown = view ? windowOfView(*view) : nullptr;
    if (!shown) {
        for (auto& [model, screen] : windows_)
            if (gtk_window_is_active(GTK_WINDOW(screen->gtkWindow()))) shown = screen.get();
    }
    if (!shown && !windows_.empty()) shown = windows_.begin()->second.get();
    if (!shown) return false;
    std::vector<std::shared_ptr<MenuItem>> rows;
    addMenuRows(*menu, rows, 0);
    if (rows.empty()) return false;
    const GraphicsPoint at = locationInWindow.value_or(lastLocation_);
    const double height = gtk_widget_get_height(shown->canvas());
    const int index = runMenuPopover(*shown, rows, -1, {at.x, height - at.y, 1, 1});
    menu->close();
    if (index < 0 || index >= int(rows.size())) return true;
    std::shared_ptr<MenuItem> item = rows[size_t(index)];
    // An indented row stands for the submenu's own item.
    if (const auto* original = std::any_cast<std::shared_ptr<MenuItem>>(&item->representedObject())) item = *original;
    if (item->target() || !handlers_.performMenuItem) item->choose();
    else handlers_.performMenuItem(*item);
    validateMenus();
    shown->invalidateAll();
    return true;
}

}  // namespace platform
