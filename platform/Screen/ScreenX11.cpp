/*
 * Reads and sets window and pointer positions by calling X directly, in a GTK program whose
 * display may be of another kind. Every entry point first checks that the display is GDK's X11 one
 * and otherwise answers none or false. The two window place calls get their X handles from one
 * helper, which also turns away a window that has no surface yet. Nothing is kept between calls.
 */
#include "platform/Screen/ScreenX11.h"

#include <gtk/gtk.h>

#include <cmath>

// GDK's X calls and the two Xlib calls, declared here: the X headers would
// bring their macros (None, Bool, Status) to the files built with this one.
extern "C" {
// Both stay incomplete types, since the code only passes pointers to them along. The signatures
// below must match the libraries' own, as the compiler has nothing here to check them against.
struct _XDisplay;
struct _GdkX11Screen;
GType gdk_x11_display_get_type(void);
struct _GdkX11Screen* gdk_x11_display_get_screen(GdkDisplay* display);
gboolean gdk_x11_screen_supports_net_wm_hint(struct _GdkX11Screen* screen, const char* property);
struct _XDisplay* gdk_x11_display_get_xdisplay(GdkDisplay* display);
unsigned long gdk_x11_surface_get_xid(GdkSurface* surface);
int XMoveResizeWindow(struct _XDisplay* display, unsigned long window, int x, int y, unsigned width, unsigned height);
int XGetGeometry(struct _XDisplay* display, unsigned long drawable, unsigned long* root, int* x, int* y,
                 unsigned* width, unsigned* height, unsigned* border, unsigned* depth);
int XFlush(struct _XDisplay* display);
unsigned long XDefaultRootWindow(struct _XDisplay* display);
int XQueryPointer(struct _XDisplay* display, unsigned long window, unsigned long* root, unsigned long* child,
                  int* rootX, int* rootY, int* x, int* y, unsigned* mask);
}

namespace platform {

namespace {
struct XWindow {
    struct _XDisplay* display = nullptr;
    unsigned long id = 0;
};

// The type check comes before any other gdk_x11 call because those are valid only on an X11
// display. A window has a surface only while it is realized, so before that there is no id to
// give.
std::optional<XWindow> xWindowOf(GtkWidget* window) {
    GdkDisplay* display = gtk_widget_get_display(window);
    if (!display || !G_TYPE_CHECK_INSTANCE_TYPE(display, gdk_x11_display_get_type())) return std::nullopt;
    GtkNative* native = gtk_widget_get_native(window);
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    if (!surface) return std::nullopt;
    return XWindow{gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface)};
}
}  // namespace

bool coversScreenByItself(GtkWidget* window) {
    GdkDisplay* display = gtk_widget_get_display(window);
    if (!display || !G_TYPE_CHECK_INSTANCE_TYPE(display, gdk_x11_display_get_type())) return false;
    return !gdk_x11_screen_supports_net_wm_hint(gdk_x11_display_get_screen(display), "_NET_WM_STATE_FULLSCREEN");
}

std::optional<GraphicsRect> windowPlaceOnX(GtkWidget* window) {
    std::optional<XWindow> x = xWindowOf(window);
    if (!x) return std::nullopt;
    unsigned long root = 0;
    int left = 0, top = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // X counts the position from the parent window, which is the root, and so the screen, when no
    // window manager has put a frame around this one. A zero result is a failure, and the zeros
    // set above are not handed out as a place.
    if (!XGetGeometry(x->display, x->id, &root, &left, &top, &width, &height, &border, &depth)) return std::nullopt;
    return GraphicsRect{double(left), double(top), double(width), double(height)};
}

std::optional<GraphicsPoint> pointerOnX() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !G_TYPE_CHECK_INSTANCE_TYPE(display, gdk_x11_display_get_type())) return std::nullopt;
    struct _XDisplay* x = gdk_x11_display_get_xdisplay(display);
    unsigned long root = 0, child = 0;
    int rootX = 0, rootY = 0, inX = 0, inY = 0;
    unsigned mask = 0;
    // False means the pointer is on another X screen than this root window.
    if (!XQueryPointer(x, XDefaultRootWindow(x), &root, &child, &rootX, &rootY, &inX, &inY, &mask)) return std::nullopt;
    return GraphicsPoint{double(rootX), double(rootY)};
}

bool placeWindowOnX(GtkWidget* window, const GraphicsRect& place) {
    std::optional<XWindow> x = xWindowOf(window);
    // X refuses a zero width or height. The negated form also turns away NaN, for which every
    // comparison is false.
    if (!x || !(place.width >= 1) || !(place.height >= 1)) return false;
    XMoveResizeWindow(x->display, x->id, int(std::lround(place.x)), int(std::lround(place.y)),
                      unsigned(std::lround(place.width)), unsigned(std::lround(place.height)));
    // Xlib queues requests, so without the flush the move could wait for later traffic. True
    // therefore means sent, not yet carried out.
    XFlush(x->display);
    return true;
}

}  // namespace platform
