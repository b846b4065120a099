// Buttons on the display: push buttons as GtkButton, check boxes as
// GtkCheckButton, radio buttons as a GtkCheckButton in a group (GTK's
// radio), disclosure triangles as a flat button with the theme's arrow, and
// the buttons whose picture the desktop's icon theme has as a button with
// that icon; only the plain Button (its subclasses, the gear, draw their own
// faces). On the canvas: the triangle, the radio's round, the check box's
// square and tick, a picture by name, or the titled face; a press clicks it.
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/Screen/ScreenEvents.h"
#include "platform/UI/Button.h"
#include "platform/UI/ButtonImages.h"
#include "platform/UI/EventQueue.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace button_binding {

using Kind = ScreenControlKind;

// The pictures of buttons that the desktop's icon theme has, by the model's
// image name; `toggles`: the button shows its state (pressed, its picture
// red, while on: a hidden or excluded command stands out in its list).
struct Picture {
    const char* name;
    const char* icon;
    bool toggles;
};
constexpr Picture kPictures[] = {
    {"Help", "help-browser-symbolic", false},          {"Hide", "view-conceal-symbolic", true},
    {"Exclude", "action-unavailable-symbolic", true},  {"Plus", "list-add-symbolic", false},
    {"Minus", "list-remove-symbolic", false},          {"Play", "media-playback-start-symbolic", false},
    {"Pause", "media-playback-pause-symbolic", false}, {"Play Button", "media-playback-start-symbolic", false},
    {"Stop Button", "media-playback-stop-symbolic", false},
};

const Picture* pictureOf(const std::string& name) {
    for (const Picture& picture : kPictures)
        if (name == picture.name) return &picture;
    return nullptr;
}

// The user clicked the widget: the model's own click, as a press on the
// canvas gives it, with the keys held then (Option on a group's triangle
// reaches its nested groups): the widget's signal carries none, the
// keyboard is asked.
void clicked(gpointer data) {
    const KeyModifiers held = heldKeysOnDisplay();
    // The work may run a modal loop in which the widget goes: nothing of `shown` after it.
    workOnModel<Button>(static_cast<ScreenControlWidgets::Shown*>(data), [held](Button& button) {
        if (!button.isEnabled()) return;
        HeldModifiers keys(held);
        button.click();
    });
}

void makeCheckBox(ScreenControlWidgets::Shown& shown) {
    shown.label = titleLabel();
    shown.widget = gtk_check_button_new();
    gtk_check_button_set_child(GTK_CHECK_BUTTON(shown.widget), shown.label);
    shown.handler = g_signal_connect_swapped(shown.widget, "toggled", G_CALLBACK(clicked), &shown);
}

// A check button grouped with a partner of its own, so that GTK draws it as a
// radio and lets no click turn it off; the model turns it off.
void makeRadio(ScreenControlWidgets::Shown& shown) {
    makeCheckBox(shown);
    shown.partner = GTK_WIDGET(g_object_ref_sink(gtk_check_button_new()));
    gtk_check_button_set_group(GTK_CHECK_BUTTON(shown.widget), GTK_CHECK_BUTTON(shown.partner));
}

// A triangle, or a picture of the icon theme; a hide or exclude button toggles.
void makePictureButton(ScreenControlWidgets::Shown& shown, const Button& button) {
    const Picture* picture = pictureOf(button.imageName());
    const bool toggles = picture && picture->toggles;
    shown.widget = toggles ? gtk_toggle_button_new() : gtk_button_new();
    gtk_button_set_has_frame(GTK_BUTTON(shown.widget), shown.kind == Kind::Picture && button.isBordered());
    gtk_widget_add_css_class(shown.widget, "ambrel-picture");
    shown.handler =
        g_signal_connect_swapped(shown.widget, toggles ? "toggled" : "clicked", G_CALLBACK(clicked), &shown);
}

void makePushButton(ScreenControlWidgets::Shown& shown) {
    shown.label = titleLabel();
    shown.widget = gtk_button_new();
    gtk_label_set_xalign(GTK_LABEL(shown.label), 0.5);
    gtk_button_set_child(GTK_BUTTON(shown.widget), shown.label);
    shown.handler = g_signal_connect_swapped(shown.widget, "clicked", G_CALLBACK(clicked), &shown);
}

// Right while closed, down while open; a picture from the desktop's icon theme.
void showPicture(ScreenControlWidgets::Shown& shown, const Button& button) {
    const Picture* picture = pictureOf(button.imageName());
    const char* icon = shown.kind == Kind::Disclosure
                           ? (button.state() == Button::kOn ? "pan-down-symbolic" : "pan-end-symbolic")
                       : picture ? picture->icon
                                 : "";
    if (shown.icon != icon) {
        shown.icon = icon;
        gtk_button_set_icon_name(GTK_BUTTON(shown.widget), icon);
    }
    if (GTK_IS_TOGGLE_BUTTON(shown.widget) &&
        bool(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(shown.widget))) != (button.state() != Button::kOff)) {
        g_signal_handler_block(shown.widget, shown.handler);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(shown.widget), button.state() != Button::kOff);
        g_signal_handler_unblock(shown.widget, shown.handler);
    }
}

// A round frame with a dot while on, and the title beside it.
void drawRadio(GraphicsContext& context, const Button& button, const GraphicsRect& box) {
    const double side = std::min(14.0, box.height);
    const GraphicsRect round{box.x + 1, box.y + (box.height - side) / 2, side, side};
    drawFramedRound(context, round, InterfaceColor::ControlBackground);
    if (button.state() == Button::kOn) {
        const double dot = side * 0.4;
        context.setFillColor(faceColor(button.isEnabled() ? InterfaceColor::Text : InterfaceColor::DisabledText));
        context.beginPath();
        context.addEllipseInRect({round.x + (side - dot) / 2, round.y + (side - dot) / 2, dot, dot});
        context.fillPath();
    }
    drawFaceText(context, button.title(), {round.x + side, box.y, box.width - side - 1, box.height}, 4,
                 button.isEnabled());
}

// A square frame with a tick while on, and the title beside it.
void drawCheckBox(GraphicsContext& context, const Button& button, const GraphicsRect& box) {
    const double side = std::min(14.0, box.height);
    const GraphicsRect square{box.x + 1, box.y + (box.height - side) / 2, side, side};
    drawFramedBox(context, square);
    if (button.state() == Button::kOn) {
        // The tick (y grows upward).
        context.setStrokeColor(faceColor(button.isEnabled() ? InterfaceColor::Text : InterfaceColor::DisabledText));
        context.setLineWidth(2);
        context.beginPath();
        context.moveTo(square.x + 3, square.y + side * 0.55);
        context.lineTo(square.x + side * 0.42, square.y + 3);
        context.lineTo(square.x + side - 3, square.y + side - 3);
        context.strokePath();
    }
    drawFaceText(context, button.title(), {square.x + side, box.y, box.width - side - 1, box.height}, 4,
                 button.isEnabled());
}

// Right when off, down when on.
void drawDisclosure(GraphicsContext& context, const Button& button, const GraphicsRect& box) {
    const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    const GraphicsColor ink = faceColor(InterfaceColor::Text);
    if (button.state() == Button::kOn) drawTriangle(context, {cx - 5, cy + 3}, {cx + 5, cy + 3}, {cx, cy - 4}, ink);
    else drawTriangle(context, {cx - 3, cy + 5}, {cx - 3, cy - 5}, {cx + 5, cy}, ink);
}

class ScreenButtonBinding final : public ScreenControlBindingOf<Button> {
protected:
    ScreenControlKind kindOf(const Button& button) const override {
        if (typeid(button) != typeid(Button)) return Kind::None;
        if (button.isRadio()) return Kind::Radio;
        if (button.imageName() == "Check Box") return Kind::Check;
        if (button.imageName() == "Disclosure") return Kind::Disclosure;
        if (pictureOf(button.imageName())) return Kind::Picture;
        if (button.imageName().empty() && !button.title().empty()) return Kind::Push;
        return Kind::None;
    }

    void make(ScreenControlWidgets::Shown& shown, Button& button) const override {
        switch (shown.kind) {
            case Kind::Check: return makeCheckBox(shown);
            case Kind::Radio: return makeRadio(shown);
            case Kind::Disclosure:
            case Kind::Picture: return makePictureButton(shown, button);
            default: return makePushButton(shown);
        }
    }

    void show(ScreenControlWidgets::Shown& shown, Button& button) const override {
        if (shown.kind == Kind::Disclosure || shown.kind == Kind::Picture) {
            showPicture(shown, button);
            gtk_widget_set_sensitive(shown.widget, button.isEnabled());
            return;
        }
        if (shown.title != button.title()) {
            shown.title = button.title();
            gtk_label_set_text(GTK_LABEL(shown.label), shown.title.c_str());
        }
        if (shown.kind == Kind::Check || shown.kind == Kind::Radio) {
            const bool on = button.state() != Button::kOff;
            if (bool(gtk_check_button_get_active(GTK_CHECK_BUTTON(shown.widget))) != on) {
                // The model's state shown, not a user's click.
                g_signal_handler_block(shown.widget, shown.handler);
                gtk_check_button_set_active(GTK_CHECK_BUTTON(shown.widget), on);
                g_signal_handler_unblock(shown.widget, shown.handler);
            }
        }
        gtk_widget_set_sensitive(shown.widget, button.isEnabled());
        // The button's tip, shown as the pointer rests on it.
        const char* tip = button.toolTip().empty() ? nullptr : button.toolTip().c_str();
        const char* shownTip = gtk_widget_get_tooltip_text(shown.widget);
        if ((tip == nullptr) != (shownTip == nullptr) || (tip && std::string(tip) != shownTip))
            gtk_widget_set_tooltip_text(shown.widget, tip);
    }

    void forgetWidget(ScreenControlWidgets::Shown& shown) const override {
        if (shown.partner) g_object_unref(shown.partner);
        shown.partner = nullptr;
    }

    void face(GraphicsContext& context, Button& button, const GraphicsRect& box) const override {
        if (button.imageName() == "Disclosure") {
            drawDisclosure(context, button, box);
        } else if (button.isRadio()) {
            drawRadio(context, button, box);
        } else if (button.imageName() == "Check Box") {
            drawCheckBox(context, button, box);
        } else if (ButtonImages::draw(context, button.imageName(), box, button.state() == Button::kOn,
                                      button.isEnabled())) {
            // A picture by name: the row's gear, its switches, the help and note buttons.
        } else if (!button.title().empty()) {
            if (button.isBordered()) drawFramedBox(context, box);
            drawFaceText(context, button.title(), box, 4, button.isEnabled());
        }
    }

    bool pressed(Button& button, const ScreenPressAt&) const override {
        // One that pops up its menu or tracks the press itself takes it as an event.
        if (!button.clicksOnPress()) return false;
        if (button.isEnabled()) button.click();
        return true;
    }
};

}  // namespace button_binding

const ScreenControlBinding& screenButtonBinding() {
    static const button_binding::ScreenButtonBinding binding;
    return binding;
}

}  // namespace platform
