/*
 * Holds the bar's GMenu and a reference to each menu under it. The titles of the last layout
 * decide whether layOut empties those menus in place or replaces them; the caller then fills what
 * it returns. The free function works on the bar's widget instead, tying its present entries to
 * its lifetime.
 */
#include "platform/Screen/ScreenMenuBarModel.h"

#include <gtk/gtk.h>

namespace platform {

ScreenMenuBarModel::ScreenMenuBarModel() : bar_(g_menu_new()) {}

ScreenMenuBarModel::~ScreenMenuBarModel() {
    for (GMenu* menu : menus_) g_object_unref(menu);
    g_object_unref(bar_);
}

GMenuModel* ScreenMenuBarModel::model() const { return G_MENU_MODEL(bar_); }

const std::vector<GMenu*>& ScreenMenuBarModel::layOut(const std::vector<std::string>& titles) {
    if (shows(titles)) {
        // The bar's items still link to these same GMenu objects, so refilling them needs no
        // change to the bar itself.
        for (GMenu* menu : menus_) g_menu_remove_all(menu);
        return menus_;
    }
    g_menu_remove_all(bar_);
    for (GMenu* menu : menus_) g_object_unref(menu);
    menus_.clear();
    for (const std::string& title : titles) {
        GMenu* menu = g_menu_new();
        g_menu_append_submenu(bar_, title.c_str(), G_MENU_MODEL(menu));
        // The reference from g_menu_new stays here, beside the one the bar's item took, so each
        // later unref releases only this one.
        menus_.push_back(menu);
    }
    titles_ = titles;
    return menus_;
}

void keepMenuBarEntriesWhileTheBarLives(GtkWidget* bar) {
    constexpr const char* kKept = "ambrel-entries-kept";
    auto* kept = static_cast<std::vector<GtkWidget*>*>(g_object_get_data(G_OBJECT(bar), kKept));
    if (!kept) {
        kept = new std::vector<GtkWidget*>;
        // Let go of when the bar is finalized.
        g_object_set_data_full(G_OBJECT(bar), kKept, kept, +[](gpointer data) {
            auto* entries = static_cast<std::vector<GtkWidget*>*>(data);
            for (GtkWidget* entry : *entries) g_object_unref(entry);
            delete entries;
        });
    }
    // Each call adds the present children again, one reference per stored pointer, so repeats stay
    // balanced.
    for (GtkWidget* entry = gtk_widget_get_first_child(bar); entry; entry = gtk_widget_get_next_sibling(entry))
        kept->push_back(GTK_WIDGET(g_object_ref(entry)));
}

}  // namespace platform
