#include "shared/Arrays/Storage/VQArrayMemory.h"

#include <cstdint>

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

}  // namespace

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
