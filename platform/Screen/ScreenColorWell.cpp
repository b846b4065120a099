// Colour wells on the display: a GtkButton holding the model's colour, no
// wider than a swatch, pressed while the well is the active one (the one
// the colour panel edits). A click, on the widget or on the face the canvas
// draws, presses the well and, once it is the active well, lets the user
// pick its colour in the colour panel.
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/Screen/ScreenControls.h"
#include "platform/UI/ColorWell.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace color_well_binding {

// The widest a colour well's swatch is drawn.
constexpr double kSwatchWidth = 44;

// Pressed as on the canvas; the active well's colour is picked in the colour panel.
void clicked(gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    ScreenControlWidgets* owner = shown->owner;
    workOnModel<ColorWell>(shown, [owner](ColorWell& well) {
        if (!well.isEnabled()) return;
        well.pressed(1);
        if (!well.isActive()) return;
        owner->pickColor(well);
        well.deactivate();
    });
}

// The model's colour in a frame; a white and black ground under a colour that is not opaque.
void drawSwatch(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data) {
    std::shared_ptr<View> keep;
    auto* well = shownModel<ColorWell>(static_cast<ScreenControlWidgets::Shown*>(data), keep);
    if (!well || width <= 0 || height <= 0) return;
    const GraphicsColor color = well->shownColor();
    if (color.alpha < 1) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, width, 0);
        cairo_line_to(cr, width, height);
        cairo_line_to(cr, 0, height);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
    cairo_stroke(cr);
}

class ScreenColorWellBinding final : public ScreenControlBindingOf<ColorWell> {
public:
    // No wider than a swatch, left of its line, as the canvas draws it.
    GraphicsRect widgetPlace(const GraphicsRect& bounds) const override {
        return {bounds.x, bounds.y, std::min(bounds.width, kSwatchWidth), bounds.height};
    }

protected:
    ScreenControlKind kindOf(const ColorWell&) const override { return ScreenControlKind::Well; }

    void make(ScreenControlWidgets::Shown& shown, ColorWell& well) const override {
        shown.swatch = gtk_drawing_area_new();
        gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(shown.swatch), drawSwatch, &shown, nullptr);
        gtk_widget_set_hexpand(shown.swatch, TRUE);
        gtk_widget_set_vexpand(shown.swatch, TRUE);
        shown.widget = gtk_button_new();
        gtk_button_set_child(GTK_BUTTON(shown.widget), shown.swatch);
        gtk_widget_add_css_class(shown.widget, "ambrel-well");
        if (!well.isBordered()) gtk_widget_add_css_class(shown.widget, "flat");
        shown.handler = g_signal_connect_swapped(shown.widget, "clicked", G_CALLBACK(clicked), &shown);
    }

    void show(ScreenControlWidgets::Shown& shown, ColorWell& well) const override {
        const GraphicsColor color = well.shownColor();
        if (!(color == shown.color)) {
            shown.color = color;
            gtk_widget_queue_draw(shown.swatch);
        }
        // The active well, the one the colour panel edits, shown pressed.
        if (shown.active != well.isActive()) {
            shown.active = well.isActive();
            if (shown.active) gtk_widget_set_state_flags(shown.widget, GTK_STATE_FLAG_CHECKED, FALSE);
            else gtk_widget_unset_state_flags(shown.widget, GTK_STATE_FLAG_CHECKED);
        }
        gtk_widget_set_sensitive(shown.widget, well.isEnabled());
    }

    // The colour in a frame, left of the line, no wider than a swatch.
    void face(GraphicsContext& context, ColorWell& well, const GraphicsRect& box) const override {
        const GraphicsRect swatch = widgetPlace(box);
        drawFramedBox(context, swatch);
        context.setFillColor(well.shownColor());
        context.fillRect({swatch.x + 3, swatch.y + 3, swatch.width - 6, swatch.height - 6});
    }

    bool pressed(ColorWell& well, const ScreenPressAt& at) const override {
        if (!well.isEnabled()) return true;
        well.pressed(at.clickCount);
        if (well.isActive()) {
            at.press.pickColor(well);
            well.deactivate();
        }
        return true;
    }
};

}  // namespace color_well_binding

const ScreenControlBinding& screenColorWellBinding() {
    static const color_well_binding::ScreenColorWellBinding binding;
    return binding;
}

}  // namespace platform
