#pragma once
// The search over all documents in the home folder: the list of .ambrl and
// .ambrls documents (gathered by a walk of the home folder, the Library
// folder left out), the index of their texts with its cache file
// "CachedFileInformation.plist", the filter of the search window, the result
// table that follows it, the panel of the selected document and the path
// menu (open, reveal, trash). The window is a headless model.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Document/Search/KRDocument_Search_FileContent.h"
#include "app/Document/Search/KRDocument_SearchAllFiles_Entry.h"
#include "app/Document/Search/KRDocument_SearchAllFiles_Entry_Path.h"
#include "platform/Text/LinkDetector.h"
#include "platform/UI/VisualEffectView.h"

class KRDocument_SearchAllFiles : public std::enable_shared_from_this<KRDocument_SearchAllFiles> {
public:
    using Entry = KRDocument_SearchAllFiles_Entry;
    static constexpr const char* kCacheVersion = "1/25/2026 - 1";
    static constexpr const char* kCacheFileName = "CachedFileInformation.plist";

    // One change of the result table, in the order they were made.
    struct RowChange {
        enum class Kind { Insert, Move, Remove } kind;
        int64_t from = 0;  // Move and Remove
        int64_t to = 0;    // Insert and Move
    };
    // The filter controls.
    struct Filter {
        std::string words, folder, fileName;
        bool findAfter = false, findBefore = false;
        double after = 0, before = 0;  // seconds since 2001
    };

    KRDocument_SearchAllFiles();
    ~KRDocument_SearchAllFiles();
    // Records it as the shared instance and observes "KRDocumentSaved".
    static std::shared_ptr<KRDocument_SearchAllFiles> create();
    static std::shared_ptr<KRDocument_SearchAllFiles> shared();

    // Where documents are looked for and where the cache lives (the home
    // folder and the application's support folder unless set).
    void setHomeFolder(std::string folder) { home_ = std::move(folder); }
    void setCacheFile(std::string file) { cacheFile_ = std::move(file); }
    const std::string& homeFolder() const { return home_; }
    std::string cacheFile() const;

    // Gathering and indexing (the reload button).
    void findAllFilesOnDisk();
    bool reloadEnabled() const { return !updatingListOfFiles_ && !updatingIndex_; }
    bool ready() const { return listOfFilesIsUpToDate_ && indexIsUpToDate_; }
    const std::vector<Entry>& everyFileAvailable() const { return everyFileAvailable_; }
    // How many documents the last indexing read from the documents themselves.
    int64_t documentsReadByLastIndex() const { return documentsRead_; }
    // The sort order of paths: case and width ignored, digit runs by value.
    static bool pathOrder(const Entry& a, const Entry& b);
    // The records of a cache (path -> {"Key", "Text"}): empty when it is none
    // or of another version.
    static platform::PropertyList knownRecords(const std::optional<platform::PropertyList>& cache);

    // Saves and moves: the information of "KRDocumentSaved".
    void documentWasSaved(const std::map<std::string, std::string>& info);
    void applyPendingChanges();
    void fileWasMovedToTrash(const std::string& path);

    // The filter and the result table.
    Filter& filter() { return filter_; }
    void updateSearch();
    void timeInformationChanged(bool afterPicker);
    const std::vector<std::string>& entriesInResultTable() const { return entriesInResultTable_; }
    const std::vector<RowChange>& lastRowChanges() const { return rowChanges_; }
    const std::string& firstColumnTitle() const { return firstColumnTitle_; }
    std::string resultCell(const std::string& column, int64_t row) const;

    // The window.
    void bringWindowToFront();
    bool windowVisible() const { return visible_; }
    void selectResultRow(std::optional<int64_t> row);
    // The column list's selection changed: an open popover closes.
    void columnListSelectionDidChange() { closePopover(); }
    const std::optional<std::string>& entrySelected() const { return entrySelected_; }
    const KRDocument_Search_FileContent* currentFile() const { return currentFile_.get(); }
    void updateSelectedFileInformation();
    // Double click in the result table or on a path: opens the document.
    bool doubleClickInTableForRow(int64_t row);
    // The path menu of a result row.
    static std::vector<std::string> contextMenuTitles(const std::string& path);
    // The "Path" cell of a result row (its control has tag 100); none beyond the rows.
    std::shared_ptr<KRDocument_SearchAllFiles_Entry_Path> pathCellForRow(int64_t row);
    // The result row whose cell holds the view, while it still shows that document.
    std::optional<int64_t> entryBehindView(const KRDocument_SearchAllFiles_Entry_Path& view) const;
    // The path control's double action: opens its document.
    void doubleClickedOnPath(const KRDocument_SearchAllFiles_Entry_Path& view);
    void openFile(int64_t row);
    void showFile(int64_t row);
    void moveToTrash(int64_t row);
    // Opens documents (the document controller sets it); answers whether it did.
    // One for the process, set by the document controller.
    static void setDocumentOpener(std::function<bool(const std::string&)> opener);

    // The popover of the column list ("Comment Note" or "Text String" of a row).
    // It opens on the button's right, or on its left while the Option key is held.
    void clickedOnCommentButton(int64_t row, unsigned modifierFlags = 0) {
        togglePopover(row, "Comment Note", modifierFlags);
    }
    void clickedOnTextButton(int64_t row, unsigned modifierFlags = 0) { togglePopover(row, "Text String", modifierFlags); }
    bool popoverOnLeftSide() const { return popoverOnLeft_; }
    // The popover never detaches from its button.
    static bool popoverShouldDetach() { return false; }
    // The row and key of the open popover, and its text.
    const std::optional<std::pair<int64_t, std::string>>& popoverButton() const { return popoverButton_; }
    const std::string& popoverText() const { return popoverText_; }
    // The links the popover's text view marks in its text.
    const std::vector<platform::DetectedLink>& popoverLinks() const { return popoverLinks_; }
    // The popover's background, in the material and appearance of the mode
    // the application was in when it opened.
    const platform::VisualEffectView& popoverBackground() const { return popoverBackground_; }

private:
    void queryDidFinishGathering(std::vector<std::string> paths);
    void doneWithUpdatingIndex(std::vector<Entry> list, int64_t read);
    static std::vector<std::string> gather(const std::string& home);
    bool insideLibrary(const std::string& path) const;
    void showResults(const std::vector<std::string>& paths);
    void scheduleFileUpdate();
    void togglePopover(int64_t row, const std::string& key, unsigned modifierFlags);
    void closePopover() {
        popoverButton_.reset();
        popoverText_.clear();
        popoverLinks_.clear();
    }
    const Entry* entryForRow(int64_t row) const;

    std::string home_;
    std::string cacheFile_;
    std::vector<Entry> everyFileAvailable_;
    bool listOfFilesIsUpToDate_ = false, updatingListOfFiles_ = false;
    bool indexIsUpToDate_ = false, updatingIndex_ = false;
    std::set<std::string> filesMightChange_, filesMightBeAdded_, filesMightHaveGone_;
    bool waitingForCallback_ = false;
    bool indexedOnce_ = false;
    int64_t documentsRead_ = 0;
    Filter filter_;
    std::vector<std::string> entriesInResultTable_;
    std::vector<RowChange> rowChanges_;
    std::string firstColumnTitle_;
    bool loaded_ = false, visible_ = false;
    std::optional<std::string> entrySelected_;
    std::unique_ptr<KRDocument_Search_FileContent> currentFile_;
    std::optional<std::pair<int64_t, std::string>> popoverButton_;
    std::string popoverText_;
    std::vector<platform::DetectedLink> popoverLinks_;
    platform::VisualEffectView popoverBackground_;
    bool popoverOnLeft_ = false;
    uint64_t observer_ = 0;
};
