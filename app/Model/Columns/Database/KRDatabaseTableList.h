#pragma once
// A table-list reply of a link script, read: the table names, each table's
// column descriptions ("Name", "Type", "Flags") and its primary key.
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class KRDatabaseTableList {
public:
    KRDatabaseTableList() = default;
    explicit KRDatabaseTableList(platform::PropertyList reply) : reply_(std::move(reply)) {}

    const platform::PropertyList& reply() const { return reply_; }
    // "Table Names" (texts only), in the reply's order.
    std::vector<std::string> tableNames() const;
    // The column descriptions of the table, or none when it is not listed.
    const platform::PropertyList* columnsFor(const std::string& table) const;
    // The names of the table's columns that have one, in order.
    std::vector<std::string> columnNames(const std::string& table) const;
    // "Name" of the first column whose "Flags" hold "primary_key".
    std::optional<std::string> primaryKeyForTable(const std::string& table) const;
    // The database type name of a column of the table; a name written
    // other.column is looked up in that other table. none when the column is
    // not listed or has no "Type".
    std::optional<std::string> columnType(const std::string& table, const std::string& column) const;

private:
    platform::PropertyList reply_;
};
