#pragma once
// The template gallery: a local copy of the example service's list of
// templates ("Files on Server.plist" in the support folder "Examples"), their
// categories, the search over their titles, the counts shown, and the
// thumbnails and archives fetched from the service. The window is a
// headless model; the service's base address is a setting.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Settings/Templates/KRTemplateEntry.h"
#include "app/Settings/Templates/KRTemplateView.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Button.h"
#include "platform/UI/Control.h"
#include "platform/UI/Geometry.h"
#include "platform/UI/Menu.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class Window;
}

class KROpenTemplateController : public std::enable_shared_from_this<KROpenTemplateController>,
                                 public platform::MenuDelegate,
                                 public platform::ControlTarget {
public:
    static constexpr const char* kServiceAddressSetting = "Example Service Address";
    static constexpr const char* kOpenOnLaunchSetting = "Open Template Window On Launch";
    static constexpr const char* kSelectedCategorySetting = "Selected Online Category";
    static constexpr const char* kListFileName = "Files on Server.plist";

    KROpenTemplateController();
    ~KROpenTemplateController() override;
    static std::shared_ptr<KROpenTemplateController> create();
    static std::shared_ptr<KROpenTemplateController> sharedTemplateController();

    // Storage: "Examples" in the application's support folder (made when
    // missing), the working folder of unpacked templates, the extension.
    std::string tempDirectory() const;
    const std::string& tempFolderName() const { return workingFolder_; }
    static std::string fileExtension() { return "ambrl"; }
    static std::string appIDAddition() { return ""; }
    static std::string serviceAddress();
    // Where the support folder is made (the application's support folder unless set).
    void setSupportFolder(std::string folder) { supportFolder_ = std::move(folder); }

    // What the layers above answer: the recent documents and opening one,
    // a new document that starts its file import, the getting-started page,
    // and whether this is a pre-release build (the curator's gear shows).
    struct Hooks {
        std::function<std::vector<std::string>()> recentDocuments;
        std::function<bool(const std::string& path)> openRecentDocument;
        std::function<void()> importFile;
        std::function<void()> newDocument;
        std::function<void()> gettingStarted;
        std::function<bool()> preRelease;
    };
    static void setHooks(Hooks hooks);
    static Hooks hooks();
    static bool isPreRelease();
    // Seconds since 1970 (the cards' ages); tests may set the clock.
    static double secondsSince1970();
    static void setClockForTesting(std::function<double()> clock);

    // The window: loaded the first time, later the records' slide shows
    // start again and the list is reloaded.
    void showWindow();
    bool windowVisible() const { return visible_; }
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    void windowDidBecomeKey() { reloadFromServer(); }
    void windowDidBecomeMain() { windowIsMain_ = true; }
    void windowDidResignMain() { windowIsMain_ = false; }
    bool windowIsMain() const { return windowIsMain_; }
    // The slide shows stop.
    void windowWillClose();
    void finishLoading();
    // The check box that shows the gallery at launch (on when never set).
    platform::Button& showAtLaunchCheckbox() { return showAtLaunch_; }
    void showWindowToggled();
    void gettingStarted();
    void importFile();
    // A new blank document (the gallery's Blank Document card).
    void newDocument();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // The file list's card of a row (none at or beyond the shown records),
    // the category list's cell of a row and its row view.
    std::shared_ptr<KRTemplateView> viewForFileRow(int64_t row);
    std::unique_ptr<KRTemplateCategoryView> viewForCategoryRow(int64_t row) const;
    std::unique_ptr<KRTemplateViewRowView> rowViewForCategoryRow(int64_t) const {
        return std::make_unique<KRTemplateViewRowView>(*this);
    }
    int64_t numberOfFileRows() const { return static_cast<int64_t>(entriesInCategory_.size()); }
    // The file list was reloaded: its cards are bound again when asked for.
    int fileListReloads() const { return fileListReloads_; }
    // How often the file list was scrolled back to its first row (a category chosen).
    int fileListScrollsToTop() const { return fileListScrolls_; }

    // The recent-documents menu (its first item is the pop-up's title) and
    // the floating preview of a highlighted document.
    platform::Menu& recentMenu() { return *recentMenu_; }
    void menuNeedsUpdate(platform::Menu& menu) override;
    void menuWillHighlightItem(platform::Menu& menu, platform::MenuItem* item) override;
    void menuDidClose(platform::Menu& menu) override;
    bool menuHasKeyEquivalent() const { return false; }
    void openRecentFile(int tag);
    struct PreviewPanel {
        platform::GraphicsPoint topLeft{0, 0};
        double width = 200, height = 150;
        VQDrawingGroup::Ptr picture;  // none: cleared
    };
    const std::optional<PreviewPanel>& previewPanel() const { return previewPanel_; }
    // A document's quick-look picture: the "QuickLook" block of a single
    // file, else "QuickLook/Preview.png" inside the package.
    static std::optional<std::vector<uint8_t>> quickLookImage(const std::string& path);

    void reloadFromServer();
    bool checkingExamplesOnServer() const { return checking_; }
    double timeStampFromServer() const { return timeStamp_; }
    // Main thread: a list reply (none when none came).
    void doneCheckingServer(const std::optional<platform::PropertyList>& reply);

    // Search and categories.
    void applySearch(const std::string& fieldText);
    std::optional<std::set<std::string>> searchWords() const;
    const std::map<std::string, std::string>& categoryNames() const { return categoryNames_; }
    const std::vector<std::string>& categoryOrder() const { return categoryOrder_; }
    void selectCategoryRow(std::optional<int64_t> row);
    std::optional<int64_t> selectedCategoryRow() const { return selectedCategoryRow_; }
    void updateCategoryFiltering();
    void updateFileCount();
    const std::string& searchResultLabel() const { return label_; }
    const std::vector<int64_t>& countInEachCategory() const { return countInEachCategory_; }
    int64_t numberOfCategoryRows() const { return static_cast<int64_t>(categoryOrder_.size()) + 1; }
    std::string categoryRowTitle(int64_t row) const;

    // The starter templates installed with the program (shown after the
    // service's, whatever the service answers).
    const std::vector<std::unique_ptr<KRTemplateEntry>>& installedTemplates() const { return installed_; }
    const std::vector<KRTemplateEntry*>& entriesInCategory() const { return entriesInCategory_; }
    const std::vector<KRTemplateEntry*>& combinedListOfEntries() const { return combined_; }
    const std::vector<KRTemplateEntry*>& foundEntries() const { return found_; }
    KRTemplateEntry* entryForUUID(const std::string& uuid);
    // Removes a template's thumbnail, archive and unpacked copy (a plain uuid only).
    void deleteTemplateFiles(const std::string& uuid) const;

    // Opening a template: the unpacked copy opens as a new untitled document.
    void setTemplateOpener(std::function<void(const std::string& path)> opener) { opener_ = std::move(opener); }
    // Without one, a template opens through the template menus' document maker.
    void openTemplate(const std::string& path) const;

private:
    void writeListFile() const;
    void reloadFileList();
    void rebuildCombined();
    void loadInstalledTemplates();
    std::vector<KRTemplateEntry*> filterSource() const;
    static std::vector<std::string> orderedCategories(const platform::PropertyList* order,
                                                      const std::map<std::string, std::string>& names);

    std::string supportFolder_;
    std::string workingFolder_;
    platform::PropertyList templatesOnServerByUUID_ = platform::PropertyList::dictionary();
    double timeStamp_ = 0;
    std::map<std::string, std::unique_ptr<KRTemplateEntry>> serverObjectsByUUID_;
    std::vector<std::unique_ptr<KRTemplateEntry>> installed_;
    bool installedLoaded_ = false;
    std::map<std::string, std::string> categoryNames_;
    std::vector<std::string> categoryOrder_;
    std::vector<int64_t> countInEachCategory_;
    bool checking_ = false, recheck_ = false;
    std::string currentSearchString_;
    std::vector<KRTemplateEntry*> combined_, found_, entriesInCategory_;
    bool finishedSelectingDefault_ = false;
    std::optional<int64_t> selectedCategoryRow_;
    std::string label_;
    bool loaded_ = false, visible_ = false;
    std::function<void(const std::string&)> opener_;
    std::shared_ptr<platform::Window> window_;
    bool windowIsMain_ = false;
    platform::Button showAtLaunch_;
    std::vector<std::shared_ptr<KRTemplateView>> cards_;
    int fileListReloads_ = 0;
    int fileListScrolls_ = 0;
    std::shared_ptr<platform::Menu> recentMenu_;
    std::optional<PreviewPanel> previewPanel_;
};
