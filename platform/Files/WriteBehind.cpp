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
    if (!settle()) return false;
    pendingAt_ = at;
    pendingBytes_ = n;
    return true;
#else
    (void)at;
    (void)n;
    return true;
#endif
}

bool WriteBehind::finish() {
    const bool settled = settle();
    pendingBytes_ = 0;
    return settled;
}

// Waits for the pending piece to reach the disk (an error of its write-out
// is reported here, and no longer by a later sync) and drops its pages;
// pages it shares with the next piece are not whole in it and stay.
bool WriteBehind::settle() {
#if defined(__linux__)
    if (!able_ || pendingBytes_ <= 0) return true;
    constexpr unsigned kWait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    if (::sync_file_range(fd_, off_t(pendingAt_), off_t(pendingBytes_), kWait) != 0) {
        if (!unsupported(errno)) return false;
        able_ = false;
        return true;
    }
    ::posix_fadvise(fd_, off_t(pendingAt_), off_t(pendingBytes_), POSIX_FADV_DONTNEED);  // a hint: its failure is no error
#endif
    return true;
}

}  // namespace platform
