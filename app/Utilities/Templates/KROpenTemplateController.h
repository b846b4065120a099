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

#include "app/Utilities/Templates/KRTemplateEntry.h"
#include "platform/PropertyList/PropertyList.h"

class KROpenTemplateController : public std::enable_shared_from_this<KROpenTemplateController> {
public:
    static constexpr const char* kServiceAddressSetting = "Example Service Address";
    static constexpr const char* kOpenOnLaunchSetting = "Open Template Window On Launch";
    static constexpr const char* kSelectedCategorySetting = "Selected Online Category";
    static constexpr const char* kListFileName = "Files on Server.plist";

    KROpenTemplateController();
    ~KROpenTemplateController();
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

    void showWindow();
    bool windowVisible() const { return visible_; }
    void windowWillClose() { visible_ = false; }
    void finishLoading();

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

    const std::vector<KRTemplateEntry*>& entriesInCategory() const { return entriesInCategory_; }
    const std::vector<KRTemplateEntry*>& combinedListOfEntries() const { return combined_; }
    const std::vector<KRTemplateEntry*>& foundEntries() const { return found_; }
    KRTemplateEntry* entryForUUID(const std::string& uuid);
    // Removes a template's thumbnail, archive and unpacked copy (a plain uuid only).
    void deleteTemplateFiles(const std::string& uuid) const;

    // Opening a template: the unpacked copy opens as a new untitled document.
    void setTemplateOpener(std::function<void(const std::string& path)> opener) { opener_ = std::move(opener); }
    void openTemplate(const std::string& path) const {
        if (opener_) opener_(path);
    }

private:
    void writeListFile() const;
    void rebuildCombined();
    std::vector<KRTemplateEntry*> filterSource() const;
    static std::vector<std::string> orderedCategories(const platform::PropertyList* order,
                                                      const std::map<std::string, std::string>& names);

    std::string supportFolder_;
    std::string workingFolder_;
    platform::PropertyList templatesOnServerByUUID_ = platform::PropertyList::dictionary();
    double timeStamp_ = 0;
    std::map<std::string, std::unique_ptr<KRTemplateEntry>> serverObjectsByUUID_;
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
};
