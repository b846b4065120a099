// A window covering its screen, and a floating panel placed where its model
// says. A window manager does both on request; on a bare X server (no
// window manager) the window takes its place on the screen itself, and
// leaving full screen puts it back where it was. A floating panel whose
// model was given another size while it was shown takes it when it comes
// to the front again.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>


#include "platform/Screen/GtkScreenPresenter.h"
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


// The monitor of the screen with that number (the models count them from 1).
GdkMonitor* monitorNumbered(GtkWidget* window, int64_t number) {
    GListModel* monitors = gdk_display_get_monitors(gtk_widget_get_display(window));
    if (!monitors || number < 1 || guint(number) > g_list_model_get_n_items(monitors)) return nullptr;
    auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, guint(number - 1)));
    g_object_unref(monitor);  // the list keeps it
    return monitor;
}
}  // namespace

void ScreenWindow::setFullScreen(bool on) {
    auto model = model_.lock();
    const std::optional<int64_t> chosen = model ? model->fullScreenScreen() : std::nullopt;
    GdkMonitor* monitor = chosen ? monitorNumbered(window_, *chosen) : nullptr;
    if (on && monitor) gtk_window_fullscreen_on_monitor(GTK_WINDOW(window_), monitor);
    else if (on) gtk_window_fullscreen(GTK_WINDOW(window_));
    else gtk_window_unfullscreen(GTK_WINDOW(window_));
    if (!coversScreenByItself(window_)) return;
    if (on) {
        std::optional<GraphicsRect> screen = monitor ? GtkScreenPresenter::monitorArea(*chosen) : monitorOf(window_);
        if (!screen) return;
        if (!windowedPlace_) windowedPlace_ = windowPlaceOnX(window_);
        placeWindowOnX(window_, *screen);
    } else if (windowedPlace_) {
        placeWindowOnX(window_, *windowedPlace_);
        windowedPlace_.reset();
    }
}

void ScreenWindow::followFloatingPanelSize() {
    auto model = model_.lock();
    if (!model || !model->isFloatingPanel() || !model->contentView()) return;
    const GraphicsRect content = model->contentView()->frame();
    const int width = int(std::lround(content.width)), height = int(std::lround(content.height));
    const int shownWidth = gtk_widget_get_width(canvas_), shownHeight = gtk_widget_get_height(canvas_);
    // Not laid out yet: the window opens at its model's size.
    if (shownWidth <= 0 || shownHeight <= 0 || (shownWidth == width && shownHeight == height)) return;
    // The window is the canvas and what lies around it.
    gtk_window_set_default_size(GTK_WINDOW(window_), std::max(1, gtk_widget_get_width(window_) + width - shownWidth),
                                std::max(1, gtk_widget_get_height(window_) + height - shownHeight));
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
