/*
 * Fetches the list of tables behind a link script and turns chosen tables into column groups. A
 * changed script or user, a new secret, a refresh or the timer all lead to
 * getInformationFromDatabase, which starts one request on a thread of its own. The reply returns
 * on the main thread to informationFromServer, which caches the list, reloads the panel, tells the
 * table groups and updates the timer. The cached list and the pending request both block a new
 * request, so code that wants a fresh list has to drop cachedResult_ first.
 */
#include "app/Model/Columns/Database/KRDataColumnDatabaseGroup.h"

#include "app/Model/Columns/Database/KRDataColumnDatabaseTable.h"

#include <algorithm>
#include <thread>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Model/Columns/GroupFromFile/KRGroupCommonEntries.h"
#include "app/Model/Columns/KRColumnInsertion.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "platform/CredentialStore/CredentialStore.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;

namespace {

// An empty user and "admin" count as the same here, but the comparison is exact: "Admin" would be
// sent as an ordinary user name.
bool isAdmin(const std::string& user) { return user.empty() || user == "admin"; }

}  // namespace

KRDataColumnPHPRequest::KRDataColumnPHPRequest(std::string phpFile, std::string userName, std::string sharedSecret,
                                               KRDataColumnDatabaseGroup* parent)
    : phpFile_(std::move(phpFile)), userName_(std::move(userName)), sharedSecret_(std::move(sharedSecret)),
      parent_(parent) {}

// Works only on the settings copied into the request, so the group's fields are not touched from
// this thread. The administrator's list comes from tableOfContents; other users' names go along as
// an argument of a signed query.
void KRDataColumnPHPRequest::requestInformation() {
    auto manager = KRDataBaseManager::sharedManager();
    std::optional<PropertyList> reply;
    if (isAdmin(userName_)) {
        reply = manager->tableOfContents(phpFile_, sharedSecret_);
    } else {
        KRDatabaseLinkQuery query("tocuser", sharedSecret_);
        query.argument("user", userName_);
        reply = manager->sendSigned(phpFile_, query);
    }
    // A reply without a table list (an error, a lost connection) is a failed request.
    if (reply && !reply->contains("Table Names")) reply.reset();
    // Waiting keeps the local reply alive while the block uses it by reference. parent_ is tested
    // inside the block, on the main thread where disconnect() also runs, so the group cannot be
    // disconnected between the test and the call.
    platform::RunLoop::main().performAndWait([self = shared_from_this(), &reply] {
        if (self->parent_) self->parent_->informationFromServer(reply);
    });
}

std::shared_ptr<KRDataColumnDatabaseGroup> KRDataColumnDatabaseGroup::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnDatabaseGroup>(document);
}

// The request's thread shares ownership of the request and can outlive this group. Without the
// disconnect a late reply would be delivered through a dangling parent_.
KRDataColumnDatabaseGroup::~KRDataColumnDatabaseGroup() {
    timer_.stop();
    if (pendingRequest_) pendingRequest_->disconnect();
}

void KRDataColumnDatabaseGroup::setDocument(KRDocumentLink* document) {
    notices_.follow(document);
    KRDataColumnCollapserOpen::setDocument(document);
}

void KRDataColumnDatabaseGroup::updateContentThatNeedsComputation() {
    KRDataColumnCollapserOpen::updateContentThatNeedsComputation();
    // The flag is set in entryChangedAlreadySentFor, so several changes of the reload settings
    // before this pass lead to one timer update.
    if (updateTimer_) updateReloadTimer();
}

void KRDataColumnDatabaseGroup::updateReloadTimer() {
    updateTimer_ = false;
    timer_.update(timedReload_ && timedReload_->selected(), pendingRequest_ != nullptr, reloadInterval(), true);
}

// These are the values of a new group: reload automatically on, timed reload and saving of columns
// off. "15min" matches the 900 seconds reloadInterval falls back to, since finishConnections gives
// "min" the factor 60 and 15 * 60 = 900.
void KRDataColumnDatabaseGroup::createForCommandLine() {
    phpScript_ = std::make_shared<KRTextInputController>("");
    user_ = std::make_shared<KRTextInputController>("");
    saveColumns_ = std::make_shared<KRButtonInputController>(false);
    reloadAutomatically_ = std::make_shared<KRButtonInputController>(true);
    timeForReload_ = std::make_shared<KRNumberInputController>("15min");
    timedReload_ = std::make_shared<KRButtonInputController>(false);
    KRDataColumnCollapserOpen::createForCommandLine();
}

void KRDataColumnDatabaseGroup::finishConnections() {
    connectWithName(phpScript_, "PHP script");
    connectWithName(user_, "User");
    connectWithName(saveColumns_, "Save Columns");
    connectWithName(reloadAutomatically_, "Reload Automatically");
    connectWithName(timeForReload_, "Time for Reload");
    connectWithName(timedReload_, "Timed Reload");
    // Each unit is given as its number of seconds, because reloadInterval takes the field's number
    // as seconds.
    timeForReload_->setParameters({{"min", 60}, {"mins", 60}, {"hour", 3600}, {"hours", 3600}});
    KRDataColumnCollapserOpen::finishConnections();
    notices_.follow(document());
}

// Only here does the "Reload Automatically" setting count. Other callers of
// getInformationFromDatabase ask without looking at it.
void KRDataColumnDatabaseGroup::establishDependencyConnections() {
    KRDataColumnCollapserOpen::establishDependencyConnections();
    if (reloadTablesAutomatically()) getInformationFromDatabase();
}

// These getters test their controller first because the controllers do not exist before
// createForCommandLine has run.
std::string KRDataColumnDatabaseGroup::phpScriptName() const { return phpScript_ ? phpScript_->stringValue() : ""; }
std::string KRDataColumnDatabaseGroup::userName() const { return user_ ? user_->stringValue() : ""; }
bool KRDataColumnDatabaseGroup::reloadTablesAutomatically() const {
    return reloadAutomatically_ && reloadAutomatically_->selected();
}
bool KRDataColumnDatabaseGroup::shouldSaveColumnContent() const { return saveColumns_ && saveColumns_->selected(); }

// Address and user together are the key, so changing either one selects another stored secret.
// When none is found the result is empty, and getInformationFromDatabase then starts no request.
std::string KRDataColumnDatabaseGroup::sharedSecretString() const {
    if (phpScriptName().empty()) return "";
    return platform::CredentialStore::shared().find(phpScriptName(), userName()).value_or("");
}

void KRDataColumnDatabaseGroup::setSharedSecret(const std::string& secret) {
    if (phpScriptName().empty()) {
        VQMessageCenter::addMessage("Give the address of the link script before its shared secret");
        return;
    }
    std::string why;
    // An empty secret deletes the stored entry. The call at the end then finds no secret and
    // starts no request, so the group is left without a table list.
    if (secret.empty()) {
        platform::CredentialStore::shared().remove(phpScriptName(), userName());
    } else if (!platform::CredentialStore::shared().store(phpScriptName(), userName(), secret, &why)) {
        VQMessageCenter::addMessageLongVersion("The shared secret could not be kept", why);
        return;
    }
    cachedResult_.reset();
    getInformationFromDatabase();
}

double KRDataColumnDatabaseGroup::reloadInterval() {
    double seconds = timeForReload_ ? timeForReload_->number().value_or(900) : 900;
    // Zero is handled before the lower limit, which would otherwise turn it into 20. So 0 gives
    // 60, 5 gives 20, 900 stays 900, and a field without a number gives 900.
    if (seconds == 0) seconds = 60;
    return std::max(seconds, 20.0);
}

std::string KRDataColumnDatabaseGroup::summaryDescription() const {
    std::string address = phpScriptName();
    for (const char* prefix : {"http://", "https://"})
        if (address.rfind(prefix, 0) == 0) {
            address.erase(0, std::string(prefix).size());
            break;
        }
    if (address.rfind("www.", 0) == 0) address.erase(0, 4);
    return (userName().empty() ? std::string("admin") : userName()) + "@" + address;
}

// An empty result can mean that no list is cached or that the cached list has no tables;
// cachedResult() tells the two apart.
std::vector<std::string> KRDataColumnDatabaseGroup::tableNames() const {
    return cachedResult_ ? cachedResult_->tableNames() : std::vector<std::string>{};
}

const PropertyList* KRDataColumnDatabaseGroup::columnsFor(const std::string& table) const {
    return cachedResult_ ? cachedResult_->columnsFor(table) : nullptr;
}

std::optional<std::string> KRDataColumnDatabaseGroup::primaryKeyForTable(const std::string& table) const {
    return cachedResult_ ? cachedResult_->primaryKeyForTable(table) : std::nullopt;
}

void KRDataColumnDatabaseGroup::getInformationFromDatabase() {
    if (cachedResult_ || pendingRequest_) return;
    const std::string script = phpScriptName();
    const std::string secret = sharedSecretString();
    if (script.empty() || secret.empty()) return;
    // From here until informationFromServer clears it, pendingRequest_ keeps a second request from
    // starting. The timer is stopped for the same span, and the time of the last reload is that of
    // the request's start, not of its reply.
    pendingRequest_ = std::make_shared<KRDataColumnPHPRequest>(script, userName(), secret, this);
    timer_.stop();
    timer_.setLastReload(KRReloadTimer::now());
    // The thread is detached and holds its own shared pointer, so the request lives until it has
    // finished even if the group drops it.
    std::thread([request = pendingRequest_] { request->requestInformation(); }).detach();
}

void KRDataColumnDatabaseGroup::refresh(bool fromUser) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    // This test comes before the list is dropped, so a refresh during a running request changes
    // nothing. Past it the old list goes at once, and tableNames() is empty until the reply
    // arrives.
    if (pendingRequest_) {
        if (fromUser) KRFloatingAlert::createAlertWithStringForView("Currently communicating with server", alertView(false));
        return;
    }
    cachedResult_.reset();
    getInformationFromDatabase();
}

void KRDataColumnDatabaseGroup::informationFromServer(const std::optional<PropertyList>& reply) {
    if (pendingRequest_) pendingRequest_->disconnect();
    // Must be cleared before updateReloadTimer() below, which passes on whether a request is still
    // pending.
    pendingRequest_.reset();
    // Also after a failure a list is cached, so no new request starts until
    // the settings change or the user asks.
    cachedResult_ = KRDatabaseTableList(reply ? *reply : PropertyList::dictionary());
    // Every table group reads its columns' descriptions again and refetches.
    if (panel_) panel_->reload();
    // After a failed request the table groups are not told, so nothing here makes them refetch
    // against an empty list.
    if (reply)
        for (KRDataColumnDatabaseTable* table : tableGroups()) table->newInformationFromServer();
    updateReloadTimer();
}

// The name must match exactly. When several groups show the same table, the first one found is
// returned.
KRDataColumnDatabaseTable* KRDataColumnDatabaseGroup::tableWithName(const std::string& name) {
    for (KRDataColumnDatabaseTable* table : tableGroups())
        if (table->tableName() == name) return table;
    return nullptr;
}

bool KRDataColumnDatabaseGroup::includedAtRow(int64_t row) {
    const std::vector<std::string> names = tableNames();
    return row >= 0 && row < int64_t(names.size()) && tableWithName(names[size_t(row)]) != nullptr;
}

void KRDataColumnDatabaseGroup::setIncludedAtRow(int64_t row, bool on) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return;
    // Switching a row off removes nothing: the user gets an explanation at the check list and the
    // group stays. Only switching on leads to a change, through createTables.
    if (!on) {
        KRFloatingAlert::createAlertWithStringForView(
            "To disconnect a table delete the group.\nTo create a duplicate use the gear menu.", alertView(true));
        return;
    }
    createTables({row});
}

void KRDataColumnDatabaseGroup::createTables(const std::vector<int64_t>& rows) {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    if (!doc || doc->isReadOnly() || rows.empty() || !t) return;
    const auto here = t->locationOfColumn(this);
    if (!here) return;
    // Sorting puts the new groups in the order of the table list, and repeated rows are dropped:
    // {3, 1, 3} becomes {1, 3}.
    std::vector<int64_t> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const std::vector<std::string> names = tableNames();
    // New groups go directly after this group's opening column, ahead of what it already holds.
    // With this column at 4, the first table gets its opening column at 5 and its closing one at
    // 6, the second gets 7 and 8.
    int64_t position = *here + 1;
    // Every path from here on must reach endingAnUndoStream(), so rows that cannot be used are
    // skipped with continue and not by returning.
    startingAnUndoStream();
    for (int64_t row : sorted) {
        if (row < 0 || row >= int64_t(names.size()) || tableWithName(names[size_t(row)])) continue;
        auto group = KRDataColumnDatabaseTable::createEmptyFor(doc);
        group->setTableName(names[size_t(row)]);
        group->setName(names[size_t(row)]);
        // A table group is a pair of columns. The closing one goes in directly behind the opening
        // one, so the columns that follow stay outside the new group.
        KRColumnInsertion::insert(*t, group, position);
        KRColumnInsertion::insert(*t, KRDataColumnCollapserClose::createEmptyFor(doc), position + 1);
        position += 2;
    }
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Add Database Table");
    endingAnUndoStream();
}

std::vector<int64_t> KRDataColumnDatabaseGroup::missingTableRows() {
    const std::vector<std::string> names = tableNames();
    std::vector<int64_t> rows;
    for (size_t i = 0; i < names.size(); ++i)
        if (!tableWithName(names[i])) rows.push_back(int64_t(i));
    return rows;
}

// Builds the menu for the current state. The selected rows are stored because the action
// "createSelectedTables:" brings only its name to performAction, which then reads them from
// selectedRowsForMenu_.
std::shared_ptr<platform::Menu> KRDataColumnDatabaseGroup::gearMenuFor(const std::vector<int64_t>& selectedRows) {
    auto menu = std::make_shared<platform::Menu>();
    // Without this the menu could decide by itself which items are enabled and override the
    // setEnabled calls below.
    menu->setAutoenablesItems(false);
    // While a table list is being fetched "Reload" has no target.
    menu->addItem(platform::MenuItem::createWithAction("Reload", pendingRequest_ ? nullptr : this, "refresh:"));
    const std::vector<int64_t> missing = missingTableRows();
    auto selected = platform::MenuItem::createWithAction("Create selected tables", this, "createSelectedTables:");
    // One selected row without a group is enough. With rows 0 and 2 selected and only 2 missing,
    // the item is enabled and createTables later skips row 0.
    selected->setEnabled(std::any_of(selectedRows.begin(), selectedRows.end(), [&](int64_t row) {
        return std::find(missing.begin(), missing.end(), row) != missing.end();
    }));
    menu->addItem(selected);
    auto all = platform::MenuItem::createWithAction("Create missing tables", this, "createMissingTables:");
    all->setEnabled(!missing.empty());
    menu->addItem(all);
    commonEntries_ = KRGroupCommonEntries::addTo(*this, *menu);
    selectedRowsForMenu_ = selectedRows;
    return menu;
}

// For a count running 0, 1, 2, 1, 0 the dot is shown on reaching 1, also on the way down, and
// hidden at 0. Each +1 must be matched by one -1, or the dot stays on or goes out too early.
void KRDataColumnDatabaseGroup::changeBusyCount(int32_t step) {
    howManyTablesAreLoading_ += step;
    if (howManyTablesAreLoading_ == 0) busyDot_.hide(*this);
    else if (howManyTablesAreLoading_ == 1) busyDot_.show(*this);
}

void KRDataColumnDatabaseGroup::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "refresh:") refresh(true);
    else if (action == "setSharedSecret:") {
        // The field only passes the secret on: it keeps no copy to show.
        if (auto* field = dynamic_cast<platform::TextField*>(&sender)) {
            setSharedSecret(field->stringValue());
            field->setStringValue("");
        }
    }
    else if (action == "createSelectedTables:") createTables(selectedRowsForMenu_);
    else if (action == "createMissingTables:") createTables(missingTableRows());
    else KRDataColumnCollapserOpen::performAction(action, sender);
}

// Stopping at nested "Open Database" groups keeps their tables from counting as this link's own: a
// table of the same name in there does not make the row here appear included.
std::vector<KRDataColumnDatabaseTable*> KRDataColumnDatabaseGroup::tableGroups() {
    std::vector<KRDataColumnDatabaseTable*> found;
    for (AmbrelColumn* column : childrenWithTypeDontGoInto({"Open Database Table"}, {"Open Database"}))
        if (auto* table = dynamic_cast<KRDataColumnDatabaseTable*>(column)) found.push_back(table);
    return found;
}

void KRDataColumnDatabaseGroup::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Only a mark is set here; updateContentThatNeedsComputation does the timer's update later.
    if (supplier == timedReload_.get() || supplier == timeForReload_.get()) updateTimer_ = true;
    if (supplier == phpScript_.get() || supplier == user_.get()) {
        // The cached list belongs to the former address or user. It has to go first, since
        // getInformationFromDatabase returns at once while a list is cached.
        cachedResult_.reset();
        getInformationFromDatabase();
        updateSummaryDescription();
    }
    KRDataColumnCollapserOpen::entryChangedAlreadySentFor(supplier, visited);
}

// The secret is never part of the document: a document that still carries
// one (written before the credential store) hands it over to the store.
PropertyList KRDataColumnDatabaseGroup::propertyListDescription(const KRSaveInfo* info) {
    PropertyList p = KRDataColumnCollapserOpen::propertyListDescription(info);
    p.remove("Shared Secret");
    return p;
}

void KRDataColumnDatabaseGroup::setFromPropertyList(const PropertyList& list) {
    // The base class goes first because the address and user it restores are the key under which
    // the secret is stored below. Without an address there is no key, and the secret is passed
    // over.
    KRDataColumnCollapserOpen::setFromPropertyList(list);
    const PropertyList* secret = list.get("Shared Secret");
    if (secret && secret->isString() && !secret->asString().empty() && !phpScriptName().empty()) {
        std::string why;
        if (!platform::CredentialStore::shared().store(phpScriptName(), userName(), secret->asString(), &why))
            VQMessageCenter::addMessageLongVersion("The shared secret could not be kept", why);
    }
}

// The copy turns into a plain "Open Collapser", so pasting it gives an ordinary group with no link
// to the database. The script's address is taken out along with the secret.
PropertyList KRDataColumnDatabaseGroup::versionForCopy() {
    PropertyList copy = KRDataColumnCollapserOpen::versionForCopy();
    if (PropertyList* properties = copy.get("Properties")) {
        properties->remove("PHP script");
        properties->remove("Shared Secret");
        properties->set("Type", PropertyList::string("Open Collapser"));
    }
    return copy;
}
