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

namespace platform {
class BitmapImage;
}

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
    void menuWillHighlightItem(platform::Menu& menu, platform::MenuItem* item) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // The preview panel's picture (PNG bytes) while one is shown.
    const std::optional<std::vector<uint8_t>>& previewImage() const { return previewImage_; }
    bool previewWindowShown() const { return previewShown_; }
    // The panel's drawing of a picture (PNG or another format the image
    // readers take): a drawing group of one bitmap in high interpolation,
    // shrunk to fit the panel and centred on white; none when the bytes are
    // no picture.
    static std::shared_ptr<const platform::BitmapImage> drawPreview(const std::vector<uint8_t>& picture);

private:
    // The preview panel closes with the menu.
    void baseMenuClosed() override;
    void closePreview();

    std::optional<std::vector<uint8_t>> previewImage_;
    bool previewShown_ = false;
    bool canOpenInFinder_ = false;
    std::string fileManagerName_;
};
