/*
 * Sorts table rows into pivot cells by counting: the size of each cell fixes where its rows begin,
 * and a last pass over the rows writes their numbers there. Rows outside the K × L grid are left
 * out.
 */
#include "app/DrawCenters/Graph/Commands/KRPivotMatrix.h"

#include <algorithm>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

KRPivotMatrix KRPivotMatrix::build(const int32_t* rowGroups, const int32_t* columnGroups, int64_t n, int64_t K,
                                   int64_t L) {
    const int64_t cells = K * L;
    // The cell of every row (−1 for none), worked out in chunks; then the rows
    // are placed by counting, which keeps them in row order inside a cell.
    std::vector<int32_t> cellOf(static_cast<size_t>(n));
    QXRunChunks(n, QXChunkCountFor(n, int64_t(1) << 18), [&](int64_t begin, int64_t end, int) {
        for (int64_t j = begin; j < end; ++j) {
            const int32_t r = rowGroups[j], k = columnGroups[j];
            cellOf[size_t(j)] = r >= 0 && k >= 0 && r < K && k < L ? static_cast<int32_t>(r + K * k) : -1;
        }
    });
    auto starts = VQIntArrayContainer::createArrayOfLength(cells + 1);
    int32_t* start = starts->mutableIntPointer();
    std::fill(start, start + cells + 1, 0);
    // Counts go one slot up so that the running sum yields beginnings. Rows in cells 1, −1, 0, 1
    // with two cells give 0, 1, 2, then 0, 1, 3; the indices become 2, 0, 3.
    for (int32_t c : cellOf)
        if (c >= 0) ++start[c + 1];
    for (int64_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    const int64_t placed = start[cells];
    auto indices = VQIntArrayContainer::createArrayOfLength(placed);
    int32_t* index = indices->mutableIntPointer();
    // Filling advances these positions, so it works on a copy and leaves the starts intact.
    std::vector<int32_t> next(start, start + cells);
    for (int64_t j = 0; j < n; ++j)
        if (const int32_t c = cellOf[size_t(j)]; c >= 0) index[next[size_t(c)]++] = static_cast<int32_t>(j);
    return KRPivotMatrix{starts, indices};
}
