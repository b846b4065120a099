#include "platform/Threads/MemoryHolder.h"

#include "platform/Threads/ThreadRoom.h"

#include <cstdlib>
#include <string_view>

#if defined(__linux__)
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace platform {

#if defined(__linux__)

namespace {

constexpr size_t kHolderStack = size_t(64) << 10;

// The holder: runs on a stack of its own in the process's memory, with a
// copy of its table of open files, and makes system calls only (nothing of
// the process's heap or locks, which its threads may hold as it ends). It
// closes every file but the pipe's end it reads, so that nothing waiting
// for the process's output or files waits for it, and returns (ends) when
// the read sees the pipe's end: once every writer, the process, has ended.
int holdUntilTheEnd(void* readEnd) {
    const unsigned fd = static_cast<unsigned>(reinterpret_cast<intptr_t>(readEnd));
    if (fd > 0) ::syscall(SYS_close_range, 0u, fd - 1, 0u);
    ::syscall(SYS_close_range, fd + 1, ~0u, 0u);
    char byte;
    while (::syscall(SYS_read, fd, &byte, 1) > 0) {
    }
    return 0;
}

}  // namespace

bool memoryMayBeHeldPastTheEnd() {
#if defined(AMBREL_SANITIZED) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's build ends through the exit handlers, for its reports.
    return false;
#else
    // AMBREL_HOLD_MEMORY=0 turns it off (a container whose first process
    // never waits for the processes left to it keeps each ended holder).
    if (const char* hold = std::getenv("AMBREL_HOLD_MEMORY"); hold && std::string_view(hold) == "0") return false;
    return !processLimit();
#endif
}

bool holdMemoryPastTheEnd() {
    if (!memoryMayBeHeldPastTheEnd()) return false;
    // The holder closes files by ranges: a system without that call gets no holder.
    if (::syscall(SYS_close_range, ~0u, ~0u, 0u) != 0) return false;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    void* stack = ::mmap(nullptr, kHolderStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    // Every signal blocked in the holder from its first instruction: a
    // handler of the process's would run in memory the process is leaving.
    sigset_t every, before;
    sigfillset(&every);
    pthread_sigmask(SIG_SETMASK, &every, &before);
    // Shares the memory only: no signal to this process when it ends, its
    // own files' table, and a process of its own (not one of this
    // process's threads, which end with it).
    const int holder = ::clone(holdUntilTheEnd, static_cast<char*>(stack) + kHolderStack, CLONE_VM,
                               reinterpret_cast<void*>(static_cast<intptr_t>(ends[0])));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(ends[0]);
    if (holder < 0) {
        ::close(ends[1]);
        ::munmap(stack, kHolderStack);
        return false;
    }
    // The write end stays open until the process ends; its stack goes with the memory.
    return true;
}

#else

bool memoryMayBeHeldPastTheEnd() { return false; }
bool holdMemoryPastTheEnd() { return false; }

#endif

}  // namespace platform
