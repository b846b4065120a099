/*
 * Turns one side's menu entry into a permutation of its groups. order() picks the numbers to sort
 * by, either the margins or the cells facing one group of the other side, and sortedOrder() ranks
 * them.
 */
#include "app/Graphs/Commands/Pivot/KRPivotOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Support/QXOrder.h"

namespace KRPivotOrder {

std::vector<int32_t> sortedOrder(const std::vector<double>& values, bool decreasing) {
    std::vector<int32_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&values](int32_t a, int32_t b) { return QXNaNLastLess(values[size_t(a)], values[size_t(b)]); });
    // Only the part before the first NaN is reversed, so NaN stays last: for 2, NaN, 5, 2 the
    // order is 0, 3, 2, 1 when increasing and 2, 3, 0, 1 when decreasing.
    if (decreasing) {
        const auto firstNaN = std::find_if(order.begin(), order.end(), [&values](int32_t i) { return std::isnan(values[size_t(i)]); });
        std::reverse(order.begin(), firstNaN);
    }
    return order;
}

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The cells of one group of the other side: column c of every row group, or row r of every column group.
std::vector<double> cellsAlong(const Request& q, int64_t other) {
    const int64_t count = q.rows ? q.K : q.L;
    std::vector<double> values(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) values[size_t(i)] = q.rows ? q.cells[i + q.K * other] : q.cells[other + q.K * i];
    return values;
}

}  // namespace

std::optional<std::vector<int32_t>> order(const Request& q) {
    if (!q.valid || q.entry == "Automatic" || !q.cells || !q.otherLabels) return std::nullopt;
    const int64_t count = q.rows ? q.K : q.L, others = q.rows ? q.L : q.K;
    std::vector<int32_t> result;
    if (q.entry == "Increasing" || q.entry == "Decreasing") {
        const bool decreasing = q.entry == "Decreasing";
        // With a single group opposite, its cells are the sort values, so a statistic without
        // margins can be sorted too.
        if (q.otherLabels->size() == 1 && others > 0) {
            result = sortedOrder(cellsAlong(q, 0), decreasing);
        } else if (q.margins) {
            result = sortedOrder(std::vector<double>(q.margins, q.margins + count), decreasing);
        } else {
            result.resize(size_t(count));
            std::iota(result.begin(), result.end(), 0);
        }
    } else if (startsWith(q.entry, kUpArrow) || startsWith(q.entry, kDownArrow)) {
        // Both arrows take three bytes in UTF-8, so the up arrow's length cuts off either one.
        const std::string label = q.entry.substr(std::string(kUpArrow).size());
        const auto found = std::find(q.otherLabels->begin(), q.otherLabels->end(), label);
        // A label that is not found falls back to group 0; among equal labels the first one
        // counts.
        const int64_t other = found == q.otherLabels->end() ? 0 : found - q.otherLabels->begin();
        if (other >= others) return std::nullopt;
        result = sortedOrder(cellsAlong(q, other), startsWith(q.entry, kDownArrow));
    } else {
        return std::nullopt;
    }
    // An order that does not have exactly one entry per label is dropped.
    if (static_cast<int64_t>(result.size()) != q.labels) return std::nullopt;
    return result;
}

}  // namespace KRPivotOrder
