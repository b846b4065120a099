#pragma once
// What the fetched texts of a database column become: numbers read as the C
// library reads a number prefix (in the C locale, whatever the user's), and
// date-and-time texts "y-M-d H:mm:ss" read as seconds since 1970 in UTC.
// Missing values are NaN with flag 0.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KRDatabaseCells {
    std::vector<double> values;
    std::vector<char> flags;  // 1 where a value was read
    int64_t rows = 0;         // the row count the column shows
};

class KRDatabaseCellConversion {
public:
    // Rows after the last number are removed.
    static KRDatabaseCells numbers(const std::vector<std::string>& texts);
    // Rows after the last date are kept in the values but not counted.
    static KRDatabaseCells dates(const std::vector<std::string>& texts);
    // The longest number at the start of the text (leading white space
    // skipped), or none when no character could be read.
    static std::optional<double> numberPrefix(std::string_view text);
    // Year (two digits: below 50 is 20xx, 50 to 99 is 19xx), month and day
    // joined by "-", a time H:mm with optional :ss; spaces around; none for
    // anything else, an impossible date or a fractional second.
    static std::optional<double> dateTime(std::string_view text);
};
