// The keys go back where they were once the menu bar's menus close: GTK
// leaves the focus on the bar's title after Escape (drawn as chosen), so
// the next key would go to the bar rather than to the view or field the
// user worked in.
#include <gtk/gtk.h>

#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenMenuBarModel.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/RunLoop/RunLoop.h"

namespace platform {

namespace {

bool aMenuOfTheBarIsOpen(GtkWidget* bar) {
    for (GtkWidget* item = gtk_widget_get_first_child(bar); item; item = gtk_widget_get_next_sibling(item))
        for (GtkWidget* part = gtk_widget_get_first_child(item); part; part = gtk_widget_get_next_sibling(part))
            if (GTK_IS_POPOVER(part) && gtk_widget_get_visible(part)) return true;
    return false;
}

}  // namespace

void ScreenWindow::watchMenuBarFocus(GtkWidget* bar) {
    menuBar_ = bar;
    g_signal_connect(window_, "notify::focus-widget", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer data) {
                         static_cast<ScreenWindow*>(data)->focusMoved();
                     }),
                     this);
}

void ScreenWindow::rememberFocus(GtkWidget* widget) {
    if (widget == focusBeforeMenus_) return;
    if (focusBeforeMenus_) g_object_remove_weak_pointer(G_OBJECT(focusBeforeMenus_), (gpointer*)&focusBeforeMenus_);
    focusBeforeMenus_ = widget;
    if (focusBeforeMenus_) g_object_add_weak_pointer(G_OBJECT(focusBeforeMenus_), (gpointer*)&focusBeforeMenus_);
}

void ScreenWindow::focusMoved() {
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(window_));
    presenter_.focusMoved(focus);
    if (!menuBar_ || !focus) return;
    if (!gtk_widget_is_ancestor(focus, menuBar_)) {
        rememberFocus(focus);
        return;
    }
    // Moving from one menu to the next also passes the focus through the
    // bar's titles: look once the run loop turns, when the next has opened.
    RunLoop::main().performAfterDelay(
        [this] {
            GtkWidget* now = gtk_root_get_focus(GTK_ROOT(window_));
            if (!now || !gtk_widget_is_ancestor(now, menuBar_) || aMenuOfTheBarIsOpen(menuBar_)) return;
            GtkWidget* back = focusBeforeMenus_ && gtk_widget_get_mapped(focusBeforeMenus_) ? focusBeforeMenus_ : canvas_;
            gtk_widget_grab_focus(back);
            // The bar keeps its last title chosen, drawn as such, until another is.
            for (GtkWidget* item = gtk_widget_get_first_child(menuBar_); item; item = gtk_widget_get_next_sibling(item))
                gtk_widget_unset_state_flags(item, GTK_STATE_FLAG_SELECTED);
        },
        std::chrono::milliseconds(0), &menuBar_);
}

GtkWidget* ScreenWindow::textBeforeMenus() const {
    GtkWidget* text = focusBeforeMenus_;
    if (!text || !gtk_widget_get_mapped(text) || !(GTK_IS_TEXT(text) || GTK_IS_TEXT_VIEW(text))) return nullptr;
    // The keys are still the text's, or the bar's or one of its menus' (the
    // focus given back once they close), or nobody's: not another widget's.
    GtkWidget* now = gtk_root_get_focus(GTK_ROOT(window_));
    if (!now || now == text || (menuBar_ && gtk_widget_is_ancestor(now, menuBar_))) return text;
    return nullptr;
}

void ScreenWindow::keepMenuBarEntries() const {
    if (menuBar_) keepMenuBarEntriesWhileTheBarLives(menuBar_);
}

void ScreenWindow::forgetMenuBarFocus() {
    RunLoop::main().cancelPrevious(&menuBar_);
    rememberFocus(nullptr);
}

}  // namespace platform
