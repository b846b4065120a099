#pragma once
// A long run of bytes written through the file cache without staying there:
// once a piece is in the file its write-out to the disk is started, and the
// piece `depth` pieces before it, on its way by then, is waited for and
// dropped from the cache. The run takes the cache's memory for depth + 1
// pieces instead of all of them, and those pages are handed back to the next
// pieces still warm: on a virtual machine whose host takes back the memory
// its guest leaves free, fresh pages for an 800 MB run cost four times the
// disk's own time. Many small pieces on their way keep the disk busy where
// one large one leaves it idle while the next is copied.
// Where the system cannot start or wait for a write-out, the pieces stay in
// the cache and the caller's sync takes them to the disk.
#include <cstdint>

namespace platform {

class WriteBehind {
public:
    // `depth` (1 to 32, held to that): how many pieces written stay on
    // their way to the disk before the oldest of them is waited for.
    explicit WriteBehind(int fd, int depth = 1)
        : fd_(fd), depth_(depth < 1            ? 1
                          : depth > kMostDepth ? kMostDepth
                                               : depth) {}

    // The bytes [at, at + n) of the file have been written: starts their
    // write-out and, once `depth` pieces are on their way, waits for the
    // oldest and drops it. False, with errno, when writing a piece out failed.
    bool wrote(int64_t at, int64_t n);
    // Waits for the pieces still on their way and drops them; false, with
    // errno, when one of them failed.
    bool finish();

private:
    static constexpr int kMostDepth = 32;
    struct Piece {
        int64_t at = 0, bytes = 0;
    };
    bool settle(const Piece& piece);

    int fd_, depth_;
    Piece pending_[kMostDepth];
    int first_ = 0, count_ = 0;  // the pieces on their way, oldest first, in a ring
    bool able_ = true;
};

}  // namespace platform
