// Segmented controls on the display: a linked row of GtkToggleButtons with
// the segments' titles, each as wide as its title needs and the room left
// shared out (as the model's segmentWidths); a segment clicked is the
// model's userSelects(), a click on the selected one leaves it selected. On
// the canvas (the plain SegmentedControl only: its subclasses draw their
// own segments) the segments side by side, the selected one filled; a press
// selects one.
#include <gtk/gtk.h>

#include <algorithm>
#include <typeinfo>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/SegmentedControl.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace segmented_binding {

// A segment clicked: the model selects it (userSelects); a click on the
// selected one leaves it selected.
void segmentToggled(GtkToggleButton* button, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> keep;
    auto* control = shownModel<SegmentedControl>(shown, keep);
    if (!control) return;
    const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "ambrel-index")) - 1;
    if (!gtk_toggle_button_get_active(button) || index == control->selectedSegment() || !control->isEnabled()) {
        showToggledSegment(*shown, control->selectedSegment());
        return;
    }
    workOnModel<SegmentedControl>(shown, [index](SegmentedControl& control) {
        if (control.isEnabled() && !control.isHiddenOrHasHiddenAncestor()) control.userSelects(index);
    });
}

// The segments changed: new buttons with their titles.
void makeSegmentButtons(ScreenControlWidgets::Shown& shown, const SegmentedControl& control) {
    for (GtkWidget* button : shown.segments) gtk_box_remove(GTK_BOX(shown.widget), button);
    shown.segments.clear();
    for (int i = 0; i < control.segmentCount(); ++i) {
        GtkWidget* label = titleLabel();
        gtk_label_set_xalign(GTK_LABEL(label), 0.5);
        gtk_label_set_text(GTK_LABEL(label), control.segment(i).label.c_str());
        GtkWidget* button = gtk_toggle_button_new();
        gtk_button_set_child(GTK_BUTTON(button), label);
        gtk_widget_set_focusable(button, FALSE);
        gtk_widget_set_focus_on_click(button, FALSE);
        g_object_set_data(G_OBJECT(button), "ambrel-index", GINT_TO_POINTER(i + 1));
        g_signal_connect(button, "toggled", G_CALLBACK(segmentToggled), &shown);
        // Its title's width, and an even share of the room left.
        gtk_widget_set_hexpand(button, TRUE);
        gtk_box_append(GTK_BOX(shown.widget), button);
        shown.segments.push_back(button);
    }
}

bool isPlain(const SegmentedControl& control) { return typeid(control) == typeid(SegmentedControl); }

class ScreenSegmentedControlBinding final : public ScreenControlBindingOf<SegmentedControl> {
protected:
    ScreenControlKind kindOf(const SegmentedControl&) const override { return ScreenControlKind::Segmented; }

    // A row of toggle buttons, made when the segments are shown.
    void make(ScreenControlWidgets::Shown& shown, SegmentedControl&) const override {
        shown.widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_box_set_homogeneous(GTK_BOX(shown.widget), FALSE);
        gtk_widget_add_css_class(shown.widget, "linked");
    }

    void show(ScreenControlWidgets::Shown& shown, SegmentedControl& control) const override {
        std::string titles;
        for (int i = 0; i < control.segmentCount(); ++i) titles += control.segment(i).label + '\n';
        if (shown.title != titles || int(shown.segments.size()) != control.segmentCount()) {
            shown.title = titles;
            makeSegmentButtons(shown, control);
        }
        showToggledSegment(shown, control.selectedSegment());
        gtk_widget_set_sensitive(shown.widget, control.isEnabled());
    }

    // The segments side by side, each with its title, the selected one filled.
    void face(GraphicsContext& context, SegmentedControl& control, const GraphicsRect& box) const override {
        const int count = control.segmentCount();
        if (!isPlain(control) || count == 0) return;
        const std::vector<double> widths = control.segmentWidths(box.width);
        double x = box.x;
        for (int i = 0; i < count; ++i) {
            const GraphicsRect segment{x, box.y, widths[size_t(i)], box.height};
            x += segment.width;
            drawFramedBox(context, segment);
            const bool selected = i == control.selectedSegment();
            if (selected) {
                context.setFillColor(faceColor(InterfaceColor::Selection));
                context.fillRect({segment.x + 1, segment.y + 1, segment.width - 2, segment.height - 2});
            }
            drawFaceText(
                context, control.segment(i).label, segment, 5, control.isEnabled(),
                selected ? std::optional<GraphicsColor>(faceColor(InterfaceColor::SelectedText)) : std::nullopt);
        }
    }

    // The segment under the press selected; a subclass takes the press itself.
    bool pressed(SegmentedControl& control, const ScreenPressAt& at) const override {
        if (!isPlain(control)) return false;
        const double x = control.convertPointFromView(at.inWindow, nullptr).x - control.bounds().x;
        const int index = control.width() > 0 ? control.segmentAt(x) : -1;
        if (control.isEnabled() && index >= 0 && index != control.selectedSegment()) control.userSelects(index);
        return true;
    }
};

}  // namespace segmented_binding

const ScreenControlBinding& screenSegmentedControlBinding() {
    static const segmented_binding::ScreenSegmentedControlBinding binding;
    return binding;
}

}  // namespace platform
