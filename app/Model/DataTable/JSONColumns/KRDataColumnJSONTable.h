#pragma once
// A column group whose content comes from one JSON or CSV document, read from
// a web address (with a query made of key/value lines) or a local file. It
// fetches in the background on a queue shared by all such groups, keeps each
// content as a converted content file under the address and query that gave
// it, and feeds its JSON columns from the current one. It reloads when its
// address or arguments change (with "Reload Automatically"), on a timer, or
// when asked.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONArgumentEntry.h"
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONFetch.h"
#include "app/Model/Columns/KRColumnLineListOwner.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRHeaderDot.h"
#include "app/Model/Columns/KRLinkedGroupPanel.h"
#include "app/Model/Columns/KRNoticeRegistration.h"
#include "app/Model/Columns/KRReloadTimer.h"

namespace platform {
class ControlTarget;
class Menu;
class OperationQueue;
}
class KRJSONDebug;
class DataDocumentTable_Import_Container;
class KRButtonInputController;
class KRNumberInputController;
class KRTextInputController;
class VQContainerFileName;
class VQDataStorage;

class KRDataColumnJSONTable : public KRDataColumnCollapserOpen, public KRColumnLineListOwner {
public:
    using Lines = std::vector<KRDataColumnJSONArgumentEntry::Ptr>;
    using Cache = std::shared_ptr<KRDataColumnJSONCache>;

    explicit KRDataColumnJSONTable(KRDocumentLink* document);
    ~KRDataColumnJSONTable() override;
    std::string className() const override { return "KRDataColumnJSONTable"; }
    std::string type() const override { return "Open JSON Table"; }
    static std::shared_ptr<KRDataColumnJSONTable> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void columnsWillBeRemoved(const std::set<int64_t>& positions) override { columnMightBeGone_ = true; }
    // The queue every JSON table group's fetches run on (at most 6 at once).
    static platform::OperationQueue& fetchOperations();

    // ---- the source ----
    KRTextInputController* urlField() const { return urlForJSON_.get(); }
    // "JSON url" with a leading "~" expanded.
    std::string urlString() const;
    // A relative path is taken in the document's folder (unchanged without one).
    std::string urlResolved();
    // The query of the argument lines ("" for none).
    std::string argumentForJSON() const;
    // A dropped address: its query becomes the lines, its last component the name.
    void setNameAndURLAtCreation(const std::string& text);
    // The host of a web address without a leading "www."; empty for a local file.
    std::string summaryDescription() const;
    bool reloadAutomatically() const;
    bool shouldSaveColumns() const;
    // "Time for Reload" in seconds: 60 for 0, never below 5.
    double reloadInterval();

    // ---- fetching and the cache ----
    void updateContentThatNeedsComputation() override;
    // The refresh button (fromUser) and the timer: fetches anew.
    void refresh(bool fromUser);
    void resultFromFetch(const Cache& entry);
    void sendContentToColumns(const Cache& entry);
    // The current content's texts of the column's source column (none when missing).
    void sendDataTo(AmbrelColumn& column);
    bool fetchOutstanding() const { return fetch_ != nullptr; }
    // Shown from the start of a fetch until its result is handled.
    const KRHeaderDot& busyDot() const { return busyDot_; }
    const std::optional<std::string>& currentKey() const { return currentKey_; }
    const std::optional<std::string>& currentContentType() const { return currentContentType_; }
    const std::vector<std::string>& currentColumnList() const { return currentColumnList_; }
    const std::shared_ptr<VQContainerFileName>& currentContent() const { return currentContent_; }
    bool hasCacheEntry(const std::string& key) const { return cachedContent_.count(key) != 0; }
    double timeForLastReload() const { return timer_.lastReload(); }
    void updateReloadTimer();
    void reloadTimer() { timer_.tick(); }
    // The timer and its indicator (its model).
    const KRReloadTimer& timer() const { return timer_; }

    // ---- the columns ----
    std::vector<AmbrelColumn*> columnsThatExist();
    AmbrelColumn* jsonColumnWithName(const std::string& name);
    // A column of the kind the source column's texts suggest, named after it.
    std::shared_ptr<AmbrelColumn> createColumnFromName(const std::string& name, VQDataStorage& file);
    bool includedAtRow(int64_t row);
    void setIncludedAtRow(int64_t row, bool on);
    // Columns for the names, in order, after the group's start (one undo step).
    std::vector<AmbrelColumn*> createColumns(const std::vector<std::string>& names);
    std::vector<std::string> missingNames();
    std::shared_ptr<platform::Menu> gearMenuFor(const std::vector<int64_t>& selectedRows);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The set button: an open panel for one file on the document's window;
    // the chosen file becomes "JSON url" (one undo step) and is added to the
    // files the program may read.
    void setLocalFile();
    // The JSON viewer for the request (a web address with its query) or the
    // file as typed (no query, a relative path not resolved); none without an address.
    std::shared_ptr<KRJSONDebug> checkJSONResponse();
    const std::shared_ptr<KRJSONDebug>& responseViewer() const { return responseViewer_; }
    // The online help page on linked files.
    static std::string helpAddress();
    // "JSONGroup" for JSON content, "QXBin File" otherwise.
    static std::string imageForType(const std::optional<std::string>& type);
    const std::string& headerImage() const { return headerImage_; }

    // ---- the settings panel (+Panel.cpp) ----
    // "JSON url" with its set button, the three check boxes and "Time for
    // Reload", the list of source columns, the summary line, the refresh
    // button and the timer indicator.
    const KRLinkedGroupPanel* panel() const { return panel_.get(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void updateSummaryDescription();

    // ---- the argument lines ----
    Lines allLines() const { return linesOfType<KRDataColumnJSONArgumentEntry>(); }
    KRDataColumnJSONArgumentEntry::Ptr lineAt(int64_t index) const {
        return lineOfTypeAt<KRDataColumnJSONArgumentEntry>(index);
    }
    void addLine(const KRDataColumnJSONArgumentEntry* after);
    KRDataColumnJSONArgumentEntry::Ptr addLineAfter(const KRDataColumnJSONArgumentEntry* after);
    bool removeLine(const KRDataColumnJSONArgumentEntry::Ptr& line);
    using KRDocumentListener::clearCache;
    // Every change of the lines may change the query.
    void clearCache() override { argumentsMightHaveChanged_ = true; }

    // ---- saving ----
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    void setFromPropertyListPackage(const platform::PropertyList& list, const std::string& package) override;
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override;
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override;
    std::string whatSubDirectoryToSaveData() const override { return "JSON"; }
    platform::PropertyList versionForCopy() override;
    // A drag carries the settings (with "Key") and the current content file;
    // the group made from it shows that content without a fetch.
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;
    void setFromPropertyListFileObject(const platform::PropertyList& list, std::shared_ptr<VQContainerFileName> file);
    KRDependencyBase* targetForKey(const std::string& key) override;
    std::optional<std::string> keyForObject(const KRDependencyBase& object) override;

protected:
    void loadSettingsView() override;
    LinePtr newLine() override { return KRDataColumnJSONArgumentEntry::createNewCommandLineFor(this); }

private:
    void bindPanel();
    const platform::View* alertView(bool list) const;
    void restoreSettings(const platform::PropertyList& list);
    // A cache entry for a restored content file made the current content.
    void takeRestoredContent(const std::string& key, std::shared_ptr<VQContainerFileName> file);
    void startFetch(const std::string& address, const std::string& query);
    // The Import Special converter the document's table has for the address's ending.
    std::shared_ptr<DataDocumentTable_Import_Container> pickConverter(const std::string& address);
    void tableChanged();
    void updateIcons(const std::optional<std::string>& type);

    std::shared_ptr<KRTextInputController> urlForJSON_;
    // The reload settings as the panel shows them.
    KRLinkedGroupPanel::ReloadSettings reloadSettings() const {
        return {*saveColumns_, *reloadAutomatically_, *timedReload_, *timeForReload_};
    }
    std::shared_ptr<KRButtonInputController> saveColumns_;
    std::shared_ptr<KRButtonInputController> reloadAutomatically_;
    std::shared_ptr<KRNumberInputController> timeForReload_;
    std::shared_ptr<KRButtonInputController> timedReload_;

    std::map<std::string, Cache> cachedContent_;
    std::optional<std::string> currentKey_;
    std::shared_ptr<VQContainerFileName> currentContent_;
    std::optional<std::string> currentContentType_;
    std::vector<std::string> currentColumnList_;
    std::shared_ptr<KRDataColumnJSONFetch> fetch_;
    KRReloadTimer timer_{[this] { refresh(false); }};
    bool argumentsMightHaveChanged_ = false;
    bool reloadWhenPossible_ = false;
    bool createColumnsAutomaticallyAfterDownload_ = false;
    bool updateTimer_ = false;
    bool columnMightBeGone_ = false;
    KRNoticeRegistration notices_{*this, {KRDocumentNotice::UpdateContentThatNeedsComputation, KRDocumentNotice::ColumnsWillBeRemoved}};
    std::string headerImage_ = "QXBin File";
    std::vector<int64_t> selectedRowsForMenu_;
    // The target of the common group entries while the last menu may be used.
    std::shared_ptr<platform::ControlTarget> commonEntries_;
    std::shared_ptr<KRJSONDebug> responseViewer_;
    KRHeaderDot busyDot_{"BusyDot"};
    std::unique_ptr<KRLinkedGroupPanel> panel_;
};
