#pragma once
// Writing and reading long runs of bytes straight to and from the disk,
// past the system's file cache: a save or a read of hundreds of megabytes
// then needs no fresh memory for the cache's copy of them, and goes at the
// disk's pace.
#include <cstdint>

namespace platform {

// What writeDirectly wrote: the bytes [from, to) of the file (both on a
// block boundary; from == to when nothing was written, which leaves the
// whole run to an ordinary write), or a failure with its errno.
struct DirectSpan {
    int64_t from = 0, to = 0;
    bool failed = false;
    int error = 0;
};

// Writes the whole blocks of the run of `n` bytes that belongs at offset
// `at` of the open file `fd` (through a descriptor of its own, so that
// `fd` keeps its flags); the bytes before and after them are the caller's
// to write. Nothing is written where the file system takes no direct
// writes, or when the run holds fewer than `least` bytes of whole blocks.
DirectSpan writeDirectly(int fd, int64_t at, const char* bytes, int64_t n, int64_t least);

// Reads the `n` bytes at offset `at` of the open file `fd` into `into`
// from the disk, unless the file cache holds them (seen by the block in
// their middle; then copying them from the cache is faster). False when
// they were not read so (cached, no direct reads on the file system, a
// failure): the caller then reads them its own way.
bool readDirectly(int fd, void* into, int64_t n, int64_t at);

}  // namespace platform
