// The display going away under the program. On X the connection's loss is
// fatal to Xlib, whose handler may not return to the toolkit: the program's
// handler keeps what is unsaved there and the process ends at once, with
// status 1 and a line saying why. Elsewhere GDK's "closed" signal does the same.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "platform/Screen/GtkScreenPresenter.h"

namespace platform {

namespace {

std::function<void()>& lostHandler() {
    static std::function<void()> handler;
    return handler;
}

[[noreturn]] void endForLostDisplay() {
    static bool ending = false;
    if (!ending) {
        ending = true;
        std::fputs("Ambrel: the display went away; the program ends.\n", stderr);
        if (std::function<void()> handler = lostHandler()) handler();
    }
    std::fflush(nullptr);
    _exit(1);
}

#ifdef GDK_WINDOWING_X11
int onXConnectionLost(Display*) { endForLostDisplay(); }
#endif

}  // namespace

void GtkScreenPresenter::watchDisplay() {
    lostHandler() = handlers_.displayLost;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display)) XSetIOErrorHandler(onXConnectionLost);
#endif
    g_signal_connect(display, "closed", G_CALLBACK(+[](GdkDisplay*, gboolean, gpointer) { endForLostDisplay(); }),
                     nullptr);
}

}  // namespace platform
