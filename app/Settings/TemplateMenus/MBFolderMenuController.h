#pragma once
// What the template menus and the example menu share: menus that mirror a
// folder tree, built each time they open; the items' tags stand for paths
// within one tracking period (from the opening of a main-menu title to the
// end of its tracking).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"

namespace platform {
class BitmapImage;
}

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

    // A highlighted document (a template or an example) shows its stored
    // picture in the preview panel beside the menu; another item empties a
    // panel that is shown, no item (the pointer off the menus) closes it. A
    // template without a picture shows the panel empty; an example without
    // one shows none (most examples have none).
    void menuWillHighlightItem(platform::Menu& menu, platform::MenuItem* item) override;
    // The preview panel's picture (PNG bytes) while one is shown.
    const std::optional<std::vector<uint8_t>>& previewImage() const { return previewImage_; }
    bool previewWindowShown() const { return previewShown_; }
    // Whether the panel shows that the highlighted document's picture is
    // being drawn (drawingPlaceholder) until the picture replaces it.
    bool previewShowsDrawing() const { return previewDrawing_; }
    // The panel's picture while a document's is being drawn: "Drawing…" on
    // a plain panel of the preview's size.
    static std::shared_ptr<const platform::BitmapImage> drawingPlaceholder();
    // The panel's drawing of a picture (PNG or another format the image
    // readers take): a drawing group of one bitmap in high interpolation,
    // shrunk to fit the panel and centred on white; none when the bytes are
    // no picture.
    static std::shared_ptr<const platform::BitmapImage> drawPreview(const std::vector<uint8_t>& picture);
    // A picture (PNG bytes) of a document that keeps none, of its graph as
    // the program draws it without a window; none when it cannot be drawn.
    // Called off the main thread, one document at a time; installed by the
    // program that draws documents (none: a document without a stored
    // picture has none).
    using PictureDrawer = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;
    static void setPictureDrawer(PictureDrawer drawer);
    // Tests: wait until the pictures asked for are drawn, and forget them.
    static void waitForDrawnPictures();
    static void forgetDrawnPictures();

protected:
    // Whether a document without a stored picture shows an empty panel.
    virtual bool showsEmptyPreview() const { return true; }
    // Whether a document without a stored picture shows the picture the
    // drawer makes of it: drawn in the background the first time it is
    // highlighted (the panel shows it once it is there, if the document is
    // still highlighted), kept for the file as long as the file is unchanged.
    virtual bool drawsMissingPictures() const { return false; }
    // The menu is the one opened from the main-menu title (none of the submenus made here).
    bool isBaseMenu(const platform::Menu& menu) const;
    // The tracking period ended: the preview panel closes with the menu.
    virtual void baseMenuClosed() { closePreview(); }
    void closePreview();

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
    // The drawn picture of the document, none while it is being drawn or
    // when it cannot be; the drawing started when it was not asked for yet.
    std::optional<std::vector<uint8_t>> drawnPicture(const std::string& path);
    static bool pictureBeingDrawn(const std::string& path);
    void pictureDrawn(const std::string& path);
    std::optional<std::vector<uint8_t>> previewImage_;
    bool previewShown_ = false;
    bool previewDrawing_ = false;
    // The document highlighted now and the menu it is in (identity only).
    std::string highlighted_;
    const platform::Menu* highlightedMenu_ = nullptr;
    // Tells a drawing that ends after the controller went.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::map<int, std::string> tagInfo_;
    int nextTagNumber_ = 1;
};
