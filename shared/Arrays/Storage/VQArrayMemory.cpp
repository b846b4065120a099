#include "shared/Arrays/Storage/VQArrayMemory.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Support/QXParallelChunks.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
// Gives `advice` for the whole units of `unit` bytes inside the block: the
// advice applies to the memory range, which the block may share at its
// ends with other data. Blocks under two units are left as they are.
void adviseWholeUnits(void* block, size_t bytes, uintptr_t unit, int advice) {
    if (!block || bytes < 2 * unit) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + unit - 1) & ~(unit - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(unit - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}
#endif

// The large blocks freed while a release is open, and how many are open.
struct HeldBlocks {
    std::mutex lock;
    int open = 0;
    bool leftToTheEnd = false;
    std::vector<std::pair<void*, size_t>> blocks;
};
HeldBlocks& heldBlocks() {
    static HeldBlocks* held = new HeldBlocks;  // lives for the whole program, as the blocks may
    return *held;
}

// Gives the pages wholly inside the blocks back, 8 MB at a time on every
// processor; the system's page tables and lists then take the frees side by side.
void givePagesBack(const std::vector<std::pair<void*, size_t>>& blocks) {
#if defined(__linux__)
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    constexpr uintptr_t kPiece = uintptr_t(8) << 20;
    std::vector<std::pair<uintptr_t, uintptr_t>> pieces;
    for (const auto& [block, bytes] : blocks) {
        const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
        for (uintptr_t at = begin; at < end; at += kPiece) pieces.emplace_back(at, std::min(end, at + kPiece));
    }
    const int64_t count = int64_t(pieces.size());
    QXRunChunks(count, QXChunkCountFor(count, 2), [&](int64_t from, int64_t to, int) {
        for (int64_t i = from; i < to; ++i)
            madvise(reinterpret_cast<void*>(pieces[size_t(i)].first), pieces[size_t(i)].second - pieces[size_t(i)].first,
                    MADV_DONTNEED);
    });
#else
    (void)blocks;
#endif
}

// The blocks VQAllocatePlacedBlock handed out, by the address given, with
// the address to free; how many there are, so that frees need not look
// while there are none.
struct PlacedBlocks {
    std::mutex lock;
    std::atomic<size_t> count{0};
    std::unordered_map<void*, void*> start;
};
PlacedBlocks& placedBlocks() {
    static PlacedBlocks* placed = new PlacedBlocks;  // lives for the whole program, as the blocks may
    return *placed;
}

// Frees a block now: a placed one from where its allocation began.
void freeNow(void* block, size_t bytes) {
    PlacedBlocks& placed = placedBlocks();
    if (bytes >= VQLargeBlockRelease::kLargeBlock && placed.count.load(std::memory_order_acquire) > 0) {
        std::lock_guard<std::mutex> guard(placed.lock);
        auto it = placed.start.find(block);
        if (it != placed.start.end()) {
            block = it->second;
            placed.start.erase(it);
            placed.count.fetch_sub(1, std::memory_order_release);
        }
    }
    ::operator delete[](block);
}

}  // namespace

void* VQAllocatePlacedBlock(size_t bytes, size_t alignment, size_t remainder) {
    if (bytes < VQLargeBlockRelease::kLargeBlock || alignment == 0 || (alignment & (alignment - 1)) != 0 ||
        alignment > 4096 || remainder >= alignment || bytes > SIZE_MAX - alignment)
        return nullptr;
    void* start = ::operator new[](bytes + alignment, std::nothrow);
    if (!start) return nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(start);
    void* block = reinterpret_cast<void*>(at + ((remainder - at) & (alignment - 1)));
    PlacedBlocks& placed = placedBlocks();
    try {
        std::lock_guard<std::mutex> guard(placed.lock);
        placed.start.emplace(block, start);
        placed.count.fetch_add(1, std::memory_order_release);
    } catch (...) {
        ::operator delete[](start);
        return nullptr;
    }
    return block;
}

void VQFreeBlock(void* block, size_t bytes) {
    if (!block) return;
    if (bytes >= VQLargeBlockRelease::kLargeBlock) {
        HeldBlocks& held = heldBlocks();
        std::lock_guard<std::mutex> guard(held.lock);
        if (held.open > 0) {
            held.blocks.emplace_back(block, bytes);
            return;
        }
    }
    freeNow(block, bytes);
}

VQLargeBlockRelease::VQLargeBlockRelease() {
    HeldBlocks& held = heldBlocks();
    std::lock_guard<std::mutex> guard(held.lock);
    ++held.open;
}

VQLargeBlockRelease::~VQLargeBlockRelease() {
    HeldBlocks& held = heldBlocks();
    std::vector<std::pair<void*, size_t>> blocks;
    {
        std::lock_guard<std::mutex> guard(held.lock);
        if (--held.open > 0) return;
        blocks.swap(held.blocks);
        if (held.leftToTheEnd) return;
    }
    // A failure to give pages back early leaves them to the frees below.
    try {
        givePagesBack(blocks);
    } catch (...) {
    }
    for (const auto& block : blocks) freeNow(block.first, block.second);
}

void VQLargeBlockRelease::leaveBlocksToTheEnd() {
    HeldBlocks& held = heldBlocks();
    std::lock_guard<std::mutex> guard(held.lock);
    held.leftToTheEnd = true;
}

size_t VQLargeBlockRelease::heldBack() {
    HeldBlocks& held = heldBlocks();
    std::lock_guard<std::mutex> guard(held.lock);
    return held.blocks.size();
}

void VQAdviseLargeBlock(void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    adviseWholeUnits(block, bytes, uintptr_t(1) << 21, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

void VQAdviseOrdinaryPages(void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_NOHUGEPAGE)
    adviseWholeUnits(block, bytes, uintptr_t(sysconf(_SC_PAGESIZE)), MADV_NOHUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
