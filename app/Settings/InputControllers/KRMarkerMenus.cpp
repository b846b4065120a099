/*
 * Turns the marker menus of vqmarkers into menu descriptions, building each on first request and
 * keeping it for later calls. An item without a title becomes a separator.
 */
#include "app/Settings/InputControllers/KRMarkerMenus.h"

#include <map>
#include <mutex>

namespace {

KRMenuDescription describe(vqmarkers::Menu menu) {
    std::vector<KRMenuEntry> entries;
    for (const vqmarkers::MenuItem& item : vqmarkers::menuItems(menu))
        entries.push_back(item.title ? KRMenuEntry{item.title, item.tag} : KRMenuEntry::separator());
    return KRMenuOf(std::move(entries));
}

} // namespace

KRMenuDescription KRMarkerMenu(vqmarkers::Menu menu) {
    static std::mutex lock;
    static std::map<vqmarkers::Menu, KRMenuDescription> built;
    std::lock_guard<std::mutex> hold(lock);
    // A first request inserts an empty description, which the test below takes as not yet built.
    // The lock covers lookup, building and the copy returned.
    KRMenuDescription& description = built[menu];
    if (!description) description = describe(menu);
    return description;
}
