#pragma once
// A column group that stands for one database reached through a link
// script: the script's address, the user, the shared secret (kept in the
// credential store under address and user, never in the document), the table
// list the script answers and the reload settings every table group inside
// uses.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/Database/KRDatabaseTableList.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRHeaderDot.h"
#include "app/Model/Columns/KRLinkedGroupPanel.h"
#include "app/Model/Columns/KRNoticeRegistration.h"
#include "app/Model/Columns/KRReloadTimer.h"

namespace platform {
class ControlTarget;
class Menu;
}

class KRButtonInputController;
class KRDataColumnDatabaseGroup;
class KRNumberInputController;
class KRTextInputController;

// One table-list request: the link settings copied when it was made, and the
// group it reports to until it is disconnected (a late reply is dropped).
class KRDataColumnPHPRequest : public std::enable_shared_from_this<KRDataColumnPHPRequest> {
public:
    KRDataColumnPHPRequest(std::string phpFile, std::string userName, std::string sharedSecret,
                           KRDataColumnDatabaseGroup* parent);
    // Runs on a thread of its own: sends "toc" or "tocuser" and hands the
    // reply to the main thread, waiting until it has been taken.
    void requestInformation();
    // Main thread only.
    void disconnect() { parent_ = nullptr; }

private:
    std::string phpFile_;
    std::string userName_;
    std::string sharedSecret_;
    KRDataColumnDatabaseGroup* parent_;
};

class KRDataColumnDatabaseGroup : public KRDataColumnCollapserOpen {
public:
    explicit KRDataColumnDatabaseGroup(KRDocumentLink* document) : KRDataColumnCollapserOpen(document) {}
    ~KRDataColumnDatabaseGroup() override;
    std::string className() const override { return "KRDataColumnDatabaseGroup"; }
    std::string type() const override { return "Open Database"; }
    static std::shared_ptr<KRDataColumnDatabaseGroup> createEmptyFor(KRDocumentLink* document);

    void createForCommandLine() override;
    void finishConnections() override;
    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    platform::PropertyList versionForCopy() override;

    // ---- the link ----
    std::string phpScriptName() const;
    std::string userName() const;  // as typed; empty means the administrator
    std::string sharedSecretString() const;
    // Keeps the secret in the credential store under address and user.
    void setSharedSecret(const std::string& secret);
    bool reloadTablesAutomatically() const;
    bool shouldSaveColumnContent() const;
    // The reload interval in seconds: "Time for Reload", 60 for 0, at least 20.
    double reloadInterval();
    // "user@host/path" (the user "admin" when empty; "http://", "https://"
    // and "www." left out).
    std::string summaryDescription() const;

    // ---- the table list ----
    const KRDatabaseTableList* cachedResult() const { return cachedResult_ ? &*cachedResult_ : nullptr; }
    std::vector<std::string> tableNames() const;
    const platform::PropertyList* columnsFor(const std::string& table) const;
    std::optional<std::string> primaryKeyForTable(const std::string& table) const;
    bool requestOutstanding() const { return pendingRequest_ != nullptr; }
    // Starts a table-list request unless one is cached or outstanding, or the
    // address or secret is empty.
    void getInformationFromDatabase();
    // Drops the cached list and asks again. While a request runs, a user's
    // press says so in the floating alert; the timer's does nothing.
    void refresh(bool fromUser = false);
    // The reply (none when the request failed), on the main thread.
    void informationFromServer(const std::optional<platform::PropertyList>& reply);

    // The table groups inside (nested link groups not entered).
    std::vector<class KRDataColumnDatabaseTable*> tableGroups();
    KRDataColumnDatabaseTable* tableWithName(const std::string& name);
    // The check list of tables: a row is on while its table has a group.
    bool includedAtRow(int64_t row);
    void setIncludedAtRow(int64_t row, bool on);
    // Table groups for the rows (in increasing order) that have none, one undo step.
    void createTables(const std::vector<int64_t>& rows);
    std::vector<int64_t> missingTableRows();
    std::shared_ptr<platform::Menu> gearMenuFor(const std::vector<int64_t>& selectedRows);
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the timed reload ----
    void setDocument(KRDocumentLink* document) override;
    void updateContentThatNeedsComputation() override;
    void updateReloadTimer();
    const KRReloadTimer& timer() const { return timer_; }
    // Table groups with a fetch outstanding; a step of +1 or -1. The busy
    // dot shows while the count is above 0.
    void changeBusyCount(int32_t step);
    int32_t howManyTablesAreLoading() const { return howManyTablesAreLoading_; }
    const KRHeaderDot& busyDot() const { return busyDot_; }

    // ---- the settings panel (+Panel.cpp) ----
    // The link's fields ("PHP script", "Shared Secret", "User", "Time for
    // Reload" and the three check boxes), the check list of tables, the
    // summary line, the refresh button and the timer indicator.
    const KRLinkedGroupPanel* panel() const { return panel_.get(); }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    // The summary line, while the panel is shown.
    void updateSummaryDescription();

    KRTextInputController* phpScriptField() const { return phpScript_.get(); }
    KRTextInputController* userField() const { return user_.get(); }

protected:
    void loadSettingsView() override;

private:
    void bindPanel();
    const platform::View* alertView(bool list) const;

    std::shared_ptr<KRTextInputController> phpScript_;
    std::shared_ptr<KRTextInputController> user_;
    // The reload settings as the panel shows them.
    KRLinkedGroupPanel::ReloadSettings reloadSettings() const {
        return {*saveColumns_, *reloadAutomatically_, *timedReload_, *timeForReload_};
    }
    std::shared_ptr<KRButtonInputController> saveColumns_;
    std::shared_ptr<KRButtonInputController> reloadAutomatically_;
    std::shared_ptr<KRNumberInputController> timeForReload_;
    std::shared_ptr<KRButtonInputController> timedReload_;
    std::optional<KRDatabaseTableList> cachedResult_;
    std::shared_ptr<KRDataColumnPHPRequest> pendingRequest_;
    int32_t howManyTablesAreLoading_ = 0;
    KRReloadTimer timer_{[this] { refresh(false); }};
    bool updateTimer_ = false;
    KRNoticeRegistration notices_{*this, {KRDocumentNotice::UpdateContentThatNeedsComputation}};
    std::vector<int64_t> selectedRowsForMenu_;
    KRHeaderDot busyDot_{"BusyDot"};
    std::shared_ptr<platform::ControlTarget> commonEntries_;
    std::unique_ptr<KRLinkedGroupPanel> panel_;
};
