/*
 * Turns the selected state of GTK's menu rows into highlights of the model menus, and shows the
 * model's preview in a popover parented to the highlighted menu. Menus have to be registered
 * before focus reaches their rows, since focusMoved looks the popover's model up and only then
 * connects the row handlers. From there selection changes drive rowSelected and rowLeft, and
 * previewChanged draws for the menu in highlighted_. The widget slots are weak pointers that GTK
 * clears when a widget dies.
 */
#include "platform/Screen/ScreenMenuPreview.h"

#include <gtk/gtk.h>

#include <cstring>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Screen/ScreenTexture.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPreview.h"

namespace platform {

namespace {

constexpr const char* kWatched = "ambrel-menu-watched";
constexpr const char* kWasSelected = "ambrel-row-selected";

// Compared by type name because GTK keeps the model button's type private, with no public cast or
// check macro.
bool isRow(GtkWidget* widget) { return std::strcmp(G_OBJECT_TYPE_NAME(widget), "GtkModelButton") == 0; }

// The menu's rows in the order shown, not those of its submenus (popovers of their own).
void collectRows(GtkWidget* widget, std::vector<GtkWidget*>& rows) {
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
        if (GTK_IS_POPOVER(child)) continue;
        // A row is not searched further, so whatever it contains cannot add to the count that
        // itemIndexOfRow relies on.
        if (isRow(child)) rows.push_back(child);
        else collectRows(child, rows);
    }
}

GtkWidget* menuOfRow(GtkWidget* row) { return gtk_widget_get_ancestor(row, GTK_TYPE_POPOVER_MENU); }

bool selected(GtkWidget* row) { return (gtk_widget_get_state_flags(row) & GTK_STATE_FLAG_SELECTED) != 0; }

// The model item's index of the row: separators and hidden items have no row.
int itemIndexOfRow(const Menu& menu, GtkWidget* popoverMenu, GtkWidget* row) {
    std::vector<GtkWidget*> rows;
    collectRows(popoverMenu, rows);
    int shown = 0;
    for (GtkWidget* r : rows) {
        if (r == row) break;
        ++shown;
    }
    // The row was not found among the popover's rows, or there are none.
    if (shown == int(rows.size())) return -1;
    const auto& items = menu.items();
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[size_t(i)]->isSeparator() || items[size_t(i)]->isHidden()) continue;
        // Counts down over the items that have rows. With items A, separator, hidden B, C, the row
        // of C is at position 1: A lowers it to 0, the next two are skipped, and C returns index
        // 3.
        if (shown-- == 0) return i;
    }
    return -1;
}

// GObject keeps the address of the slot itself, so the slot has to be a member that stays put. The
// old registration is removed first; otherwise the former widget's end would null a slot that
// already names another.
void setWeak(GtkWidget*& slot, GtkWidget* widget) {
    if (slot == widget) return;
    if (slot) g_object_remove_weak_pointer(G_OBJECT(slot), reinterpret_cast<gpointer*>(&slot));
    slot = widget;
    if (slot) g_object_add_weak_pointer(G_OBJECT(slot), reinterpret_cast<gpointer*>(&slot));
}


}  // namespace

ScreenMenuPreview::~ScreenMenuPreview() {
    // The timeout carries a bare pointer to this object and must not fire after it.
    if (placeAgain_) g_source_remove(placeAgain_);
    hidePanel();
    setWeak(highlighted_, nullptr);
}

// Keeps the model's address as key and a pointer to the menu, owning neither; registering the same
// model again replaces its menu.
void ScreenMenuPreview::menuBuilt(GMenuModel* model, Menu& menu) { menus_[model] = &menu; }

void ScreenMenuPreview::forgetMenus() { menus_.clear(); }

Menu* ScreenMenuPreview::menuOf(GtkWidget* popoverMenu) const {
    if (!popoverMenu) return nullptr;
    auto found = menus_.find(gtk_popover_menu_get_menu_model(GTK_POPOVER_MENU(popoverMenu)));
    return found == menus_.end() ? nullptr : found->second;
}

void ScreenMenuPreview::focusMoved(GtkWidget* focus) {
    if (!focus || !isRow(focus)) return;
    GtkWidget* popoverMenu = menuOfRow(focus);
    // The mark keeps a popover from being connected again each time focus moves between its rows.
    if (!popoverMenu || g_object_get_data(G_OBJECT(popoverMenu), kWatched)) return;
    Menu* menu = menuOf(popoverMenu);
    // Returns before the mark is set, so a menu that gains a delegate later is still picked up at
    // the next focus move.
    if (!menu || !menu->delegate()) return;
    watch(popoverMenu);
    // This row may have been selected before the handlers were connected, in which case no change
    // would be signalled for it.
    if (selected(focus)) rowSelected(focus);
}

void ScreenMenuPreview::watch(GtkWidget* popoverMenu) {
    g_object_set_data(G_OBJECT(popoverMenu), kWatched, GINT_TO_POINTER(1));
    std::vector<GtkWidget*> rows;
    collectRows(popoverMenu, rows);
    for (GtkWidget* row : rows) {
        // The signal fires for changes of other state flags too, so the last selected state is
        // stored for comparison. False is stored as a null pointer, which is what the handler
        // tests for.
        g_object_set_data(G_OBJECT(row), kWasSelected, GINT_TO_POINTER(selected(row)));
        g_signal_connect(row, "state-flags-changed", G_CALLBACK(+[](GtkWidget* row, GtkStateFlags, gpointer data) {
                             auto* self = static_cast<ScreenMenuPreview*>(data);
                             const bool was = g_object_get_data(G_OBJECT(row), kWasSelected) != nullptr;
                             const bool now = selected(row);
                             if (was == now) return;
                             g_object_set_data(G_OBJECT(row), kWasSelected, GINT_TO_POINTER(now));
                             if (now) self->rowSelected(row);
                             else self->rowLeft(menuOfRow(row));
                         }),
                         this);
    }
    g_signal_connect(popoverMenu, "unmap", G_CALLBACK(+[](GtkWidget* menu, gpointer data) {
                         static_cast<ScreenMenuPreview*>(data)->menuClosed(menu);
                     }),
                     this);
}

void ScreenMenuPreview::rowSelected(GtkWidget* row) {
    GtkWidget* popoverMenu = menuOfRow(row);
    Menu* menu = menuOf(popoverMenu);
    if (!menu) return;
    const int index = itemIndexOfRow(*menu, popoverMenu, row);
    if (index < 0) return;
    // Set before the model is told, because previewChanged accepts a preview only for the menu
    // named here.
    setWeak(highlighted_, popoverMenu);
    menu->highlight(index);
}

void ScreenMenuPreview::rowLeft(GtkWidget* popoverMenu) {
    // Moving from row to row first leaves the one: the menu is looked at once the move is over.
    RunLoop::main().performAfterDelay(
        [this, popoverMenu] {
            // The popover may be gone by now. Its pointer is only compared with the weak slot,
            // which GTK nulls, before it is used.
            if (!popoverMenu || popoverMenu != highlighted_) return;
            std::vector<GtkWidget*> rows;
            collectRows(popoverMenu, rows);
            // A row still selected means the highlight moved within the menu, and rowSelected has
            // dealt with it.
            for (GtkWidget* row : rows)
                if (selected(row)) return;
            if (Menu* menu = menuOf(popoverMenu)) menu->highlight(-1);
        },
        std::chrono::milliseconds(0), &highlighted_);
}

void ScreenMenuPreview::menuClosed(GtkWidget* popoverMenu) {
    // Closing some other menu, such as the parent of the highlighted one, leaves the highlight
    // alone.
    if (popoverMenu != highlighted_) return;
    // The slot's address is the token under which rowLeft queued its check.
    RunLoop::main().cancelPrevious(&highlighted_);
    // Cleared before the model is told, so a previewChanged that arrives meanwhile hides the panel
    // instead of showing it on a closing menu.
    setWeak(highlighted_, nullptr);
    if (Menu* menu = menuOf(popoverMenu)) menu->highlight(-1);
    hidePanel();
}

void ScreenMenuPreview::hidePanel() {
    if (!panel_) return;
    GtkWidget* panel = panel_;
    // The slots are emptied before GTK is called, so a nested call returns at once. Unparenting
    // then drops the reference the menu held on the panel.
    setWeak(panel_, nullptr);
    setWeak(picture_, nullptr);
    gtk_popover_popdown(GTK_POPOVER(panel));
    gtk_widget_unparent(panel);
}

void ScreenMenuPreview::previewChanged(const MenuPreview& preview) {
    if (!preview.isShown() || !highlighted_ || menuOf(highlighted_) != preview.menu()) return hidePanel();
    // The panel is a child of the menu it was made for; for another menu it is taken down and
    // built anew.
    if (panel_ && gtk_widget_get_parent(panel_) != highlighted_) hidePanel();
    if (!panel_) {
        GtkWidget* panel = gtk_popover_new();
        // An autohiding popover would grab input from the menu. Together with refusing focus and
        // pointer events below, this leaves the highlight with the menu's rows.
        gtk_popover_set_autohide(GTK_POPOVER(panel), FALSE);
        gtk_popover_set_has_arrow(GTK_POPOVER(panel), FALSE);
        gtk_popover_set_position(GTK_POPOVER(panel), GTK_POS_RIGHT);
        gtk_widget_set_can_focus(panel, FALSE);
        gtk_widget_set_can_target(panel, FALSE);
        gtk_widget_add_css_class(panel, "ambrel-menu-preview");
        GtkWidget* picture = gtk_picture_new();
        gtk_widget_set_size_request(picture, int(MenuPreview::kSize.width), int(MenuPreview::kSize.height));
        gtk_picture_set_can_shrink(GTK_PICTURE(picture), FALSE);
        gtk_popover_set_child(GTK_POPOVER(panel), picture);
        gtk_widget_set_parent(panel, highlighted_);
        setWeak(panel_, panel);
        setWeak(picture_, picture);
    }
    // An empty panel is a white one of the same size.
    static const std::shared_ptr<BitmapImage> blank = [] {
        auto white = BitmapImage::createRGBA(int(MenuPreview::kSize.width), int(MenuPreview::kSize.height));
        // All bytes at 255 give opaque white.
        std::memset(white->mutableBitmapData(), 255, size_t(white->bytesPerPlane()));
        return white;
    }();
    GdkTexture* texture = textureOfBitmap(preview.picture() ? *preview.picture() : *blank);
    gtk_picture_set_paintable(GTK_PICTURE(picture_), texture ? GDK_PAINTABLE(texture) : nullptr);
    // The picture holds its own reference to the paintable.
    if (texture) g_object_unref(texture);
    // The anchor rectangle is set before the first popup, so the panel opens beside the menu.
    placePanel();
    if (!gtk_widget_get_visible(panel_)) gtk_popover_popup(GTK_POPOVER(panel_));
    placePanelAgainSoon();
}

void ScreenMenuPreview::placePanel() {
    if (!panel_ || !highlighted_) return;
    // The rectangle is in the menu's own coordinates and covers all of it. A menu without a size
    // yet reports 0, which is raised to 1.
    const GdkRectangle whole{0, 0, std::max(1, gtk_widget_get_width(highlighted_)),
                             std::max(1, gtk_widget_get_height(highlighted_))};
    gtk_popover_set_pointing_to(GTK_POPOVER(panel_), &whole);
    if (gtk_widget_get_visible(panel_)) gtk_popover_present(GTK_POPOVER(panel_));
}

void ScreenMenuPreview::placePanelAgainSoon() {
    // Long enough for a submenu's popover to be placed beside its menu.
    constexpr unsigned kSettleMilliseconds = 150;
    // Restarts the wait, so several changes in quick succession lead to one placement, 150 ms
    // after the last.
    if (placeAgain_) g_source_remove(placeAgain_);
    placeAgain_ = g_timeout_add(kSettleMilliseconds, +[](gpointer data) -> gboolean {
        auto* self = static_cast<ScreenMenuPreview*>(data);
        // Returning G_SOURCE_REMOVE destroys the source, so its id is forgotten here and not
        // removed a second time later.
        self->placeAgain_ = 0;
        self->placePanel();
        return G_SOURCE_REMOVE;
    }, this);
}

}  // namespace platform
