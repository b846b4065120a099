/*
 * Measures the memory the process can still take, and sets heap and thread-stack options to suit.
 * The -1 that stands for "no address-space limit" steers the rest: the thread fitting acts only
 * under a limit, the keeping of freed heap only without one.
 */
#include "platform/Threads/MemoryRoom.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

int64_t mappedBytes() {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return int64_t(pages) * ::sysconf(_SC_PAGESIZE);
}

void limitAddressSpaceTo(uint64_t bytesMore) {
    struct rlimit limit {};
    // The hard limit drops with the soft one, so an unprivileged process cannot raise it again.
    limit.rlim_cur = limit.rlim_max = rlim_t(uint64_t(mappedBytes()) + bytesMore);
    ::setrlimit(RLIMIT_AS, &limit);
}

int64_t addressSpaceLeft() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    // Clamped at 0, since a negative difference could be read as the -1 for no limit.
    return std::max<int64_t>(int64_t(limit.rlim_cur) - mappedBytes(), 0);
}

int64_t memoryAvailable() {
    int64_t available = -1;
    if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
        char key[64];
        long long kb = 0;
        char unit[16];
        while (std::fscanf(meminfo, "%63s %lld %15s", key, &kb, unit) == 3)
            if (std::strcmp(key, "MemAvailable:") == 0) {
                available = int64_t(kb) * 1024;
                break;
            }
        std::fclose(meminfo);
    }
    const int64_t room = addressSpaceLeft();
    if (room >= 0) available = available < 0 ? room : std::min(available, room);
    return available;
}

void fitThreadsToAddressSpaceLimit() {
    if (addressSpaceLeft() < 0) return;
    ::mallopt(M_ARENA_MAX, 1);
    pthread_attr_t defaults;
    if (::pthread_getattr_default_np(&defaults) != 0) return;
    // Stacks are only ever made smaller: a default of 2 MB stays, one of 64 MB becomes 8 MB.
    size_t stack = 0;
    // An unlimited stack limit leaves the size unset (0): the system's own
    // default then applies, which is larger than ours.
    if (::pthread_attr_getstacksize(&defaults, &stack) == 0 && (stack == 0 || stack > size_t(kThreadStackUnderLimit)) &&
        ::pthread_attr_setstacksize(&defaults, size_t(kThreadStackUnderLimit)) == 0)
        ::pthread_setattr_default_np(&defaults);
    ::pthread_attr_destroy(&defaults);
}

void keepFreedHeapForReuse() {
    if (addressSpaceLeft() >= 0) return;
    // 32 MB is the largest threshold the heap takes for its own blocks.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, int(kFreedHeapKept));
}

bool roomForLargeBlock(int64_t bytes) {
    const int64_t room = addressSpaceLeft();
    // With 100 MB left, blocks of up to 36 MB pass. Taking the reserve from the room, not adding
    // it to `bytes`, keeps a huge size from overflowing.
    return room < 0 || (bytes >= 0 && bytes <= room - kAddressSpaceReserve);
}

}  // namespace platform
