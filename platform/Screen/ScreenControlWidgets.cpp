#include "platform/Screen/ScreenControlWidgets.h"
#include "platform/Screen/ScreenControlWidgets+Shown.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <typeinfo>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/Screen/ScreenMenuRows.h"
#include "platform/Screen/ScreenPathControl.h"
#include "platform/Screen/ScreenTextView.h"
#include "platform/Screen/ScreenTokenField.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PathControl.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextView.h"
#include "platform/UI/TokenField.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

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
    {"Help", "help-browser-symbolic", false},      {"Hide", "view-conceal-symbolic", true},
    {"Exclude", "action-unavailable-symbolic", true}, {"Plus", "list-add-symbolic", false},
    {"Minus", "list-remove-symbolic", false},      {"Play", "media-playback-start-symbolic", false},
    {"Pause", "media-playback-pause-symbolic", false},
};

const Picture* pictureOf(const std::string& name) {
    for (const Picture& picture : kPictures)
        if (name == picture.name) return &picture;
    return nullptr;
}

// The label of the control or of the nearest view around it that has one
// (a setting's line labels its whole control: a font's pop-up and button).
const std::string& labelOf(const View& view) {
    for (const View* at = &view; at; at = at->superview())
        if (!at->accessibilityLabel().empty()) return at->accessibilityLabel();
    return view.accessibilityLabel();
}

// Every pop-up button, slider, segmented control and colour well; only the
// plain button and progress bar: their subclasses (the gear) draw their own faces.
Kind kindOf(const View& view) {
    if (dynamic_cast<const PopUpButton*>(&view)) return Kind::PopUp;
    if (dynamic_cast<const ColorWell*>(&view)) return Kind::Well;
    if (dynamic_cast<const Slider*>(&view)) return Kind::Slider;
    if (dynamic_cast<const SegmentedControl*>(&view)) return Kind::Segmented;
    if (dynamic_cast<const DatePicker*>(&view)) return Kind::Date;
    if (dynamic_cast<const PathControl*>(&view)) return Kind::Path;
    if (dynamic_cast<const TokenField*>(&view)) return Kind::Token;
    if (dynamic_cast<const TextView*>(&view)) return Kind::Text;
    if (typeid(view) == typeid(ProgressIndicator)) return Kind::Progress;
    if (typeid(view) != typeid(Button)) return Kind::None;
    const auto& button = static_cast<const Button&>(view);
    if (button.isRadio()) return Kind::Radio;
    if (button.imageName() == "Check Box") return Kind::Check;
    if (button.imageName() == "Disclosure") return Kind::Disclosure;
    if (pictureOf(button.imageName())) return Kind::Picture;
    if (button.imageName().empty() && !button.title().empty()) return Kind::Push;
    return Kind::None;
}

// As compact as the controls' frames.
constexpr const char* kStyle =
    "button.ambrel-control { min-height: 0; min-width: 0; padding: 0 6px; }"
    " checkbutton.ambrel-control { min-height: 0; padding: 0; }"
    " checkbutton.ambrel-control check, checkbutton.ambrel-control radio"
    " { min-width: 12px; min-height: 12px; margin: 0 4px 0 1px; }"
    " button.ambrel-well { min-height: 0; min-width: 0; padding: 3px; }"
    " button.ambrel-well.flat { padding: 1px; }"
    " button.ambrel-well:checked { box-shadow: inset 0 0 0 2px rgb(53, 132, 228); }"
    " menubutton.ambrel-control > button { min-height: 0; min-width: 0; padding: 0 4px 0 6px; }"
    " box.ambrel-control > togglebutton { min-height: 0; min-width: 0; padding: 0 4px; }"
    " button.ambrel-picture, togglebutton.ambrel-picture { padding: 0; }"
    " button.ambrel-picture:checked, button.ambrel-picture:checked image { color: rgb(217, 26, 26); }"
    " scale.ambrel-control { padding: 0 6px; }";

// The size the views lay the controls' titles out for, as the canvas draws its faces.
constexpr double kTitleSize = 11;
// The widest a colour well's swatch is drawn.
constexpr double kSwatchWidth = 44;

// The titles in the desktop's interface font, grown or shrunk with its size
// as the canvas's texts are, and a progress bar over the window's face (the
// bar its model draws on the canvas under it hidden); loaded again when the
// desktop changes them.
void followDesktopLook() {
    static GtkCssProvider* provider = nullptr;
    static std::string loaded;
    GraphicsFont::Ptr font = Appearance::interfaceFont(kTitleSize);
    GdkDisplay* display = gdk_display_get_default();
    if (!font || !display) return;
    const GraphicsColor face = Appearance::color(InterfaceColor::WindowBackground);
    char css[448];
    std::snprintf(css, sizeof css,
                  ".ambrel-control { font-family: \"%s\"; font-size: %.2fpx; }"
                  " progressbar.ambrel-control, box.ambrel-control, scale.ambrel-control"
                  " { background-color: rgb(%d, %d, %d); }",
                  font->familyName().c_str(), font->pointSize(), int(std::lround(face.red * 255)),
                  int(std::lround(face.green * 255)), int(std::lround(face.blue * 255)));
    if (loaded == css) return;
    if (!provider) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_css_provider_load_from_data(provider, css, -1);
    loaded = css;
}

// A title cut with "…" where the control's frame is narrower than it.
GtkWidget* titleLabel() {
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

bool sameRect(const GraphicsRect& a, const GraphicsRect& b) {
    constexpr double kSlack = 0.5;
    return std::abs(a.x - b.x) < kSlack && std::abs(a.y - b.y) < kSlack && std::abs(a.width - b.width) < kSlack &&
           std::abs(a.height - b.height) < kSlack;
}

}  // namespace

void addDisplayStyleOnce(const char* css) {
    static std::vector<const char*> added;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || std::find(added.begin(), added.end(), css) != added.end()) return;
    added.push_back(css);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

GtkWidget* modelTextView(bool wraps, int sideMargin, int topMargin) {
    GtkWidget* text = gtk_text_view_new();
    GtkTextView* view = GTK_TEXT_VIEW(text);
    gtk_text_buffer_set_enable_undo(gtk_text_view_get_buffer(view), FALSE);
    gtk_text_view_set_wrap_mode(view, wraps ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
    gtk_text_view_set_accepts_tab(view, FALSE);
    gtk_text_view_set_left_margin(view, sideMargin);
    gtk_text_view_set_right_margin(view, sideMargin);
    gtk_text_view_set_top_margin(view, topMargin);
    gtk_text_view_set_bottom_margin(view, topMargin);
    return text;
}

GtkWidget* canvasUnder(GtkWidget* widget) {
    GtkWidget* overlay = gtk_widget_get_parent(widget);
    return overlay && GTK_IS_OVERLAY(overlay) ? gtk_overlay_get_child(GTK_OVERLAY(overlay)) : nullptr;
}

void rememberFocus(ScreenControlWidgets::Shown& shown) {
    GtkWidget*& before = shown.focusBefore;
    if (before) g_object_remove_weak_pointer(G_OBJECT(before), (gpointer*)&before);
    GtkRoot* root = gtk_widget_get_root(shown.widget);
    before = root ? gtk_root_get_focus(root) : nullptr;
    if (before) g_object_add_weak_pointer(G_OBJECT(before), (gpointer*)&before);
}

void returnFocusWhenClosed(ScreenControlWidgets::Shown& shown, GtkWidget* popover) {
    g_signal_connect_swapped(popover, "closed", G_CALLBACK(+[](gpointer data) {
                                 auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
                                 if (shown->focusBefore) gtk_widget_grab_focus(shown->focusBefore);
                             }),
                             &shown);
}

namespace {

// The user clicked the widget: the model's own click, as a press on the canvas gives it.
void worked(gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
    if (auto* well = dynamic_cast<ColorWell*>(view.get())) {
        // Pressed as on the canvas; the active well's colour is picked in the colour panel.
        ScreenControlWidgets* owner = shown->owner;
        owner->runWork([owner, view, well] {
            if (!well->isEnabled()) return;
            well->pressed(1);
            if (!well->isActive()) return;
            owner->pickColor(*well);
            well->deactivate();
        });
        return;
    }
    auto* button = dynamic_cast<Button*>(view.get());
    if (!button) return;
    // The work may run a modal loop in which the widget goes: nothing of `shown` after it.
    shown->owner->runWork([view, button] {
        if (button->isEnabled()) button->click();
    });
}

// An item of a pop-up's list clicked: the model's own choice (userSelects).
void itemChosen(GtkButton* row, void* data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    const int index = menuRowIndex(row);
    gtk_menu_button_popdown(GTK_MENU_BUTTON(shown->widget));
    std::shared_ptr<View> view = shown->view.lock();
    auto* popUp = dynamic_cast<PopUpButton*>(view.get());
    if (!popUp || index < 0) return;
    shown->owner->runWork([view, popUp, index] {
        if (popUp->isEnabled() && !popUp->isHiddenOrHasHiddenAncestor()) popUp->userSelects(index);
    });
}

// The list of a pop-up about to open, made from its model's items as they are now.
void makeList(GtkMenuButton* button, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
    auto* popUp = dynamic_cast<PopUpButton*>(view.get());
    if (!popUp) return;
    std::vector<std::shared_ptr<MenuItem>> items;
    for (int i = 0; i < popUp->numberOfItems(); ++i) items.push_back(popUp->itemAtIndex(i));
    GtkWidget* list = gtk_popover_new();
    gtk_popover_set_has_arrow(GTK_POPOVER(list), FALSE);
    gtk_popover_set_child(GTK_POPOVER(list),
                          menuRows(items, popUp->indexOfSelectedItem(), popUp->autoenablesItems(), itemChosen, shown));
    // The keys go back where they were when the list closes.
    rememberFocus(*shown);
    returnFocusWhenClosed(*shown, list);
    gtk_menu_button_set_popover(button, list);
}

// The knob moved by the user: the model's own change (userSets), its action sent.
void slid(GtkRange* range, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    const double value = gtk_range_get_value(range);
    std::shared_ptr<View> view = shown->view.lock();
    auto* slider = dynamic_cast<Slider*>(view.get());
    if (!slider) return;
    shown->owner->runWork([view, slider, value] {
        if (slider->isEnabled() && slider->doubleValue() != value) slider->userSets(value);
    });
}

void showSelected(ScreenControlWidgets::Shown& shown, int selected) {
    for (size_t i = 0; i < shown.segments.size(); ++i) {
        GtkToggleButton* button = GTK_TOGGLE_BUTTON(shown.segments[i]);
        if (bool(gtk_toggle_button_get_active(button)) == (int(i) == selected)) continue;
        g_signal_handlers_block_matched(button, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &shown);
        gtk_toggle_button_set_active(button, int(i) == selected);
        g_signal_handlers_unblock_matched(button, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &shown);
    }
}

// A segment clicked: the model selects it (userSelects); a click on the
// selected one leaves it selected.
void segmentToggled(GtkToggleButton* button, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
    auto* control = dynamic_cast<SegmentedControl*>(view.get());
    if (!control) return;
    const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "ambrel-index")) - 1;
    if (!gtk_toggle_button_get_active(button) || index == control->selectedSegment() || !control->isEnabled()) {
        showSelected(*shown, control->selectedSegment());
        return;
    }
    shown->owner->runWork([view, control, index] {
        if (control->isEnabled() && !control->isHiddenOrHasHiddenAncestor()) control->userSelects(index);
    });
}

// What the canvas shows as the tip where the pointer rests on a widget.
gboolean queryTip(GtkWidget*, int x, int y, gboolean byKeyboard, GtkTooltip* tooltip, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
    if (byKeyboard || !view) return FALSE;
    // The widget lies over the control's bounds, its top left at theirs.
    const GraphicsRect box = view->convertRectToView(view->bounds(), nullptr);
    const std::optional<std::string> tip = controlToolTip(*view, {box.x + x, box.y + box.height - y});
    if (!tip || tip->empty()) return FALSE;
    gtk_tooltip_set_text(tooltip, tip->c_str());
    return TRUE;
}

// The widget of a control of the shown kind, with its handler.
void makeProgressBar(ScreenControlWidgets::Shown& shown) {
    shown.widget = gtk_progress_bar_new();
    gtk_widget_set_valign(shown.widget, GTK_ALIGN_FILL);
    // It takes no press: the pointer goes through to the views under it.
    gtk_widget_set_can_target(shown.widget, FALSE);
}

void makeCheckBox(ScreenControlWidgets::Shown& shown) {
    shown.label = titleLabel();
    shown.widget = gtk_check_button_new();
    gtk_check_button_set_child(GTK_CHECK_BUTTON(shown.widget), shown.label);
    shown.handler = g_signal_connect_swapped(shown.widget, "toggled", G_CALLBACK(worked), &shown);
}

// A check button grouped with a partner of its own, so that GTK draws it as a
// radio and lets no click turn it off; the model turns it off.
void makeRadio(ScreenControlWidgets::Shown& shown) {
    makeCheckBox(shown);
    shown.partner = GTK_WIDGET(g_object_ref_sink(gtk_check_button_new()));
    gtk_check_button_set_group(GTK_CHECK_BUTTON(shown.widget), GTK_CHECK_BUTTON(shown.partner));
}

// The model's colour in a frame; a white and black ground under a colour that is not opaque.
void drawSwatch(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
    auto* well = dynamic_cast<ColorWell*>(view.get());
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

void makeWell(ScreenControlWidgets::Shown& shown, const ColorWell& well) {
    shown.swatch = gtk_drawing_area_new();
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(shown.swatch), drawSwatch, &shown, nullptr);
    gtk_widget_set_hexpand(shown.swatch, TRUE);
    gtk_widget_set_vexpand(shown.swatch, TRUE);
    shown.widget = gtk_button_new();
    gtk_button_set_child(GTK_BUTTON(shown.widget), shown.swatch);
    gtk_widget_add_css_class(shown.widget, "ambrel-well");
    if (!well.isBordered()) gtk_widget_add_css_class(shown.widget, "flat");
    shown.handler = g_signal_connect_swapped(shown.widget, "clicked", G_CALLBACK(worked), &shown);
}

void makePopUp(ScreenControlWidgets::Shown& shown) {
    shown.label = titleLabel();
    shown.widget = gtk_menu_button_new();
    // The title, and the picture of an item shown by one.
    GtkWidget* face = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_hexpand(face, TRUE);
    gtk_box_append(GTK_BOX(face), shown.label);
    gtk_menu_button_set_child(GTK_MENU_BUTTON(shown.widget), face);
    gtk_menu_button_set_always_show_arrow(GTK_MENU_BUTTON(shown.widget), TRUE);
    // The title from the left, the arrow at the right end, as a pop-up shows them.
    if (GtkWidget* row = gtk_widget_get_parent(face)) {
        gtk_widget_set_halign(row, GTK_ALIGN_FILL);
        gtk_widget_set_hexpand(row, TRUE);
    }
    gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(shown.widget), makeList, &shown, nullptr);
    // Its own button inside is what a click presses.
    if (GtkWidget* inner = gtk_widget_get_first_child(shown.widget)) {
        gtk_widget_set_focusable(inner, FALSE);
        gtk_widget_set_focus_on_click(inner, FALSE);
    }
}

// A press and release on the scale: the model's slider is tracking in
// between, so that the values of one drag are one gesture.
gboolean scaleHeld(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
    const GdkEventType type = gdk_event_get_event_type(event);
    if (type != GDK_BUTTON_PRESS && type != GDK_BUTTON_RELEASE) return FALSE;
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
    if (auto* slider = dynamic_cast<Slider*>(view.get())) slider->setTracking(type == GDK_BUTTON_PRESS);
    return FALSE;
}

void makeScale(ScreenControlWidgets::Shown& shown, const View& view) {
    // Up the window for a slider taller than wide, its minimum at the bottom.
    const bool upright = view.height() > view.width();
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

// A row of toggle buttons, made when the segments are shown.
void makeSegments(ScreenControlWidgets::Shown& shown) {
    shown.widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_box_set_homogeneous(GTK_BOX(shown.widget), TRUE);
    gtk_widget_add_css_class(shown.widget, "linked");
}

// A triangle, or a picture of the icon theme; a hide or exclude button toggles.
void makePictureButton(ScreenControlWidgets::Shown& shown, const Button& button) {
    const Picture* picture = pictureOf(button.imageName());
    const bool toggles = picture && picture->toggles;
    shown.widget = toggles ? gtk_toggle_button_new() : gtk_button_new();
    gtk_button_set_has_frame(GTK_BUTTON(shown.widget), shown.kind == Kind::Picture && button.isBordered());
    gtk_widget_add_css_class(shown.widget, "ambrel-picture");
    shown.handler =
        g_signal_connect_swapped(shown.widget, toggles ? "toggled" : "clicked", G_CALLBACK(worked), &shown);
}

void makePushButton(ScreenControlWidgets::Shown& shown) {
    shown.label = titleLabel();
    shown.widget = gtk_button_new();
    gtk_label_set_xalign(GTK_LABEL(shown.label), 0.5);
    gtk_button_set_child(GTK_BUTTON(shown.widget), shown.label);
    shown.handler = g_signal_connect_swapped(shown.widget, "clicked", G_CALLBACK(worked), &shown);
}

void makeWidget(ScreenControlWidgets::Shown& shown, const View& view) {
    switch (shown.kind) {
        case Kind::Progress: return makeProgressBar(shown);
        case Kind::Check: return makeCheckBox(shown);
        case Kind::Radio: return makeRadio(shown);
        case Kind::Well: return makeWell(shown, static_cast<const ColorWell&>(view));
        case Kind::PopUp: return makePopUp(shown);
        case Kind::Slider: return makeScale(shown, view);
        case Kind::Segmented: return makeSegments(shown);
        case Kind::Date: return makeDatePicker(shown);
        case Kind::Path: return makePathControl(shown);
        case Kind::Token: return makeTokenField(shown);
        case Kind::Text: return makeTextView(shown);
        case Kind::Disclosure:
        case Kind::Picture: return makePictureButton(shown, static_cast<const Button&>(view));
        default: return makePushButton(shown);
    }
}

}  // namespace

std::optional<std::string> controlToolTip(View& control, GraphicsPoint inWindow) {
    for (View* v = &control; v; v = v->superview())
        if (std::optional<std::string> tip = v->toolTipAtPoint(v->convertPointFromView(inWindow, nullptr))) return tip;
    return std::nullopt;
}

// Whether all of the view is in sight (none of it hidden or cut).
bool wholeInSight(const View& view) {
    const GraphicsRect seen = view.visibleRect();
    return !isEmptyRect(seen) && sameRect(seen, view.bounds());
}

bool isShownAsWidget(const View& view) { return kindOf(view) != Kind::None && wholeInSight(view); }

ScreenControlWidgets::ScreenControlWidgets(GtkWidget* overlay, GtkWidget* canvas, Work work, PickColor pickColor,
                                           ScreenFrameLog* log)
    : overlay_(overlay), canvas_(canvas), work_(std::move(work)), pickColor_(std::move(pickColor)), log_(log) {
    addDisplayStyleOnce(kStyle);
}

ScreenControlWidgets::~ScreenControlWidgets() {
    while (!shown_.empty()) remove(shown_.begin()->first);
}

void ScreenControlWidgets::runWork(const std::function<void()>& work) { work_(work); }

void ScreenControlWidgets::pickColor(ColorWell& well) {
    if (pickColor_) pickColor_(well);
}

void ScreenControlWidgets::follow(const std::shared_ptr<View>& content) {
    followDesktopLook();
    std::unordered_set<const View*> seen;
    if (content) visit(content, seen);
    std::vector<const View*> gone;
    for (const auto& [key, shown] : shown_)
        if (!seen.count(key)) gone.push_back(key);
    for (const View* key : gone) remove(key);
    std::erase_if(drawn_, [&](const auto& entry) {
        if (seen.count(entry.first)) return false;
        if (entry.second.visible) log_->controlPlaced(entry.second.number, false, {}, {});
        return true;
    });
}

void ScreenControlWidgets::visit(const std::shared_ptr<View>& view, std::unordered_set<const View*>& seen) {
    const Kind kind = kindOf(*view);
    if (kind != Kind::None) {
        auto found = shown_.find(view.get());
        // Another view in a gone one's place, or a button become another kind: a new widget.
        if (found != shown_.end() && (found->second->view.lock() != view || found->second->kind != kind)) {
            remove(view.get());
            found = shown_.end();
        }
        if (found == shown_.end()) found = shown_.emplace(view.get(), make(view)).first;
        show(*found->second, *view);
        seen.insert(view.get());
    } else if (log_ && !view->accessibilityLabel().empty()) {
        noteDrawn(*view);
        seen.insert(view.get());
    }
    for (const std::shared_ptr<View>& sub : view->subviews())
        if (sub) visit(sub, seen);
}

std::unique_ptr<ScreenControlWidgets::Shown> ScreenControlWidgets::make(const std::shared_ptr<View>& view) {
    const Kind kind = kindOf(*view);
    auto shown = std::make_unique<Shown>();
    shown->owner = this;
    shown->view = view;
    shown->kind = kind;
    static int made = 0;  // the program's widgets, every window's
    shown->number = ++made;
    makeWidget(*shown, *view);
    // The tip the canvas would show there.
    gtk_widget_set_has_tooltip(shown->widget, TRUE);
    g_signal_connect(shown->widget, "query-tooltip", G_CALLBACK(queryTip), shown.get());
    gtk_widget_add_css_class(shown->widget, "ambrel-control");
    if (const std::string& label = labelOf(*view); !label.empty())
        gtk_accessible_update_property(GTK_ACCESSIBLE(shown->widget), GTK_ACCESSIBLE_PROPERTY_LABEL, label.c_str(), -1);
    // The keys stay the canvas's: Tab, Return for the default button, Escape
    // (but for a pop-up's open list, whose rows take the arrows and Return,
    // and a date picker's calendar; a token field's or a text view's text takes them while edited).
    if (kind != Kind::PopUp && kind != Kind::Date && kind != Kind::Token && kind != Kind::Text)
        gtk_widget_set_can_focus(shown->widget, FALSE);
    gtk_widget_set_focusable(shown->widget, FALSE);
    gtk_widget_set_focus_on_click(shown->widget, FALSE);
    // Nothing of it spills out of the control's frame (a title in a large desktop font).
    gtk_widget_set_overflow(shown->widget, GTK_OVERFLOW_HIDDEN);
    gtk_widget_set_visible(shown->widget, FALSE);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), shown->widget);
    return shown;
}

void ScreenControlWidgets::show(Shown& shown, View& view) {
    if (shown.kind == Kind::Progress) {
        const double fraction = static_cast<ProgressIndicator&>(view).filledFraction();
        if (gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(shown.widget)) != fraction)
            gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(shown.widget), fraction);
    } else if (shown.kind == Kind::PopUp) {
        showPopUp(shown, static_cast<PopUpButton&>(view));
    } else if (shown.kind == Kind::Slider) {
        showSlider(shown, static_cast<Slider&>(view));
    } else if (shown.kind == Kind::Segmented) {
        showSegments(shown, static_cast<SegmentedControl&>(view));
    } else if (shown.kind == Kind::Well) {
        showWell(shown, static_cast<ColorWell&>(view));
    } else if (shown.kind == Kind::Date) {
        showDatePicker(shown, static_cast<DatePicker&>(view));
    } else if (shown.kind == Kind::Path) {
        showPathControl(shown, static_cast<PathControl&>(view));
    } else if (shown.kind == Kind::Token) {
        showTokenField(shown, static_cast<TokenField&>(view));
    } else if (shown.kind == Kind::Text) {
        showTextView(shown, static_cast<TextView&>(view));
    } else {
        showButton(shown, static_cast<Button&>(view));
    }
    place(shown, view);
}

void ScreenControlWidgets::showPopUp(Shown& shown, PopUpButton& popUp) {
    const std::string title = popUp.displayedTitle();
    if (shown.title != title) {
        shown.title = title;
        gtk_label_set_text(GTK_LABEL(shown.label), title.c_str());
    }
    const std::shared_ptr<MenuItem> selected = popUp.itemAtIndex(popUp.indexOfSelectedItem());
    const std::string picture = title.empty() && selected ? selected->imageName() : std::string();
    if (shown.pictureName != picture) {
        shown.pictureName = picture;
        if (shown.picture) gtk_box_remove(GTK_BOX(gtk_widget_get_parent(shown.picture)), shown.picture);
        shown.picture = menuPicture(picture);
        if (shown.picture) gtk_box_append(GTK_BOX(gtk_widget_get_parent(shown.label)), shown.picture);
    }
    gtk_widget_set_sensitive(shown.widget, popUp.isEnabled());
}

void ScreenControlWidgets::showSlider(Shown& shown, Slider& slider) {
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

void ScreenControlWidgets::showSegments(Shown& shown, SegmentedControl& control) {
    std::string titles;
    for (int i = 0; i < control.segmentCount(); ++i) titles += control.segment(i).label + '\n';
    if (shown.title != titles || int(shown.segments.size()) != control.segmentCount()) {
        // The segments changed: new buttons with their titles.
        shown.title = titles;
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
            gtk_box_append(GTK_BOX(shown.widget), button);
            shown.segments.push_back(button);
        }
    }
    showSelected(shown, control.selectedSegment());
    gtk_widget_set_sensitive(shown.widget, control.isEnabled());
}

void ScreenControlWidgets::showWell(Shown& shown, ColorWell& well) {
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

void ScreenControlWidgets::showButton(Shown& shown, Button& button) {
    if (shown.kind == Kind::Disclosure || shown.kind == Kind::Picture) {
        // Right while closed, down while open; a picture from the desktop's icon theme.
        const Picture* picture = pictureOf(button.imageName());
        const char* icon = shown.kind == Kind::Disclosure
                               ? (button.state() == Button::kOn ? "pan-down-symbolic" : "pan-end-symbolic")
                               : picture ? picture->icon : "";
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
}

GraphicsRect ScreenControlWidgets::inCanvas(const View& view) const {
    // The bounds in the window (y upward), then in the canvas (y downward).
    const GraphicsRect box = view.convertRectToView(view.bounds(), nullptr);
    const double height = gtk_widget_get_height(canvas_);
    return {std::round(box.x), std::round(height - (box.y + box.height)), std::round(box.width), std::round(box.height)};
}

void ScreenControlWidgets::place(Shown& shown, const View& view) {
    const bool visible = isShownAsWidget(view);
    GraphicsRect place;
    if (visible) {
        place = inCanvas(view);
        // A well no wider than a swatch, left of its line, as the canvas draws it.
        if (shown.kind == Kind::Well) place.width = std::min(place.width, kSwatchWidth);
    }
    if (visible == shown.visible && place == shown.placed) return;
    shown.visible = visible;
    shown.placed = place;
    gtk_widget_set_visible(shown.widget, visible);
    gtk_widget_queue_allocate(overlay_);
    if (log_) log_->widgetPlaced(G_OBJECT_TYPE_NAME(shown.widget), shown.number, visible, place, labelOf(view));
}

void ScreenControlWidgets::noteDrawn(const View& view) {
    static int made = 0;
    Drawn& drawn = drawn_[&view];
    if (!drawn.number) drawn.number = ++made;
    const bool visible = wholeInSight(view);
    const GraphicsRect place = visible ? inCanvas(view) : GraphicsRect{};
    if (visible == drawn.visible && place == drawn.placed) return;
    drawn.visible = visible;
    drawn.placed = place;
    log_->controlPlaced(drawn.number, visible, place, view.accessibilityLabel());
}

void ScreenControlWidgets::remove(const View* key) {
    auto found = shown_.find(key);
    if (found == shown_.end()) return;
    std::unique_ptr<Shown> shown = std::move(found->second);
    shown_.erase(found);
    if (shown->handler) g_signal_handler_disconnect(shown->widget, shown->handler);
    for (GtkWidget* button : shown->segments) g_signal_handlers_disconnect_by_data(button, shown.get());
    g_signal_handlers_disconnect_by_data(shown->widget, shown.get());
    if (shown->calendar) g_signal_handlers_disconnect_by_data(shown->calendar, shown.get());
    if (shown->kind == Kind::Token) forgetTokenField(*shown);
    if (shown->kind == Kind::Text) forgetTextView(*shown);
    if (shown->kind == Kind::PopUp || shown->kind == Kind::Date) {
        // Its list or calendar, open or not, goes first: nothing of it calls back.
        gtk_menu_button_popdown(GTK_MENU_BUTTON(shown->widget));
        gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(shown->widget), nullptr, nullptr, nullptr);
        gtk_menu_button_set_popover(GTK_MENU_BUTTON(shown->widget), nullptr);
    }
    if (shown->partner) g_object_unref(shown->partner);
    if (shown->focusBefore) g_object_remove_weak_pointer(G_OBJECT(shown->focusBefore), (gpointer*)&shown->focusBefore);
    // The log hears that it went (before the overlay lets it go).
    if (log_ && shown->visible) log_->widgetPlaced(G_OBJECT_TYPE_NAME(shown->widget), shown->number, false, {});
    gtk_overlay_remove_overlay(GTK_OVERLAY(overlay_), shown->widget);
}

bool ScreenControlWidgets::placement(GtkWidget* child, int& x, int& y, int& width, int& height) const {
    for (const auto& [key, shown] : shown_) {
        if (shown->widget != child) continue;
        x = int(shown->placed.x);
        y = int(shown->placed.y);
        width = std::max(1, int(shown->placed.width));
        height = std::max(1, int(shown->placed.height));
        return true;
    }
    return false;
}

}  // namespace platform
