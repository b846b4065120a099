// A window covering its screen, and a floating panel placed where its model
// says. A window manager does both on request; on a bare X server (no
// window manager) the window takes its place on the screen itself, and
// leaving full screen puts it back where it was.
#include <gtk/gtk.h>

#include "platform/Screen/ScreenWindow.h"
#include "platform/Screen/ScreenX11.h"
#include "platform/UI/Screen.h"
#include "platform/UI/View.h"

namespace platform {

namespace {
std::optional<GraphicsRect> monitorOf(GtkWidget* window) {
    GdkDisplay* display = gtk_widget_get_display(window);
    GtkNative* native = gtk_widget_get_native(window);
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    GdkMonitor* monitor = display && surface ? gdk_display_get_monitor_at_surface(display, surface) : nullptr;
    if (!monitor) return std::nullopt;
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    return GraphicsRect{double(area.x), double(area.y), double(area.width), double(area.height)};
}
}  // namespace

void ScreenWindow::setFullScreen(bool on) {
    if (on) gtk_window_fullscreen(GTK_WINDOW(window_));
    else gtk_window_unfullscreen(GTK_WINDOW(window_));
    if (!coversScreenByItself(window_)) return;
    if (on) {
        std::optional<GraphicsRect> screen = monitorOf(window_);
        if (!screen) return;
        if (!windowedPlace_) windowedPlace_ = windowPlaceOnX(window_);
        placeWindowOnX(window_, *screen);
    } else if (windowedPlace_) {
        placeWindowOnX(window_, *windowedPlace_);
        windowedPlace_.reset();
    }
}

void ScreenWindow::placeFloatingPanel() {
    auto model = model_.lock();
    if (!model || !model->isFloatingPanel() || !coversScreenByItself(window_)) return;
    // The model's frame counts y upward from the bottom of the main screen.
    const GraphicsRect frame = model->frame();
    const GraphicsRect screen = Screen::mainScreen().frame;
    placeWindowOnX(window_, {frame.x, screen.y + screen.height - (frame.y + frame.height), frame.width, frame.height});
}

}  // namespace platform
