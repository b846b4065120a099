#include "app/Graphs/Commands/Pivot/KRPivotMatrix.h"

#include <algorithm>

KRPivotMatrix KRPivotMatrix::build(const std::shared_ptr<VQIntArrayContainer>& rowGroups,
                                   const std::shared_ptr<VQIntArrayContainer>& columnGroups, int64_t n, int64_t K,
                                   int64_t L) {
    const int64_t cells = K * L;
    auto plan = std::make_shared<Placement>();
    plan->rowGroups = rowGroups, plan->columnGroups = columnGroups;
    plan->K = K, plan->L = L;
    // Chunks of rows, each counting its rows per cell; with very many cells
    // (a count per chunk and cell would outweigh the rows) one chunk does it all.
    int chunks = QXChunkCountFor(n, int64_t(1) << 18);
    if (cells * chunks > std::max<int64_t>(n, 1)) chunks = 1;
    for (int c = 0; c <= chunks; ++c) plan->chunkBegin.push_back(n / chunks * c + std::min<int64_t>(c, n % chunks));
    std::vector<std::vector<int32_t>> counts(size_t(chunks), std::vector<int32_t>(size_t(cells), 0));
    QXRunChunks(chunks, chunks, [&](int64_t begin, int64_t end, int) {
        for (int64_t chunk = begin; chunk < end; ++chunk) {
            std::vector<int32_t>& count = counts[size_t(chunk)];
            for (int64_t j = plan->chunkBegin[size_t(chunk)]; j < plan->chunkBegin[size_t(chunk) + 1]; ++j)
                if (const int32_t c = plan->cellOf(j); c >= 0) ++count[size_t(c)];
        }
    });
    // Cell by cell, the chunks' rows follow each other in chunk order, so a
    // cell's rows stay in row order.
    auto starts = VQIntArrayContainer::createArrayOfLength(cells + 1);
    int32_t* start = starts->mutableIntPointer();
    plan->firstSlot.assign(size_t(chunks), std::vector<int32_t>(size_t(cells)));
    int32_t position = 0;
    for (int64_t c = 0; c < cells; ++c) {
        start[c] = position;
        for (int chunk = 0; chunk < chunks; ++chunk) {
            plan->firstSlot[size_t(chunk)][size_t(c)] = position;
            position += counts[size_t(chunk)][size_t(c)];
        }
    }
    start[cells] = position;
    auto indices = VQIntArrayContainer::createArrayOfLength(position);
    int32_t* index = indices->mutableIntPointer();
    plan->forEachPlacedRow([index](int64_t j, int32_t slot) { index[slot] = static_cast<int32_t>(j); });
    return KRPivotMatrix{starts, indices, plan};
}
