#pragma once
// How the add actions of a graph pre-fill a new command from the selected
// table columns. Pure rules over a description of the selection, so that the
// choices can be checked without a table. A location is a column's position
// in the table; no column is the location -2.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct KRSelectedColumn {
    int64_t location = -2;  // negative when the column has no place in the table
    bool isText = false;
    bool isNumber = true;
    bool isRowNumber = false;
};

// The columns chosen and the locations to deselect in the table.
struct KRColumnChoice {
    static constexpr int64_t kNone = -2;
    int64_t first = kNone;   // x, value (pie, box, histogram), row (pivot)
    int64_t second = kNone;  // y, name (pie), position (box), column (pivot)
    int64_t third = kNone;   // value (pivot)
    std::vector<int64_t> deselect;
};

struct KRGraphColumnRules {
    // Plot and points: two or more give x and y; one gives x = column 0.
    static KRColumnChoice plot(const std::vector<KRSelectedColumn>& selection);
    // Grouped bars: like plot when the second column has a location.
    static KRColumnChoice bars(const std::vector<KRSelectedColumn>& selection);
    // Pie: first = value column, second = name column.
    static KRColumnChoice pie(const std::vector<KRSelectedColumn>& selection);
    // Box: first = value column (none: nothing set), second = position column.
    static KRColumnChoice box(const std::vector<KRSelectedColumn>& selection);
    // Pivot: first = row, second = column, third = value.
    static KRColumnChoice pivot(const std::vector<KRSelectedColumn>& selection);
    // A fit without two selected columns goes to the first plotted pair (x, y)
    // that no fit covers yet; column numbers count from 0 for both lists, so
    // a fit on the row-number column counts as fitted.
    static std::optional<std::pair<int64_t, int64_t>> firstUnfittedPair(
        const std::vector<std::pair<int64_t, int64_t>>& plotted, const std::vector<std::pair<int64_t, int64_t>>& fitted,
        int64_t columnCount);
};
