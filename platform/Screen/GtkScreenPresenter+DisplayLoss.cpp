// The display going away under the program. On X the connection's loss is
// fatal to Xlib, whose handler may not return to the toolkit: the program's
// handler keeps what is unsaved there and the process ends at once, with
// status 1 and a line saying why. Elsewhere GDK's "closed" signal does the same.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string_view>

#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/UI/Presenter.h"

// Xlib's handler of a lost connection, declared here: Xlib's header would
// bring its macros (None, Bool, Status) to the files built with this one.
extern "C" {
struct _XDisplay;
typedef int (*XIOErrorHandler)(struct _XDisplay*);
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler);
}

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
        // The models no longer tell the display what changes while the
        // program keeps its documents.
        Presenter::setCurrent(nullptr);
        if (std::function<void()> handler = lostHandler()) handler();
    }
    std::fflush(nullptr);
    _exit(1);
}

int onXConnectionLost(struct _XDisplay*) { endForLostDisplay(); }

bool isX11(GdkDisplay* display) { return std::string_view(G_OBJECT_TYPE_NAME(display)) == "GdkX11Display"; }

}  // namespace

void GtkScreenPresenter::watchDisplay() {
    lostHandler() = handlers_.displayLost;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    if (isX11(display)) XSetIOErrorHandler(onXConnectionLost);
    g_signal_connect(display, "closed", G_CALLBACK(+[](GdkDisplay*, gboolean, gpointer) { endForLostDisplay(); }),
                     nullptr);
}

}  // namespace platform
