#include "platform/Screen/ScreenMenuRows.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/Screen/ScreenX11.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/MenuRows.h"

namespace platform {

GtkWidget* menuPicture(const std::string& name) {
    const std::optional<GraphicsSize> size = MenuPictures::size(name);
    if (!size) return nullptr;
    GtkWidget* area = gtk_drawing_area_new();
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area), std::max(1, int(size->width + 0.5)));
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area), std::max(1, int(size->height + 0.5)));
    gtk_widget_set_valign(area, GTK_ALIGN_CENTER);
    gtk_drawing_area_set_draw_func(
        GTK_DRAWING_AREA(area),
        +[](GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data) {
            if (std::unique_ptr<GraphicsContext> context = GraphicsContext::createOnCairoPage(cr, width, height))
                MenuPictures::draw(*context, *static_cast<std::string*>(data), {0, 0, double(width), double(height)});
        },
        new std::string(name), +[](gpointer data) { delete static_cast<std::string*>(data); });
    return area;
}

namespace {
// A row that stands for a submenu (a context menu's group shown as one row,
// the item it stands for carried as its represented object).
bool opensSubmenu(const MenuItem& item) {
    if (item.submenu()) return true;
    const auto* original = std::any_cast<std::shared_ptr<MenuItem>>(&item.representedObject());
    return original && *original && (*original)->submenu();
}

// Right on such a row opens its submenu, as Return does.
void openSubmenuByRight(GtkWidget* row) {
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey* controller, guint keyval, guint, GdkModifierType state,
                                    gpointer) -> gboolean {
                         if ((keyval != GDK_KEY_Right && keyval != GDK_KEY_KP_Right) ||
                             (state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_ALT_MASK)))
                             return FALSE;
                         gtk_widget_activate(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(controller)));
                         return TRUE;
                     }),
                     nullptr);
    gtk_widget_add_controller(row, keys);
}
// The row that takes the keys written in the frame log, under its title.
void logFocus(GtkWidget* row, const std::string& title) {
    GtkEventController* focus = gtk_event_controller_focus_new();
    g_signal_connect_data(focus, "enter", G_CALLBACK(+[](GtkEventControllerFocus*, gpointer data) {
                              ScreenFrameLog::menuRowFocused(*static_cast<std::string*>(data));
                          }),
                          new std::string(title), +[](gpointer data, GClosure*) { delete static_cast<std::string*>(data); },
                          GConnectFlags(0));
    gtk_widget_add_controller(row, focus);
}
}  // namespace

GtkWidget* menuRows(const std::vector<std::shared_ptr<MenuItem>>& entries, int selected,
                    void (*clicked)(GtkButton* row, void* data), void* data) {
    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    std::vector<std::string> titles;
    for (const std::shared_ptr<MenuItem>& item : entries)
        if (item && !item->isHidden() && !item->isSeparator()) titles.push_back(item->title());
    ScreenFrameLog::menuListed("list", titles);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::shared_ptr<MenuItem>& item = entries[i];
        if (!item || item->isHidden()) continue;
        if (item->isSeparator()) {
            gtk_box_append(GTK_BOX(rows), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
            continue;
        }
        // A submenu that opens on its own is marked as the rows of a grouped menu are.
        const std::shared_ptr<MenuItem> original = itemOfMenuRow(item);
        const bool ownSubmenu = original->submenu() && original->submenu()->opensOnItsOwn();
        const std::string label =
            (int(i) == selected || original->state() == MenuItem::kOn ? "\u2713 " : "   ") + item->title() +
            (ownSubmenu ? "  \u25B8" : "");
        GtkWidget* row = gtk_button_new_with_label(label.c_str());
        if (GtkWidget* picture = menuPicture(item->imageName())) {
            // The picture stands for the item, or shows what its title names (a scheme's colours).
            GtkWidget* both = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
            gtk_box_append(GTK_BOX(both), gtk_label_new(item->title().empty() ? label.c_str() : (label + "  ").c_str()));
            gtk_box_append(GTK_BOX(both), picture);
            gtk_button_set_child(GTK_BUTTON(row), both);
        }
        gtk_button_set_has_frame(GTK_BUTTON(row), FALSE);
        gtk_widget_set_halign(gtk_button_get_child(GTK_BUTTON(row)), GTK_ALIGN_START);
        gtk_widget_set_sensitive(row, item->isEnabled());
        if (!item->toolTip().empty()) gtk_widget_set_tooltip_text(row, item->toolTip().c_str());
        g_object_set_data(G_OBJECT(row), "ambrel-index", GINT_TO_POINTER(int(i) + 1));
        g_signal_connect(row, "clicked", G_CALLBACK(clicked), data);
        logFocus(row, item->title());
        if (item->isEnabled() && opensSubmenu(*item)) openSubmenuByRight(row);
        gtk_box_append(GTK_BOX(rows), row);
    }
    return rows;
}

namespace {
// The monitor the widget is shown on (its whole area), or a common screen's
// size while it is on none.
GdkRectangle monitorAreaOf(GtkWidget* widget) {
    GdkRectangle area{0, 0, 1024, 768};
    GdkDisplay* display = widget ? gtk_widget_get_display(widget) : nullptr;
    GtkNative* native = widget ? gtk_widget_get_native(widget) : nullptr;
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    if (GdkMonitor* monitor = display && surface ? gdk_display_get_monitor_at_surface(display, surface) : nullptr)
        gdk_monitor_get_geometry(monitor, &area);
    return area;
}

// The height a list pointing at the anchor (a band of it, or all of it)
// has on its screen: the larger of the room below the anchor and above
// it, where the list opens when it does not fit below. The whole screen
// where the window's place is not known.
// What a popover's frame and shadow take above and below its list.
constexpr int kPopoverFrame = 40;

int roomBeside(GtkWidget* anchor, int inTop, int inHeight) {
    const GdkRectangle area = monitorAreaOf(anchor);
    GtkWidget* toplevel = anchor ? GTK_WIDGET(gtk_widget_get_root(anchor)) : nullptr;
    const std::optional<GraphicsRect> place = toplevel ? windowPlaceOnX(toplevel) : std::nullopt;
    graphene_rect_t bounds;
    if (!place || !gtk_widget_compute_bounds(anchor, toplevel, &bounds)) return area.height;
    const double scale = std::max(1, gtk_widget_get_scale_factor(toplevel));
    const double top = place->y / scale + bounds.origin.y + (inHeight < 0 ? 0 : inTop);
    const double bottom = top + (inHeight < 0 ? bounds.size.height : inHeight);
    return int(std::max(area.y + area.height - bottom, top - area.y));
}
}  // namespace

int screenHeightOf(GtkWidget* widget) { return monitorAreaOf(widget).height; }

GtkWidget* scrollingMenuList(GtkWidget* rows, GtkWidget* anchor, int top, int height) {
    return menuListCutTo(rows, roomBeside(anchor, top, height));
}

int menuListWanted(GtkWidget* rows) {
    int minimum = 0, natural = 0;
    gtk_widget_measure(rows, GTK_ORIENTATION_VERTICAL, -1, &minimum, &natural, nullptr, nullptr);
    return std::max(minimum, natural) + kPopoverFrame;
}

GtkWidget* menuListCutTo(GtkWidget* rows, int room) {
    GtkWidget* scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scroller), std::max(120, room - kPopoverFrame));
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), rows);
    // A row the arrows reach below the list's edge is scrolled into sight.
    if (GtkWidget* viewport = gtk_scrolled_window_get_child(GTK_SCROLLED_WINDOW(scroller));
        viewport && GTK_IS_VIEWPORT(viewport))
        gtk_viewport_set_scroll_to_focus(GTK_VIEWPORT(viewport), TRUE);
    return scroller;
}

int menuRowIndex(GtkButton* row) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(row), "ambrel-index")) - 1; }

}  // namespace platform
