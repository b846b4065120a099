#pragma once
// What the template menus and the example menu share: menus that mirror a
// folder tree, built each time they open; the items' tags stand for paths
// within one tracking period (from the opening of a main-menu title to the
// end of its tracking).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"

class MBFolderMenuController : public platform::MenuDelegate, public platform::ControlTarget {
public:
    // The main menu ended tracking: the next period lists the folders afresh.
    void stoppedTrackingMenu();
    // A menu opened directly from a main-menu title: tags start again at 1.
    void startTrackingPeriod();
    std::optional<std::string> pathForTag(int tag) const;
    // A symbolic link's target (the platform's alias), or the path itself.
    static std::string resolveAliasFileAtPath(const std::string& path);
    const std::string& baseDirectory() const { return baseDirectory_; }
    // Every folder the menu lists (the base folder alone, unless a menu lists more).
    virtual std::vector<std::string> baseDirectories() const { return {baseDirectory_}; }

    // Opening the menu of the main-menu title starts a tracking period (tags
    // from 1); its closing ends it (the folders are listed afresh next time).
    void menuNeedsUpdate(platform::Menu& menu) override;
    void menuDidClose(platform::Menu& menu) override;
    // Key presses never build the menus.
    static bool menuHasKeyEquivalent() { return false; }
    // The number of items of the menu, listing its folder the first time.
    virtual int numberOfItemsInMenu(platform::Menu& menu) = 0;
    virtual std::shared_ptr<platform::MenuItem> itemAtIndex(platform::Menu& menu, int index) = 0;

protected:
    // The menu is the one opened from the main-menu title (none of the submenus made here).
    bool isBaseMenu(const platform::Menu& menu) const;
    // The tracking period ended.
    virtual void baseMenuClosed() {}

    struct FolderRecord {
        std::shared_ptr<platform::Menu> menu;  // none for the base folder
        std::string path;
        std::optional<std::vector<std::string>> listing;
    };
    FolderRecord& recordForMenu(platform::Menu& menu);
    int tagForPath(const std::string& path);
    std::shared_ptr<platform::Menu> submenuFor(const std::string& title, const std::string& path);
    void clearTags();

    std::string baseDirectory_;
    std::vector<FolderRecord> subMenusCreated_;

private:
    std::map<int, std::string> tagInfo_;
    int nextTagNumber_ = 1;
};
