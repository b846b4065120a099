#include "platform/Files/DirectIO.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

// Direct reads start and end on a block boundary; 4 kB is a multiple of
// every disk's logical block in use.
constexpr int64_t kBlock = 4096;
// The bytes are read into an aligned buffer a piece at a time: the
// caller's memory rarely lies on the boundary its offset in the file needs
// (a data file's doubles start at any byte). A piece of 2 MB stays in the
// processor's cache between the disk's copy into it and the copy out of it:
// 800 MB read back by four threads in about 215 ms where 8 MB pieces took
// 245 (medians of fresh and warm runs side by side).
constexpr int64_t kPiece = int64_t(2) << 20;

struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
};

struct Freer {
    void operator()(char* p) const { std::free(p); }
};

// A descriptor of its own on the file of `fd` with `flags` and O_DIRECT
// (O_DIRECT set on a duplicate of `fd` would hold for `fd` too), or -1.
int openDirect(int fd, int flags) {
#if defined(__linux__) && defined(O_DIRECT)
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::open(self.c_str(), flags | O_DIRECT | O_CLOEXEC);
#else
    (void)fd;
    (void)flags;
    return -1;
#endif
}

std::unique_ptr<char, Freer> pieceBuffer() {
    return std::unique_ptr<char, Freer>(static_cast<char*>(std::aligned_alloc(size_t(kBlock), size_t(kPiece))));
}

// Whether the file cache holds the block at `at` of `fd`: a read that may not wait answers it.
bool cached(int fd, int64_t at, char* buffer) {
#if defined(RWF_NOWAIT)
    iovec v{buffer, size_t(kBlock)};
    return ::preadv2(fd, &v, 1, off_t(at), RWF_NOWAIT) > 0;
#else
    (void)fd;
    (void)at;
    (void)buffer;
    return true;
#endif
}

}  // namespace

bool readDirectly(int fd, void* into, int64_t n, int64_t at) {
    errno = 0;
    const int64_t first = at / kBlock * kBlock, end = at + n;
    if (n <= 0 || at < 0) return false;
    const auto buffer = pieceBuffer();
    // The middle of the run tells: its ends may share a block with bytes written through the cache.
    if (!buffer || cached(fd, (at + n / 2) / kBlock * kBlock, buffer.get())) return false;
    const int direct = openDirect(fd, O_RDONLY);
    if (direct < 0) {
        errno = 0;
        return false;
    }
    Closer closer{direct};
    char* out = static_cast<char*>(into);
    for (int64_t offset = first; offset < end;) {
        const int64_t piece = std::min(kPiece, (end - offset + kBlock - 1) / kBlock * kBlock);
        const ssize_t got = ::pread(direct, buffer.get(), size_t(piece), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EINVAL && offset == first) {
            errno = 0;  // no direct reads on this file system
            return false;
        }
        // Short of the bytes asked for (at the end of the file) or cut inside a block: the file is shorter.
        const int64_t wanted = std::min(piece, end - offset);
        if (got < wanted && (got <= 0 || got % kBlock != 0)) {
            if (got >= 0) errno = EIO;
            return false;
        }
        const int64_t from = std::max(at, offset), to = std::min(end, offset + int64_t(got));
        std::memcpy(out + (from - at), buffer.get() + (from - offset), size_t(to - from));
        offset += got;
    }
    return true;
}

}  // namespace platform