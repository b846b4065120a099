#pragma once
// A column group that stands for one table of the database behind its link
// group (it always lies inside one). It lists the table's columns as the
// table list describes them, makes database columns of the ones the user
// picks, keeps the row-filter lines, and runs the fetches: names of columns
// that want new content are gathered during one pass of the run loop and
// asked for in one request on the shared fetch queue; the reply is handed to
// each column. At most one fetch of a table group is outstanding; names
// queued meanwhile wait for its reply.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Model/Columns/Database/KRDataColumnDatabaseTableMaskEntry.h"
#include "app/Model/Columns/Database/KRDatabaseRowFilter.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRHeaderDot.h"
#include "app/Model/Columns/KRLinkedGroupPanel.h"
#include "app/Model/Columns/KRNoticeRegistration.h"
#include "app/Model/Columns/KRColumnLineListOwner.h"

namespace platform {
class ControlTarget;
class Menu;
}
class KRDataColumnDatabaseGroup;
class KRDataColumnFetch;
class KRDatabaseColumnReply;

class KRDataColumnDatabaseTable : public KRDataColumnCollapserOpen, public KRColumnLineListOwner {
public:
    using Lines = std::vector<KRDataColumnDatabaseTableMaskEntry::Ptr>;
    static constexpr double kLineHeight = 24;

    explicit KRDataColumnDatabaseTable(KRDocumentLink* document);
    ~KRDataColumnDatabaseTable() override;
    std::string className() const override { return "KRDataColumnDatabaseTable"; }
    std::string type() const override { return "Open Database Table"; }
    static std::shared_ptr<KRDataColumnDatabaseTable> createEmptyFor(KRDocumentLink* document);
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- the table ----
    const std::string& tableName() const { return tableName_; }
    void setTableName(std::string name) {
        tableName_ = std::move(name);
        if (panel_) panel_->field("Table Name")->setStringValue(tableName_);
    }
    // The enclosing link group, none when the group is not inside one.
    KRDataColumnDatabaseGroup* linkGroup();
    // The table's column descriptions from the link group's table list.
    const platform::PropertyList* infoForTable();
    // "Text", "Date" or "Number" for a column of this table or other.column
    // of another; none when it is not listed or has no type.
    std::optional<std::string> kindOfColumn(const std::string& name);
    // The primary key (the last column flagged "primary_key"; empty for none).
    std::string orderColumn();

    // ---- the columns of the group ----
    std::vector<AmbrelColumn*> columnsThatExist();
    AmbrelColumn* databaseColumnWithName(const std::string& name);
    // The column list's check box of a row of the table information.
    bool includedAtRow(int64_t row);
    void setIncludedAtRow(int64_t row, bool on);
    // A column for every listed entry (rows below the entry count) that has none yet.
    std::vector<AmbrelColumn*> createColumns(const std::vector<int64_t>& rows);
    // The rows whose name has no column yet.
    std::vector<int64_t> missingRows();
    std::shared_ptr<platform::Menu> gearMenuFor(const std::vector<int64_t>& selectedRows);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the filter lines ----
    Lines allLines() const { return linesOfType<KRDataColumnDatabaseTableMaskEntry>(); }
    KRDataColumnDatabaseTableMaskEntry::Ptr lineAt(int64_t index) const {
        return lineOfTypeAt<KRDataColumnDatabaseTableMaskEntry>(index);
    }
    // The line's plus button: one undo step "Add Mask".
    void addLine(const KRDataColumnDatabaseTableMaskEntry* after);
    KRDataColumnDatabaseTableMaskEntry::Ptr addLineAfter(const KRDataColumnDatabaseTableMaskEntry* after);
    // Refused with a beep for the only line.
    bool removeLine(const KRDataColumnDatabaseTableMaskEntry::Ptr& line);
    // The column menu of the lines; none without a link group.
    std::optional<std::vector<std::string>> namesForDynamicMenu();
    using KRDataColumnCollapserOpen::namesForDynamicMenu;
    // {"Argument", "Checksum"} of the lines; none without a link group.
    std::optional<KRDatabaseMaskInformation> maskInformation();
    bool maskMightHaveChanged() const { return maskMightHaveChanged_; }

    // ---- fetching ----
    void columnNeedsToReloadData(const std::optional<std::string>& name);
    void reloadDataColumnsCallback();
    void textBackFromServer(const KRDatabaseColumnReply& reply);
    // Every database column of the group asks for its content.
    void updateColumns();
    // From the link group after each table-list reply.
    void newInformationFromServer();
    void updateContentThatNeedsComputation() override;
    void changeBusyCount(int32_t step);
    int32_t howManyColumnsAreLoading() const { return howManyColumnsAreLoading_; }
    const KRHeaderDot& busyDot() const { return busyDot_; }
    bool fetchOutstanding() const { return fetch_ != nullptr; }
    bool callbackPending() const { return callbackPending_; }
    const std::set<std::string>& columnsThatNeedToReload() const { return columnsThatNeedToReload_; }
    const KRDatabaseMaskInformation& lastMaskUsed() const { return lastMaskUsed_; }

    // ---- the settings panel (+Panel.cpp) ----
    // The table's name, the list of its columns ("Included", "Name",
    // "Type"), the update button and the progress of a fetch; the filter
    // lines follow the line list.
    const KRLinkedGroupPanel* panel() const { return panel_.get(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;

    // ---- saving ----
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override;
    // Undo records name a line "Line %d" and the line list "Mask Lines".
    KRDependencyBase* targetForKey(const std::string& key) override;
    std::optional<std::string> keyForObject(const KRDependencyBase& object) override;

    // ---- the line list's owner ----
    // Every change of the lines may change the filter.
    using KRDocumentListener::clearCache;
    void clearCache() override { maskMightHaveChanged_ = true; }

protected:
    LinePtr newLine() override;
    void loadSettingsView() override;

private:
    void bindPanel();
    void scheduleCallback();
    void createColumnForEntry(const platform::PropertyList& entry, int64_t position);

    std::string tableName_;
    std::set<std::string> columnsThatNeedToReload_;
    bool callbackPending_ = false;
    std::shared_ptr<KRDataColumnFetch> fetch_;
    KRDatabaseMaskInformation lastMaskUsed_;
    bool maskMightHaveChanged_ = false;
    int32_t howManyColumnsAreLoading_ = 0;
    KRNoticeRegistration notices_{*this, {KRDocumentNotice::UpdateContentThatNeedsComputation}};
    std::vector<int64_t> selectedRowsForMenu_;
    KRHeaderDot busyDot_{"BusyDot"};
    std::shared_ptr<platform::ControlTarget> commonEntries_;
    std::unique_ptr<KRLinkedGroupPanel> panel_;
};
