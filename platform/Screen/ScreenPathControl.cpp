// A path control on the display: a row of its path's components, each a
// folder icon (a document's for the last, the file) and its name, the last
// name bold, with a "›" between them; the folders' names give way ("…")
// where the row is narrower than the path. A press on a component is the
// model's userClicksComponent() with the press as its event (a single
// click sends its action, a double click its double action; the search
// window's path cells hand the press to their row), a right press its
// rightMouseDown(), through the window's work. The row follows the model's
// path when its owner changes it.
#include <gtk/gtk.h>

#include <string>

#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/Event.h"
#include "platform/UI/PathControl.h"

namespace platform {

namespace {

constexpr const char* kPathRowStyle =
    // Over its row's own face (a selected row's colour shows through).
    "box.ambrel-control.ambrel-path { padding: 0 2px; background-color: transparent; }"
    " box.ambrel-path label.ambrel-path-separator { opacity: 0.55; }"
    " box.ambrel-path image { -gtk-icon-size: 14px; }";

// The index of the component under a point of the row (1 and up), 0 for none.
int componentAt(GtkWidget* row, double x, double y) {
    for (GtkWidget* hit = gtk_widget_pick(row, x, y, GTK_PICK_DEFAULT); hit && hit != row;
         hit = gtk_widget_get_parent(hit))
        if (int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(hit), "ambrel-component"))) return index;
    return 0;
}

// A press on the row: the model's own press, at its place in the window.
void pressed(GtkGestureClick* gesture, int presses, double x, double y, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
    auto* control = dynamic_cast<PathControl*>(view.get());
    if (!control) return;
    const bool right = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture)) == GDK_BUTTON_SECONDARY;
    const int index = componentAt(shown->widget, x, y);
    // The row lies over the control's bounds, its top left at theirs.
    const GraphicsRect box = view->convertRectToView(view->bounds(), nullptr);
    Event event = Event::mouse(right ? EventType::RightMouseDown : EventType::LeftMouseDown,
                               {box.x + x, box.y + box.height - y});
    event.clickCount = presses;
    gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    shown->owner->runWork([view, control, index, event, right] {
        if (!control->isEnabled() || control->isHiddenOrHasHiddenAncestor()) return;
        if (right) control->rightMouseDown(event);
        else if (index > 0) control->userClicksComponent(size_t(index - 1), event);
        else control->mouseDown(event);
    });
}

GtkWidget* componentBox(const PathControl::Component& component, int index, bool last) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 3);
    const char* icon = last ? "text-x-generic-symbolic" : "folder-symbolic";
    gtk_box_append(GTK_BOX(box), gtk_image_new_from_icon_name(icon));
    GtkWidget* name = gtk_label_new(component.name.c_str());
    gtk_label_set_xalign(GTK_LABEL(name), 0);
    if (last) {
        PangoAttrList* bold = pango_attr_list_new();
        pango_attr_list_insert(bold, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
        gtk_label_set_attributes(GTK_LABEL(name), bold);
        pango_attr_list_unref(bold);
    } else {
        // The folders give way to the file's name.
        gtk_label_set_ellipsize(GTK_LABEL(name), PANGO_ELLIPSIZE_END);
        gtk_label_set_width_chars(GTK_LABEL(name), 1);
    }
    gtk_box_append(GTK_BOX(box), name);
    g_object_set_data(G_OBJECT(box), "ambrel-component", GINT_TO_POINTER(index + 1));
    gtk_widget_set_tooltip_text(box, component.path.c_str());
    return box;
}

}  // namespace

void makePathControl(ScreenControlWidgets::Shown& shown) {
    addDisplayStyleOnce(kPathRowStyle);
    shown.widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_widget_add_css_class(shown.widget, "ambrel-path");
    GtkGesture* click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), 0);
    g_signal_connect(click, "pressed", G_CALLBACK(pressed), &shown);
    gtk_widget_add_controller(shown.widget, GTK_EVENT_CONTROLLER(click));
}

void showPathControl(ScreenControlWidgets::Shown& shown, PathControl& control) {
    const std::string path = control.path().value_or(std::string());
    if (shown.title != path) {
        // Another path: its components anew.
        shown.title = path;
        for (GtkWidget* child : shown.segments) gtk_box_remove(GTK_BOX(shown.widget), child);
        shown.segments.clear();
        const std::vector<PathControl::Component> parts = control.components();
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                GtkWidget* separator = gtk_label_new("\u203A");
                gtk_widget_add_css_class(separator, "ambrel-path-separator");
                gtk_box_append(GTK_BOX(shown.widget), separator);
                shown.segments.push_back(separator);
            }
            GtkWidget* part = componentBox(parts[i], int(i), i + 1 == parts.size());
            gtk_box_append(GTK_BOX(shown.widget), part);
            shown.segments.push_back(part);
        }
    }
    gtk_widget_set_sensitive(shown.widget, control.isEnabled());
}

// Named: the files of the display are compiled together.
namespace path_control_binding {

class ScreenPathControlBinding final : public ScreenControlBindingOf<PathControl> {
protected:
    ScreenControlKind kindOf(const PathControl&) const override { return ScreenControlKind::Path; }
    void make(ScreenControlWidgets::Shown& shown, PathControl&) const override { makePathControl(shown); }
    void show(ScreenControlWidgets::Shown& shown, PathControl& control) const override {
        showPathControl(shown, control);
    }

    // Its components from the outermost folder, as its row shows them.
    void face(GraphicsContext& context, PathControl& control, const GraphicsRect& box) const override {
        std::string shown;
        for (const PathControl::Component& part : control.components())
            shown += (shown.empty() ? "" : " \u203A ") + part.name;
        drawFaceText(context, shown, box, 2, control.isEnabled());
    }
};

}  // namespace path_control_binding

const ScreenControlBinding& screenPathControlBinding() {
    static const path_control_binding::ScreenPathControlBinding binding;
    return binding;
}

}  // namespace platform
