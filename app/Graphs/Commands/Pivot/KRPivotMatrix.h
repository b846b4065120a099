#pragma once
// The cells of a pivot table and the table rows of each cell. The cell of
// row group r and column group k is r + K·k (the first index runs fastest);
// every K × L array of the pivot command uses that numbering.
//
// `starts` has K·L + 1 entries: the rows of cell c are indices[starts[c]]
// up to, not including, indices[starts[c + 1]], in increasing row order.
//
// The build also keeps how it placed the rows (per chunk of rows, where its
// rows of each cell go), so that per-row data can be laid out by cell in one
// pass over the rows in their order instead of one read per row in cell order.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

struct KRPivotMatrix {
    static constexpr int64_t kMaximumCells = 10'000'000;

    std::shared_ptr<VQIntArrayContainer> starts;
    std::shared_ptr<VQIntArrayContainer> indices;

    struct Placement {
        std::shared_ptr<VQIntArrayContainer> rowGroups, columnGroups;
        int64_t K = 0, L = 0;
        std::vector<int64_t> chunkBegin;              // the first row of each chunk, and n
        std::vector<std::vector<int32_t>> firstSlot;  // per chunk, per cell: its first position

        // The cell of row j, −1 for none.
        int32_t cellOf(int64_t j) const {
            const int32_t r = rowGroups->constIntPointer()[j], k = columnGroups->constIntPointer()[j];
            return r >= 0 && k >= 0 && r < K && k < L ? static_cast<int32_t>(r + K * k) : -1;
        }
        // Calls put(row, position) for every placed row, the chunks at once.
        template <class Put>
        void forEachPlacedRow(Put&& put) const {
            const int chunks = static_cast<int>(firstSlot.size());
            QXRunChunks(chunks, chunks, [&](int64_t begin, int64_t end, int) {
                for (int64_t chunk = begin; chunk < end; ++chunk) {
                    std::vector<int32_t> next = firstSlot[size_t(chunk)];
                    for (int64_t j = chunkBegin[size_t(chunk)]; j < chunkBegin[size_t(chunk) + 1]; ++j)
                        if (const int32_t c = cellOf(j); c >= 0) put(j, next[size_t(c)]++);
                }
            });
        }
    };
    std::shared_ptr<const Placement> placement;

    // Places each row j < n whose row group and column group (n entries
    // each) are both 0 or more. K·L must be at most kMaximumCells.
    static KRPivotMatrix build(const std::shared_ptr<VQIntArrayContainer>& rowGroups,
                               const std::shared_ptr<VQIntArrayContainer>& columnGroups, int64_t n, int64_t K, int64_t L);
};
