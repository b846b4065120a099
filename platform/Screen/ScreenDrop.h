#pragma once
// Files another program drops onto a widget (GDK's file list, which an
// XDND or Wayland drag of file names gives): the handler hears their paths
// and where they fell (the widget's coordinates, y down) after the drop has
// been taken, from the main run loop. Main thread only.
#include <functional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace platform {

using FileDropHandler = std::function<void(const std::vector<std::string>& paths, double x, double y)>;

void acceptFileDrops(GtkWidget* widget, FileDropHandler handler);

}  // namespace platform
