// Sliders on the display: a GtkScale (up the window for a slider taller
// than wide, its minimum at the bottom) whose knob moved by the user is the
// model's userSets(), the model tracking between the press and the release.
// On the canvas: its track and the knob at the value's place; a press puts
// the knob there.
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/UI/Slider.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace slider_binding {

// Where a slider's track runs in its box: along the longer side, inset by the knob's radius.
struct Track {
    bool upright;
    double start, length;
};

constexpr double kKnob = 6;

Track trackOf(const GraphicsRect& box) {
    const bool upright = box.height > box.width;
    const double length = upright ? box.height : box.width;
    return {upright, (upright ? box.y : box.x) + kKnob, std::max(0.0, length - 2 * kKnob)};
}

// The knob moved by the user: the model's own change (userSets), its action sent.
void slid(GtkRange* range, gpointer data) {
    const double value = gtk_range_get_value(range);
    workOnModel<Slider>(static_cast<ScreenControlWidgets::Shown*>(data), [value](Slider& slider) {
        if (slider.isEnabled() && slider.doubleValue() != value) slider.userSets(value);
    });
}

// A press and release on the scale: the model's slider is tracking in
// between, so that the values of one drag are one gesture.
gboolean scaleHeld(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
    const GdkEventType type = gdk_event_get_event_type(event);
    if (type != GDK_BUTTON_PRESS && type != GDK_BUTTON_RELEASE) return FALSE;
    std::shared_ptr<View> keep;
    if (auto* slider = shownModel<Slider>(static_cast<ScreenControlWidgets::Shown*>(data), keep))
        slider->setTracking(type == GDK_BUTTON_PRESS);
    return FALSE;
}

class ScreenSliderBinding final : public ScreenControlBindingOf<Slider> {
protected:
    ScreenControlKind kindOf(const Slider&) const override { return ScreenControlKind::Slider; }

    void make(ScreenControlWidgets::Shown& shown, Slider& slider) const override {
        // Up the window for a slider taller than wide, its minimum at the bottom.
        const bool upright = slider.height() > slider.width();
        shown.widget = gtk_scale_new(upright ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, nullptr);
        gtk_range_set_inverted(GTK_RANGE(shown.widget), upright);
        gtk_scale_set_draw_value(GTK_SCALE(shown.widget), FALSE);
        // Any value between the bounds, as the model takes it: no rounding.
        gtk_range_set_round_digits(GTK_RANGE(shown.widget), -1);
        shown.handler = g_signal_connect(shown.widget, "value-changed", G_CALLBACK(slid), &shown);
        GtkEventController* held = gtk_event_controller_legacy_new();
        gtk_event_controller_set_propagation_phase(held, GTK_PHASE_CAPTURE);
        g_signal_connect(held, "event", G_CALLBACK(scaleHeld), &shown);
        gtk_widget_add_controller(shown.widget, held);
    }

    void show(ScreenControlWidgets::Shown& shown, Slider& slider) const override {
        GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(shown.widget));
        // Bounds in the wrong order (the model keeps any value then): one point, the maximum.
        const double high = slider.maxValue(), low = std::min(slider.minValue(), high);
        const double value = std::clamp(slider.doubleValue(), low, high);
        if (gtk_adjustment_get_lower(adjustment) != low || gtk_adjustment_get_upper(adjustment) != high ||
            gtk_adjustment_get_value(adjustment) != value) {
            // The model's value shown, not a user's move; no page, so the knob reaches the maximum.
            g_signal_handler_block(shown.widget, shown.handler);
            gtk_adjustment_configure(adjustment, value, low, high, (high - low) / 100, (high - low) / 10, 0);
            g_signal_handler_unblock(shown.widget, shown.handler);
        }
        gtk_widget_set_sensitive(shown.widget, slider.isEnabled());
    }

    // Its track, and the knob at the value's place (the minimum at the left or the bottom).
    void face(GraphicsContext& context, Slider& slider, const GraphicsRect& box) const override {
        const Track track = trackOf(box);
        const double span = slider.maxValue() - slider.minValue();
        const double fraction = span > 0 ? std::clamp((slider.doubleValue() - slider.minValue()) / span, 0.0, 1.0) : 0;
        const double along = track.start + fraction * track.length;
        const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
        drawFramedBox(context, track.upright ? GraphicsRect{cx - 2, track.start, 4, track.length}
                                             : GraphicsRect{track.start, cy - 2, track.length, 4});
        const GraphicsPoint knob = track.upright ? GraphicsPoint{cx, along} : GraphicsPoint{along, cy};
        drawFramedRound(context, {knob.x - kKnob, knob.y - kKnob, 2 * kKnob, 2 * kKnob},
                        slider.isEnabled() ? InterfaceColor::ControlBackground : InterfaceColor::WindowBackground);
    }

    // The knob to the pressed place of the track.
    bool pressed(Slider& slider, const ScreenPressAt& at) const override {
        const GraphicsPoint point = slider.convertPointFromView(at.inWindow, nullptr);
        const Track track = trackOf(slider.bounds());
        const double place = track.upright ? point.y : point.x;
        const double fraction = track.length > 0 ? std::clamp((place - track.start) / track.length, 0.0, 1.0) : 0;
        if (slider.isEnabled()) slider.userSets(slider.minValue() + fraction * (slider.maxValue() - slider.minValue()));
        return true;
    }
};

}  // namespace slider_binding

const ScreenControlBinding& screenSliderBinding() {
    static const slider_binding::ScreenSliderBinding binding;
    return binding;
}

}  // namespace platform
