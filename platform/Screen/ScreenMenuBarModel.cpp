#include "platform/Screen/ScreenMenuBarModel.h"

#include <gio/gio.h>

namespace platform {

ScreenMenuBarModel::ScreenMenuBarModel() : bar_(g_menu_new()) {}

ScreenMenuBarModel::~ScreenMenuBarModel() {
    for (GMenu* menu : menus_) g_object_unref(menu);
    g_object_unref(bar_);
}

GMenuModel* ScreenMenuBarModel::model() const { return G_MENU_MODEL(bar_); }

const std::vector<GMenu*>& ScreenMenuBarModel::layOut(const std::vector<std::string>& titles) {
    if (titles == titles_) {
        for (GMenu* menu : menus_) g_menu_remove_all(menu);
        return menus_;
    }
    g_menu_remove_all(bar_);
    for (GMenu* menu : menus_) g_object_unref(menu);
    menus_.clear();
    for (const std::string& title : titles) {
        GMenu* menu = g_menu_new();
        g_menu_append_submenu(bar_, title.c_str(), G_MENU_MODEL(menu));
        menus_.push_back(menu);
    }
    titles_ = titles;
    return menus_;
}

}  // namespace platform
