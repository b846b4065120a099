// The models' screens are the display's monitors, read when the presenter
// starts and again whenever monitors come, go or move. The first monitor is
// the main screen; the frames count y upward from the main screen's bottom,
// as the models do. AMBREL_SCREEN_LOG names a file the list is added to
// each time it is read.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/Screen/ScreenX11.h"
#include "platform/UI/Application.h"
#include "platform/UI/Screen.h"

namespace platform {

namespace {

// Turns the display's monitors into the Screen models and converts between the two coordinate
// systems. watchScreens reads the list once through noteScreens and has it read again on each
// change, until stopWatchingScreens. A screen's number is its place in GDK's list counted from 1,
// which monitorArea turns back into a monitor. GDK counts y downward, so noteScreens and
// notePointerOnScreen both flip it about the first monitor's bottom edge, while monitorArea
// returns GDK's own coordinates.
struct Monitor {
    GdkRectangle area;
    int widthMillimetres = 0;
};

std::vector<Monitor> monitorsOf(GdkDisplay* display) {
    std::vector<Monitor> found;
    GListModel* monitors = gdk_display_get_monitors(display);
    const guint count = monitors ? g_list_model_get_n_items(monitors) : 0;
    for (guint i = 0; i < count; ++i) {
        // The list hands out a new reference for each item, which is dropped once the geometry and
        // width are copied.
        auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, i));
        Monitor m;
        gdk_monitor_get_geometry(monitor, &m.area);
        m.widthMillimetres = gdk_monitor_get_width_mm(monitor);
        g_object_unref(monitor);
        found.push_back(m);
    }
    return found;
}

// Adds one line per reading. An unset or empty variable, or a file that cannot be opened, means no
// log and no error.
void logScreens(const std::vector<Screen>& screens) {
    const char* path = std::getenv("AMBREL_SCREEN_LOG");
    if (!path || !*path) return;
    std::FILE* out = std::fopen(path, "a");
    if (!out) return;
    std::fprintf(out, "%zu screen(s):", screens.size());
    for (const Screen& s : screens)
        std::fprintf(out, " %lld at %g,%g %gx%g %gmm;", static_cast<long long>(s.number), s.frame.x, s.frame.y,
                     s.frame.width, s.frame.height, s.widthMillimetres);
    std::fputc('\n', out);
    std::fclose(out);
}

}  // namespace

void GtkScreenPresenter::noteScreens() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    const std::vector<Monitor> monitors = monitorsOf(display);
    // With no monitors the screens set last stay in place, and front() below is never called on an
    // empty list.
    if (monitors.empty()) return;
    const GdkRectangle& main = monitors.front().area;
    const double menuBar = ScreenWindow::menuBarHeight();
    std::vector<Screen> screens;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const GdkRectangle& a = monitors[i].area;
        Screen screen;
        // The geometry is in the display's points, as the windows' frames are.
        screen.widthMillimetres = std::max(0, monitors[i].widthMillimetres);
        screen.number = static_cast<int64_t>(i) + 1;
        // Example: with a main monitor of 1920 by 1080 at 0,0, a 1280 by 1024 one at 1920,0 gets y
        // = 0 + 1080 - (0 + 1024) = 56, its bottom lying 56 above the main screen's.
        screen.frame = {double(a.x), double(main.y + main.height - (a.y + a.height)), double(a.width), double(a.height)};
        screen.visibleFrame = screen.frame;
        screen.windowMenuBarHeight = menuBar;
        screens.push_back(screen);
    }
    // Logged before the list is moved away on the next line.
    logScreens(screens);
    Screen::setScreens(std::move(screens));
}

void GtkScreenPresenter::watchScreens() {
    noteScreens();
    GdkDisplay* display = gdk_display_get_default();
    GListModel* monitors = display ? gdk_display_get_monitors(display) : nullptr;
    if (!monitors) return;
    // The handler holds a bare pointer to the presenter, so stopWatchingScreens has to run before
    // the presenter goes; its destructor does that.
    monitorsWatch_ = g_signal_connect(monitors, "items-changed",
                                      G_CALLBACK(+[](GListModel*, guint, guint, guint, gpointer self) {
                                          static_cast<GtkScreenPresenter*>(self)->noteScreens();
                                      }),
                                      this);
}

void GtkScreenPresenter::stopWatchingScreens() {
    GdkDisplay* display = gdk_display_get_default();
    GListModel* monitors = display ? gdk_display_get_monitors(display) : nullptr;
    if (monitors && monitorsWatch_) g_signal_handler_disconnect(monitors, monitorsWatch_);
    // Zero means no handler is connected, so a second call does nothing.
    monitorsWatch_ = 0;
}

std::optional<GraphicsRect> GtkScreenPresenter::monitorArea(int64_t screenNumber) {
    GdkDisplay* display = gdk_display_get_default();
    // Numbers below 1 are refused before the cast to size_t, where a negative one would turn into
    // a huge index.
    if (!display || screenNumber < 1) return std::nullopt;
    const std::vector<Monitor> monitors = monitorsOf(display);
    if (size_t(screenNumber) > monitors.size()) return std::nullopt;
    const GdkRectangle& a = monitors[size_t(screenNumber) - 1].area;
    return GraphicsRect{double(a.x), double(a.y), double(a.width), double(a.height)};
}

void GtkScreenPresenter::notePointerOnScreen() {
    const std::optional<GraphicsPoint> pointer = pointerOnX();
    const std::optional<GraphicsRect> main = monitorArea(1);
    if (!pointer || !main) return;
    // Example: on a main monitor 1080 high at y 0, a pointer at y 200 is noted at 880. Without a
    // pointer or a main monitor the last location stays.
    Application::setMouseLocation(pointer->x, main->y + main->height - pointer->y);
}

}  // namespace platform
