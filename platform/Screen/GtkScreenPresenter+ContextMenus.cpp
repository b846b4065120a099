// Context menus of the views shown over the canvas by the menu presentation
// the pop-up buttons use, a submenu's items below its title while the whole
// menu fits the screen, else each submenu as a row that opens it on its own;
// a submenu that opens on its own always so; the item the user picks is
// carried out as a menu bar's item is.
#include <gtk/gtk.h>

#include <algorithm>
#include <any>
#include <functional>

#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenMenuRows.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuRows.h"
#include "platform/UI/View.h"

namespace platform {

namespace {
// The height of a row of a menu over the canvas, and what the popover's
// frame takes above and below its rows.
constexpr int kMenuRowHeight = 34;
constexpr int kMenuFrame = 40;
// What a row standing for a submenu shows after the submenu's title.
constexpr const char* kOpensSubmenu = "  \u25B8";

// The rows of a menu too tall for the screen when its submenus are shown
// in it: a submenu is one row, which opens the submenu in a menu of its own.
void addGroupedRows(Menu& menu, std::vector<std::shared_ptr<MenuItem>>& rows) {
    for (int i = 0; i < menu.numberOfItems(); ++i) {
        std::shared_ptr<MenuItem> item = menu.itemAtIndex(i);
        if (!item || item->isHidden()) continue;
        if (!item->submenu()) {
            rows.push_back(item);
            continue;
        }
        std::shared_ptr<MenuItem> shown = MenuItem::create(item->title() + kOpensSubmenu);
        shown->setImageName(item->imageName());
        shown->setEnabled(true);
        shown->setRepresentedObject(item);
        rows.push_back(shown);
    }
}

// How many rows a menu on the window's screen shows without scrolling.
size_t rowsThatFit(GtkWidget* window) {
    return size_t(std::max(8, (screenHeightOf(window) - kMenuFrame) / kMenuRowHeight));
}

// The item picked in the menu (none when it was left): a menu that fits the
// screen shows its submenus' items below their titles, a taller one opens
// each submenu on its own, picked as a row of it.
std::shared_ptr<MenuItem> pickFrom(Menu& menu, int depth, size_t fit,
                                   const std::function<int(const std::vector<std::shared_ptr<MenuItem>>&)>& run) {
    // A submenu shown on its own is filled by its delegate now; the menu
    // itself was opened before it came here.
    if (depth > 0) menu.open();
    std::vector<std::shared_ptr<MenuItem>> rows = spreadMenuRows(menu);
    bool grouped = false;
    if (rows.size() > fit) {
        rows.clear();
        addGroupedRows(menu, rows);
        grouped = true;
    }
    if (rows.empty()) return nullptr;
    const int index = run(rows);
    if (index < 0 || index >= int(rows.size())) return nullptr;
    std::shared_ptr<MenuItem> item = itemOfMenuRow(rows[size_t(index)]);
    // A group's row, or a submenu that opens on its own: its items next.
    if (item->submenu() && (grouped || item->submenu()->opensOnItsOwn()))
        return pickFrom(*item->submenu(), depth + 1, fit, run);
    return item;
}
}  // namespace

bool GtkScreenPresenter::popUpContextMenu(const std::shared_ptr<Menu>& menu, const View* view,
                                          std::optional<GraphicsPoint> locationInWindow) {
    const GraphicsPoint at = locationInWindow.value_or(lastLocation_);
    // The pixel just under the point.
    return runContextMenu(menu, view, {at.x, at.y - 1, 1, 1}, false);
}

bool GtkScreenPresenter::popUpMenuBeside(const std::shared_ptr<Menu>& menu, const View& view,
                                         const GraphicsRect& inWindow) {
    return runContextMenu(menu, &view, inWindow, true);
}

bool GtkScreenPresenter::runContextMenu(const std::shared_ptr<Menu>& menu, const View* view,
                                        const GraphicsRect& inWindow, bool besideInWindow) {
    if (!menu) return false;
    ScreenWindow* shown = view ? windowOfView(*view) : nullptr;
    if (!shown) {
        for (auto& [model, screen] : windows_)
            if (gtk_window_is_active(GTK_WINDOW(screen->gtkWindow()))) shown = screen.get();
    }
    if (!shown && !windows_.empty()) shown = windows_.begin()->second.get();
    if (!shown) return false;
    // The canvas counts y downward from its top.
    const double height = gtk_widget_get_height(shown->canvas());
    const GraphicsRect inCanvas{inWindow.x, height - (inWindow.y + inWindow.height), inWindow.width, inWindow.height};
    bool opened = false;
    const std::shared_ptr<MenuItem> item =
        pickFrom(*menu, 0, rowsThatFit(shown->gtkWindow()), [&](const std::vector<std::shared_ptr<MenuItem>>& rows) {
            opened = true;
            return runMenuPopover(*shown, rows, -1, inCanvas, besideInWindow);
        });
    // The keys held when the row was clicked: the popover has just closed on it.
    HeldModifiers keys(heldKeysOnDisplay());
    menu->close();
    if (!item) return opened;
    if (item->target() || !handlers_.performMenuItem) item->choose();
    else handlers_.performMenuItem(*item);
    validateMenus();
    shown->invalidateAll();
    return true;
}

}  // namespace platform
