#include "shared/Arrays/Storage/VQArrayMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void VQAdviseLargeBlock(void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHuge = uintptr_t(1) << 21;
    if (!block || bytes < 2 * kHuge) return;
    // Only the whole huge pages inside the block: the advice applies to the
    // memory range, which the block may share at its ends with other data.
    uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
