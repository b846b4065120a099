#pragma once
// The menu bar's lists that change while the program runs: File > Open
// Recent (the recent documents, newest first, then Clear Menu) and the
// Window menu (each open document's window, the one in front checked).
// Their items are made again, and the menu bar built again, whenever what
// they list changed: KRDesktop.cpp puts the two items in the menu bar and
// calls followDynamicMenus() from its timer. Edit > Paste's message is
// here too. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AmbrelDocument;
namespace platform {
class MenuItem;
}

struct DynamicMenuActions {
    // Opens a file the way a file named on the command line opens.
    std::function<void(const std::string& path)> open;
    // A modal alert over the front window.
    std::function<void(const std::string& message, const std::string& detail)> showError;
};

class KRDesktopMenus {
public:
    // Made the first time; the same items each time after.
    static std::shared_ptr<platform::MenuItem> openRecentMenuItem();
    static std::shared_ptr<platform::MenuItem> windowMenuItem();
    static void installDynamicMenus(DynamicMenuActions actions);
    // Fills the two menus again when the recent list, the open documents, their
    // windows' titles or the document in front changed; true when it did.
    static bool followDynamicMenus();

    // The Data menu's "Add Column" and "Table" submenus: the items of the
    // table's plus and gear menus, from the lists those menus are made of
    // (the gear's sorting of the one selected column is "Sort Rows by
    // Selected Column" here), and "Find Rows", which puts the keys into
    // the table's find field. Their items travel to the document (no target).
    static std::vector<std::shared_ptr<platform::MenuItem>> tableMenuItems();

    // Edit > Paste in the document: what the clipboard holds is pasted, and a
    // clipboard that holds nothing of a kind the document takes is told in an
    // alert that names the kinds it does take, besides the beep.
    // With `intoGraphList` the user works in the list of graphs.
    static void pasteWithMessage(AmbrelDocument& document, const DynamicMenuActions& actions,
                                 bool intoGraphList = false);
};
