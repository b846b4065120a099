// Reading a long run of stored bytes into its place in memory: past the
// file cache, straight from the disk into the destination, by several
// threads with one request each in flight; through the cache (still
// straight into place) where the cache holds the run or the file system
// takes no direct reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Threads/Thread.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"

namespace {

// Eight threads however many processors the process may use: a read from
// the disk waits on it more than it computes, but before each request goes
// out the system makes and pins the fresh pages it lands in, which on this
// kind of machine takes as long as the disk. With eight, one thread's pages
// are made while the requests of the others are on the disk (64 MB in
// flight); four left the disk idle in those gaps.
constexpr unsigned kThreads = 8;
// Each thread takes the next piece of the run as it finishes one.
constexpr uint64_t kPiece = uint64_t(8) << 20;

// Reads [offset, offset + bytes) of a descriptor with pread, looping over short reads.
bool preadFully(int fd, uint8_t* into, uint64_t bytes, int64_t offset) {
    while (bytes > 0) {
        ssize_t got = ::pread(fd, into, size_t(std::min<uint64_t>(bytes, 1u << 30)), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        bytes -= uint64_t(got);
        offset += got;
    }
    return true;
}

// Runs piece(from, length) over [0, bytes) in pieces of kPiece on up to
// kThreads threads; false when one of them answered false.
template <class F>
bool inPieces(uint64_t bytes, const F& piece) {
    std::atomic<uint64_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&] {
        for (uint64_t from; ok && (from = next.fetch_add(kPiece)) < bytes;)
            if (!piece(from, std::min(kPiece, bytes - from))) ok = false;
    };
    const unsigned threads = unsigned(std::clamp<uint64_t>(bytes / kPiece, 1, kThreads));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            workers.push_back(platform::Thread::start(work));
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the pieces left are read by the others
        }
    }
    work();
    for (auto& w : workers) w.join();
    return ok;
}

// The boundary direct reads keep to, in memory and in the file: the file
// system's own where it tells them, else a page (a multiple of every
// disk's logical block in use).
uint64_t directAlignment(int fd) {
    uint64_t alignment = 4096;
#if defined(STATX_DIOALIGN)
    struct statx about {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &about) == 0 && (about.stx_mask & STATX_DIOALIGN) &&
        about.stx_dio_mem_align > 0 && about.stx_dio_offset_align > 0)
        alignment = std::max<uint64_t>(about.stx_dio_mem_align, about.stx_dio_offset_align);
#endif
    // Only powers of two up to a page are taken as told.
    return (alignment & (alignment - 1)) == 0 && alignment <= 4096 ? alignment : 4096;
}

// A descriptor of its own on the file of `fd` with O_DIRECT (set on a
// duplicate of `fd` it would hold for `fd` too), or -1.
int openDirect(int fd) {
#if defined(__linux__) && defined(O_DIRECT)
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::open(self.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
#else
    (void)fd;
    return -1;
#endif
}

// Whether the file cache holds the bytes at `at` of `fd`: a read that may not wait answers it.
bool cached(int fd, int64_t at) {
#if defined(RWF_NOWAIT)
    char probe[512];
    iovec v{probe, sizeof probe};
    return ::preadv2(fd, &v, 1, off_t(at), RWF_NOWAIT) > 0;
#else
    (void)fd;
    (void)at;
    return true;
#endif
}

struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
};

// How the run [at, at + bytes) of the file goes into `into` past the cache.
// Direct reads land on the boundary B in memory, and the run's first byte
// rarely lies on the boundary its offset needs. So the whole blocks of the
// file inside the run, from F = at rounded up to B, are read to the first
// boundary at or after their place, `shift` bytes above it, and then moved
// down that far inside the memory just read (which the processor's cache
// still holds): no fresh memory besides the destination, no buffer between.
// When the destination's address and the offset agree on B, nothing moves.
// The few bytes before F and after the whole blocks are read through the cache.
struct DirectPlan {
    uint64_t head = 0;    // bytes before F
    uint64_t shift = 0;   // how far above its place the middle lands
    uint64_t middle = 0;  // bytes read directly, a multiple of B
};

DirectPlan planDirect(uintptr_t into, uint64_t bytes, int64_t at, uint64_t alignment) {
    DirectPlan p;
    const uint64_t first = (uint64_t(at) + alignment - 1) / alignment * alignment;
    p.head = first - uint64_t(at);
    if (p.head >= bytes) return p;
    const uintptr_t place = into + p.head;
    p.shift = (alignment - place % alignment) % alignment;
    const uint64_t room = bytes - p.head;
    p.middle = room > p.shift ? (room - p.shift) / alignment * alignment : 0;
    return p;
}

// One direct piece, `from` bytes into the middle: read above its place and
// moved down into it, but for its first `shift` bytes, which belong below
// the piece's memory and wait in `lead` until every piece has moved.
bool directPiece(int direct, uint8_t* landing, const DirectPlan& p, int64_t fileFirst, uint64_t from,
                 uint64_t length, uint8_t* lead) {
    uint8_t* at = landing + from;
    for (uint64_t done = 0; done < length;) {
        const ssize_t got = ::pread(direct, at + done, size_t(length - done), off_t(fileFirst + int64_t(from + done)));
        if (got < 0 && errno == EINTR) continue;
        // Short (the file ends inside the run), cut inside a block or refused: read the run another way.
        if (got <= 0 || uint64_t(got) % 512 != 0) return false;
        done += uint64_t(got);
    }
    if (p.shift == 0) return true;
    std::memcpy(lead, at, size_t(p.shift));
    std::memmove(at, at + p.shift, size_t(length - p.shift));
    return true;
}

bool readPastCache(int fd, uint8_t* into, uint64_t bytes, int64_t at) {
    const uint64_t alignment = directAlignment(fd);
    const DirectPlan p = planDirect(reinterpret_cast<uintptr_t>(into), bytes, at, alignment);
    if (p.middle < kPiece) return false;
    const int direct = openDirect(fd);
    if (direct < 0) return false;
    const Closer closer{direct};
    uint8_t* landing = into + p.head + p.shift;
    const int64_t fileFirst = at + int64_t(p.head);
    std::vector<uint8_t> leads(size_t((p.middle + kPiece - 1) / kPiece * p.shift));
    const bool read = inPieces(p.middle, [&](uint64_t from, uint64_t length) {
        return directPiece(direct, landing, p, fileFirst, from, length, leads.data() + from / kPiece * p.shift);
    });
    if (!read) return false;
    // Each piece's first bytes go to the end of the piece below it (the first piece's to the middle's start).
    for (uint64_t from = 0; p.shift > 0 && from < p.middle; from += kPiece)
        std::memcpy(landing + from - p.shift, leads.data() + from / kPiece * p.shift, size_t(p.shift));
    const uint64_t tail = p.head + p.middle;
    return preadFully(fd, into, p.head, at) &&
           preadFully(fd, into + tail, bytes - tail, at + int64_t(tail));
}

bool readThroughCache(int fd, uint8_t* into, uint64_t bytes, int64_t at) {
    return inPieces(bytes, [&](uint64_t from, uint64_t length) {
        return preadFully(fd, into + from, length, at + int64_t(from));
    });
}

}  // namespace

bool VQDataFileBinary::readLargeRun(int fd, void* into, uint64_t bytes, int64_t offset) {
    auto* out = static_cast<uint8_t*>(into);
    // Fresh memory that the read fills at once is faulted in as ordinary
    // pages: huge ones need contiguous memory that the system may first
    // have to gather.
    VQAdviseOrdinaryPages(into, size_t(bytes));
    // The middle of the run tells whether the cache holds it; then the copy out of the cache is the faster.
    const int64_t middle = offset + int64_t(bytes / 2);
    if (!cached(fd, middle) && readPastCache(fd, out, bytes, offset)) return true;
    return readThroughCache(fd, out, bytes, offset);
}
