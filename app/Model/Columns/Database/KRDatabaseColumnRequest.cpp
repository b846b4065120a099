/*
 * Turns the request's fields into the arguments of one "getcolumns" query, the filter's arguments
 * last.
 */
#include "app/Model/Columns/Database/KRDatabaseColumnRequest.h"

std::string KRDatabaseColumnRequest::columnList() const {
    std::string list;
    for (const auto& column : columns) {
        if (!list.empty()) list += ',';
        // Each name carries its table: table "t" with columns a and b gives "t.a,t.b".
        list += table + "." + column;
    }
    return list;
}

KRDatabaseLinkQuery KRDatabaseColumnRequest::query() const {
    const std::string userName = user.empty() ? "admin" : user;
    const std::string list = columnList();
    KRDatabaseLinkQuery query("getcolumns", secret);
    query.argument("table", table).argument("columns", list);
    // Without a primary key the argument is left out, not sent empty.
    if (!orderBy.empty()) query.argument("order", orderBy);
    query.argument("user", userName);
    query.arguments(mask.arguments);
    return query;
}
