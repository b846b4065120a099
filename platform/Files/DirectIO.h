#pragma once
// Reading long runs of bytes straight from the disk, past the system's
// file cache: a read of hundreds of megabytes the cache does not hold then
// needs no fresh memory for the cache's copy of them, and goes at the
// disk's pace. (Saves go through the cache: platform/Files/WriteBehind.h.)
#include <cstdint>

namespace platform {

// Reads the `n` bytes at offset `at` of the open file `fd` into `into`
// from the disk, unless the file cache holds them (seen by the block in
// their middle; then copying them from the cache is faster). False when
// they were not read so (cached, no direct reads on the file system, a
// failure): the caller then reads them its own way.
bool readDirectly(int fd, void* into, int64_t n, int64_t at);

}  // namespace platform
