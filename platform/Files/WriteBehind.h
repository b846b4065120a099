#pragma once
// A long run of bytes written through the file cache without staying there:
// once a piece is in the file its write-out to the disk is started, and the
// piece before it, on its way by then, is waited for and dropped from the
// cache. The run takes the cache's memory for two pieces instead of all of
// them, and those pages are handed back to the next pieces still warm: on a
// virtual machine whose host takes back the memory its guest leaves free,
// fresh pages for an 800 MB run cost four times the disk's own time.
// Where the system cannot start or wait for a write-out, the pieces stay in
// the cache and the caller's sync takes them to the disk.
#include <cstdint>

namespace platform {

class WriteBehind {
public:
    explicit WriteBehind(int fd) : fd_(fd) {}

    // The bytes [at, at + n) of the file have been written: starts their
    // write-out and drops the piece before them. False, with errno, when
    // writing a piece out failed.
    bool wrote(int64_t at, int64_t n);
    // Waits for the last piece and drops it; false, with errno, on a failure.
    bool finish();

private:
    bool settle();

    int fd_;
    int64_t pendingAt_ = 0, pendingBytes_ = 0;
    bool able_ = true;
};

}  // namespace platform
