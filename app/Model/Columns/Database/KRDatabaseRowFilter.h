#pragma once
// The row filter of a database table group: its lines become arguments of a
// column request (signed with the others). A line that
// cannot be written (no column, a column not listed, an empty text, a value
// or range that does not evaluate) adds nothing and takes no number.
#include <set>
#include <string>
#include <vector>

#include "app/Model/Columns/Database/KRDatabaseTableList.h"
#include "app/Foundation/Utilities/DataBaseLink/KRDatabaseLinkQuery.h"

// The settings of one filter line, by their stored keys.
struct KRDatabaseFilterLine {
    std::string column = " ";  // "Column": " " for none; other.column for a joined table
    int textOption = 1;        // "Text Option": 1 =, 2 !=, 3 like, 4 not like
    std::string textMatch;     // "Text Match"
    int numberOption = 1;      // "Number Option": 1 = ... 6 >=, 7 in, 8 not in
    std::string numberValue;   // "Number Value"
    std::string numberRange;   // "Number Range"
};

struct KRDatabaseMaskInformation {
    KRDatabaseLinkArguments arguments;  // every line's arguments, "mcount" and the join arguments
    bool operator==(const KRDatabaseMaskInformation&) const = default;
};

class KRDatabaseRowFilter {
public:
    // Appends one line's arguments (numbered `number`), adds the table of a
    // joined column to joinTables, and answers whether it appended anything.
    static bool appendLine(const KRDatabaseFilterLine& line, const KRDatabaseTableList& tables,
                           const std::string& table, int number, KRDatabaseLinkArguments& arguments,
                           std::set<std::string>& joinTables);
    static KRDatabaseMaskInformation maskInformation(const std::vector<KRDatabaseFilterLine>& lines,
                                                     const KRDatabaseTableList& tables, const std::string& table);
    // A time (seconds since 1970, UTC) as "yyyy-MM-dd HH:mm:ss.SSS".
    static std::string dateText(double seconds);
    // A number with 15 significant digits, in the C locale.
    static std::string numberText(double value);
};
