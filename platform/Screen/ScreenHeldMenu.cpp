#include "platform/Screen/ScreenHeldMenu.h"

#include <gtk/gtk.h>

#include "platform/Screen/ScreenMenuRows.h"

namespace platform {

namespace {

GdkDevice* displayPointer(GtkWidget* widget) {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

// Where the pointer is over the canvas's window now and the buttons held
// there (asked of the display, not an event's record); false without a window.
bool pointerNow(GtkWidget* canvas, double& x, double& y, GdkModifierType& state) {
    GtkNative* native = gtk_widget_get_native(canvas);
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    GdkDevice* pointer = displayPointer(canvas);
    if (!surface || !pointer) return false;
    state = GdkModifierType(0);
    gdk_surface_get_device_position(surface, pointer, &x, &y, &state);
    return true;
}

// The first of the buttons a press may pop a menu up with that is down in
// `state` (1 to 3), 0 for none.
unsigned heldButton(GdkModifierType state) {
    if (state & GDK_BUTTON1_MASK) return GDK_BUTTON_PRIMARY;
    if (state & GDK_BUTTON3_MASK) return GDK_BUTTON_SECONDARY;
    if (state & GDK_BUTTON2_MASK) return GDK_BUTTON_MIDDLE;
    return 0;
}

gboolean followHeldPress(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
    auto* held = static_cast<ScreenHeldMenu*>(data);
    const GdkEventType type = gdk_event_get_event_type(event);
    if (type == GDK_MOTION_NOTIFY) held->pointerMoved();
    else if (type == GDK_BUTTON_RELEASE && gdk_button_event_get_button(event) == held->button()) held->released();
    // The press's own path hears the events as before.
    return FALSE;
}

}  // namespace

ScreenHeldMenu::ScreenHeldMenu(GtkWidget* popover, GtkWidget* canvas, std::function<void(int)> chosen)
    : popover_(popover), canvas_(canvas), chosen_(std::move(chosen)) {
    GdkModifierType state = GdkModifierType(0);
    if (!pointerNow(canvas_, pressX_, pressY_, state) || !(button_ = heldButton(state))) return;
    // The press may be the canvas's or a control's over it: the window hears its events whichever it is.
    window_ = GTK_WIDGET(gtk_widget_get_root(canvas_));
    if (!window_) {
        button_ = 0;
        return;
    }
    gtk_popover_set_autohide(GTK_POPOVER(popover_), FALSE);
    follower_ = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(follower_, GTK_PHASE_CAPTURE);
    g_signal_connect(follower_, "event", G_CALLBACK(followHeldPress), this);
    gtk_widget_add_controller(window_, follower_);
}

ScreenHeldMenu::~ScreenHeldMenu() {
    if (reopen_) g_source_remove(reopen_);
    pointAt(nullptr);
    stopFollowing();
}

void ScreenHeldMenu::stopFollowing() {
    if (!follower_) return;
    g_signal_handlers_disconnect_by_data(follower_, this);
    gtk_widget_remove_controller(window_, follower_);
    follower_ = nullptr;
}

bool ScreenHeldMenu::movedFromPress() {
    if (moved_) return true;
    double x = 0, y = 0;
    GdkModifierType state = GdkModifierType(0);
    if (!pointerNow(canvas_, x, y, state)) return false;
    moved_ = gtk_drag_check_threshold(canvas_, int(pressX_), int(pressY_), int(x), int(y));
    return moved_;
}

GtkWidget* ScreenHeldMenu::rowUnderPointer() const {
    GtkNative* native = gtk_widget_get_native(popover_);
    GdkSurface* surface = native && gtk_widget_get_mapped(popover_) ? gtk_native_get_surface(native) : nullptr;
    GdkDevice* pointer = displayPointer(popover_);
    if (!surface || !pointer) return nullptr;
    double x = 0, y = 0, nx = 0, ny = 0;
    gdk_surface_get_device_position(surface, pointer, &x, &y, nullptr);
    gtk_native_get_surface_transform(native, &nx, &ny);
    GtkWidget* hit = gtk_widget_pick(popover_, x - nx, y - ny, GTK_PICK_DEFAULT);
    while (hit && hit != popover_ && !(GTK_IS_BUTTON(hit) && menuRowIndex(GTK_BUTTON(hit)) >= 0))
        hit = gtk_widget_get_parent(hit);
    return hit && hit != popover_ ? hit : nullptr;
}

void ScreenHeldMenu::pointAt(GtkWidget* row) {
    if (row == pointed_) return;
    if (pointed_) {
        gtk_widget_unset_state_flags(pointed_, GTK_STATE_FLAG_PRELIGHT);
        g_object_unref(pointed_);
    }
    pointed_ = row ? GTK_WIDGET(g_object_ref(row)) : nullptr;
    if (pointed_) gtk_widget_set_state_flags(pointed_, GTK_STATE_FLAG_PRELIGHT, FALSE);
}

void ScreenHeldMenu::pointerMoved() {
    if (!let_ && movedFromPress()) pointAt(rowUnderPointer());
}

void ScreenHeldMenu::released() {
    if (let_) return;
    // The window's controller goes once its event is over (the destructor's work).
    let_ = true;
    // A menu that opened under the pointer (a context menu) has a row where
    // the press was: let go there, it is a click, which leaves the menu open.
    GtkWidget* row = movedFromPress() ? rowUnderPointer() : nullptr;
    pointAt(nullptr);
    if (row && gtk_widget_is_sensitive(row)) {
        chosen_(menuRowIndex(GTK_BUTTON(row)));
        return;
    }
    // Shown again as a menu a click opened, once the release is over: the pointer and keys are its now.
    reopening_ = true;
    reopen_ = g_idle_add_full(G_PRIORITY_DEFAULT, +[](gpointer data) -> gboolean {
        auto* held = static_cast<ScreenHeldMenu*>(data);
        held->reopen_ = 0;
        // Taken down first: a popover shown still is not shown again.
        gtk_popover_popdown(GTK_POPOVER(held->popover_));
        gtk_popover_set_autohide(GTK_POPOVER(held->popover_), TRUE);
        gtk_popover_popup(GTK_POPOVER(held->popover_));
        held->reopening_ = false;
        return G_SOURCE_REMOVE;
    }, this, nullptr);
}

}  // namespace platform
