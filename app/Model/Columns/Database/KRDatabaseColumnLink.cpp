/*
 * Gives database columns their shared behaviour: the name and type saved with them, the way to
 * their table group, and the storing of fetched content in a document package. saveContent writes
 * the entries to a binary file named by a UUID and records that UUID under "Saved into";
 * openContent finds the file again from it. The column classes supply the reading and writing of
 * the entries as callbacks.
 */
#include "app/Model/Columns/Database/KRDatabaseColumnLink.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/Database/KRDataColumnDatabaseGroup.h"
#include "app/Model/Columns/Database/KRDataColumnDatabaseTable.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

using platform::PropertyList;

void KRDatabaseColumnLink::addTo(PropertyList& list) const {
    if (!columnName_.empty()) list.set("Database Column Name", PropertyList::string(columnName_));
    if (!columnType_.empty()) list.set("Database Column Type", PropertyList::string(columnType_));
}

// A missing key or one that is not a string leaves the present value unchanged.
void KRDatabaseColumnLink::readFrom(const PropertyList& list) {
    if (const auto* n = list.get("Database Column Name"); n && n->isString()) columnName_ = n->asString();
    if (const auto* t = list.get("Database Column Type"); t && t->isString()) columnType_ = t->asString();
}

// Edits the description in place so that it describes an ordinary column. The database keys go,
// and so does "Saved into", which would otherwise still refer to the content file of the database
// column.
void KRDatabaseColumnLink::makeOrdinary(PropertyList& copy, const std::string& ordinaryType) {
    PropertyList* properties = copy.get("Properties");
    if (!properties) return;
    properties->set("Type", PropertyList::string(ordinaryType));
    for (const char* key : {"Database Column Name", "Database Column Type", "Saved into"}) properties->remove(key);
}

void KRDatabaseColumnLink::saveContent(AmbrelColumn& column, const KRSaveInfo* described, PropertyList& list,
                                       const std::function<bool(VQDataStorage&)>& writeEntries) const {
    if (!described) return;
    // The package writer describes each column with its own save information
    // (never a constant one) and places the files the columns add to it.
    KRSaveInfo* info = const_cast<KRSaveInfo*>(described);
    if (info->wrapper.empty()) return;  // not a package
    // Inside a link group the content is kept only with "Save Columns".
    KRDataColumnDatabaseTable* table = belongsToTable(column);
    KRDataColumnDatabaseGroup* link = table ? table->linkGroup() : nullptr;
    // A column outside a link group has no such setting to ask, so its content is saved.
    if (link && !link->shouldSaveColumnContent()) return;
    // An existing cached file is used again without calling writeEntries, so it must match the
    // column's present content.
    if (!column.cachedFileContainer()) {
        const std::string path = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
        auto file = VQDataFileBinary::initNewFileWithName(path);
        // The flush counts as part of the writing: if it fails, savingError is set and the
        // description gets no "Saved into".
        const bool written = file && writeEntries(*file) && file->flush();
        if (file && written) file->closeFile();
        if (!written) {
            info->savingError = "Failed to write to disk";
            return;
        }
        column.setCachedFileCachedName(VQContainerFileName::createWithTemporaryFile(path), AmbrelColumn::newUUID());
    }
    const std::string uuid = column.cacheFileUUID().value_or(AmbrelColumn::newUUID());
    // The UUID is recorded only when the file was saved, and without the extension, which
    // openContent adds again.
    if (column.saveCachedFileToDiskInfo(uuid + ".qxbin", *info)) list.set("Saved into", PropertyList::string(uuid));
}

// Walks up through the parent groups, so a column nested in further groups still finds its nearest
// table. Null means that it lies in none, and askForContent then does nothing.
KRDataColumnDatabaseTable* KRDatabaseColumnLink::belongsToTable(AmbrelColumn& column) {
    for (AmbrelColumn* group = column.parentGroup(); group; group = group->parentGroup())
        if (auto* table = dynamic_cast<KRDataColumnDatabaseTable*>(group)) return table;
    return nullptr;
}

void KRDatabaseColumnLink::askForContent(AmbrelColumn& column, const std::string& name) {
    if (KRDataColumnDatabaseTable* table = belongsToTable(column)) table->columnNeedsToReloadData(name);
}

std::string KRDatabaseColumnLink::toolTipFor(AmbrelColumn& column) {
    KRDataColumnDatabaseTable* table = belongsToTable(column);
    return std::to_string(column.howManyEntries()) + " entries.  From the table " + (table ? table->tableName() : "");
}

void KRDatabaseColumnLink::reportContentNotSaved(AmbrelColumn& column) {
    VQMessageCenter::addMessageLongVersion(
        "The fetched content of database columns is not saved in a single-file document",
        "Save the document as a package to keep the content of \"" + column.displayName() +
            "\"; it is fetched again when the document is opened.");
}

// Returns quietly, leaving the column as it is, when there is no saved UUID, no package, or no
// file that can be found and opened.
void KRDatabaseColumnLink::openContent(AmbrelColumn& column, const PropertyList& list, const std::string& package,
                                       const std::function<void(VQDataStorage&)>& readEntries) const {
    const auto* saved = list.get("Saved into");
    if (!saved || !saved->isString() || package.empty()) return;
    auto at = AmbrelColumn::packageColumnFile(package, saved->asString() + ".qxbin", {"Columns", "Ascii"});
    if (!at) return;
    auto file = VQDataFile::openFileName(*at);
    if (!file) return;
    readEntries(*file);
    // Reached only after the entries were read, so a column is never tied to a file that could not
    // be opened.
    column.comingFromCachedFileName(*at);
}
