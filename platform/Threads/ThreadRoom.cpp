#include "platform/Threads/ThreadRoom.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "platform/Threads/ParallelParts.h"
#include "platform/Threads/Thread.h"
#include "platform/Threads/ThreadReservations.h"

namespace platform {
namespace {

// The threads of one process when its real user is `uid`, else 0.
long threadsOfProcessOf(const char* pid, uid_t uid) {
    const std::string path = std::string("/proc/") + pid + "/status";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    char line[256];
    bool mine = false;
    long threads = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "Uid:", 4) == 0) mine = std::strtoul(line + 4, nullptr, 10) == uid;
        else if (std::strncmp(line, "Threads:", 8) == 0) threads = std::strtol(line + 8, nullptr, 10);
    }
    std::fclose(f);
    return mine ? threads : 0;
}

// Every thread of every process whose real user is `uid`, as the limit counts them.
long threadsOfUser(uid_t uid) {
    long count = 0;
    for (const auto& [pid, threads] : threadsByProcessOf(uid)) count += threads;
    return std::max(count, 1L);
}

}  // namespace

std::optional<long> processLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NPROC, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || ::getuid() == 0)
        return std::nullopt;
    return static_cast<long>(std::min<rlim_t>(limit.rlim_cur, rlim_t(1) << 30));
}

std::map<pid_t, long> threadsByProcessOf(uid_t uid) {
    std::map<pid_t, long> threads;
    DIR* proc = ::opendir("/proc");
    if (!proc) return threads;
    while (const dirent* entry = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
        if (const long count = threadsOfProcessOf(entry->d_name, uid); count > 0)
            threads[pid_t(std::strtol(entry->d_name, nullptr, 10))] = count;
    }
    ::closedir(proc);
    return threads;
}

int threadsLeft() {
    const std::optional<long> limit = processLimit();
    if (!limit) return -1;
    const long left = *limit - threadsOfUser(::getuid());
    return static_cast<int>(std::clamp(left, 0L, 1L << 30));
}

int threadsWanted() {
    return kLibraryThreadReserve + kEndingThreadMargin + kBackgroundThreads + 2 * processorsAvailable();
}

WorkerThreadShares workerThreadShares(int left) {
    if (left < 0) return {};
    const int room = std::max(0, left - kLibraryThreadReserve - kEndingThreadMargin);
    return {room - room / 2, room / 2};
}

int takeThreadRoom(int floor) {
    const std::optional<long> limit = processLimit();
    if (!limit) return -1;
    if (const std::optional<std::string> folder = ThreadReservations::userFolder())
        if (const std::optional<int> taken = ThreadReservations::take(*folder, *limit, threadsWanted(), floor))
            return *taken;
    // Without the user's folder only what is left now can be known.
    return std::min(threadsLeft(), threadsWanted());
}

int takeThreadRoomWaiting(int floor, std::chrono::milliseconds wait) {
    // A limit that leaves too few beside this process's own threads when the
    // user runs nothing else will never leave more: nothing to wait for.
    const std::optional<long> limit = processLimit();
    if (!limit || *limit - threadsOfProcessOf("self", ::getuid()) < floor) return takeThreadRoom(floor);
    const auto until = std::chrono::steady_clock::now() + wait;
    // Short pauses first (a job beside it may be about to end), then a few a
    // second; each process's own, so that waiting jobs do not look together.
    auto pause = std::chrono::milliseconds(10 + ::getpid() % 10);
    for (;;) {
        const int left = takeThreadRoom(floor);
        const auto now = std::chrono::steady_clock::now();
        if (left < 0 || left >= floor || now >= until) return left;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, until - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(200 + ::getpid() % 50));
    }
}

int fitThreadsToProcessLimit(int floor, std::chrono::milliseconds wait) {
    const int left = floor > 0 ? takeThreadRoomWaiting(floor, wait) : takeThreadRoom();
    if (left >= 0) Thread::limitRunning(workerThreadShares(left).started);
    return left;
}

}  // namespace platform
