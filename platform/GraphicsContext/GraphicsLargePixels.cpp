/*
 * Hands out anonymous memory aligned to huge pages and recycles one block through a process-wide
 * slot guarded by a mutex. takeKept empties the slot or maps afresh; keep swaps a block in and
 * unmaps the one left over. The size written back must travel with the block, since release gives
 * it to munmap.
 */
#include "platform/GraphicsContext/GraphicsLargePixels.h"

#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

namespace {

// Whether the system gives huge pages to memory that asks for them.
bool hugePagesOffered() {
    // Read once per process; an unreadable file leaves the line empty, which counts as no.
    static const bool offered = [] {
        std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string line;
        std::getline(in, line);
        return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
    }();
    return offered;
}

struct KeptBlock {
    unsigned char* at = nullptr;
    size_t bytes = 0;
};
std::mutex keptLock;
KeptBlock kept;
constexpr size_t kLargestKept = size_t(64) << 20;

}  // namespace

unsigned char* LargePixelBlocks::mapBlock(size_t& bytes) {
    if (bytes == 0 || bytes > (size_t(1) << 40) || !hugePagesOffered()) return nullptr;
    // The spare huge page leaves room for an aligned start: 3 MB rounds to 4 MB and maps 6 MB.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage, mapped = rounded + kHugePage;
    void* m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    // Mapped a huge page more than asked, and cut to the boundary.
    auto* base = static_cast<unsigned char*>(m);
    auto* at = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) / kHugePage * kHugePage);
    if (at > base) munmap(base, size_t(at - base));
    if (const size_t tail = size_t(base + mapped - (at + rounded))) munmap(at + rounded, tail);
    madvise(at, rounded, MADV_HUGEPAGE);
    bytes = rounded;
    return at;
}

void LargePixelBlocks::release(unsigned char* block, size_t bytes) {
    if (block) munmap(block, bytes);
}

unsigned char* LargePixelBlocks::takeKept(size_t& bytes) {
    {
        std::lock_guard<std::mutex> guard(keptLock);
        // For 3 MB, a kept block of 4 or 6 MB fits, one of 8 MB does not.
        if (kept.at && bytes > 0 && kept.bytes >= bytes && kept.bytes <= 2 * bytes) {
            bytes = kept.bytes;
            return std::exchange(kept, KeptBlock{}).at;
        }
    }
    return mapBlock(bytes);
}

void LargePixelBlocks::keep(unsigned char* block, size_t bytes) {
    KeptBlock freed{block, bytes};
    if (block && bytes <= kLargestKept) {
        std::lock_guard<std::mutex> guard(keptLock);
        // The displaced block is unmapped after the lock is dropped, so other threads don't wait
        // on munmap.
        std::swap(freed, kept);
    }
    release(freed.at, freed.bytes);
}

}  // namespace platform
