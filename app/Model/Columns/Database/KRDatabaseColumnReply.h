#pragma once
// The reply of a column request to a database link script: comma-separated
// values inside the "<string>" element that follows "<key>Content</key>" of a
// property-list-shaped text. The first line names the columns (a name written
// table.column names the column); every further line up to the last
// "</string>" is one row. A reply that lacks any of the three marks yields no
// columns at all, so that the columns keep what they showed before.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KRDatabaseColumnReply {
public:
    static KRDatabaseColumnReply scan(std::string_view reply);

    const std::vector<std::string>& names() const { return names_; }
    // The texts of the first column of that name, trailing empty texts
    // removed (one empty text is kept); none when no column has the name.
    const std::vector<std::string>* listFor(std::string_view name) const;
    const std::vector<std::vector<std::string>>& lists() const { return lists_; }

private:
    std::vector<std::string> names_;
    std::vector<std::vector<std::string>> lists_;
};
