/*
 * Answers questions about tables and columns straight from the stored reply, keeping no index:
 * each call searches again. The column lookups go through columnsFor, which turns a missing table
 * into null, and callers then answer with an empty list or none.
 */
#include "app/Model/Columns/Database/KRDatabaseTableList.h"

std::vector<std::string> KRDatabaseTableList::tableNames() const {
    std::vector<std::string> names;
    if (const auto* list = reply_.get("Table Names"))
        for (const auto& item : list->asArray())
            if (item.isString()) names.push_back(item.asString());
    return names;
}

const platform::PropertyList* KRDatabaseTableList::columnsFor(const std::string& table) const {
    const auto* information = reply_.get("Table Information");
    const auto* columns = information ? information->get(table) : nullptr;
    // An entry that is not an array counts as not listed. The pointer leads into the stored reply,
    // so it must not outlive this object.
    return columns && columns->isArray() ? columns : nullptr;
}

std::vector<std::string> KRDatabaseTableList::columnNames(const std::string& table) const {
    std::vector<std::string> names;
    if (const auto* columns = columnsFor(table))
        for (const auto& column : columns->asArray())
            if (const auto* name = column.get("Name"); name && name->isString() && !name->asString().empty())
                names.push_back(name->asString());
    return names;
}

// For a key made of several columns this gives the first one in the reply's order.
std::optional<std::string> KRDatabaseTableList::primaryKeyForTable(const std::string& table) const {
    const auto* columns = columnsFor(table);
    if (!columns) return std::nullopt;
    for (const auto& column : columns->asArray()) {
        const auto* flags = column.get("Flags");
        if (!flags) continue;
        for (const auto& flag : flags->asArray())
            if (flag.asString() == "primary_key")
                if (const auto* name = column.get("Name")) return name->asString();
    }
    return std::nullopt;
}

std::optional<std::string> KRDatabaseTableList::columnType(const std::string& table, const std::string& column) const {
    std::string owner = table;
    std::string name = column;
    // With table "items", the column "orders.id" is looked up as "id" in "orders". The split is at
    // the first dot, so anything after it belongs to the column name.
    if (const size_t dot = column.find('.'); dot != std::string::npos) {
        owner = column.substr(0, dot);
        name = column.substr(dot + 1);
    }
    const auto* columns = columnsFor(owner);
    if (!columns) return std::nullopt;
    for (const auto& entry : columns->asArray()) {
        const auto* entryName = entry.get("Name");
        if (!entryName || entryName->asString() != name) continue;
        const auto* type = entry.get("Type");
        // The first entry of that name decides; without a text as its type the search ends here
        // rather than trying later entries.
        if (!type || !type->isString()) return std::nullopt;
        return type->asString();
    }
    return std::nullopt;
}
