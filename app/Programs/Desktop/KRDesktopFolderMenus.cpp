/*
 * Keeps three menu items that mirror folders in one shared record, each made when first asked for.
 * Making an item lists its folders through the controller that is its menu's delegate, and stores
 * a signature of names and times beside it. follow compares that signature with the folders'
 * present one, lists again only the menus that differ, and then tells the presenter. The items
 * stay the same objects throughout, so a menu that holds them need not take them anew.
 */
#include "app/Programs/Desktop/KRDesktopFolderMenus.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Programs/Desktop/KRDesktopExamplePictures.h"
#include "app/Settings/TemplateMenus/MBExampleScriptsController.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Presenter.h"

namespace fs = std::filesystem;

namespace {

// Folders inside folders are listed this deep at most (a link may loop).
constexpr int kDeepest = 8;
// Bounds the walk through a very large folder, which follow may repeat every second.
constexpr size_t kMostEntries = 4000;

struct FolderMenu {
    std::shared_ptr<platform::MenuItem> item;
    MBFolderMenuController* controller = nullptr;
    std::string signature;
};

struct FolderMenus {
    FolderMenu builtIn, user, examples;
    std::chrono::steady_clock::time_point lookedAt;
};

FolderMenus& menus() {
    static FolderMenus made;
    return made;
}

// The names and times of what the folder holds, inside folders too.
std::string signatureOf(const std::string& folder) {
    std::string made;
    std::error_code ec;
    size_t entries = 0;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end && entries < kMostEntries; it.increment(ec), ++entries) {
        // What lies directly in the folder has depth 0, so depths 0 to 8 enter the signature;
        // openSubmenus, counting from 1 to 8, opens menus as far down. Skipped entries still count
        // towards kMostEntries.
        if (it.depth() > kDeepest) {
            it.disable_recursion_pending();
            continue;
        }
        // A separate error, since ec would end the walk: an entry whose time cannot be read, such
        // as a link to nothing, is kept by name with the time 0.
        std::error_code timeError;
        const auto time = fs::last_write_time(it->path(), timeError);
        made += it->path().string() + "|" + std::to_string(timeError ? 0 : time.time_since_epoch().count()) + "\n";
    }
    return made;
}

std::string signatureOf(const std::vector<std::string>& folders) {
    std::string made;
    // The added newline closes each folder's part, so that one empty folder ("\n") and two
    // ("\n\n") differ.
    for (const std::string& folder : folders) made += signatureOf(folder) + "\n";
    return made;
}

void openSubmenus(platform::Menu& menu, int depth) {
    if (depth > kDeepest) return;
    for (const std::shared_ptr<platform::MenuItem>& entry : menu.items())
        if (entry && entry->submenu()) {
            entry->submenu()->open();
            openSubmenus(*entry->submenu(), depth + 1);
        }
}

// The folder listed afresh: the last listing's period ended, a new one
// begun, the folders inside it listed as their menus would be when opened.
void list(FolderMenu& shown) {
    platform::Menu& base = *shown.item->submenu();
    base.close();
    base.open();
    openSubmenus(base, 1);
    // An empty menu is hidden, not removed: its item keeps its place and shows again once a later
    // listing finds something.
    shown.item->setHidden(base.numberOfItems() == 0);
    shown.signature = signatureOf(shown.controller->baseDirectories());
}

FolderMenu& made(FolderMenu& shown, const char* title, MBFolderMenuController& controller) {
    // Later calls return the first item as it is; the title and controller count only the first
    // time.
    if (shown.item) return shown;
    shown.controller = &controller;
    shown.item = platform::MenuItem::create(title);
    auto base = std::make_shared<platform::Menu>(title);
    base->setDelegate(&controller);
    shown.item->setSubmenu(base);
    // Comes last: list needs the submenu with its delegate, and reads the base directories through
    // the controller.
    list(shown);
    return shown;
}

}  // namespace

std::shared_ptr<platform::MenuItem> KRDesktopFolderMenus::builtInTemplatesItem(VQAmbrelApp& app) {
    return made(menus().builtIn, "Templates", app.builtInTemplateMenu()).item;
}

std::shared_ptr<platform::MenuItem> KRDesktopFolderMenus::userTemplatesItem(VQAmbrelApp& app) {
    return made(menus().user, "My Templates", app.userTemplateMenu()).item;
}

std::shared_ptr<platform::MenuItem> KRDesktopFolderMenus::examplesItem(VQAmbrelApp& app) {
    return made(menus().examples, "Examples", app.exampleMenu()).item;
}

namespace {
std::shared_ptr<platform::Menu> submenuTitled(platform::Menu& mainMenu, const std::string& title) {
    const int at = mainMenu.indexOfItemWithTitle(title);
    return at < 0 ? nullptr : mainMenu.itemAtIndex(at)->submenu();
}
}  // namespace

void KRDesktopFolderMenus::addTo(platform::Menu& mainMenu, VQAmbrelApp& app) {
    // After the other menus of files, so that the items above keep their rows.
    if (std::shared_ptr<platform::Menu> file = submenuTitled(mainMenu, "File")) {
        const int recent = file->indexOfItemWithTitle("Open Recent");
        // With Open Recent at row 3 the templates go to rows 4 and 5; without it, both go to the
        // end.
        const int at = recent < 0 ? file->numberOfItems() : recent + 1;
        file->insertItemAtIndex(builtInTemplatesItem(app), at);
        file->insertItemAtIndex(userTemplatesItem(app), at + 1);
    }
    if (std::shared_ptr<platform::Menu> help = submenuTitled(mainMenu, "Help")) help->addItem(examplesItem(app));
    // An example that keeps no picture shows its graph beside the menu.
    KRDesktopExamplePictures::install();
}

bool KRDesktopFolderMenus::follow(VQAmbrelApp&) {
    FolderMenus& all = menus();
    const auto now = std::chrono::steady_clock::now();
    if (now - all.lookedAt < std::chrono::seconds(1)) return false;
    all.lookedAt = now;
    bool changed = false;
    for (FolderMenu* shown : {&all.builtIn, &all.user, &all.examples}) {
        if (!shown->item || signatureOf(shown->controller->baseDirectories()) == shown->signature) continue;
        list(*shown);
        changed = true;
    }
    if (changed)
        if (platform::Presenter* presenter = platform::Presenter::current()) presenter->menusChanged();
    return changed;
}
