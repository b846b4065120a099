#include "platform/Screen/ScreenMenuRows.h"

#include <gtk/gtk.h>

#include <string>

#include "platform/UI/Menu.h"

namespace platform {

GtkWidget* menuRows(const std::vector<std::shared_ptr<MenuItem>>& entries, int selected, bool enabledOnly,
                    void (*clicked)(GtkButton* row, void* data), void* data) {
    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::shared_ptr<MenuItem>& item = entries[i];
        if (!item || item->isHidden()) continue;
        if (item->isSeparator()) {
            gtk_box_append(GTK_BOX(rows), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL));
            continue;
        }
        GtkWidget* row = gtk_button_new_with_label(((int(i) == selected ? "\u2713 " : "   ") + item->title()).c_str());
        gtk_button_set_has_frame(GTK_BUTTON(row), FALSE);
        gtk_widget_set_halign(gtk_button_get_child(GTK_BUTTON(row)), GTK_ALIGN_START);
        gtk_widget_set_sensitive(row, item->isEnabled() || !enabledOnly);
        g_object_set_data(G_OBJECT(row), "ambrel-index", GINT_TO_POINTER(int(i) + 1));
        g_signal_connect(row, "clicked", G_CALLBACK(clicked), data);
        gtk_box_append(GTK_BOX(rows), row);
    }
    return rows;
}

int menuRowIndex(GtkButton* row) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(row), "ambrel-index")) - 1; }

}  // namespace platform
