#pragma once
// A menu of template documents, text notes and subfolders of a base folder:
// a template opens as a new untitled document, a note with its default
// application; a highlighted template shows its picture in a preview panel.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/TemplateMenus/MBFolderMenuController.h"

class MBScriptTemplateController : public MBFolderMenuController {
public:
    // Opens a template's file as a new untitled document; answers whether
    // one was made (the document controller sets it).
    using DocumentCreator = std::function<bool(const std::string& path, std::string* error)>;
    static void setDocumentCreator(DocumentCreator creator);
    // None (after a beep for no path) when there is no document.
    static bool createTemplateFromNameError(const std::optional<std::string>& path, std::string* error);

    void setBaseDirectory(std::string folder) { baseDirectory_ = std::move(folder); }
    // The menu's first items open its folder in the desktop's file manager,
    // named by the application that opens folders here ("Open in Files").
    void setCanOpenInFinder(bool flag) { canOpenInFinder_ = flag; }
    void setFileManagerName(std::string name) { fileManagerName_ = std::move(name); }
    std::string openFolderTitle() const;

    int numberOfItemsInMenu(platform::Menu& menu) override;
    std::shared_ptr<platform::MenuItem> itemAtIndex(platform::Menu& menu, int index) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

private:
    bool canOpenInFinder_ = false;
    std::string fileManagerName_;
};
