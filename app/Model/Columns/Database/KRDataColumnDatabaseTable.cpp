/*
 * Keeps a group of database columns in step with one table of the enclosing link group: it creates
 * columns from the table's description, fetches their content and filters the rows by its mask
 * lines. Reload requests are gathered by name in columnsThatNeedToReload_, and one delayed
 * callback turns them into a single fetch. Only one fetch runs at a time; its reply fills the
 * columns and schedules another callback if more names have gathered. Filter edits only set a
 * flag, and the later computation pass fetches again if the resulting mask differs from the last
 * one sent. Nearly everything depends on linkGroup, which may be null.
 */
#include "app/Model/Columns/Database/KRDataColumnDatabaseTable.h"

#include "app/Model/Columns/GroupFromFile/KRGroupCommonEntries.h"

#include <algorithm>
#include <chrono>

#include "app/Model/Columns/Database/KRDataColumnDatabaseGroup.h"
#include "app/Model/Columns/Database/KRDataColumnDatabaseNumber.h"
#include "app/Model/Columns/Database/KRDataColumnFetch.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDataBaseManager.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Model/Columns/KRColumnInsertion.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;

namespace {

// Gives an empty text for a missing key or a value that is not a string; the code that creates
// columns takes an empty name as an entry to skip.
std::string textOf(const PropertyList& entry, const char* key) {
    const PropertyList* value = entry.get(key);
    return value && value->isString() ? value->asString() : std::string();
}

}  // namespace

KRDataColumnDatabaseTable::KRDataColumnDatabaseTable(KRDocumentLink* document)
    : KRDataColumnCollapserOpen(document), KRColumnLineListOwner(static_cast<AmbrelColumn&>(*this)) {
    makeLineList();
}

// The fetch, the scheduled callback and the lines can each lead back to this object, so all three
// ties are cut. The callback captures a plain this and is cancelled through the same owner that
// scheduleCallback passes to the run loop.
KRDataColumnDatabaseTable::~KRDataColumnDatabaseTable() {
    if (fetch_) fetch_->disconnectFromParent();
    if (callbackPending_) platform::RunLoop::main().cancelPrevious(this);
    for (const auto& line : allLines()) line->setListOwner(nullptr);
}

std::shared_ptr<KRDataColumnDatabaseTable> KRDataColumnDatabaseTable::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnDatabaseTable>(document);
}

void KRDataColumnDatabaseTable::finishConnections() {
    KRDataColumnCollapserOpen::finishConnections();
    // A new table group starts with one empty line.
    if (numberOfLines() == 0) addFirstLine(false);
    notices_.follow(document());
}

void KRDataColumnDatabaseTable::setDocument(KRDocumentLink* document) {
    if (!document) {
        // A late reply reaches no one.
        if (fetch_) {
            fetch_->disconnectFromParent();
            fetch_.reset();
        }
    }
    notices_.follow(document);
    KRDataColumnCollapserOpen::setDocument(document);
    setLinesDocument(document);
}

void KRDataColumnDatabaseTable::establishDependencyConnections() {
    KRDataColumnCollapserOpen::establishDependencyConnections();
    establishLinesConnections();
}

void KRDataColumnDatabaseTable::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (auto* line = dynamic_cast<KRDataColumnDatabaseTableMaskEntry*>(supplier)) {
        // Only a mark is set here. Whether the edit really changes the filter is decided in
        // updateContentThatNeedsComputation, so several edits before that pass cost one
        // comparison.
        maskMightHaveChanged_ = true;
        line->newTableInformation();
    }
    KRDataColumnCollapserOpen::entryChangedAlreadySentFor(supplier, visited);
}

// ---- the table ----

KRDataColumnDatabaseGroup* KRDataColumnDatabaseTable::linkGroup() {
    // Null when the parent is not a database link group, or there is none.
    return dynamic_cast<KRDataColumnDatabaseGroup*>(parentGroup());
}

// The result points into data held by the link group and may be null; callers that insert columns
// copy what they need from it first.
const PropertyList* KRDataColumnDatabaseTable::infoForTable() {
    KRDataColumnDatabaseGroup* link = linkGroup();
    return link ? link->columnsFor(tableName_) : nullptr;
}

// None can mean no link group, no table list yet, or a column the table does not have.
std::optional<std::string> KRDataColumnDatabaseTable::kindOfColumn(const std::string& name) {
    KRDataColumnDatabaseGroup* link = linkGroup();
    const KRDatabaseTableList* tables = link ? link->cachedResult() : nullptr;
    if (!tables) return std::nullopt;
    const std::optional<std::string> type = tables->columnType(tableName_, name);
    if (!type) return std::nullopt;
    return KRDataBaseManager::typeFromColumnType(*type);
}

// The primary key's column, by which the fetched rows are ordered, or an empty text when there is
// none. With several flagged entries the last one wins: "order" followed by "line" gives "line".
std::string KRDataColumnDatabaseTable::orderColumn() {
    std::string key;
    if (const PropertyList* info = infoForTable(); info && info->isArray())
        for (const PropertyList& entry : info->asArray()) {
            const PropertyList* flags = entry.get("Flags");
            if (!flags) continue;
            bool primary = false;
            // Flags come either as one text, searched for the word anywhere in it, or as a list,
            // where an element must match exactly.
            if (flags->isString()) primary = flags->asString().find("primary_key") != std::string::npos;
            else if (flags->isArray())
                for (const PropertyList& flag : flags->asArray())
                    primary = primary || (flag.isString() && flag.asString() == "primary_key");
            if (primary) key = textOf(entry, "Name");
        }
    return key;
}

// ---- the columns of the group ----

std::vector<AmbrelColumn*> KRDataColumnDatabaseTable::columnsThatExist() {
    std::vector<AmbrelColumn*> found;
    // Members of nested link and table groups are left out, since they belong to those groups. The
    // cast then drops ordinary columns, which is why callers can use the KRDatabaseColumnAccess
    // cast on these results without testing it.
    for (AmbrelColumn* entry : membersOutsideGroupsOf({"Open Database", "Open Database Table"}))
        if (dynamic_cast<KRDatabaseColumnAccess*>(entry)) found.push_back(entry);
    return found;
}

AmbrelColumn* KRDataColumnDatabaseTable::databaseColumnWithName(const std::string& name) {
    for (AmbrelColumn* column : columnsThatExist())
        if (dynamic_cast<KRDatabaseColumnAccess*>(column)->columnName() == name) return column;
    return nullptr;
}

bool KRDataColumnDatabaseTable::includedAtRow(int64_t row) {
    const PropertyList* info = infoForTable();
    if (!info || !info->isArray() || row < 0 || row >= int64_t(info->size())) return false;
    return databaseColumnWithName(textOf(info->asArray()[size_t(row)], "Name")) != nullptr;
}

// Makes the column for one entry of the table's description and inserts it at the given position.
// Without a document or table it does nothing, so callers look the column up by name afterwards.
void KRDataColumnDatabaseTable::createColumnForEntry(const PropertyList& entry, int64_t position) {
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!table) return;
    const std::string name = textOf(entry, "Name"), type = textOf(entry, "Type");
    const std::string kind = KRDataBaseManager::typeFromColumnType(type);
    std::shared_ptr<AmbrelColumn> column;
    // A generic lambda, because the three creators return different pointer types; the name and
    // type are set before the column is kept as a plain AmbrelColumn.
    auto make = [&](auto created) {
        created->setColumnNameColumnType(name, type);
        column = created;
    };
    // Every kind other than "Text" and "Date" becomes a number column.
    if (kind == "Text") make(KRDataColumnDatabaseText::createEmptyFor(doc));
    else if (kind == "Date") make(KRDataColumnDatabaseDate::createEmptyFor(doc));
    else make(KRDataColumnDatabaseNumber::createEmptyFor(doc));
    column->setName(name);
    KRColumnInsertion::insert(*table, column, position);
}

// Switching a row on creates its column; switching it off only shows a hint, because columns are
// removed by deleting them.
void KRDataColumnDatabaseTable::setIncludedAtRow(int64_t row, bool on) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return;
    if (!on) {
        KRFloatingAlert::createAlertWithStringForView("To disconnect a column delete the column",
                                                      panel_ ? panel_->checkList().get() : nullptr);
        return;
    }
    const PropertyList* info = infoForTable();
    if (!info || !info->isArray() || row < 0 || row >= int64_t(info->size())) return;
    // Copied, since the entry is used again after the insertion, when the link group's list need
    // not be the same.
    const PropertyList entry = info->asArray()[size_t(row)];
    // A nameless entry cannot be fetched by name, and a second column of the same name would be a
    // duplicate.
    if (textOf(entry, "Name").empty() || databaseColumnWithName(textOf(entry, "Name"))) return;
    const auto here = doc->table() ? doc->table()->locationOfColumn(this) : std::nullopt;
    if (!here) return;
    doc->startingAnUndoStream();
    // One past the group's own position, which puts the new column directly behind the group's
    // head.
    createColumnForEntry(entry, *here + 1);
    doc->endingAnUndoStream();
    KRDataColumnDatabaseGroup* link = linkGroup();
    if (link && link->reloadTablesAutomatically())
        if (auto* made = dynamic_cast<KRDatabaseColumnAccess*>(databaseColumnWithName(textOf(entry, "Name"))))
            made->reloadData();
}

// Creates columns for the given rows in one undo step and returns those that were made. Rows out
// of range, without a name or already present are skipped.
std::vector<AmbrelColumn*> KRDataColumnDatabaseTable::createColumns(const std::vector<int64_t>& rows) {
    KRDocumentLink* doc = document();
    const PropertyList* info = infoForTable();
    if (!doc || doc->isReadOnly() || rows.empty() || !info || !info->isArray()) return {};
    auto here = doc->table() ? doc->table()->locationOfColumn(this) : std::nullopt;
    if (!here) return {};
    std::vector<int64_t> sorted = rows;
    // Sorted without repeats, so the columns follow the table's order whatever the order of
    // selection. With the group at 10, rows 4, 1, 4 give row 1 at position 11 and row 4 at 12.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const PropertyList entries = *info;
    std::vector<std::string> made;
    int64_t position = *here + 1;
    doc->startingAnUndoStream();
    for (int64_t row : sorted) {
        if (row < 0 || row >= int64_t(entries.size())) continue;
        const PropertyList& entry = entries.asArray()[size_t(row)];
        const std::string name = textOf(entry, "Name");
        if (name.empty() || databaseColumnWithName(name)) continue;
        // The position moves on only when a column is created, so skipped rows leave no gap.
        createColumnForEntry(entry, position++);
        made.push_back(name);
    }
    doc->endingAnUndoStream();
    std::vector<AmbrelColumn*> created;
    KRDataColumnDatabaseGroup* link = linkGroup();
    // The columns are looked up by name after the undo stream has ended, and only then asked to
    // load, so the requests come when the whole set exists.
    for (const std::string& name : made)
        if (AmbrelColumn* column = databaseColumnWithName(name)) {
            created.push_back(column);
            if (link && link->reloadTablesAutomatically()) dynamic_cast<KRDatabaseColumnAccess*>(column)->reloadData();
        }
    return created;
}

// Rows of the table's description that have a name but no column yet. Columns whose name the table
// no longer lists are ignored.
std::vector<int64_t> KRDataColumnDatabaseTable::missingRows() {
    const PropertyList* info = infoForTable();
    if (!info || !info->isArray()) return {};
    std::vector<std::string> names;
    for (const PropertyList& entry : info->asArray()) names.push_back(textOf(entry, "Name"));
    std::vector<bool> taken(names.size(), false);
    for (AmbrelColumn* column : columnsThatExist()) {
        auto at = std::find(names.begin(), names.end(), dynamic_cast<KRDatabaseColumnAccess*>(column)->columnName());
        if (at != names.end()) taken[size_t(at - names.begin())] = true;
    }
    std::vector<int64_t> rows;
    for (size_t i = 0; i < names.size(); ++i)
        if (!taken[i] && !names[i].empty()) rows.push_back(int64_t(i));
    return rows;
}

std::shared_ptr<platform::Menu> KRDataColumnDatabaseTable::gearMenuFor(const std::vector<int64_t>& selectedRows) {
    auto menu = std::make_shared<platform::Menu>();
    // The enabled states are set by hand below, so the menu must not work them out itself.
    menu->setAutoenablesItems(false);
    menu->addItem(platform::MenuItem::createWithAction("Reload", this, "updateColumns:"));
    const std::vector<int64_t> missing = missingRows();
    // One missing row in the selection is enough to enable the entry, because createColumns skips
    // the rows that already have a column.
    const bool selectedMissing = std::any_of(selectedRows.begin(), selectedRows.end(), [&](int64_t row) {
        return std::find(missing.begin(), missing.end(), row) != missing.end();
    });
    auto selected = platform::MenuItem::createWithAction("Create selected columns", this, "createSelectedColumns:");
    selected->setEnabled(selectedMissing);
    menu->addItem(selected);
    auto all = platform::MenuItem::createWithAction("Create missing columns", this, "createMissingColumns:");
    all->setEnabled(!missing.empty());
    menu->addItem(all);
    commonEntries_ = KRGroupCommonEntries::addTo(*this, *menu);
    // Kept for performAction, which is told only the action's name and not the rows the menu was
    // opened for.
    selectedRowsForMenu_ = selectedRows;
    return menu;
}

void KRDataColumnDatabaseTable::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "updateColumns:") updateColumns();
    else if (action == "createSelectedColumns:") createColumns(selectedRowsForMenu_);
    else if (action == "createMissingColumns:") createColumns(missingRows());
    else KRDataColumnCollapserOpen::performAction(action, sender);
}

// ---- the filter lines ----

KRLineListOwner::LinePtr KRDataColumnDatabaseTable::newLine() { return KRDataColumnDatabaseTableMaskEntry::createFor(this); }

void KRDataColumnDatabaseTable::addLine(const KRDataColumnDatabaseTableMaskEntry* after) {
    addLineWithUndo(after, "Add Mask");
}

KRDataColumnDatabaseTableMaskEntry::Ptr KRDataColumnDatabaseTable::addLineAfter(
    const KRDataColumnDatabaseTableMaskEntry* after) {
    // The cast holds because newLine makes lines of this type only.
    return std::static_pointer_cast<KRDataColumnDatabaseTableMaskEntry>(insertLineAfter(after));
}

bool KRDataColumnDatabaseTable::removeLine(const KRDataColumnDatabaseTableMaskEntry::Ptr& line) {
    return removeLineWithUndo(line, "Remove Mask Line");
}

// The names a filter line can choose from: two fixed entries, this table's columns, then the
// columns of tables that can be joined. If this table has "customer_id" and the table "customers"
// has that as its primary key and a column "name", the list gains "" and "customers.name". Without
// a link group there is no list at all; without fetched tables only the fixed entries remain.
std::optional<std::vector<std::string>> KRDataColumnDatabaseTable::namesForDynamicMenu() {
    KRDataColumnDatabaseGroup* link = linkGroup();
    if (!link) return std::nullopt;
    std::vector<std::string> names{" ", ""};
    const KRDatabaseTableList* tables = link->cachedResult();
    if (!tables) return names;
    const std::vector<std::string> own = tables->columnNames(tableName_);
    names.insert(names.end(), own.begin(), own.end());
    for (const std::string& other : tables->tableNames()) {
        if (other == tableName_) continue;
        const std::optional<std::string> key = tables->primaryKeyForTable(other);
        // A table joins this one through its key only when this table has that column.
        if (!key || std::find(own.begin(), own.end(), *key) == own.end()) continue;
        names.push_back("");
        // The key is left out because this table's own column of the same name is already listed.
        for (const std::string& column : tables->columnNames(other))
            if (column != *key) names.push_back(other + "." + column);
    }
    return names;
}

std::optional<KRDatabaseMaskInformation> KRDataColumnDatabaseTable::maskInformation() {
    KRDataColumnDatabaseGroup* link = linkGroup();
    if (!link) return std::nullopt;
    std::vector<KRDatabaseFilterLine> lines;
    for (const auto& line : allLines()) lines.push_back(line->filterLine());
    const KRDatabaseTableList* tables = link->cachedResult();
    // Before any table list has arrived the filter is built against an empty one, so there is
    // still a result.
    return KRDatabaseRowFilter::maskInformation(lines, tables ? *tables : KRDatabaseTableList(), tableName_);
}

// ---- fetching ----

void KRDataColumnDatabaseTable::scheduleCallback() {
    // Set when the callback is scheduled and cleared when it runs, which keeps a second one from
    // being scheduled in between.
    callbackPending_ = true;
    // After every call already scheduled, so that the requests of one pass
    // of the run loop become one fetch.
    platform::RunLoop::main().performAfterDelay(
        [this] { reloadDataColumnsCallback(); }, std::chrono::milliseconds(0), this);
}

void KRDataColumnDatabaseTable::columnNeedsToReloadData(const std::optional<std::string>& name) {
    if (!name) return;
    // A set, so a column that asks several times before the fetch is requested once.
    columnsThatNeedToReload_.insert(*name);
    if (!callbackPending_) scheduleCallback();
}

// Builds one request from the gathered names and starts it.
void KRDataColumnDatabaseTable::reloadDataColumnsCallback() {
    // Cleared before the test for a running fetch. If it stayed set, textBackFromServer would take
    // a callback for pending and the waiting names would never be fetched.
    callbackPending_ = false;
    if (fetch_) return;  // its reply schedules the next callback
    KRDataColumnDatabaseGroup* link = linkGroup();
    if (!link) return;
    KRDatabaseColumnRequest request;
    request.table = tableName_;
    for (AmbrelColumn* column : columnsThatExist()) {
        const std::string& name = dynamic_cast<KRDatabaseColumnAccess*>(column)->columnName();
        // Names are taken from the existing columns, so a request for a column deleted in the
        // meantime is dropped.
        if (columnsThatNeedToReload_.count(name)) request.columns.push_back(name);
    }
    request.mask = maskInformation().value_or(KRDatabaseMaskInformation{});
    // Remembered as the mask the content belongs to; updateContentThatNeedsComputation compares
    // later filters with it.
    lastMaskUsed_ = request.mask;
    request.orderBy = orderColumn();
    request.user = link->userName().empty() ? std::string("admin") : link->userName();
    request.secret = link->sharedSecretString();
    // A weak reference, so a running fetch does not keep the group alive, and a reply that comes
    // after its end is ignored.
    std::weak_ptr<AmbrelColumn> self = std::static_pointer_cast<AmbrelColumn>(shared_from_this());
    fetch_ = std::make_shared<KRDataColumnFetch>(
        link->phpScriptName(), std::move(request), [self](const KRDatabaseColumnReply& reply) {
            if (auto kept = std::static_pointer_cast<KRDataColumnDatabaseTable>(self.lock()))
                kept->textBackFromServer(reply);
        });
    // Counted up before the start; textBackFromServer counts down again when the reply comes.
    changeBusyCount(1);
    fetch_->start();
    // These names are now in the request. Names that arrive from here on wait for the next fetch.
    columnsThatNeedToReload_.clear();
}

void KRDataColumnDatabaseTable::textBackFromServer(const KRDatabaseColumnReply& reply) {
    // Released even when the reply is empty, since the next callback returns early while fetch_ is
    // set.
    fetch_.reset();
    changeBusyCount(-1);
    // A reply without names leaves the columns with the content they had.
    if (!reply.names().empty()) {
        KRDocumentLink* doc = document();
        if (doc) doc->startingAChangeEvent();
        for (AmbrelColumn* column : columnsThatExist()) {
            auto* access = dynamic_cast<KRDatabaseColumnAccess*>(column);
            // A column that the reply does not mention is left alone. All replacements fall
            // between the start and end of one change event.
            if (const auto* list = reply.listFor(access->columnName())) access->replaceUTF8Data(*list);
        }
        if (doc) doc->endingAChangeEvent();
    }
    // Names that came in during the fetch were held back, because their callback found fetch_ set
    // and returned. Example: B is requested while A loads; the callback gives up, and this line
    // schedules the one that fetches B.
    if (!callbackPending_ && !columnsThatNeedToReload_.empty()) scheduleCallback();
}

void KRDataColumnDatabaseTable::updateColumns() {
    for (AmbrelColumn* column : columnsThatExist()) dynamic_cast<KRDatabaseColumnAccess*>(column)->reloadData();
}

// The link group has a new table list: the panel and the filter lines take it over first, then all
// columns ask for their content.
void KRDataColumnDatabaseTable::newInformationFromServer() {
    if (panel_) panel_->reload();
    for (const auto& line : allLines()) line->newTableInformation();
    updateColumns();
}

void KRDataColumnDatabaseTable::updateContentThatNeedsComputation() {
    KRDataColumnCollapserOpen::updateContentThatNeedsComputation();
    KRDataColumnDatabaseGroup* link = linkGroup();
    // With automatic reloading off the mark stays set, so the comparison is still made once it is
    // switched on.
    if (!maskMightHaveChanged_ || !link || !link->reloadTablesAutomatically()) return;
    maskMightHaveChanged_ = false;
    const auto mask = maskInformation();
    // An edit that leads back to the mask last sent, such as a value changed and restored before
    // this pass, causes no fetch.
    if (!mask || *mask == lastMaskUsed_) return;
    updateColumns();
}

void KRDataColumnDatabaseTable::changeBusyCount(int32_t step) {
    const int32_t before = howManyColumnsAreLoading_;
    howManyColumnsAreLoading_ += step;
    KRDataColumnDatabaseGroup* link = linkGroup();
    if (panel_) panel_->timerStatus()->setHidden(howManyColumnsAreLoading_ == 0);
    // Only the steps from zero and back to zero reach the dot and the link group, so the group
    // counts busy tables and not single fetches. Going 0, 1, 2, 1, 0 reports +1 at the first step
    // and -1 at the last.
    if (before == 0 && howManyColumnsAreLoading_ != 0) {
        busyDot_.show(*this);
        if (link) link->changeBusyCount(1);
    } else if (before != 0 && howManyColumnsAreLoading_ == 0) {
        busyDot_.hide(*this);
        if (link) link->changeBusyCount(-1);
    }
}

// ---- saving ----

PropertyList KRDataColumnDatabaseTable::propertyListDescription(const KRSaveInfo* info) {
    PropertyList p = KRDataColumnCollapserOpen::propertyListDescription(info);
    p.set("Table Name", PropertyList::string(tableName_));
    p.set("Mask Entries", linesPropertyList(PropertyList()));
    return p;
}

void KRDataColumnDatabaseTable::setFromPropertyList(const PropertyList& list) {
    KRDataColumnCollapserOpen::setFromPropertyList(list);
    tableName_ = textOf(list, "Table Name");
    // An absent or empty list keeps the lines there are; finishConnections adds an empty line if
    // there are none.
    if (const PropertyList* lines = list.get("Mask Entries"); lines && lines->isArray() && lines->size() > 0)
        restoreLines(lines);
    // Restoring lines is not an edit, so it must not lead to a fetch in the next computation pass.
    maskMightHaveChanged_ = false;
}

void KRDataColumnDatabaseTable::setFromPropertyListDataFile(const PropertyList& list, VQDataStorage&) {
    VQMessageCenter::seriousErrorMessage("Not done");
    setFromPropertyList(list);
}

KRDependencyBase* KRDataColumnDatabaseTable::targetForKey(const std::string& key) {
    bool handled = false;
    KRDependencyBase* line = lineForKey(key, handled);
    // handled tells a line's key from a foreign one. If the key is a line's but no line is found,
    // the result is null and the base class is not asked.
    return handled ? line : KRDataColumnCollapserOpen::targetForKey(key);
}

std::optional<std::string> KRDataColumnDatabaseTable::keyForObject(const KRDependencyBase& object) {
    // Lines are asked first, in the same order as in targetForKey, so that a key given out here
    // leads back to the same object.
    if (auto key = keyForLine(object)) return key;
    return KRDataColumnCollapserOpen::keyForObject(object);
}
