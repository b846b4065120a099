#include "platform/Screen/ScreenDrop.h"

#include <gtk/gtk.h>

#include <utility>

#include "platform/RunLoop/RunLoop.h"

namespace platform {

namespace {

std::vector<std::string> pathsOf(const GValue* value) {
    std::vector<std::string> paths;
    if (!G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST)) return paths;
    auto* list = static_cast<GdkFileList*>(g_value_get_boxed(value));
    if (!list) return paths;
    GSList* files = gdk_file_list_get_files(list);
    for (GSList* at = files; at; at = at->next)
        if (char* path = g_file_get_path(G_FILE(at->data))) {
            paths.emplace_back(path);
            g_free(path);
        }
    g_slist_free(files);
    return paths;
}

gboolean onDrop(GtkDropTarget*, const GValue* value, double x, double y, gpointer data) {
    std::vector<std::string> paths = pathsOf(value);
    if (paths.empty()) return FALSE;
    // The drop is taken at once; the views get it once the toolkit's
    // signal is over, so that an alert they raise does not hold the source.
    FileDropHandler handler = *static_cast<FileDropHandler*>(data);
    RunLoop::main().perform([handler = std::move(handler), paths = std::move(paths), x, y] { handler(paths, x, y); });
    return TRUE;
}

}  // namespace

void acceptFileDrops(GtkWidget* widget, FileDropHandler handler) {
    GtkDropTarget* target = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
    g_signal_connect_data(target, "drop", G_CALLBACK(onDrop), new FileDropHandler(std::move(handler)),
                          +[](gpointer data, GClosure*) { delete static_cast<FileDropHandler*>(data); },
                          GConnectFlags(0));
    gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(target));
}

}  // namespace platform
