#pragma once
// The example menu: the files and subfolders of the examples folders (the
// user's own, "Ambrel/Examples" in the data folder, then those that come
// with the program), one item each. An example document opens as a new
// untitled document made from it (the folders the program brings may not
// be written to); any other file, and a folder, opens with the desktop's
// application for it. A highlighted example document shows its stored
// picture beside the menu, as a template does. With nothing in any of the folders the menu holds one
// item without an action, "The content of" the user's folder, so that the
// user sees where examples go. An example without a stored picture shows
// its graph, drawn in the background when it is first highlighted.
#include <string>
#include <vector>

#include "app/Settings/TemplateMenus/MBFolderMenuController.h"

class MBExampleScriptsController : public MBFolderMenuController {
public:
    // The folders listed, in order; the first is the one "Show Example
    // Folder" opens (set apart for tests).
    explicit MBExampleScriptsController(std::vector<std::string> folders = {userFolder()});
    // "Ambrel/Examples" in the user's data folder ($XDG_DATA_HOME, else
    // ~/.local/share); empty when there is no such folder to name.
    static std::string userFolder();
    const std::vector<std::string>& folders() const { return folders_; }
    std::vector<std::string> baseDirectories() const override { return folders_; }

    int numberOfItemsInMenu(platform::Menu& menu) override;
    std::shared_ptr<platform::MenuItem> itemAtIndex(platform::Menu& menu, int index) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    bool showsEmptyPreview() const override { return false; }
    bool drawsMissingPictures() const override { return true; }
    // The one item of a menu with nothing to list: the user's folder, the home folder as "~".
    std::string emptyTitle() const;
    std::vector<std::string> folders_;
};
