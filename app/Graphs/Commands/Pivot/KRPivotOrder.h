#pragma once
// The order in which the groups of a text variable are shown: by the
// margins of the statistic ("Increasing", "Decreasing") or by the cells of
// one group of the other side ("⬆" or "⬇" followed by that group's label).
// Cells without a value (NaN) go last in both directions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KRPivotOrder {
// U+2B06 and U+2B07 as UTF-8.
inline constexpr const char* kUpArrow = "\xE2\xAC\x86";
inline constexpr const char* kDownArrow = "\xE2\xAC\x87";

// The indices that put the values in increasing (decreasing) order; equal
// values keep (reverse) their index order; NaN last, in index order.
std::vector<int32_t> sortedOrder(const std::vector<double>& values, bool decreasing);

// What one side's order is computed from.
struct Request {
    std::string entry;      // the menu's entry
    bool valid = true;      // the menu's validity
    bool rows = true;       // ordering the row groups (else the column groups)
    const double* cells = nullptr;  // K × L, cell (r, c) at r + K·c
    int64_t K = 0, L = 0;
    const double* margins = nullptr;  // of this side's groups; none without margins
    const std::vector<std::string>* otherLabels = nullptr;  // labels of the other side
    int64_t labels = 0;               // the number of this side's labels
};

// The group shown at each display position, or none to keep the groups' own order.
std::optional<std::vector<int32_t>> order(const Request& request);
}  // namespace KRPivotOrder
