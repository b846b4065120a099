/*
 * Turns the ordered list of selected columns into the slots of a new command and the locations to
 * deselect. The rules keep no state: they start from a choice whose slots are all kNone and fill
 * what the selection supports, by position alone (plot, bars) or by column type (pie, box, partly
 * pivot). firstUnfittedPair stands apart from the selection and compares the plotted pairs with
 * the fitted ones.
 */
#include "app/Graphs/Graph/KRGraphColumnRules.h"

#include <algorithm>

KRColumnChoice KRGraphColumnRules::plot(const std::vector<KRSelectedColumn>& s) {
    KRColumnChoice c;
    if (s.size() >= 2) {
        c.first = s[0].location;
        c.second = s[1].location;
    } else if (s.size() == 1) {
        c.first = 0;
        c.second = s[0].location;
    } else {
        return c;
    }
    c.deselect.push_back(c.second);
    // The first column is deselected only when exactly two are selected: locations 3 and 5
    // deselect both, while 3, 5 and 7 deselect only 5.
    if (s.size() == 2) c.deselect.push_back(c.first);
    return c;
}

KRColumnChoice KRGraphColumnRules::bars(const std::vector<KRSelectedColumn>& s) {
    // A second column without a place in the table must not become y, so the choice falls back to
    // column 0 against the first selected column.
    if (s.size() >= 2 && s[1].location >= 0) return plot(s);
    KRColumnChoice c;
    c.first = 0;
    if (!s.empty()) {
        c.second = s[0].location;
        c.deselect.push_back(c.second);
    }
    return c;
}

KRColumnChoice KRGraphColumnRules::pie(const std::vector<KRSelectedColumn>& s) {
    KRColumnChoice c;
    if (!s.empty()) {
        // Text is tested first, so a column flagged both text and number counts as the name here;
        // box decides the other way round.
        if (s[0].isText)
            c.second = s[0].location;
        else if (s[0].isNumber)
            c.first = s[0].location;
    }
    if (s.size() >= 2) {
        if (s[1].isText) {
            // The first match keeps its slot: with two text columns the second is ignored and no
            // value is set.
            if (c.second == KRColumnChoice::kNone) c.second = s[1].location;
        } else if (s[1].isNumber && c.first == KRColumnChoice::kNone) {
            c.first = s[1].location;
        }
    }
    if (c.first != KRColumnChoice::kNone) c.deselect.push_back(c.first);
    if (s.size() == 2 && c.second != KRColumnChoice::kNone) c.deselect.push_back(c.second);
    return c;
}

KRColumnChoice KRGraphColumnRules::box(const std::vector<KRSelectedColumn>& s) {
    KRColumnChoice c;
    for (const auto& column : s) {
        // The row-number column never becomes the value, and since it counts as a number it does
        // not become the position either.
        if (c.first == KRColumnChoice::kNone && column.isNumber && !column.isRowNumber)
            c.first = column.location;
        else if (c.second == KRColumnChoice::kNone && column.isText && !column.isNumber)
            c.second = column.location;
        if (c.first != KRColumnChoice::kNone && c.second != KRColumnChoice::kNone) break;
    }
    // A position found without a value is dropped by returning a fresh choice.
    if (c.first == KRColumnChoice::kNone) return KRColumnChoice{};
    c.deselect.push_back(c.first);
    if (s.size() == 2 && c.second != KRColumnChoice::kNone) c.deselect.push_back(c.second);
    return c;
}

KRColumnChoice KRGraphColumnRules::pivot(const std::vector<KRSelectedColumn>& s) {
    KRColumnChoice c;
    if (s.empty()) return c;
    c.first = s[0].location;
    // Without a usable third column, the type of the second decides: text becomes the column,
    // anything else the value.
    if (s.size() >= 3 && s[2].location >= 0) {
        c.second = s[1].location;
        c.third = s[2].location;
    } else if (s.size() >= 2) {
        (s[1].isText ? c.second : c.third) = s[1].location;
    }
    for (size_t i = 0; i < std::min<size_t>(3, s.size()); ++i) c.deselect.push_back(s[i].location);
    return c;
}

std::optional<std::pair<int64_t, int64_t>> KRGraphColumnRules::firstUnfittedPair(
    const std::vector<std::pair<int64_t, int64_t>>& plotted, const std::vector<std::pair<int64_t, int64_t>>& fitted,
    int64_t columnCount) {
    if (columnCount <= 0) return std::nullopt;
    std::vector<int64_t> pairs;
    for (const auto& [x, y] : plotted)
        if (x >= 0 && y >= 0) pairs.push_back(x + y * columnCount);
    for (const auto& [x, y] : fitted) {
        if (x < 0 || y < 0) continue;
        // Packs a pair into one number: with 10 columns (3, 2) becomes 23, and 23 % 10 and 23 / 10
        // give 3 and 2 back. This holds only while x is below columnCount.
        const int64_t code = x + y * columnCount;
        // Removes every copy of the fitted pair and keeps the order of the rest, so front() is the
        // earliest plotted pair left.
        pairs.erase(std::remove(pairs.begin(), pairs.end(), code), pairs.end());
    }
    if (pairs.empty()) return std::nullopt;
    return std::pair<int64_t, int64_t>{pairs.front() % columnCount, pairs.front() / columnCount};
}
