#pragma once
// The example menu: the files and subfolders of "~/Library/Ambrel/Examples/",
// each opened with its default application.
#include <string>

#include "app/Settings/TemplateMenus/MBFolderMenuController.h"

class MBExampleScriptsController : public MBFolderMenuController {
public:
    // The examples folder of the home folder (set apart for tests).
    explicit MBExampleScriptsController(std::string folder = defaultFolder());
    static std::string defaultFolder();

    int numberOfItemsInMenu(platform::Menu& menu) override;
    std::shared_ptr<platform::MenuItem> itemAtIndex(platform::Menu& menu, int index) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
};
