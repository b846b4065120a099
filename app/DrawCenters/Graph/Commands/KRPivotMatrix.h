#pragma once
// The cells of a pivot table and the table rows of each cell. The cell of
// row group r and column group k is r + K·k (the first index runs fastest);
// every K × L array of the pivot command uses that numbering.
//
// `starts` has K·L + 1 entries: the rows of cell c are indices[starts[c]]
// up to, not including, indices[starts[c + 1]], in increasing row order.
#include <cstdint>
#include <memory>

class VQIntArrayContainer;

struct KRPivotMatrix {
    static constexpr int64_t kMaximumCells = 10'000'000;

    std::shared_ptr<VQIntArrayContainer> starts;
    std::shared_ptr<VQIntArrayContainer> indices;

    // Places each row j < n whose row group and column group are both 0 or
    // more. K·L must be at most kMaximumCells.
    static KRPivotMatrix build(const int32_t* rowGroups, const int32_t* columnGroups, int64_t n, int64_t K, int64_t L);
};
