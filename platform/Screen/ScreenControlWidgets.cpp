#include "platform/Screen/ScreenControlWidgets.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <typeinfo>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/Screen/ScreenFrameLog.h"
#include "platform/Screen/ScreenMenuRows.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

enum class Kind { None, Push, Check, PopUp, Progress };

// Every pop-up button; only the plain button and progress bar: their
// subclasses (the gear, the plus) draw their own faces.
Kind kindOf(const View& view) {
    if (dynamic_cast<const PopUpButton*>(&view)) return Kind::PopUp;
    if (typeid(view) == typeid(ProgressIndicator)) return Kind::Progress;
    if (typeid(view) != typeid(Button)) return Kind::None;
    const auto& button = static_cast<const Button&>(view);
    if (button.imageName() == "Check Box") return Kind::Check;
    if (button.imageName().empty() && !button.title().empty()) return Kind::Push;
    return Kind::None;
}

// As compact as the controls' frames.
constexpr const char* kStyle =
    "button.ambrel-control { min-height: 0; min-width: 0; padding: 0 6px; }"
    " checkbutton.ambrel-control { min-height: 0; padding: 0; }"
    " checkbutton.ambrel-control check { min-width: 12px; min-height: 12px; margin: 0 4px 0 1px; }"
    " menubutton.ambrel-control > button { min-height: 0; min-width: 0; padding: 0 4px 0 6px; }";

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
    char css[320];
    std::snprintf(css, sizeof css,
                  ".ambrel-control { font-family: \"%s\"; font-size: %.2fpx; }"
                  " progressbar.ambrel-control { background-color: rgb(%d, %d, %d); }",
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

struct ScreenControlWidgets::Shown {
    ScreenControlWidgets* owner = nullptr;
    std::weak_ptr<View> view;
    Kind kind = Kind::None;
    GtkWidget* widget = nullptr;
    gulong handler = 0;
    // The title's label, and the widget that had the keys while a pop-up's list is open.
    GtkWidget* label = nullptr;
    GtkWidget* focusBefore = nullptr;
    // The last shown of the model, and the place in the overlay (y downward).
    std::string title;
    GraphicsRect placed;
    bool visible = false;
    int number = 0;  // in the frame log
};

namespace {

// The user clicked the widget: the model's own click, as a press on the canvas gives it.
void worked(gpointer data) {
    auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
    std::shared_ptr<View> view = shown->view.lock();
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
    if (shown->focusBefore) g_object_remove_weak_pointer(G_OBJECT(shown->focusBefore), (gpointer*)&shown->focusBefore);
    shown->focusBefore = gtk_root_get_focus(gtk_widget_get_root(GTK_WIDGET(button)));
    if (shown->focusBefore) g_object_add_weak_pointer(G_OBJECT(shown->focusBefore), (gpointer*)&shown->focusBefore);
    g_signal_connect_swapped(list, "closed", G_CALLBACK(+[](gpointer data) {
                                 auto* shown = static_cast<ScreenControlWidgets::Shown*>(data);
                                 if (shown->focusBefore) gtk_widget_grab_focus(shown->focusBefore);
                             }),
                             shown);
    gtk_menu_button_set_popover(button, list);
}

}  // namespace

bool isShownAsWidget(const View& view) {
    if (kindOf(view) == Kind::None) return false;
    const GraphicsRect seen = view.visibleRect();
    return !isEmptyRect(seen) && sameRect(seen, view.bounds());
}

ScreenControlWidgets::ScreenControlWidgets(GtkWidget* overlay, GtkWidget* canvas, Work work, ScreenFrameLog* log)
    : overlay_(overlay), canvas_(canvas), work_(std::move(work)), log_(log) {
    addDisplayStyleOnce(kStyle);
}

ScreenControlWidgets::~ScreenControlWidgets() {
    while (!shown_.empty()) remove(shown_.begin()->first);
}

void ScreenControlWidgets::runWork(const std::function<void()>& work) { work_(work); }

void ScreenControlWidgets::follow(const std::shared_ptr<View>& content) {
    followDesktopLook();
    std::unordered_set<const View*> seen;
    if (content) visit(content, seen);
    std::vector<const View*> gone;
    for (const auto& [key, shown] : shown_)
        if (!seen.count(key)) gone.push_back(key);
    for (const View* key : gone) remove(key);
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
    if (kind == Kind::Progress) {
        shown->widget = gtk_progress_bar_new();
        gtk_widget_set_valign(shown->widget, GTK_ALIGN_FILL);
        // It takes no press: the pointer goes through to the views under it.
        gtk_widget_set_can_target(shown->widget, FALSE);
    } else if (kind == Kind::Check) {
        shown->label = titleLabel();
        shown->widget = gtk_check_button_new();
        gtk_check_button_set_child(GTK_CHECK_BUTTON(shown->widget), shown->label);
        shown->handler = g_signal_connect_swapped(shown->widget, "toggled", G_CALLBACK(worked), shown.get());
    } else if (kind == Kind::PopUp) {
        shown->label = titleLabel();
        shown->widget = gtk_menu_button_new();
        gtk_widget_set_hexpand(shown->label, TRUE);
        gtk_menu_button_set_child(GTK_MENU_BUTTON(shown->widget), shown->label);
        gtk_menu_button_set_always_show_arrow(GTK_MENU_BUTTON(shown->widget), TRUE);
        // The title from the left, the arrow at the right end, as a pop-up shows them.
        if (GtkWidget* row = gtk_widget_get_parent(shown->label)) {
            gtk_widget_set_halign(row, GTK_ALIGN_FILL);
            gtk_widget_set_hexpand(row, TRUE);
        }
        gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(shown->widget), makeList, shown.get(), nullptr);
        // Its own button inside is what a click presses.
        if (GtkWidget* inner = gtk_widget_get_first_child(shown->widget)) {
            gtk_widget_set_focusable(inner, FALSE);
            gtk_widget_set_focus_on_click(inner, FALSE);
        }
    } else {
        shown->label = titleLabel();
        shown->widget = gtk_button_new();
        gtk_label_set_xalign(GTK_LABEL(shown->label), 0.5);
        gtk_button_set_child(GTK_BUTTON(shown->widget), shown->label);
        shown->handler = g_signal_connect_swapped(shown->widget, "clicked", G_CALLBACK(worked), shown.get());
    }
    gtk_widget_add_css_class(shown->widget, "ambrel-control");
    // The keys stay the canvas's: Tab, Return for the default button, Escape
    // (but for a pop-up's open list, whose rows take the arrows and Return).
    if (kind != Kind::PopUp) gtk_widget_set_can_focus(shown->widget, FALSE);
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
    gtk_widget_set_sensitive(shown.widget, popUp.isEnabled());
}

void ScreenControlWidgets::showButton(Shown& shown, Button& button) {
    if (shown.title != button.title()) {
        shown.title = button.title();
        gtk_label_set_text(GTK_LABEL(shown.label), shown.title.c_str());
    }
    if (shown.kind == Kind::Check) {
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

void ScreenControlWidgets::place(Shown& shown, const View& view) {
    const bool visible = isShownAsWidget(view);
    GraphicsRect place;
    if (visible) {
        // The bounds in the window (y upward), then in the canvas (y downward).
        const GraphicsRect box = view.convertRectToView(view.bounds(), nullptr);
        const double height = gtk_widget_get_height(canvas_);
        place = {std::round(box.x), std::round(height - (box.y + box.height)), std::round(box.width),
                 std::round(box.height)};
    }
    if (visible == shown.visible && place == shown.placed) return;
    shown.visible = visible;
    shown.placed = place;
    gtk_widget_set_visible(shown.widget, visible);
    gtk_widget_queue_allocate(overlay_);
    if (log_) log_->widgetPlaced(G_OBJECT_TYPE_NAME(shown.widget), shown.number, visible, place);
}

void ScreenControlWidgets::remove(const View* key) {
    auto found = shown_.find(key);
    if (found == shown_.end()) return;
    std::unique_ptr<Shown> shown = std::move(found->second);
    shown_.erase(found);
    if (shown->handler) g_signal_handler_disconnect(shown->widget, shown->handler);
    if (shown->kind == Kind::PopUp) {
        // Its list, open or not, goes first: nothing of it calls back.
        gtk_menu_button_popdown(GTK_MENU_BUTTON(shown->widget));
        gtk_menu_button_set_create_popup_func(GTK_MENU_BUTTON(shown->widget), nullptr, nullptr, nullptr);
        gtk_menu_button_set_popover(GTK_MENU_BUTTON(shown->widget), nullptr);
    }
    if (shown->focusBefore) g_object_remove_weak_pointer(G_OBJECT(shown->focusBefore), (gpointer*)&shown->focusBefore);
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
