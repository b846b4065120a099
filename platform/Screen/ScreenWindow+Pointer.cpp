// What the pointer shows over the canvas: the shape the view under it asks
// for, set on the canvas as the desktop's named cursor, and the tool tip
// of the view under a resting pointer, which GTK shows after its delay;
// the pinches of a touchpad or touch screen over it, sent to the window as
// magnify events; and where the canvas lies on the screen, so that a drag
// held by one window finds the window the pointer went on to.
#include <gtk/gtk.h>

#include "platform/Screen/ScreenEvents.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/Screen/ScreenX11.h"
#include "platform/UI/Screen.h"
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

void ScreenWindow::followPinches() {
    GtkGesture* zoom = gtk_gesture_zoom_new();
    g_signal_connect(zoom, "begin", G_CALLBACK(+[](GtkGesture*, GdkEventSequence*, gpointer data) {
                         static_cast<ScreenWindow*>(data)->pinch_.begin();
                     }),
                     this);
    g_signal_connect(zoom, "scale-changed", G_CALLBACK(+[](GtkGestureZoom* gesture, double scale, gpointer data) {
                         auto* self = static_cast<ScreenWindow*>(data);
                         double x = self->pointer_.x;
                         double y = self->pointer_.y;
                         gtk_gesture_get_bounding_box_center(GTK_GESTURE(gesture), &x, &y);
                         const GdkModifierType state =
                             gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(gesture));
                         const std::optional<Event> step = self->pinch_.step(
                             scale, {x, y}, double(gtk_widget_get_height(self->canvas_)), unsigned(state));
                         std::shared_ptr<Window> model = self->model_.lock();
                         if (!step || !model) return;
                         model->sendEvent(*step);
                         // What a pinch changes moves bounds, which views do not announce.
                         self->invalidateAll();
                     }),
                     this);
    gtk_widget_add_controller(canvas_, GTK_EVENT_CONTROLLER(zoom));
}

std::optional<GraphicsRect> ScreenWindow::canvasOnScreen() const {
    if (!gtk_widget_get_mapped(canvas_)) return std::nullopt;
    GtkNative* native = gtk_widget_get_native(canvas_);
    const std::optional<GraphicsRect> surface = native ? windowPlaceOnX(window_) : std::nullopt;
    if (!surface) return std::nullopt;
    // The canvas lies inside the window's frame (the surface's margin) and below the menu bar.
    double nx = 0, ny = 0, cx = 0, cy = 0;
    gtk_native_get_surface_transform(native, &nx, &ny);
    if (!gtk_widget_translate_coordinates(canvas_, GTK_WIDGET(native), 0, 0, &cx, &cy)) return std::nullopt;
    return GraphicsRect{surface->x + nx + cx, surface->y + ny + cy, double(gtk_widget_get_width(canvas_)),
                        double(gtk_widget_get_height(canvas_))};
}

void ScreenWindow::followPlaceOnScreen() {
    auto model = model_.lock();
    const std::optional<GraphicsRect> canvas = canvasOnScreen();
    if (!model || !canvas) return;
    const GraphicsRect screen = Screen::mainScreen().frame;
    const GraphicsRect frame = model->frame();
    model->setFrame({canvas->x, screen.y + screen.height - (canvas->y + canvas->height), frame.width, frame.height});
}

std::optional<std::string> ScreenWindow::toolTipAt(GraphicsPoint inCanvas) const {
    auto model = model_.lock();
    if (!model) return std::nullopt;
    return model->toolTipAtPoint(inWindow(canvas_, inCanvas));
}

}  // namespace platform
