#pragma once
// What the pivot command's settings panel shows besides its inputs, as a
// headless model: the result table's columns (identifiers, titles, widths)
// and separator lines, the one-line summary of the matrix, and the grouping
// page chosen for each side's kind of column. The table's view reads its
// layout from here and its cells from the command's table data source.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct KRPivotResultColumn {
    std::string identifier;  // "%d" of the data index; column 0 holds the row titles
    std::string title;
    double width = 71;
};

struct KRPivotPanel {
    static constexpr int64_t kMaximumDataColumns = 500;

    // Table column 0 is the row titles, then one per column group, then the margins.
    std::vector<KRPivotResultColumn> columns;
    // The column a separating line is drawn after (right edge of column − 1), none for no line.
    std::optional<int64_t> lineAfterColumns;
    // The row a separating line is drawn under; −1 for none.
    int32_t lineAfterRow = -1;
    int64_t reloads = 0;
    std::string information;
    // "Nothing", "String", "Date" or "Number".
    std::string rowPage = "Nothing", columnPage = "Nothing";
    bool rowAreCategoriesHidden = true, columnAreCategoriesHidden = true;
};
