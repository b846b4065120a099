#include "platform/Files/DirectIO.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Direct writes start, end and are stored on a block boundary; 4 kB is a
// multiple of every disk's logical block in use.
constexpr int64_t kBlock = 4096;
// The bytes are copied into an aligned buffer a piece at a time: the
// run's own memory rarely lies on the boundary its offset in the file needs.
constexpr int64_t kPiece = int64_t(8) << 20;
// Pieces written at once, each by its own thread from its own buffer: one
// request at a time leaves the disk idle between them (the copy into the
// buffer, the request's turnaround), where a few in flight keep its queue full.
constexpr int kInFlight = 4;

struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
};

struct Freer {
    void operator()(char* p) const { std::free(p); }
};

// Writes `n` bytes (whole blocks) of `buffer` at `at`; errno on failure.
bool writeAll(int fd, const char* buffer, int64_t n, int64_t at) {
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, buffer, size_t(n), off_t(at));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        // A short write leaves the rest unaligned only if it ended inside a block.
        if (w % kBlock != 0) {
            errno = EIO;
            return false;
        }
        buffer += w;
        n -= w;
        at += w;
    }
    return true;
}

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

// The pieces after the first, written by up to kInFlight threads at once
// (the calling thread one of them); the failure of the piece nearest the
// start is the one reported, with its errno.
class PieceWriter {
public:
    PieceWriter(int fd, int64_t at, const char* bytes, int64_t from, int64_t to)
        : fd_(fd), at_(at), bytes_(bytes), from_(from), to_(to) {}

    // False with the errno of the first failed piece.
    bool run(int threads) {
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;  // the threads started (and this one) write every piece
            }
        }
        work();
        for (std::thread& h : helpers) h.join();
        if (failedAt_ < 0) return true;
        errno = error_;
        return false;
    }

private:
    void work() {
        const auto buffer = pieceBuffer();
        if (!buffer) return fail(from_, ENOMEM);
        for (;;) {
            const int64_t offset = from_ + next_.fetch_add(1) * kPiece;
            if (offset >= to_ || stop_.load(std::memory_order_relaxed)) return;
            const int64_t piece = std::min(kPiece, to_ - offset);
            std::memcpy(buffer.get(), bytes_ + (offset - at_), size_t(piece));
            if (!writeAll(fd_, buffer.get(), piece, offset)) return fail(offset, errno);
        }
    }

    void fail(int64_t offset, int error) {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
        if (failedAt_ < 0 || offset < failedAt_) failedAt_ = offset, error_ = error;
    }

    const int fd_;
    const int64_t at_;
    const char* const bytes_;
    const int64_t from_, to_;
    std::atomic<int64_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    int64_t failedAt_ = -1;
    int error_ = 0;
};

}  // namespace

DirectSpan writeDirectly(int fd, int64_t at, const char* bytes, int64_t n, int64_t least) {
    DirectSpan span;
    span.from = (at + kBlock - 1) / kBlock * kBlock;
    span.to = (at + n) / kBlock * kBlock;
    if (at < 0 || n <= 0 || span.to - span.from < std::max<int64_t>(least, kBlock)) {
        span.to = span.from;
        return span;
    }
    const int direct = openDirect(fd, O_WRONLY);
    if (direct < 0) {
        span.to = span.from;
        return span;
    }
    Closer closer{direct};
    // The first piece alone: whether the file system takes direct writes at all.
    {
        const auto buffer = pieceBuffer();
        if (!buffer) {
            span.to = span.from;
            return span;
        }
        const int64_t piece = std::min(kPiece, span.to - span.from);
        std::memcpy(buffer.get(), bytes + (span.from - at), size_t(piece));
        if (!writeAll(direct, buffer.get(), piece, span.from)) {
            // Refused: the run is left to an ordinary write.
            if (errno == EINVAL) {
                span.to = span.from;
                return span;
            }
            span.failed = true;
            span.error = errno;
            return span;
        }
    }
    const int64_t rest = span.from + std::min(kPiece, span.to - span.from);
    if (rest < span.to) {
        PieceWriter writer(direct, at, bytes, rest, span.to);
        const int64_t pieces = (span.to - rest + kPiece - 1) / kPiece;
        if (!writer.run(int(std::min<int64_t>(kInFlight, pieces)))) {
            span.failed = true;
            span.error = errno;
        }
    }
    return span;
}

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
