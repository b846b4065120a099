/*
 * Builds folder menus as they open and keeps what one tracking period needs. menuNeedsUpdate asks
 * the derived class for a count and then for the items, which fills two tables: tags to paths, and
 * menus to their folder and listing. Opening the base menu restarts the tags; closing it drops the
 * records, so the folders are read again.
 */
#include "app/Settings/TemplateMenus/MBFolderMenuController.h"

#include <filesystem>

namespace fs = std::filesystem;

void MBFolderMenuController::stoppedTrackingMenu() { subMenusCreated_.clear(); }

void MBFolderMenuController::startTrackingPeriod() { clearTags(); }

void MBFolderMenuController::clearTags() {
    tagInfo_.clear();
    nextTagNumber_ = 1;
}

std::optional<std::string> MBFolderMenuController::pathForTag(int tag) const {
    auto found = tagInfo_.find(tag);
    if (found == tagInfo_.end()) return std::nullopt;
    return found->second;
}

std::string MBFolderMenuController::resolveAliasFileAtPath(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    auto target = fs::canonical(path, ec);
    return ec ? path : target.string();
}

int MBFolderMenuController::tagForPath(const std::string& path) {
    // A path met twice keeps its tag: A, B, A gives 1, 2, 1.
    for (const auto& [tag, known] : tagInfo_)
        if (known == path) return tag;
    tagInfo_[nextTagNumber_] = path;
    return nextTagNumber_++;
}

MBFolderMenuController::FolderRecord& MBFolderMenuController::recordForMenu(platform::Menu& menu) {
    for (auto& record : subMenusCreated_)
        if (record.menu.get() == &menu) return record;
    // The base record has to be made before submenuFor adds others, as an unknown menu gets the
    // front one.
    if (subMenusCreated_.empty()) subMenusCreated_.push_back({nullptr, resolveAliasFileAtPath(baseDirectory_), std::nullopt});
    return subMenusCreated_.front();
}

std::shared_ptr<platform::Menu> MBFolderMenuController::submenuFor(const std::string& title, const std::string& path) {
    auto submenu = std::make_shared<platform::Menu>(title);
    submenu->setDelegate(this);
    // This record makes isBaseMenu false, so opening the submenu keeps the tags.
    subMenusCreated_.push_back({submenu, path, std::nullopt});
    return submenu;
}

bool MBFolderMenuController::isBaseMenu(const platform::Menu& menu) const {
    for (const auto& record : subMenusCreated_)
        if (record.menu.get() == &menu) return false;
    return true;
}

void MBFolderMenuController::menuDidClose(platform::Menu& menu) {
    if (!isBaseMenu(menu)) return;
    stoppedTrackingMenu();
    baseMenuClosed();
}

void MBFolderMenuController::menuNeedsUpdate(platform::Menu& menu) {
    if (isBaseMenu(menu)) startTrackingPeriod();
    // Counting comes first because it fills the listing that itemAtIndex reads.
    const int count = numberOfItemsInMenu(menu);
    menu.removeAllItems();
    for (int i = 0; i < count; ++i) menu.addItem(itemAtIndex(menu, i));
}
