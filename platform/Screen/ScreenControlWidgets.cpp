#include "platform/Screen/ScreenControlWidgets.h"
#include "platform/Screen/ScreenControlWidgets+Shown.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

using Kind = ScreenControlKind;

// The label of the control or of the nearest view around it that has one
// (a setting's line labels its whole control: a font's pop-up and button).
const std::string& labelOf(const View& view) {
    for (const View* at = &view; at; at = at->superview())
        if (!at->accessibilityLabel().empty()) return at->accessibilityLabel();
    return view.accessibilityLabel();
}

// The widget kind that shows the view, by the binding of its kind (ScreenControlBinding.h).
Kind kindOf(const View& view) {
    const ScreenControlBinding* binding = screenControlBinding(view);
    return binding ? binding->widgetKind(view) : Kind::None;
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
    " box.ambrel-control.linked > button.toggle { min-height: 0; min-width: 0; padding: 0 4px; }"
    " button.ambrel-picture, togglebutton.ambrel-picture { padding: 0; }"
    " button.ambrel-picture:checked, button.ambrel-picture:checked image { color: rgb(217, 26, 26); }"
    " scale.ambrel-control { padding: 0 6px; }"
    " .ambrel-control.ambrel-key-focus, .ambrel-control.ambrel-key-focus > button"
    " { box-shadow: inset 0 0 0 2px rgb(53, 132, 228); }";

// The size the views lay the controls' titles out for, as the canvas draws its faces.
constexpr double kTitleSize = 11;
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

bool sameRect(const GraphicsRect& a, const GraphicsRect& b) {
    constexpr double kSlack = 0.5;
    return std::abs(a.x - b.x) < kSlack && std::abs(a.y - b.y) < kSlack && std::abs(a.width - b.width) < kSlack &&
           std::abs(a.height - b.height) < kSlack;
}

}  // namespace

GtkWidget* titleLabel() {
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

size_t textIterOffset(const GtkTextIter* iter) { return size_t(gtk_text_iter_get_offset(iter)); }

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

void showToggledSegment(ScreenControlWidgets::Shown& shown, int selected) {
    for (size_t i = 0; i < shown.segments.size(); ++i) {
        GtkToggleButton* button = GTK_TOGGLE_BUTTON(shown.segments[i]);
        if (bool(gtk_toggle_button_get_active(button)) == (int(i) == selected)) continue;
        g_signal_handlers_block_matched(button, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &shown);
        gtk_toggle_button_set_active(button, int(i) == selected);
        g_signal_handlers_unblock_matched(button, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &shown);
    }
}

void letPopoverGo(ScreenControlWidgets::Shown& shown) {
    gtk_menu_button_popdown(GTK_MENU_BUTTON(shown.widget));
    gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(shown.widget), nullptr, nullptr, nullptr);
    gtk_menu_button_set_popover(GTK_MENU_BUTTON(shown.widget), nullptr);
}

namespace {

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

bool isShownAsWidget(const View& view) {
    const ScreenControlBinding* binding = screenControlBinding(view);
    if (!binding || binding->widgetKind(view) == Kind::None) return false;
    // A kind whose widget covers a part of its view (a tab view's strip) needs that part in sight.
    const GraphicsRect part = binding->partUnderWidget(view);
    if (sameRect(part, view.bounds())) return wholeInSight(view);
    const GraphicsRect seen = view.visibleRect();
    // Within half a point: the conversions through the views above round.
    constexpr double kSlack = 0.5;
    return !isEmptyRect(seen) && part.x >= seen.x - kSlack && part.y >= seen.y - kSlack &&
           maxX(part) <= maxX(seen) + kSlack && maxY(part) <= maxY(seen) + kSlack;
}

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
    const ScreenControlBinding* binding = screenControlBinding(*view);
    auto shown = std::make_unique<Shown>();
    shown->owner = this;
    shown->view = view;
    shown->kind = binding->widgetKind(*view);
    shown->binding = binding;
    static int made = 0;  // the program's widgets, every window's
    shown->number = ++made;
    binding->makeWidget(*shown, *view);
    // The tip the canvas would show there.
    gtk_widget_set_has_tooltip(shown->widget, TRUE);
    g_signal_connect(shown->widget, "query-tooltip", G_CALLBACK(queryTip), shown.get());
    gtk_widget_add_css_class(shown->widget, "ambrel-control");
    if (const std::string& label = labelOf(*view); !label.empty())
        gtk_accessible_update_property(GTK_ACCESSIBLE(shown->widget), GTK_ACCESSIBLE_PROPERTY_LABEL, label.c_str(), -1);
    // The keys stay the canvas's: Tab, Return for the default button, Escape
    // (but for a pop-up's open list, whose rows take the arrows and Return,
    // and a date picker's calendar; a token field's or a text view's text takes them while edited).
    if (!binding->widgetTakesKeys()) gtk_widget_set_can_focus(shown->widget, FALSE);
    gtk_widget_set_focusable(shown->widget, FALSE);
    gtk_widget_set_focus_on_click(shown->widget, FALSE);
    // Nothing of it spills out of the control's frame (a title in a large desktop font).
    gtk_widget_set_overflow(shown->widget, GTK_OVERFLOW_HIDDEN);
    gtk_widget_set_visible(shown->widget, FALSE);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), shown->widget);
    return shown;
}

void ScreenControlWidgets::show(Shown& shown, View& view) {
    shown.binding->showModel(shown, view);
    // The control the keys are at (Tab brought them there) shows the focus ring.
    const std::shared_ptr<Window> window = view.window();
    const bool focused = window && window->firstResponder() == &view;
    if (focused != bool(gtk_widget_has_css_class(shown.widget, "ambrel-key-focus"))) {
        if (focused) gtk_widget_add_css_class(shown.widget, "ambrel-key-focus");
        else gtk_widget_remove_css_class(shown.widget, "ambrel-key-focus");
    }
    place(shown, view);
}

GraphicsRect ScreenControlWidgets::inCanvas(const View& view) const {
    // The bounds in the window (y upward), then in the canvas (y downward).
    const GraphicsRect box = view.convertRectToView(view.bounds(), nullptr);
    const double height = gtk_widget_get_height(canvas_);
    return {std::round(box.x), std::round(height - (box.y + box.height)), std::round(box.width), std::round(box.height)};
}

void ScreenControlWidgets::place(Shown& shown, const View& view) {
    const bool visible = isShownAsWidget(view);
    const GraphicsRect place = visible ? shown.binding->widgetPlace(inCanvas(view)) : GraphicsRect{};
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
    if (visible == drawn.visible && place == drawn.placed && view.accessibilityLabel() == drawn.label) return;
    drawn.visible = visible;
    drawn.placed = place;
    drawn.label = view.accessibilityLabel();
    log_->controlPlaced(drawn.number, visible, place, drawn.label);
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
    // What the kind holds goes first (a list or a calendar, open or not): nothing of it calls back.
    shown->binding->forgetWidget(*shown);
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
