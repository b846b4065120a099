#pragma once
// The menus that mirror folders on a display: File › Templates (the
// program's own templates) and File › My Templates (the user's, with the
// item that opens their folder), whose templates open as untitled
// documents, and Help › Examples (the examples folder, its files opened with
// their applications). The display shows a menu bar as it was given, so the
// menus are listed when they are made and again whenever what the folders
// hold changes, not as each one opens.
#include <memory>

class VQAmbrelApp;

namespace platform {
class Menu;
class MenuItem;
}  // namespace platform

class KRDesktopFolderMenus {
public:
    // Puts the three into the main menu: the templates after File › Open
    // Recent, the examples last in Help.
    static void addTo(platform::Menu& mainMenu, VQAmbrelApp& app);
    static std::shared_ptr<platform::MenuItem> builtInTemplatesItem(VQAmbrelApp& app);
    static std::shared_ptr<platform::MenuItem> userTemplatesItem(VQAmbrelApp& app);
    static std::shared_ptr<platform::MenuItem> examplesItem(VQAmbrelApp& app);
    // Lists the folders again when what they hold changed (looked at once a
    // second at most); true when the menus were made again.
    static bool follow(VQAmbrelApp& app);
};
