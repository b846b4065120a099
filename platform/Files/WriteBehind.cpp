#include "platform/Files/WriteBehind.h"

#include <fcntl.h>

#include <cerrno>

namespace platform {

namespace {

// The calls exist but this file (a pipe, a file system without them) takes none.
bool unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ESPIPE || error == EOPNOTSUPP; }

}  // namespace

bool WriteBehind::wrote(int64_t at, int64_t n) {
#if defined(__linux__)
    if (n <= 0) return true;
    if (able_ && ::sync_file_range(fd_, off_t(at), off_t(n), SYNC_FILE_RANGE_WRITE) != 0) {
        if (!unsupported(errno)) return false;
        able_ = false;
    }
    if (count_ == depth_) {
        if (!settle(pending_[first_])) return false;
        first_ = (first_ + 1) % depth_;
        --count_;
    }
    pending_[(first_ + count_) % depth_] = Piece{at, n};
    ++count_;
    return true;
#else
    (void)at;
    (void)n;
    return true;
#endif
}

bool WriteBehind::finish() {
    bool settled = true;
    for (; count_ > 0; --count_, first_ = (first_ + 1) % depth_)
        if (settled && !settle(pending_[first_])) settled = false;
    return settled;
}

// Waits for a piece to reach the disk (an error of its write-out is
// reported here, and no longer by a later sync) and drops its pages;
// pages it shares with the next piece are not whole in it and stay.
bool WriteBehind::settle(const Piece& piece) {
#if defined(__linux__)
    if (!able_ || piece.bytes <= 0) return true;
    constexpr unsigned kWait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    if (::sync_file_range(fd_, off_t(piece.at), off_t(piece.bytes), kWait) != 0) {
        if (!unsupported(errno)) return false;
        able_ = false;
        return true;
    }
    ::posix_fadvise(fd_, off_t(piece.at), off_t(piece.bytes), POSIX_FADV_DONTNEED);  // a hint: its failure is no error
#else
    (void)piece;
#endif
    return true;
}

}  // namespace platform
