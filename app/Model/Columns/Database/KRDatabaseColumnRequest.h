#pragma once
// The column request of a database table group ("getcolumns"): which columns
// of which table, in primary-key order when the table has one, for which
// user, with the row filter; signed with the link's secret.
#include <string>
#include <vector>

#include "app/Model/Columns/Database/KRDatabaseRowFilter.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"

struct KRDatabaseColumnRequest {
    std::string table;
    std::vector<std::string> columns;  // names of the table's columns
    std::string orderBy;               // the primary key, empty when none
    std::string user;                  // empty means the administrator
    std::string secret;
    KRDatabaseMaskInformation mask;

    // "table.a,table.b", as sent and signed.
    std::string columnList() const;
    KRDatabaseLinkQuery query() const;
};
