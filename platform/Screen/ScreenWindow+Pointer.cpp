// What the pointer shows over the canvas: the shape the view under it asks
// for, set on the canvas as the desktop's named cursor, and the tool tip
// of the view under a resting pointer, which GTK shows after its delay.
#include <gtk/gtk.h>

#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/View.h"

namespace platform {

namespace {
// The canvas counts y downward from its top, the window upward from its bottom.
GraphicsPoint inWindow(GtkWidget* canvas, GraphicsPoint inCanvas) {
    return {inCanvas.x, double(gtk_widget_get_height(canvas)) - inCanvas.y};
}
}  // namespace

void ScreenWindow::followCursor(GraphicsPoint inCanvas) {
    auto model = model_.lock();
    const char* name = cursorName(model ? model->cursorAtPoint(inWindow(canvas_, inCanvas)) : Cursor::Arrow);
    if (cursorShown_ == name) return;
    cursorShown_ = name;
    gtk_widget_set_cursor_from_name(canvas_, name);
}

std::optional<std::string> ScreenWindow::toolTipAt(GraphicsPoint inCanvas) const {
    auto model = model_.lock();
    if (!model) return std::nullopt;
    return model->toolTipAtPoint(inWindow(canvas_, inCanvas));
}

}  // namespace platform
