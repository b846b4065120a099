#include "platform/Files/MappedText.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace platform {

namespace {

// The mappings the fault handler looks through, without a lock (it runs
// inside a fault): a slot is taken by setting its start.
struct Slot {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> lost{false};
};
constexpr int kSlots = 64;
Slot slots[kSlots];
std::atomic<uintptr_t> pageSize{4096};

struct sigaction previousHandler {};
std::mutex installLock;

// A touch past the end of a file that shrank: the page becomes one of zeros
// (the mapping notes it) and the touch is made again. Any other fault goes
// where it went before.
void onBusError(int sig, siginfo_t* info, void* context) {
    const int saved = errno;
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    const uintptr_t page = pageSize.load(std::memory_order_relaxed);
    for (Slot& s : slots) {
        const uintptr_t begin = s.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= s.end.load(std::memory_order_acquire)) continue;
        void* p = reinterpret_cast<void*>(at & ~(page - 1));
        if (::mmap(p, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            s.lost.store(true, std::memory_order_release);
            errno = saved;
            return;
        }
    }
    errno = saved;
    if (previousHandler.sa_flags & SA_SIGINFO) {
        if (previousHandler.sa_sigaction) {
            previousHandler.sa_sigaction(sig, info, context);
            return;
        }
    } else if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN) {
        previousHandler.sa_handler(sig);
        return;
    }
    // The fault is made again with the default action: it ends the process.
    ::signal(SIGBUS, SIG_DFL);
}

// Installs the handler unless it is the one in place (something may have
// set another since), keeping the one before for faults that are not ours.
bool installHandler() {
    std::lock_guard<std::mutex> guard(installLock);
    struct sigaction current {};
    if (::sigaction(SIGBUS, nullptr, &current) != 0) return false;
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == onBusError) return true;
    struct sigaction mine {};
    mine.sa_sigaction = onBusError;
    mine.sa_flags = SA_SIGINFO | SA_RESTART | SA_NODEFER;
    sigemptyset(&mine.sa_mask);
    previousHandler = current;
    return ::sigaction(SIGBUS, &mine, nullptr) == 0;
}

int takeSlot(uintptr_t begin, uintptr_t end) {
    for (int i = 0; i < kSlots; ++i) {
        uintptr_t none = 0;
        if (slots[i].begin.compare_exchange_strong(none, begin, std::memory_order_acq_rel)) {
            slots[i].lost.store(false, std::memory_order_relaxed);
            slots[i].end.store(end, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void giveSlot(int i) {
    slots[i].end.store(0, std::memory_order_release);
    slots[i].begin.store(0, std::memory_order_release);
}

constexpr size_t kHugeBytes = size_t(2) << 20;

// Anonymous pages of zeros for `length` bytes, starting on a 2 MB boundary
// when they are that many: the file's folios of 2 MB can only be mapped
// whole at an address that lies so. Null where nothing could be reserved.
void* reserveAligned(size_t length, size_t page) {
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
    if (length < kHugeBytes || page > kHugeBytes) {
        void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, flags, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
    const size_t reserved = length + kHugeBytes;
    void* p = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t begin = (at + kHugeBytes - 1) & ~uintptr_t(kHugeBytes - 1);
    if (begin > at) ::munmap(p, begin - at);
    const uintptr_t end = begin + length;
    if (at + reserved > end) ::munmap(reinterpret_cast<void*>(end), at + reserved - end);
    return reinterpret_cast<void*>(begin);
}

}  // namespace

std::unique_ptr<MappedText> MappedText::map(int fd, int64_t size) {
    if (size <= 0) return nullptr;
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0) return nullptr;
    pageSize.store(uintptr_t(page), std::memory_order_relaxed);
    if (!installHandler()) return nullptr;
    // Room for the bytes and a NUL, in anonymous pages of zeros, the file
    // mapped over its start: where the file ends on a page's end, the NUL
    // is the next (anonymous) page's first byte.
    const size_t length = (size_t(size) + 1 + size_t(page) - 1) / size_t(page) * size_t(page);
    void* base = reserveAligned(length, size_t(page));
    if (!base) return nullptr;
    if (::mmap(base, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
        ::munmap(base, length);
        return nullptr;
    }
    const uintptr_t begin = reinterpret_cast<uintptr_t>(base);
    const int slot = takeSlot(begin, begin + length);
    if (slot < 0) {
        ::munmap(base, length);
        return nullptr;
    }
#ifdef MADV_HUGEPAGE
    // Where the file's cache holds it in folios of 2 MB, the mapping takes
    // them whole, one entry each instead of 512 (filled and given back
    // several times faster); elsewhere the advice changes nothing.
    if (size_t(size) >= kHugeBytes) ::madvise(base, size_t(size) / kHugeBytes * kHugeBytes, MADV_HUGEPAGE);
#endif
    char* data = static_cast<char*>(base);
    // Written, so that the page holds its own copy: a file that grows
    // would otherwise show its new bytes after the old end.
    data[size] = 0;
    return std::unique_ptr<MappedText>(new MappedText(data, size, length, slot));
}

MappedText::~MappedText() {
    ::munmap(data_, length_);
    giveSlot(slot_);
}

bool MappedText::populate(int64_t from, int64_t to) const {
    const uintptr_t page = pageSize.load(std::memory_order_relaxed);
    const uintptr_t base = reinterpret_cast<uintptr_t>(data_);
    const uintptr_t start = (base + uintptr_t(from)) & ~(page - 1);
    const uintptr_t end = base + uintptr_t(to);
    if (end <= start) return true;
#ifdef MADV_POPULATE_READ
    for (;;) {
        if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_READ) == 0) return true;
        if (errno == EINTR || errno == EAGAIN) continue;
        // A system without it: the pages are faulted in as they are read.
        return errno == EINVAL;
    }
#else
    return true;
#endif
}

bool MappedText::lostPages() const { return slots[slot_].lost.load(std::memory_order_acquire); }

}  // namespace platform
