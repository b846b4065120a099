#pragma once
// What a table group needs of each of its database columns, whatever the
// stored column it is built on: the column's name in the database table, and
// taking the texts a fetch brought for it.
#include <string>
#include <vector>

class KRDatabaseColumnAccess {
public:
    virtual ~KRDatabaseColumnAccess() = default;
    virtual const std::string& columnName() const = 0;
    // Converts the fetched texts; true when the content changed.
    virtual bool replaceUTF8Data(const std::vector<std::string>& texts) = 0;
    // Asks the enclosing table group for new content (nothing outside one).
    virtual void reloadData() = 0;
};
