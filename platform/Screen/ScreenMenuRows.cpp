#include "platform/Screen/ScreenMenuRows.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <any>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"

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
}  // namespace

GtkWidget* menuRows(const std::vector<std::shared_ptr<MenuItem>>& entries, int selected,
                    void (*clicked)(GtkButton* row, void* data), void* data) {
    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::shared_ptr<MenuItem>& item = entries[i];
        if (!item || item->isHidden()) continue;
        if (item->isSeparator()) {
            gtk_box_append(GTK_BOX(rows), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
            continue;
        }
        const std::string label = (int(i) == selected ? "\u2713 " : "   ") + item->title();
        GtkWidget* row = gtk_button_new_with_label(label.c_str());
        if (GtkWidget* picture = item->title().empty() ? menuPicture(item->imageName()) : nullptr) {
            GtkWidget* both = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
            gtk_box_append(GTK_BOX(both), gtk_label_new(label.c_str()));
            gtk_box_append(GTK_BOX(both), picture);
            gtk_button_set_child(GTK_BUTTON(row), both);
        }
        gtk_button_set_has_frame(GTK_BUTTON(row), FALSE);
        gtk_widget_set_halign(gtk_button_get_child(GTK_BUTTON(row)), GTK_ALIGN_START);
        gtk_widget_set_sensitive(row, item->isEnabled());
        if (!item->toolTip().empty()) gtk_widget_set_tooltip_text(row, item->toolTip().c_str());
        g_object_set_data(G_OBJECT(row), "ambrel-index", GINT_TO_POINTER(int(i) + 1));
        g_signal_connect(row, "clicked", G_CALLBACK(clicked), data);
        if (item->isEnabled() && opensSubmenu(*item)) openSubmenuByRight(row);
        gtk_box_append(GTK_BOX(rows), row);
    }
    return rows;
}

int menuRowIndex(GtkButton* row) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(row), "ambrel-index")) - 1; }

}  // namespace platform
