// A group's columns exported as an object of the local data store, written
// by the store's own classes (the package writer of KRDataObjectPackage
// writes the same kind of folder without them).
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/DataSource/DSElement.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSObjectInstance.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

// Gathers names and cells first and builds the store objects only once every name has passed, so a
// bad name ends the export before anything is added to the server. With `insideDataStore` the last
// part of `path` becomes the object's id, so the path has to end in that id; otherwise a new id is
// made.
bool KRColumnGroupMenus::dataStoreSaveColumns(const std::vector<AmbrelColumn*>& columns, const std::string& path,
                                              bool insideDataStore) {
    std::set<std::string> seen;
    std::vector<DSElementTable::Column> data;
    std::vector<std::string> names;
    for (AmbrelColumn* c : columns) {
        // Group starts and ends are passed over before the name checks, so they may be unnamed or
        // share a name with a column.
        if (c->collapserType() != 0) continue;
        const std::string name = c->name().value_or(std::string());
        if (name.empty()) {
            VQMessageCenter::addMessage("Column names need to be non-empty.");
            return false;
        }
        // The name is taken before the column's kind is looked at, so even a column skipped below
        // blocks a later one of the same name.
        if (!seen.insert(name).second) {
            VQMessageCenter::addMessage("Column names are repeated.");
            return false;
        }
        // Texts are tried first: a number column that can also give UTF-8 is exported as texts.
        if (c->canComputeUTF8()) {
            data.emplace_back(c->stringList());
        } else if (c->isNumberColumn()) {
            const AmbrelColumn::Numbers numbers = c->numberVersion();
            // The shorter length counts, so 10 entries with 8 numbers give 8 rows, and null
            // numbers give none.
            const int64_t rows = std::min(c->howManyEntries(), numbers ? numbers->length() : 0);
            const double* v = rows > 0 ? numbers->constDoublePointer() : nullptr;
            data.emplace_back(v ? std::vector<double>(v, v + rows) : std::vector<double>());
        } else {
            VQMessageCenter::addMessage("Can't export " + c->type());
            continue;
        }
        // Added only after the cells were, as the skipped kinds leave the loop early; names[k]
        // must belong to data[k].
        names.push_back(name);
    }
    std::shared_ptr<DSElementTable> element = DSElementTable::createWithColumns(std::move(data), names);
    if (!element) {
        VQMessageCenter::addMessage(std::nullopt);
        return false;
    }
    DSServer& server = DSServer::sharedServer();
    server.addElement(element);
    const std::string uuid = insideDataStore ? fs::path(path).filename().string() : DSServer::uuid();
    std::shared_ptr<DSObject> object =
        DSObject::createWithInstance(DSObjectInstanceSequence::createWith(element, nullptr), uuid);
    // A save that failed is reported by the object and answered here, so
    // nothing is opened or linked after it.
    return object && object->saveWithName(path, insideDataStore);
}

// The link is built only after the save succeeded. It carries the id made here while the saved
// object takes its id from the folder's last part, so the two match only when the location ends in
// that id.
std::optional<std::string> KRColumnGroupMenus::exportIntoDataStore() {
    const std::optional<std::vector<AmbrelColumn*>> columns = exportableColumns();
    if (!columns) return std::nullopt;
    const std::string uuid = DSServer::uuid();
    const std::optional<std::string> folder = DSServer::sharedServer().locationOfDataObjectID(uuid);
    if (!folder || !dataStoreSaveColumns(*columns, *folder, true)) return std::nullopt;
    return std::string(DSServer::kLinkPrefix) + uuid;
}
